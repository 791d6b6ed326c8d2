// The playback commands: play, pause and stop, speed, the playlist or the TV
// channels, the section-repeat marks, the skip ranges, say-again, frame
// steps and the seeks.
#include "player/commands/command_handler.h"

#include "platform/mfcwin/dialog.h"
#include "player/commands/command_bindings.h"
#include "player/commands/command_options.h"
#include "player/playback/bda_player.h"
#include "player/playback/player_handler.h"
#include "player/playback/wdm_player.h"
#include "player/settings/director.h"
#include "player/settings/page_handler.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/pages/page_skip.h"
#include "player/settings/values.h"

namespace OvMMPlayer {

namespace {

constexpr int kSeekBegin = 0x1813;
constexpr int kFirstStepSeek = 0x1816;
constexpr int kStepSeeks = 8;

bool IsTvPlayer(HandlerView* view)
{
    Player::Player* player = view ? view->GetPlayer() : nullptr;
    return dynamic_cast<Player::BDAPlayer*>(player) || dynamic_cast<Player::WDMPlayer*>(player);
}

}  // namespace

void CommandHandler::RegisterPlaybackHandlers()
{
    PlayerHandler* p = m_owner;
    RegisterHandler(0x1801, [p] { p->SetPlaySpeed(1.0); });
    RegisterHandler(0x1802, [p] { p->SetPlaySpeed(p->GetPlaySpeed() + 0.1); });
    RegisterHandler(0x1803, [p] { p->SetPlaySpeed(p->GetPlaySpeed() - 0.1); });
    RegisterHandler(0x1804, [p] { p->PlayPause(1); });
    RegisterHandler(0x1805, [p] { p->StopPlayback(); });
    RegisterHandler(0x1806, [this] { StepPlaylistOrChannel(false); });
    RegisterHandler(0x1807, [this] { StepPlaylistOrChannel(true); });
    RegisterHandler(0x1808, [this] {
        if (HandlerView* view = GetView()) {
            view->SetRepeatPoint(true, 0);
            view->SetRepeatPoint(false, 0);
        }
    });
    RegisterHandler(0x1809, [this] { SetRepeatPoint(false); });
    RegisterHandler(0x180A, [this] { SetRepeatPoint(true); });
    RegisterHandler(0x180B, [this] {
        if (HandlerView* view = GetView())
            view->SetRepeatPoint(false, 0);
    });
    RegisterHandler(0x180C, [this] {
        if (HandlerView* view = GetView())
            view->SetRepeatPoint(true, 0);
    });
    RegisterHandler(0x180D, [this] { ShowSkipDialog(); });
    RegisterHandler(0x180E, [this] { ToggleOption(PageOf(Option::kSkipPage), Option::PageSkip::kUseSkip); });
    RegisterHandler(0x180F, [this] {
        if (HandlerView* view = GetView())
            view->ToggleSayAgain(nullptr);
    });
    RegisterHandler(0x1810, [p] { p->FrameStep(1); });
    RegisterHandler(0x1811, [p] { p->FrameStep(-1); });
    RegisterHandler(0x1812, [this] { ToggleOption(PageOf(Option::kPlayPage), Option::PagePlay::kCorrectTempo); });
    RegisterHandler(kSeekBegin, [p] { p->SeekTo(0, kSeekBegin); });
    RegisterHandler(0x1814, [] {});
    for (int k = 0; k < kStepSeeks; ++k) {
        const int command = kFirstStepSeek + k;
        RegisterHandler(command, [this, k, command] { SeekByStep(k / 2 + 1, k % 2 == 1, command); });
    }
}

void CommandHandler::StepPlaylistOrChannel(bool forward)
{
    HandlerView* view = GetView();
    if (IsTvPlayer(view)) {
        if (forward)
            view->NextChannel();
        else
            view->PrevChannel();
    } else if (PlaylistPeer* playlist = m_owner->GetPlaylist()) {
        if (forward)
            playlist->PlayNext();
        else
            playlist->PlayPrevious();
    }
}

void CommandHandler::SeekByStep(int step, bool forward, int command)
{
    if (!m_owner->HasPlayer())
        return;
    if (step == 1 && IsTvPlayer(GetView())) {
        StepPlaylistOrChannel(forward);
        return;
    }
    auto* seconds = dynamic_cast<Option::ValueInt*>(m_owner->GetOptionValue(Option::kSeekTimePage, step - 1));
    if (!seconds)
        return;
    const double position = m_owner->GetPosition();
    m_owner->SeekTo(forward ? position + seconds->Get() : position - seconds->Get(), command);
}

void CommandHandler::SetRepeatPoint(bool end)
{
    HandlerView* view = GetView();
    if (!view || !m_owner->HasPlayer())
        return;
    view->SetRepeatPoint(end, static_cast<int>(m_owner->GetPosition() * 1000));
}

void CommandHandler::ShowSkipDialog()
{
    Option::Page* skip = PageOf(Option::kSkipPage);
    Option::PageHandler* handler = skip ? skip->GetHandler() : nullptr;
    auto* dialog = handler ? dynamic_cast<CDialog*>(handler->AsWnd()) : nullptr;
    // A page dialog that is open in the options window already has its window;
    // a second one over the same object would take it over.
    if (dialog && !dialog->GetSafeHwnd())
        RunModal(*dialog);
}

INT_PTR CommandHandler::RunModal(CDialog& dialog)
{
    const auto& runner = GetCommandBindings().modalRunner;
    return runner ? runner(dialog) : dialog.DoModal();
}

}  // namespace OvMMPlayer
