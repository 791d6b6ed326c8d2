// The main-window and open commands, the open-mode choices, and the disc
// drive and recent-file ranges.
#include "player/commands/command_handler.h"

#include "framework/shell/shell_helpers.h"
#include "player/commands/command_options.h"
#include "player/library/media_history.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"
#include "player/web/web_requests.h"

namespace OvMMPlayer {

using Option::PageGeneral;

namespace {

// The open modes 0 to 3 run the commands 0x1201 to 0x1204, and 0x1401 to 0x1404 choose between
// them. Both ranges have to stay contiguous and in the same order.
constexpr int kOpenFile = 0x1201;
constexpr int kOpenModes = 4;
constexpr int kFirstOpenMode = 0x1401;

}  // namespace

void CommandHandler::RegisterMainWindowHandlers()
{
    // The handlers copy this pointer, not the member, so m_owner must be set before registration
    // and stay valid as long as they can run.
    PlayerHandler* p = m_owner;
    RegisterHandler(0x1001, [this] { OpenByMode(); });
    RegisterHandler(0x1002, [p] { p->CloseMedia(); });
    RegisterHandler(0x1004, [p] { p->TogglePlaylist(); });
    RegisterHandler(0x1005, [p] { p->ShowConfiguration(); });
    RegisterHandler(0x1006, [p] { p->ToggleControlBox(); });
    RegisterHandler(0x1007, [p] { p->ToggleFilterInfo(); });
    RegisterHandler(0x1008, [p] { p->ShowAbout(); });
    RegisterHandler(0x1009, [this] { VisitHomepage(); });
    RegisterHandler(0x100A, [p] { p->CloseApplication(); });
}

void CommandHandler::RegisterOpenHandlers()
{
    PlayerHandler* p = m_owner;
    RegisterHandler(0x1201, [p] { p->ShowOpenFileDialog(); });
    RegisterHandler(0x1202, [p] { p->ShowOpenURLDialog(); });
    RegisterHandler(0x1203, [p] { p->OpenFolder(); });
    RegisterHandler(0x1204, [p] { p->ShowSimpleOpen(); });
    RegisterHandler(0x1205, [p] { p->ShowOpenSubtitleDialog(); });
    RegisterHandler(0x1206, [p] { p->ShowSimpleOpenSubtitle(); });
    RegisterHandler(0x1207, [p] { p->OpenDVD(); });
    RegisterHandler(0x1208, [p] { p->ShowOpenDVDDialog(); });
    RegisterHandler(0x1209, [p] { p->OpenBDA(); });
    RegisterHandler(0x120A, [p] { p->OpenWDM(); });
    // The mode is captured by value, so each handler keeps its own number: 0x1403 sets mode 2.
    for (int mode = 0; mode < kOpenModes; ++mode)
        RegisterHandler(kFirstOpenMode + mode, [this, mode] { SetOpenMode(mode); });
}

// The option decides whether playback pauses. If it is missing or is not a boolean, nothing
// happens.
void CommandHandler::MinimizeWindow()
{
    if (Option::Value* value = m_owner->GetOptionValue(Option::kGeneralPage, PageGeneral::kPauseWhenMinimize))
        if (auto* pause = dynamic_cast<Option::ValueBool*>(value))
            m_owner->Minimize(pause->Get());
}

void CommandHandler::OpenByMode()
{
    auto* mode = dynamic_cast<Option::ValueInt*>(m_owner->GetOptionValue(Option::kGeneralPage, PageGeneral::kOpenMode));
    // A stored number outside 0 to 3 would reach a different command: 4 would give 0x1205, the
    // subtitle dialog.
    if (!mode || mode->Get() < 0 || mode->Get() >= kOpenModes)
        return;
    // Mode 1 gives 0x1202, the URL dialog. Going through the handler table keeps this command the
    // same as the menu item, and find adds no entry when the command is not registered.
    auto it = m_handlers.find(kOpenFile + mode->Get());
    if (it != m_handlers.end())
        it->second();
}

void CommandHandler::VisitHomepage()
{
    OpenURL(Web::HomePage().c_str());
}

void CommandHandler::SetOpenMode(int mode)
{
    SetOptionNumber(PageOf(Option::kGeneralPage), PageGeneral::kOpenMode, mode);
}

void CommandHandler::OpenDiscDrive(int drive)
{
    // The drive counts from zero, so 2 makes "C:". There is no range check; the caller must pass 0
    // to 25.
    const wchar_t path[] = {static_cast<wchar_t>(L'A' + drive), L':', 0};
    m_owner->OpenCD(path);
}

// A missing library or history and an empty path all end the same way, with no file opened.
void CommandHandler::OpenRecentFile(int index)
{
    MediaHistoryManager* library = m_owner->GetMediaHistory();
    History* history = library ? library->GetHistory() : nullptr;
    std::wstring path = history ? history->GetRecentPath(index) : std::wstring();
    if (!path.empty())
        m_owner->OpenFile(path, true);
}

}  // namespace OvMMPlayer
