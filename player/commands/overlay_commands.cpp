// The in-game overlay commands: start or stop it, reopening the media so
// that it plays through the renderer the overlay needs, and its help page.
#include "player/commands/command_handler.h"

#include <cwchar>
#include <iterator>

#include "framework/shell/shell_helpers.h"
#include "framework/threading/singleton.h"
#include "player/commands/command_bindings.h"
#include "player/playback/player_handler.h"
#include "player/ui/script/script_manager.h"
#include "player/web/web_requests.h"

namespace OvMMPlayer {

namespace {

constexpr int kDeclined = IDCANCEL;
constexpr int kDisplayIdle = 1;
enum MediaKind { kNone, kFile, kAddress, kDvd, kDisc, kDigitalTv, kAnalogTv };

int MediaKindOf(const HandlerView& view)
{
    static const wchar_t* const kNames[] = {L"none", L"file", L"url", L"dvd", L"cd", L"bda", L"wdm"};
    const wchar_t* name = view.GetOpenTypeName();
    for (int kind = 0; kind < static_cast<int>(std::size(kNames)); ++kind)
        if (name && wcscmp(name, kNames[kind]) == 0)
            return kind;
    return kNone;
}

void ResetButtons()
{
    Singleton<ScriptManager>::Instance()->CallFunction(L"ResetButtons");
}

}  // namespace

void CommandHandler::RegisterOverlayHandlers()
{
    RegisterHandler(0x2601, [this] { ToggleOverlay(); });
    RegisterHandler(0x2602, [] { OpenURL(Web::OverlayHelpPage(L"menu").c_str()); });
}

void CommandHandler::ToggleOverlay()
{
    HandlerView* view = GetView();
    if (!view)
        return;
    const auto& agreement = GetCommandBindings().overlayAgreement;
    if (view->IsOverlayRunning()) {
        view->StopOverlay(true);
    } else if ((agreement && agreement() == kDeclined) || !view->StartOverlay()) {
        ResetButtons();
        return;
    }
    if (!m_owner->HasPlayer()) {
        view->SetDisplayState(kDisplayIdle);
    } else {
        const int kind = MediaKindOf(*view);
        const double seconds = m_owner->GetPosition();
        view->Close(false);
        if (kind == kDigitalTv) {
            m_owner->OpenBDA();
        } else if (kind == kAnalogTv) {
            m_owner->OpenWDM();
        } else {
            // A copy: the view's own path changes as it opens.
            const std::wstring path = view->GetMediaPath();
            bool reopened = !path.empty();
            switch (path.empty() ? kNone : kind) {
            case kFile: view->OpenFile(path.c_str(), false); break;
            case kAddress: view->OpenURL(path.c_str()); break;
            case kDvd: view->OpenDVD(path.c_str()); break;
            case kDisc: view->OpenDisc(path.c_str()); break;
            default: reopened = false; break;
            }
            if (!reopened) {
                view->SetDisplayState(kDisplayIdle);
            } else {
                view->Seek(seconds, 0);
                if (view->IsOverlayRunning())
                    view->Pause();
            }
        }
    }
    if (HWND window = view->GetViewWindow())
        InvalidateRect(window, nullptr, TRUE);
    ResetButtons();
}

}  // namespace OvMMPlayer
