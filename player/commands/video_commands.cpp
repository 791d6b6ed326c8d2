// The filter and video commands: the settings windows, the effect switches
// and flips, the colour steps, the hardware overlay, the captures and the
// snapshot sheet.
#include "player/commands/command_handler.h"

#include "framework/text/ui_text.h"
#include "framework/threading/singleton.h"
#include "platform/atl/atlbase.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/commands/command_options.h"
#include "player/dialogs/settings/message_box.h"
#include "player/graph/filter_director.h"
#include "player/library/frame_capture.h"
#include "player/library/snapshot_dialog.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_video.h"

#include <memory>

namespace OvMMPlayer {

using Option::PageVideo;

namespace {

// The effect switches, the flips and the hardware overlay.
constexpr struct {
    // A command identifier and the video page option it toggles. RegisterVideoHandlers turns each
    // row into one handler.
    int command;
    int value;
} kToggles[] = {
    {0x1A03, PageVideo::kSmooth},       {0x1A04, PageVideo::kSharpen},   {0x1A05, PageVideo::kDeblock},
    {0x1A06, PageVideo::kDeinterace},   {0x1A07, PageVideo::kDenoise},   {0x1A08, PageVideo::kNoise},
    {0x1A09, PageVideo::kAdjustLevel},  {0x1A0A, PageVideo::kFlipInput}, {0x1A0B, PageVideo::kFlipHorz},
    {0x1A15, PageVideo::kUseHwOverlay},
};

// Luminosity, Contrast, Chroma and ColorTone: up and down by 2 each.
constexpr int kFirstColourStep = 0x1A0D;
constexpr int kFirstColourValue = PageVideo::kLuminosity;
// Relies on the page's enumerators being consecutive. Four values take the eight identifiers
// 0x1A0D to 0x1A14, right below the overlay's 0x1A15; a fifth would collide with it.
constexpr int kColourValues = PageVideo::kColorTone - PageVideo::kLuminosity + 1;
constexpr int kColourStep = 2;

// True for an existing, non-empty file. An empty path, a folder and a path the file system cannot
// find, such as a network address, give false. Both size halves count: a file of exactly 4 GiB has
// a low half of 0.
bool HasFrameFile(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return !path.empty() && GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (data.nFileSizeHigh || data.nFileSizeLow);
}

void ShowRefusal(const wchar_t* path)
{
    ShowMessageBox(0, GetUiText(L"//snapshot_dialog").GetString(), GetUiText(path).GetString());
}

}  // namespace

void CommandHandler::RegisterVideoHandlers()
{
    // The handlers keep plain pointers to the owner and to this object, so neither may go away
    // while a handler can still run.
    PlayerHandler* p = m_owner;
    // Looks the page up at each command, not at registration, so handlers do not hold a page
    // pointer.
    const auto video = [this] { return PageOf(Option::kVideoPage); };
    RegisterHandler(0x1901, [p] { p->ShowFilterSettings(); });
    RegisterHandler(0x1A01, [p] { p->ShowVideoSettings(); });
    RegisterHandler(0x1A02, [p] { p->ShowPixelShaderDialog(); });
    for (const auto& toggle : kToggles)
        RegisterHandler(toggle.command, [video, value = toggle.value] { ToggleOption(video(), value); });
    RegisterHandler(0x1A0C, [p] { p->ResetVideoAdjust(); });
    // Each value takes two identifiers, up and then down. For i = 1 these are 0x1A0F and 0x1A10,
    // on the option after luminosity.
    for (int i = 0; i < kColourValues; ++i) {
        const int value = kFirstColourValue + i;
        RegisterHandler(kFirstColourStep + 2 * i, [video, value] { StepOption(video(), value, kColourStep); });
        RegisterHandler(kFirstColourStep + 2 * i + 1, [video, value] { StepOption(video(), value, -kColourStep); });
    }
    RegisterHandler(0x1A16, [this] { CopyFrameToClipboard(); });
    RegisterHandler(0x1A17, [p] {
        if (p->HasPlayer())
            CaptureCurrentFrame(p, false);
    });
    RegisterHandler(0x1A18, [this] {
        if (HandlerView* view = GetView())
            view->ShowCaptureDialog();
    });
    RegisterHandler(0x1A19, [] { OpenCaptureFolder(); });
    RegisterHandler(0x1A1A, [this] { ShowSnapShotSheet(); });
}

void CommandHandler::CopyFrameToClipboard()
{
    HandlerView* view = GetView();
    if (!view || !m_owner->HasPlayer())
        return;
    // While not paused, the shared capture function does the work, with true where the 0x1A17
    // command passes false. A paused picture is read from the view below.
    if (!view->IsPaused()) {
        CaptureCurrentFrame(m_owner, true);
        return;
    }
    // The frame first: the user's clipboard is emptied and replaced only with
    // a picture in hand, so a failed capture leaves it as it was.
    BYTE* dib = nullptr;
    long size = 0;
    if (!view->CaptureCurrentFrame(&dib, &size))
        return;
    // Takes over the view's array, so it is freed with delete[] when the method returns.
    std::unique_ptr<BYTE[]> owned(dib);
    PutDibOnClipboard(owned.get(), size);
}

void CommandHandler::ShowSnapShotSheet()
{
    if (HandlerView* view = GetView())
        if (!m_owner->HasPlayer() || !HasFrameFile(view->GetMediaPath())) {
            ShowRefusal(L"//snapshot_dialog/error_not_playing");
            return;
        }
    CComPtr<IUnknown> frames;
    // Stays null when there is no transform filter or when it lacks the interface; both end in the
    // same refusal.
    if (CComPtr<IBaseFilter> transform = Singleton<Util::FilterDirector>::Instance()->GetVideoTransform())
        transform->QueryInterface(ovavf::IID_IVideoTransformInfo, reinterpret_cast<void**>(&frames));
    if (!frames) {
        ShowRefusal(L"//snapshot_dialog/error_no_filter");
        return;
    }
    // The query was just a test, so the reference is dropped before the dialog runs instead of
    // being held while it is open.
    frames.Release();
    CSnapShotDialog dialog(m_owner, nullptr);
    RunModal(dialog);
}

}  // namespace OvMMPlayer
