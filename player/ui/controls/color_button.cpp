#include "player/ui/controls/color_button.h"

IMPLEMENT_DYNAMIC(CColorButton, CButton)

LRESULT CColorButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CButton::WindowProc(message, wParam, lParam);
    if (message == WM_PAINT) {
        CClientDC dc(this);
        CRect swatch;
        GetClientRect(&swatch);
        swatch.DeflateRect(::GetSystemMetrics(SM_CXEDGE) + 2, ::GetSystemMetrics(SM_CYEDGE) + 2);
        CPen pen(PS_SOLID, 1, m_color);
        CBrush brush(m_color);
        CPen* oldPen = dc.SelectObject(&pen);
        CBrush* oldBrush = dc.SelectObject(&brush);
        dc.RoundRect(&swatch, CPoint(1, 1));
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
    return result;
}
