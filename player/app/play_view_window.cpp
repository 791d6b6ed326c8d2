// The view's window class, its popup menus, dragging the main window by the
// video area, and the picture-subtitle streams of the graph.
#include "player/app/play_view.h"

#include "platform/atl/atlbase.h"
#include "player/app/picture_subtitles.h"
#include "player/app/window_class.h"
#include "player/playback/player.h"
#include "player/ui/menus/menu_generator.h"

namespace {

constexpr DWORD kClipStyles = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

bool g_viewClassRegistered = false;

}  // namespace

BOOL CPlayView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!g_viewClassRegistered)
        g_viewClassRegistered = RegisterShellWindowClass(kPlayViewClass);
    if (g_viewClassRegistered)
        cs.lpszClass = kPlayViewClass;
    cs.style |= kClipStyles;
    return CWnd::PreCreateWindow(cs);
}

// While a menu is open the cursor stays (the cursor timer reads the flag).
void CPlayView::SetMenuOpen(bool open)
{
    m_cursorForced = open;
    if (!open)
        OvMMPlayer::MenuGenerator::FreeBookmarkThumbnails();
}

bool CPlayView::BeginWindowDrag(POINT point)
{
    const RECT area = GetVideoArea();
    HWND main = GetMainWindow();
    if (!main || !::PtInRect(&area, point))
        return false;
    SetCapture();
    POINT cursor{};
    ::GetCursorPos(&cursor);
    RECT frame{};
    ::GetWindowRect(main, &frame);
    m_dragOffset = {cursor.x - frame.left, cursor.y - frame.top};
    m_dragging = 1;
    m_dragMoved = 0;
    return true;
}

bool CPlayView::DragWindow(UINT flags)
{
    HWND main = GetMainWindow();
    if (!m_dragging || !(flags & MK_LBUTTON) || !main) {
        m_dragging = 0;
        m_dragMoved = 0;
        return true;
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    RECT frame{};
    ::GetWindowRect(main, &frame);
    const int x = cursor.x - m_dragOffset.x, y = cursor.y - m_dragOffset.y;
    if (x == frame.left && y == frame.top)
        return true;
    // The size goes along so that the frame's snapping sees it.
    ::SetWindowPos(main, nullptr, x, y, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    m_dragMoved = 1;
    return true;
}

bool CPlayView::EndWindowDrag()
{
    m_dragging = 0;
    ::ReleaseCapture();
    return m_dragMoved != 0;
}

std::wstring CPlayView::GetCurrentSubtitleName() const
{
    return CurrentPictureSubtitleName(m_player ? m_player->GetGraph() : nullptr);
}

int CPlayView::CountPictureSubtitleStreams() const
{
    return CountPictureSubtitles(m_player ? m_player->GetGraph() : nullptr);
}
