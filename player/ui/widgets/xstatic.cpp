/*
 * Lets an image react to clicks when it has a notification message, and draws text from a strip of
 * equally wide character cells. For the digits, SetUnit maps characters to cell numbers, LoadImage
 * divides the strip's width by the number of mapped characters, and FitWidth makes the widget as
 * wide as its text. The characters must therefore be set before the picture is loaded.
 */
#include "player/ui/widgets/xstatic.h"

#include <cwchar>

#include "framework/util/class_type_id.h"
#include "player/ui/skin/skin_picture.h"
#include "player/ui/widgets/widget_draw.h"

namespace KW::Window::UI {

LONG XStatic::TypeId()
{
    static const LONG id = NextClassTypeId();
    return id;
}

bool XStatic::IsType(LONG type) const
{
    return type == TypeId() || XWindow::IsType(type);
}

void XStatic::OnLButtonDown()
{
    // Without a message the press takes no capture, and the release below gives none back.
    if (!IsClickable())
        return;
    if (HWND host = GetHostHandle())
        ::SetCapture(host);
    m_captured = true;
}

void XStatic::OnLButtonUp()
{
    if (!IsClickable())
        return;
    m_captured = false;
    ::ReleaseCapture();
}

void XStatic::OnClick()
{
    if (IsClickable())
        Notify(m_notifyMessage, m_notifyWParam);
}

XDigit::XDigit(const wchar_t* characters)
{
    SetUnit(characters, true);
}

void XDigit::SetUnit(const wchar_t* characters, bool erase)
{
    // A null or empty list keeps the characters already mapped.
    if (!characters || !*characters)
        return;
    m_charFrames.clear();
    // The index is the cell number: in the default set "0" is cell 0 and the space is cell 10.
    for (int i = 0; characters[i]; ++i)
        m_charFrames[characters[i]] = i;
    InvalidateRect(erase);
}

void XDigit::SetText(const wchar_t* text, bool erase)
{
    // A null text counts as empty and makes the widget zero pixels wide, so Paint then draws
    // nothing.
    m_digitText = text ? text : L"";
    FitWidth();
    InvalidateRect(erase);
}

int XDigit::FrameOf(wchar_t c) const
{
    auto it = m_charFrames.find(c);
    // With the default characters a colon is not mapped and shows the space's cell, 10.
    if (it == m_charFrames.end())
        it = m_charFrames.find(L' ');
    return it == m_charFrames.end() ? -1 : it->second;
}

bool XDigit::LoadImage(const wchar_t* path, COLORREF colour, CUnzipper* archive)
{
    m_transparentColour = colour;
    // A picture from an archive is rendered over the key colour, so its
    // transparent parts are keyed out.
    LoadSkinBitmap(m_image, path, colour, archive);
    if (!m_image)
        return false;
    const SIZE size = BitmapSize(m_image);
    // A strip 121 pixels wide with 11 characters gives cells of 11. The test avoids a division by
    // zero.
    if (!m_charFrames.empty())
        m_digitWidth = size.cx / static_cast<int>(m_charFrames.size());
    FillEmptySize(m_image, size.cx, size.cy);
    FitWidth();
    return true;
}

void XDigit::SetRect(const RECT& rect, HDC dc)
{
    m_rect = rect;
    // The right edge passed in is replaced by the text's width; only left, top and bottom are
    // kept.
    FitWidth();
    InvalidateRect(true);
    Paint(dc);
}

void XDigit::Paint(HDC dc)
{
    HWND host = GetHostHandle();
    const bool empty = m_rect.right == m_rect.left || m_rect.bottom == m_rect.top;
    if (!m_visible || !host || empty || !m_enabled || !m_image || m_digitWidth <= 0)
        return;
    PaintKeyedOffscreen(host, dc, m_rect, m_transparentColour, [this](HDC memory, int width, int height) {
        // Filling with the key colour first makes whatever no cell covers transparent when the
        // picture is keyed onto the target.
        HBRUSH key = ::CreateSolidBrush(m_transparentColour);
        const RECT all{0, 0, width, height};
        ::FillRect(memory, &all, key);
        ::DeleteObject(key);
        const int imageHeight = BitmapSize(m_image).cy;
        int x = 0;
        for (int i = 0; i < m_digitText.GetLength(); ++i) {
            const int frame = FrameOf(m_digitText[i]);
            if (frame >= 0) {
                const RECT cell{x, 0, x + m_digitWidth, height};
                BlitImage(memory, cell, frame * m_digitWidth, 0, m_digitWidth, imageHeight, m_image, kBlitKeyed);
            }
            // A character without a cell still takes up its place, as a gap.
            x += m_digitWidth;
        }
    });
}

}  // namespace KW::Window::UI
