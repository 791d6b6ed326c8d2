/*
 * Gives the play view a hidden child window for the video picture. PreCreateWindow runs inside
 * Create, so the clip styles are in place before the window exists. Mouse messages go to the view
 * synchronously first, then on to this window's own handling.
 */
#include "player/app/render_wnd.h"

#include "framework/system/current_objects.h"
#include "player/app/play_view.h"

BEGIN_MESSAGE_MAP(CRenderWnd, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

bool CRenderWnd::CreateIn(CWnd* view)
{
    if (!Create(nullptr, kRenderWindowText, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), view, kRenderWindowId))
        return false;
    ShowWindow(SW_HIDE);
    return true;
}

BOOL CRenderWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

BOOL CRenderWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The view handles the mouse over the picture as over itself.
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSEHWHEEL)
        if (CPlayView* view = GetPlayView(); view && view->m_hWnd) {
            // Wheel messages carry screen coordinates and the others client ones, so the position
            // is read afresh rather than converted from lParam.
            POINT cursor{};
            ::GetCursorPos(&cursor);
            ::ScreenToClient(view->m_hWnd, &cursor);
            ::SendMessageW(view->m_hWnd, message, wParam, MAKELPARAM(cursor.x, cursor.y));
        }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

BOOL CRenderWnd::OnEraseBkgnd(CDC* dc)
{
    // The renderer paints the picture; around it the area stays black.
    CRect rc;
    GetClientRect(&rc);
    ::FillRect(dc->GetSafeHdc(), &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    // Nonzero tells Windows that the background is already erased.
    return TRUE;
}
