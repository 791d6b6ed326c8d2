#include "player/ui/controls/caption_static.h"

IMPLEMENT_DYNAMIC(CMyStatic, CStatic)

BEGIN_MESSAGE_MAP(CMyStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CMyStatic::OnPaint()
{
    Default();  // the static's own picture
    if (m_strCaption.IsEmpty())
        return;
    CClientDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    rect.DeflateRect(5, 0);
    rect.right -= 18;  // room for the close button
    HGDIOBJ oldFont = nullptr;
    if (CWnd* parent = GetParent())
        if (auto font = reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT)))
            oldFont = dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_WORDBREAK;
    CRect shadow(rect);
    shadow.OffsetRect(1, 1);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(m_strCaption, &shadow, format);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.DrawText(m_strCaption, &rect, format);
    if (oldFont)
        dc.SelectObject(oldFont);
}
