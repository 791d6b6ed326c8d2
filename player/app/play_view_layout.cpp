// Where the video lies in the view, and the main window sized to the video.
#include "player/app/play_view.h"

#include <algorithm>

#include "framework/threading/singleton.h"
#include "framework/ui/monitor.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/app/logo_window.h"
#include "player/app/window_fit.h"
#include "player/graph/filter_director.h"
#include "player/playback/player.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/values.h"

namespace {

using OvMMPlayer::Option::kPlayPage;

bool IsFullScreen(int mode)
{
    return mode >= 2 && mode <= 4;
}

int ScreenSizeOption()
{
    auto* value = dynamic_cast<OvMMPlayer::Option::ValueInt*>(
        OvMMPlayer::Option::GetOptionValue(kPlayPage, OvMMPlayer::Option::PagePlay::kScreenSize));
    return value ? value->Get() : -1;
}

// Subtitles of the transform: more languages than those of group 2.
bool TransformHasSubtitles()
{
    CComPtr<IUnknown> control = Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetTransformControl();
    CComQIPtr<ovavf::ISubtitleControl, &ovavf::IID_ISubtitleControl> transform = control.p;
    if (!transform)
        return false;
    int languages = 0, group = 0;
    if (FAILED(transform->GetLanguageCount(&languages)) || FAILED(transform->GetGroupLanguageCount(2, &group)))
        return false;
    return languages - group > 0;
}

}  // namespace

void CPlayView::LayoutVideo()
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    CRect rc = client;
    if (m_screenMode == 1) {
        rc = GetVideoArea();
        // What the skin keeps around the video, for sizing by the frame's border.
        m_frameMarginWidth = std::max(0, client.Width() - rc.Width());
        m_frameMarginHeight = std::max(0, client.Height() - rc.Height());
    }
    if (m_renderWnd.m_hWnd) {
        if (m_renderWnd.IsWindowVisible())
            m_renderWnd.MoveWindow(&rc, TRUE);
        else
            m_renderWnd.MoveWindow(0, 0, 0, 0);
    }
    if (m_logoWindow && m_logoWindow->m_hWnd)
        m_logoWindow->MoveWindow(&rc, TRUE);
    // The renderer's pins change while the loading thread connects them (Wine's
    // renderer faults reading a connection half made); the open lays the video
    // out once its media is ready.
    if (m_player && !GraphBeingBuiltElsewhere()) {
        m_player->SetOverlayRect(RECT{});
        m_player->UpdateVideoPosition(rc);
    }
}

bool CPlayView::GraphBeingBuiltElsewhere() const
{
    const DWORD opener = static_cast<DWORD>(m_loading);
    // What the opening thread sends this one, it waits for.
    return opener != 0 && opener != ::GetCurrentThreadId() && !::InSendMessage();
}

void CPlayView::ToggleFullScreen(bool on)
{
    const int before = m_screenMode;
    SetScreenMode(on ? 2 : m_previousWindowMode);
    m_previousWindowMode = before;
}

void CPlayView::FitWindowToVideoEx(bool keepWidth, bool clamp, bool subtitles)
{
    if (!m_player || m_player->IsAudioOnly() || IsFullScreen(m_screenMode) || IsOverlayRunning() || IsFlashPlayer())
        return;
    const RECT video = m_player->GetFittedVideoRect();
    if (video.right - video.left <= 0 || video.bottom - video.top <= 0)
        return;
    if (!subtitles)
        subtitles = TransformHasSubtitles();
    CRect view;
    GetWindowRect(&view);
    const bool compact = m_screenMode == 5;
    FitRequest request{m_player->GetDisplaySize(),
                       ScreenSizeOption(),
                       keepWidth,
                       subtitles,
                       SIZE{view.Width(), view.Height()},
                       SIZE{compact ? 0 : m_frameMarginWidth, compact ? 0 : m_frameMarginHeight}};
    SIZE delta{};
    const FitAction action = ComputeWindowFit(request, &delta);
    if (action == FitAction::kNothing)
        return;
    if (action == FitAction::kFullScreen) {
        ToggleFullScreen(true);
        return;
    }
    const HWND main = GetMainWindow();
    if (!main) {
        MoveWindow(0, 0, request.display.cx, request.display.cy);
        return;
    }
    if (::IsZoomed(main))
        return;
    delta.cy += m_player->CalcSubtitleBandHeight(view.Width() + delta.cx);
    if (delta.cx == 0 && delta.cy == 0) {
        LayoutVideo();
        FitWindowToMonitor(main, kMonitorWorkArea);
        return;
    }
    RECT frame{};
    ::GetWindowRect(main, &frame);
    RECT next = GrowWindowRect(frame, delta);
    if (clamp) {
        const SIZE margins{m_frameMarginWidth, m_frameMarginHeight};
        FitRectToMonitor(&next, kMonitorWorkArea, &margins);
    }
    ::MoveWindow(main, next.left, next.top, next.right - next.left, next.bottom - next.top, TRUE);
}

LRESULT CPlayView::OnFitWindowMessage(WPARAM keepWidth, LPARAM)
{
    FitWindowToVideoEx(keepWidth != 0, false, false);
    return 0;
}
