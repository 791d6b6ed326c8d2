// Screen modes of the view: 1 the normal window, 2 to 4 full screen on one
// monitor (4 also forces the aspect option to 1 while it lasts), 5 compact.
// The skin sections join this when skins dress the view.
#include "player/app/play_view.h"

#include <imm.h>

#include "framework/ui/monitor.h"
#include "platform/mfcwin/multimon.h"
#include "player/playback/player.h"
#include "player/settings/page.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/values.h"
#include "player/ui/skin/skin_section_registry.h"

using OvMMPlayer::Option::GetOptionValue;
using OvMMPlayer::Option::PageGeneral;
using OvMMPlayer::Option::PagePlay;
using OvMMPlayer::Option::ValueBool;
using OvMMPlayer::Option::ValueInt;
using OvMMPlayer::Option::ValueString;

namespace {

using OvMMPlayer::Option::kPlayPage;
using OvMMPlayer::Option::kVideoPage;
constexpr int kUseAspectRatio = 2;
constexpr UINT kCursorHideMs = 2000;
constexpr const wchar_t* kCurrentMonitor = L"##CURRENT_MONITOR##";
// The main window's size when the end or a stop leaves full screen.
constexpr int kWindowModeWidth = 640;
constexpr int kWindowModeHeight = 480;

bool IsFullScreen(int mode)
{
    return mode >= 2 && mode <= 4;
}

// The whole rectangle of the configured monitor; a missing one, or the
// current-monitor name, is the monitor nearest to the view.
RECT FullScreenRect(HWND view)
{
    // Stands when the option is missing, and then leads to the nearest monitor just as the stored
    // marker does.
    std::wstring name = kCurrentMonitor;
    if (auto* value = dynamic_cast<ValueString*>(GetOptionValue(kPlayPage, PagePlay::kFullScreenMonitor)))
        name = value->Get().GetString();
    RECT area = {};
    if (name != kCurrentMonitor) {
        const CMonitors monitors;
        if (const CMonitorInfo* found = monitors.FindMonitor(name.c_str()))
            return found->monitor;
    }
    // If this fails the rectangle stays empty, and MaximizeOnto then skips the final placement.
    GetMonitorRect(view, &area, 0);
    return area;
}

// A maximised window goes onto its nearest monitor first, any other is
// maximised; then onto the chosen monitor.
void MaximizeOnto(HWND main, const RECT& area)
{
    RECT nearest;
    if (!::IsZoomed(main))
        ::ShowWindow(main, SW_SHOWMAXIMIZED);
    else if (GetMonitorRect(main, &nearest, 0))
        ::SetWindowPos(main, nullptr, nearest.left, nearest.top, nearest.right - nearest.left,
                       nearest.bottom - nearest.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Placing the window by hand lets it cover the whole monitor, taskbar area included, while it
    // keeps its maximised state. That is why SW_RESTORE in SetScreenMode can later bring back the
    // normal placement.
    if (!::IsRectEmpty(&area))
        ::SetWindowPos(main, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

// Writes the number to the value; committed and applied only when it changed.
void SetAspectValue(ValueInt* value, int number)
{
    if (!value || value->Get() == number)
        return;
    value->Set(number);
    // A value without an owning page is changed in memory only.
    if (OvMMPlayer::Option::Page* page = value->GetOwner()) {
        page->CommitValue(value);
        page->ApplyValue(value);
    }
}

}  // namespace

// Each branch changes the window for its mode, then a shared tail settles the aspect option, video
// placement, skin sections, buttons, IME window and topmost state. Setting the current mode again
// skips the window change but, unless audio-only playback refuses the mode, still runs the tail.
void CPlayView::SetScreenMode(int mode)
{
    if (IsOverlayRunning())
        return;
    m_runningMode = 0;
    m_pendingScreenMode = 0;
    const int old = m_screenMode;
    m_screenMode = mode;
    if (m_hWnd)
        KillTimer(kTimerSections);
    if (m_player)
        m_player->SetOverlayRect(RECT{});
    const HWND main = GetMainWindow();
    const bool audioOnly = m_player && m_player->IsAudioOnly();

    if (mode == 1) {
        if (old != 1) {
            ReparentSkinSections(this, this);
            ShowSkinSections(this, true);
            // Leaving full screen, the restore itself resizes the window. Leaving compact mode it
            // may keep its size, so a WM_SIZE is posted to have the main window lay itself out
            // again.
            if (main && IsFullScreen(old))
                ::ShowWindow(main, SW_RESTORE);
            else if (main && old == 5)
                ::PostMessageW(main, WM_SIZE, SIZE_RESTORED, 0);
        }
    } else if (IsFullScreen(mode)) {
        // Remembered only on entry from a window mode, for ReturnToWindowMode: going 5, 2, 4 keeps
        // 5.
        if (!IsFullScreen(old))
            m_previousWindowMode = old;
        // Audio has no picture to enlarge, so the mode is put back and the shared tail is skipped.
        // Mode 5 does the same.
        if (audioOnly) {
            m_screenMode = old;
            return;
        }
        if (old == 1)
            ShowSkinSections(this, false);
        // Between full screen modes the window already covers its monitor and is left there.
        if (main && !IsFullScreen(old))
            MaximizeOnto(main, FullScreenRect(m_hWnd));
        if (m_hWnd) {
            // Stopping the timer first gives the cursor a full two seconds from now, and leaves it
            // off when the option is not set.
            KillTimer(kTimerCursor);
            auto* hide = dynamic_cast<ValueBool*>(GetOptionValue(kPlayPage, PagePlay::kHideCursor));
            if (hide && hide->Get())
                SetTimer(kTimerCursor, kCursorHideMs, nullptr);
        }
    } else if (mode == 5) {
        if (audioOnly) {
            m_screenMode = old;
            return;
        }
        if (old == 1)
            ShowSkinSections(this, false);
        if (main && old == 1)
            ::PostMessageW(main, WM_SIZE, SIZE_RESTORED, 0);
        else if (main && IsFullScreen(old))
            ::ShowWindow(main, SW_RESTORE);
    }

    auto* aspect = dynamic_cast<ValueInt*>(GetOptionValue(kVideoPage, kUseAspectRatio));
    // Skipped only when mode 4 is set again, because the saved aspect must last until mode 4 ends.
    // With an option value of 3, entering mode 4 saves 3 and writes 1; going on to mode 2 writes 3
    // back.
    if (mode != 4 || old == 4)
        RestoreSavedAspect();
    if (mode == 4 && old != 4 && aspect) {
        m_savedAspect = aspect->Get();
        SetAspectValue(aspect, 1);
    }

    // Comes after the aspect change so that the video is placed with the new setting.
    PlaceVideoWindow();
    LayoutSkinSections(this);
    CallResetButtons();
    // The input method's status window would otherwise float over the full screen picture; it is
    // opened again in the window modes.
    if (HWND ime = ::ImmGetDefaultIMEWnd(::GetActiveWindow()))
        ::SendMessageW(ime, WM_IME_CONTROL, IsFullScreen(m_screenMode) ? IMC_CLOSESTATUSWINDOW : IMC_OPENSTATUSWINDOW,
                       0);
    m_playerHandler.UpdateTopmost(GetOptionValue(0, PageGeneral::kTopMost));
}

void CPlayView::RestoreSavedAspect()
{
    // -1 means that nothing is saved, so repeated calls do not overwrite a choice made since.
    if (m_savedAspect == -1)
        return;
    SetAspectValue(dynamic_cast<ValueInt*>(GetOptionValue(kVideoPage, kUseAspectRatio)), m_savedAspect);
    m_savedAspect = -1;
}

void CPlayView::ReturnToWindowMode()
{
    // Acts only from full screen, and only with a window mode to go back to.
    if (!IsFullScreen(m_screenMode) || (m_previousWindowMode != 1 && m_previousWindowMode != 5))
        return;
    SetScreenMode(m_previousWindowMode);
    // Must follow SetScreenMode, whose restore would otherwise undo the size. The position stays
    // as restored; only width and height change.
    if (HWND main = GetMainWindow())
        ::SetWindowPos(main, nullptr, 0, 0, kWindowModeWidth, kWindowModeHeight,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pendingScreenMode = 0;
}
