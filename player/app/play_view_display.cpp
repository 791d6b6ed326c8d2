// What the view shows (blank, logo, video, audio, Flash, loading) and the
// window that carries the video: the render window of a presenter, or the
// child window a windowed renderer made inside the view.
#include "player/app/play_view.h"

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/playback/player.h"
#include "player/ui/skin/skin_section_registry.h"

namespace {

constexpr int kRendererEvr = 7;

bool IsWindowedMode(int mode)
{
    return mode >= 2 && mode <= 5;
}

}  // namespace

void CPlayView::SetDisplayState(int state)
{
    // The loading thread shows its state too: the player and the windows are
    // the view thread's, which may drop that player meanwhile.
    if (!m_viewThread.IsOwnThread()) {
        OnViewThread([this, state] { SetDisplayState(state); });
        return;
    }
    m_displayState = state;
    // A Flash movie's window is its player's own.
    ShowOnLogoWindow(state);
    if (m_player)
        m_player->SetVideoVisible(state == kDisplayVideo);
    PlaceVideoWindow();
    if (m_hWnd)
        Invalidate();
}

void CPlayView::PlaceVideoWindow()
{
    m_videoWindow = nullptr;
    if (!m_hWnd)
        return;
    if (m_displayState == kDisplayVideo && m_player) {
        // Only the system EVR draws into the render window. Our presenters draw
        // into the view itself: shown over them, the render window would hide
        // their picture behind its black.
        const bool evr = Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetRendererKind() == kRendererEvr;
        if (evr && m_renderWnd.m_hWnd) {
            m_renderWnd.ShowWindow(SW_SHOW);
            if (IsWindowedMode(m_screenMode))
                ReparentSkinSections(this, &m_renderWnd);
            LayoutVideo();
            return;
        }
        if (m_renderWnd.m_hWnd) {
            m_renderWnd.ShowWindow(SW_HIDE);
            m_renderWnd.MoveWindow(0, 0, 0, 0);
        }
        HWND child = ::FindWindowExW(m_hWnd, nullptr, L"VideoRenderer", nullptr);
        if (!child)
            child = ::FindWindowExW(m_hWnd, nullptr, L"DXRWIN", nullptr);
        if (child) {
            m_videoWindow = child;
            if (IsWindowedMode(m_screenMode)) {
                ReparentSkinSections(this, CWnd::FromHandle(child));
                LayoutVideo();
                return;
            }
        }
    }
    if (m_renderWnd.m_hWnd) {
        m_renderWnd.ShowWindow(SW_HIDE);
        m_renderWnd.MoveWindow(0, 0, 0, 0);
    }
    ReparentSkinSections(this, this);
    LayoutVideo();
}
