#include "player/video/window_osd.h"

#include <cwchar>

namespace OvMMPlayer {

WindowOSD::~WindowOSD()
{
    DropFont();
}

void WindowOSD::DropFont()
{
    if (m_font)
        DeleteObject(m_font);
    m_font = nullptr;
}

bool WindowOSD::CreateFont()
{
    Lock();
    if (m_window) {
        DropFont();
        m_font = MakeFontOrArial<HFONT>([this](const wchar_t* face) {
            return ::CreateFontW(FontHeight(), 0, 0, 0, FontWeight(), m_italic, FALSE, FALSE, DWORD(m_charSet),
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, face);
        });
    }
    const bool has = m_font != nullptr;
    Unlock();
    return has;
}

void WindowOSD::DrawText(int x, int y, const wchar_t* text)
{
    Lock();
    if (!m_font)
        CreateFont();
    if (m_font && m_window && text) {
        if (HDC dc = GetDC(m_window)) {
            HGDIOBJ old = SelectObject(dc, m_font);
            SetBkMode(dc, TRANSPARENT);
            const int length = int(wcslen(text));
            DrawOutlined(x, y, [&](int px, int py, bool outline) {
                ::SetTextColor(dc, outline ? m_outlineColor : m_textColor);
                RECT r = {px, py, 0, 0};
                ::DrawTextW(dc, text, length, &r, DT_NOCLIP);
            });
            SelectObject(dc, old);
            ReleaseDC(m_window, dc);
        }
    }
    Unlock();
}

}  // namespace OvMMPlayer
