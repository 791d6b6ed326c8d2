// Drawing of the bitmap button: its state pictures, or the check box and the
// shadowed label of a check-style button; and the grey disabled picture.
#include "player/ui/controls/bitmap_button.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr COLORREF kDisabledGrey = RGB(180, 180, 180);
constexpr int kCheckCell = 20;

}  // namespace

CXButton::State CXButton::DrawingState(UINT itemState) const
{
    if (itemState & ODS_DISABLED)
        return kDisabled;
    const bool pressed = m_checkStyle ? m_checked : (itemState & ODS_SELECTED) != 0;
    if (pressed)
        return kPressed;
    if (m_hover && !m_checkStyle)
        return kHover;
    return kNormal;
}

void CXButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CTempDC dc(lpDrawItemStruct->hDC);
    const State state = DrawingState(lpDrawItemStruct->itemState);
    const Picture& normal = m_pictures[kNormal];
    if (normal.bitmap && normal.width > 0 && normal.height > 0) {
        DrawPicture(dc, state);
        return;
    }
    DrawCheckBox(dc, CRect(lpDrawItemStruct->rcItem), state);
}

void CXButton::DrawPicture(CDC& dc, State state) const
{
    const Picture& picture = m_pictures[state].height ? m_pictures[state] : m_pictures[kNormal];
    if (!picture.bitmap)
        return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    HGDIOBJ old = memory.SelectObject(picture.bitmap);
    dc.TransparentBlt(0, 0, picture.width, picture.height, &memory, 0, 0, picture.width, picture.height,
                      m_crTransparent);
    memory.SelectObject(old);
}

void CXButton::DrawCheckBox(CDC& dc, const CRect& rect, State state) const
{
    const int top = rect.top + (rect.Height() - kCheckCell) / 2;
    CRect box(rect.left, top, rect.left + kCheckCell, top + kCheckCell);
    box.DeflateRect(4, 4);
    COLORREF pen;
    if (state == kDisabled)
        pen = kDisabledGrey;
    else
        pen = (GetRValue(m_crBoxFill) + GetGValue(m_crBoxFill) + GetBValue(m_crBoxFill)) / 3 >= 128 ? RGB(0, 0, 0)
                                                                                                 : RGB(255, 255, 255);
    CPen boxPen(PS_SOLID, 1, pen);
    CBrush fill(m_crBoxFill);
    CPen* oldPen = dc.SelectObject(&boxPen);
    CBrush* oldBrush = dc.SelectObject(&fill);
    dc.Rectangle(&box);
    if (m_checked) {
        CRect v(box);
        v.DeflateRect(3, 3);
        const CPoint bottom(v.left + (v.right - v.left) / 2, v.bottom);
        dc.MoveTo(v.left, v.top);
        dc.LineTo(bottom);
        dc.MoveTo(v.right, v.top);
        dc.LineTo(bottom);
        dc.SetPixel(v.left, v.top, pen);
        dc.SetPixel(v.right, v.top, pen);
        dc.SetPixel(bottom, pen);
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);

    CRect label(rect);
    label.left += kCheckCell;
    CString text;
    GetWindowText(text);
    HFONT font = nullptr;
    if (CWnd* parent = GetParent())
        font = reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT));
    if (!font)
        font = static_cast<HFONT>(m_defaultFont.GetSafeHandle());
    HGDIOBJ oldFont = font ? dc.SelectObject(font) : nullptr;
    const COLORREF oldColour = dc.GetTextColor();
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    CRect shadow(label);
    shadow.OffsetRect(1, 1);
    dc.SetTextColor(state == kDisabled ? RGB(255, 255, 255) : m_crTextShadow);
    dc.DrawText(text, &shadow, format);
    dc.SetTextColor(state == kDisabled ? kDisabledGrey : m_crText);
    dc.DrawText(text, &label, format);
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
    if (oldFont)
        dc.SelectObject(oldFont);
}

HBITMAP MakeGreyBitmap(HBITMAP source)
{
    BITMAP info{};
    if (!source || !::GetObjectW(source, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight == 0)
        return nullptr;
    const int width = info.bmWidth;
    const int height = std::abs(info.bmHeight);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(size_t(width) * size_t(height));
    HDC screen = ::GetDC(nullptr);
    const int read = ::GetDIBits(screen, source, 0, UINT(height), pixels.data(), &bi, DIB_RGB_COLORS);
    HBITMAP grey = nullptr;
    if (read == height) {
        for (DWORD& p : pixels) {
            const DWORD rgb = p & 0xFFFFFF;
            if (rgb == 0xFFFFFF)
                continue;
            const double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            const DWORD level = DWORD(0.299 * r + 0.587 * g + 0.114 * b);
            p = (level << 16) | (level << 8) | level;
        }
        void* bits = nullptr;
        grey = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (grey)
            memcpy(bits, pixels.data(), pixels.size() * sizeof(DWORD));
    }
    ::ReleaseDC(nullptr, screen);
    return grey;
}
