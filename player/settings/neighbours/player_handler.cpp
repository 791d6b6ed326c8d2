#include "player/settings/neighbours/player_handler.h"

#include "framework/system/current_objects.h"
#include "player/settings/director.h"
#include "player/settings/ui_thread_poster.h"

namespace OvMMPlayer {

PlayerHandler::PlayerHandler(CPlayView* view, CommandHandler* commands)
    : m_playView(view), m_commandHandler(commands), m_poster(std::make_unique<Option::UiThreadPoster>())
{}

PlayerHandler::~PlayerHandler() = default;

void PlayerHandler::ShowOSD(const wchar_t*) {}

void PlayerHandler::NotifyState(unsigned mask)
{
    // Apply callbacks touch windows and the graph; they must not run on the
    // presenter's thread, which also holds the presenter's lock here.
    if (!m_poster->IsOwnThread()) {
        m_poster->Post([this, mask] { NotifyState(mask); });
        return;
    }
    m_notification = mask;
    if (Option::Director* director = GetOptionDirector())
        director->ApplyByFlag(mask);
    m_notification = 0;
}

}  // namespace OvMMPlayer
