#include "player/app/render_wnd.h"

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

BOOL CRenderWnd::OnEraseBkgnd(CDC* dc)
{
    // The renderer paints the picture; around it the area stays black.
    CRect rc;
    GetClientRect(&rc);
    ::FillRect(dc->GetSafeHdc(), &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    return TRUE;
}
