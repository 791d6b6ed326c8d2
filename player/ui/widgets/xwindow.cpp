/*
 * Gives widgets that live on a host window their common behaviour: hit testing, placing, state
 * changes, notifications and default drawing. m_rect is in the host's client coordinates, and
 * changes of text or state invalidate it there, while SetRect paints at once. The position is kept
 * as four expressions: SetPosition stores them, LoadImage fills an empty width or height from the
 * picture, and ComputeRect turns them into a rectangle, so it should come after both.
 */
#include "player/ui/widgets/xwindow.h"

#include <cwchar>

#include "framework/util/class_type_id.h"
#include "platform/mfcwin/afxcmn.h"
#include "player/ui/skin/skin_expression.h"
#include "player/ui/skin/skin_picture.h"
#include "player/ui/widgets/widget_draw.h"

namespace KW::Window::UI {

XWindow::XWindow() = default;

LONG XWindow::TypeId()
{
    // The id is taken on the first call and stays the same for the rest of the run.
    static const LONG id = NextClassTypeId();
    return id;
}

bool XWindow::IsType(LONG type) const
{
    // The end of the chain: an override compares its own id and then asks its base, so an
    // XVProgress also answers to the ids of XProgress and XWindow.
    return type == TypeId();
}

bool XWindow::HitTest(int x, int y)
{
    const POINT p{x, y};
    // PtInRect leaves out the right and bottom edges, so neighbours that share an edge never both
    // hit.
    return ::PtInRect(&m_rect, p) != FALSE;
}

HWND XWindow::GetHostHandle() const
{
    // Null until there is a host with a window, which is why callers test the result.
    return m_host ? m_host->GetSafeHwnd() : nullptr;
}

POINT XWindow::CursorInHost() const
{
    POINT p{};
    ::GetCursorPos(&p);
    // Without a host the point stays in screen coordinates.
    if (HWND host = GetHostHandle())
        ::ScreenToClient(host, &p);
    return p;
}

bool XWindow::IsCursorOver()
{
    const POINT p = CursorInHost();
    return HitTest(p.x, p.y);
}

bool XWindow::SetPosition(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h)
{
    const wchar_t* values[4] = {x, y, w, h};
    for (int i = 0; i < 4; ++i) {
        // A null pointer is stored as an empty expression, which for width and height lets
        // FillEmptySize supply the value.
        const wchar_t* v = values[i] ? values[i] : L"";
        if (std::wcslen(v) > kMaxExpressionLength)
            return false;
        m_position[i] = v;
    }
    return true;
}

RECT XWindow::ComputeRect(int parentWidth, int parentHeight) const
{
    return ComputeSkinRect(m_position[0], m_position[1], m_position[2], m_position[3], parentWidth, parentHeight);
}

void XWindow::SetTextShadowColors(bool on, COLORREF shadow, COLORREF face)
{
    m_text3D = on;
    m_shadowColour = shadow;
    m_faceColour = face;
}

void XWindow::SetText(const CString& text)
{
    m_text = text;
    InvalidateRect(true);
}

void XWindow::SetEnabled(bool on)
{
    if (m_enabled == on)
        return;
    m_enabled = on;
    // Ends a press or drag under way, so a disabled widget does not keep the mouse capture.
    OnCaptureEnd();
    InvalidateRect(true);
}

void XWindow::SetVisible(bool on)
{
    m_visible = on;
    if (on)
        InvalidateRect(true);
    else
        OnCaptureEnd();
}

void XWindow::InvalidateRect(bool erase)
{
    // An empty rectangle invalidates nothing, but Wine asks the server all the same.
    if (::IsRectEmpty(&m_rect))
        return;
    if (HWND host = GetHostHandle())
        ::InvalidateRect(host, &m_rect, erase ? TRUE : FALSE);
}

HWND XWindow::NotifyWindow() const
{
    // A target set explicitly takes the place of the host.
    return m_notifyTarget ? m_notifyTarget : GetHostHandle();
}

LRESULT XWindow::Notify(UINT message, WPARAM wParam)
{
    HWND target = NotifyWindow();
    // SendMessage returns only when the handler is done, and the handler may have changed or
    // detached the widget by then. Callers copy what they still need beforehand. The receiver gets
    // the widget's pointer as lParam.
    return target ? ::SendMessageW(target, message, wParam, reinterpret_cast<LPARAM>(this)) : 0;
}

void XWindow::FillEmptySize(HBITMAP image, int width, int height)
{
    if (!image)
        return;
    // Only empty expressions are filled, so sizes given by the skin win. Once filled, a later
    // picture of another size does not change them.
    if (m_position[2].IsEmpty())
        m_position[2].Format(L"%d", width);
    if (m_position[3].IsEmpty())
        m_position[3].Format(L"%d", height);
}

bool XWindow::LoadImage(const wchar_t* path, COLORREF colour, CUnzipper* archive)
{
    m_transparentColour = colour;
    // A picture from an archive is rendered over the key colour, so its
    // transparent parts are keyed out.
    LoadSkinBitmap(m_image, path, colour, archive);
    const SIZE size = BitmapSize(m_image);
    FillEmptySize(m_image, size.cx, size.cy);
    return m_image != nullptr;
}

void XWindow::SetRect(const RECT& rect, HDC dc)
{
    m_rect = rect;
    Paint(dc);
}

bool XWindow::BlitImage(HDC dc, const RECT& destination, int sx, int sy, int sw, int sh, HBITMAP bitmap, int mode)
{
    // The key colour is the widget's own, so every image it blits must use the same one.
    return BlitBitmap(dc, destination, sx, sy, sw, sh, bitmap, mode, m_transparentColour);
}

bool XWindow::BlitWholeImage(HDC dc, const RECT& destination, HBITMAP bitmap, int mode)
{
    if (!bitmap)
        return false;
    const SIZE size = BitmapSize(bitmap);
    return BlitImage(dc, destination, 0, 0, size.cx, size.cy, bitmap, mode);
}

HBITMAP XWindow::FaceImage() const
{
    // A disabled widget without a disabled image keeps its normal one.
    if (m_enabled || !m_disabledImage)
        return m_image;
    return m_disabledImage;
}

void XWindow::DrawTextOverImage(HDC dc, COLORREF text, COLORREF back, UINT format, bool shadow)
{
    if (m_text.IsEmpty() || !m_drawText)
        return;
    HFONT font = CreateIconTitleFont();
    if (!font)
        return;
    LOGFONTW info{};
    ::GetObjectW(font, sizeof(info), &info);
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    // An lfHeight of -12 at 96 dots per inch gives 16. In a rectangle 30 high the vertical margin
    // is then (30 - 16) / 2 = 7, and the horizontal margin is 7 as well.
    const int textHeight = -::MulDiv(info.lfHeight, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
    const int vertical = ((m_rect.bottom - m_rect.top) - textHeight) / 2;
    // The side margin is at least 2, even when the text is as tall as the rectangle and the
    // vertical margin is zero or negative.
    const int horizontal = vertical >= 2 ? vertical : 2;
    RECT box{m_rect.left + horizontal, m_rect.top + vertical, m_rect.right - horizontal, m_rect.bottom - vertical};
    ::SetBkMode(dc, TRANSPARENT);
    ::SetBkColor(dc, back);
    // The shadow goes first, one pixel right and down, so that the face drawn after it lies on
    // top. The text colour passed in is not used in this case, which is why DrawText3D passes 0.
    if (shadow) {
        RECT moved = box;
        ::OffsetRect(&moved, 1, 1);
        ::SetTextColor(dc, m_shadowColour);
        ::DrawTextW(dc, m_text, -1, &moved, format);
        ::SetTextColor(dc, m_faceColour);
    } else {
        ::SetTextColor(dc, text);
    }
    ::DrawTextW(dc, m_text, -1, &box, format);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
}

void XWindow::DrawText3D(HDC dc)
{
    const COLORREF back = m_enabled ? m_backColour : 0x404040;
    if (HBITMAP image = FaceImage())
        BlitWholeImage(dc, m_rect, image, kBlitKeyed);
    DrawTextOverImage(dc, 0, back, m_textFormat | 0x4C800, true);
}

void XWindow::Paint(HDC dc)
{
    HWND host = GetHostHandle();
    if (!m_visible || !host || m_rect.right == m_rect.left || m_rect.bottom == m_rect.top)
        return;
    // A context taken from the host here must be released at the end; one passed in is left to the
    // caller.
    HDC target = dc ? dc : ::GetDC(host);
    if (m_text3D) {
        DrawText3D(target);
    } else {
        const COLORREF text = m_enabled ? m_textColour : 0x7F7F7F;
        const COLORREF back = m_enabled ? m_backColour : 0x404040;
        // Without an image the widget still shows itself, as an outlined box with its text.
        if (HBITMAP image = FaceImage()) {
            BlitWholeImage(target, m_rect, image, kBlitKeyed);
            DrawTextOverImage(target, text, back, m_textFormat, false);
        } else {
            ::SetTextColor(target, text);
            ::SetBkColor(target, back);
            HBRUSH fill = ::CreateSolidBrush(back);
            ::FillRect(target, &m_rect, fill);
            ::DeleteObject(fill);
            HPEN pen = ::CreatePen(PS_SOLID, 1, text);
            // The old pen and font are kept so they can be selected back before the new ones are
            // deleted; an object still selected in a context must not be deleted.
            HGDIOBJ oldPen = ::SelectObject(target, pen);
            ::Rectangle(target, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
            HFONT font = CreateIconTitleFont();
            // If no font could be made, the text is drawn with the one already in the context.
            HGDIOBJ oldFont = font ? ::SelectObject(target, font) : nullptr;
            RECT box = m_rect;
            ::DrawTextW(target, m_text, -1, &box, 0x35);
            if (font) {
                ::SelectObject(target, oldFont);
                ::DeleteObject(font);
            }
            ::SelectObject(target, oldPen);
            ::DeleteObject(pen);
        }
    }
    if (!dc)
        ::ReleaseDC(host, target);
}

}  // namespace KW::Window::UI
