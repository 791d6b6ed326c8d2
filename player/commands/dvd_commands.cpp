// The DVD navigation commands: chapters, the disc menus, the sub-picture
// toggle and the scans, on the navigator of the current DVD player, directly
// or posted to the play view as command messages.
#include "player/commands/dvd_commands.h"

#include <strmif.h>

#include "platform/atl/atlbase.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/commands/command_handler.h"
#include "player/playback/player_handler.h"

namespace OvMMPlayer {

namespace {

// Flush drops what is still buffered from the old position; Block makes the call wait for the
// command to finish.
constexpr DWORD kFlushAndBlock = DVD_CMD_FLAG_Flush | DVD_CMD_FLAG_Block;

// Menus of the view messages 0x6002..0x6007, in message order.
constexpr DVD_MENU_ID kMenus[] = {DVD_MENU_Root,  DVD_MENU_Title,      DVD_MENU_Chapter,
                                  DVD_MENU_Audio, DVD_MENU_Subpicture, DVD_MENU_Angle};

// Accepts null. The queried reference is released on return; only the answer matters.
bool AnswersInfo(IDvdControl2* control)
{
    CComPtr<IDvdInfo2> info;
    return control && SUCCEEDED(control->QueryInterface(IID_IDvdInfo2, reinterpret_cast<void**>(&info)));
}

}  // namespace

// The handlers copy these small lambdas, which look the view up on every run. A view or navigator
// that appears or goes away later is therefore noticed, and without one the command does nothing.
void CommandHandler::RegisterDvdHandlers()
{
    const auto control = [this]() -> IDvdControl2* {
        HandlerView* view = GetView();
        return view ? view->GetDvdControl() : nullptr;
    };
    const auto post = [this](int message) {
        if (HandlerView* view = GetView())
            PostMessageW(view->GetViewWindow(), WM_COMMAND, static_cast<WPARAM>(message), 0);
    };
    RegisterHandler(0x3002, [control] {
        IDvdControl2* dvd = control();
        if (AnswersInfo(dvd))
            dvd->PlayPrevChapter(kFlushAndBlock, nullptr);
    });
    RegisterHandler(0x3003, [post] { post(kDvdNextChapterMessage); });
    RegisterHandler(0x3004, [post] { post(kDvdSubpictureMessage); });
    // Command and message numbers advance together: 0x3007 is i = 2, posts 0x6004 and so reaches
    // kMenus[2], the chapter menu.
    for (int i = 0; i < 6; ++i)
        RegisterHandler(0x3005 + i, [post, i] { post(kDvdFirstMenuMessage + i); });
    constexpr double kSpeeds[] = {1.0, 2.0, 4.0, 8.0};
    for (int i = 0; i < 4; ++i) {
        // Copied into both handlers, so each keeps its own speed: with i = 2, 0x300D scans back
        // and 0x3011 forward at 4.0.
        const double speed = kSpeeds[i];
        RegisterHandler(0x300B + i, [control, speed] {
            if (IDvdControl2* dvd = control())
                dvd->PlayBackwards(speed, 0, nullptr);
        });
        RegisterHandler(0x300F + i, [control, speed] {
            if (IDvdControl2* dvd = control())
                dvd->PlayForwards(speed, 0, nullptr);
        });
    }
}

// True means that the message was recognised, not that the disc obeyed: the results of the
// navigator calls are not passed on.
bool RunDvdViewCommand(IDvdControl2* control, int message, ovavf::ISubtitleControl* subtitles)
{
    if (!AnswersInfo(control))
        return false;
    if (message == kDvdNextChapterMessage) {
        control->PlayNextChapter(kFlushAndBlock, nullptr);
        return true;
    }
    if (message >= kDvdFirstMenuMessage && message < kDvdFirstMenuMessage + 6) {
        control->ShowMenu(kMenus[message - kDvdFirstMenuMessage], kFlushAndBlock, nullptr);
        return true;
    }
    if (message == kDvdSubpictureMessage) {
        CComPtr<IDvdInfo2> info;
        // AnswersInfo has just had this query succeed on the same object, and COM requires it to
        // succeed again.
        control->QueryInterface(IID_IDvdInfo2, reinterpret_cast<void**>(&info));
        ULONG available = 0, current = 0;
        BOOL disabled = FALSE;
        if (FAILED(info->GetCurrentSubpicture(&available, &current, &disabled)))
            return true;
        // The disabled flag is the new state: shown pictures hide, hidden ones show.
        control->SetSubpictureState(disabled, kFlushAndBlock, nullptr);
        // Subtitles follow the pictures: if these were shown, disabled is FALSE, the pictures go
        // off and the hide flag is set.
        if (subtitles)
            subtitles->PutHideSubtitles(!disabled);
        return true;
    }
    // Covers 0x6401 to 0x64FF; the toggle at 0x6400 lies just below.
    if (message >= kDvdFirstSubpictureStreamMessage && message < kDvdFirstAudioStreamMessage) {
        control->SelectSubpictureStream(message - kDvdFirstSubpictureStreamMessage, kFlushAndBlock, nullptr);
        return true;
    }
    if (message >= kDvdFirstAudioStreamMessage && message <= kDvdFirstAudioStreamMessage + 0xFF) {
        control->SelectAudioStream(message - kDvdFirstAudioStreamMessage, kFlushAndBlock, nullptr);
        return true;
    }
    return false;
}

}  // namespace OvMMPlayer
