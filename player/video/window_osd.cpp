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

void WindowOSD::OnSettingChanged(int kind)
{
    if (DropsFont(kind)) {
        Lock();
        DropFont();
        Unlock();
    }
}

bool WindowOSD::CreateFont()
{
    Lock();
    if (m_window) {
        DropFont();
        auto make = [this](const wchar_t* face) {
            return ::CreateFontW(FontHeight(), 0, 0, 0, FontWeight(), m_italic, FALSE, FALSE, DWORD(m_charSet),
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, face);
        };
        m_font = make(m_face.c_str());
        if (!m_font) {
            m_font = make(L"Arial");
            if (m_font)
                m_face = L"Arial";
        }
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
            auto at = [&](int px, int py) {
                RECT r = {px, py, 0, 0};
                ::DrawTextW(dc, text, length, &r, DT_NOCLIP);
            };
            ::SetTextColor(dc, m_outlineColor);
            at(x, y + 1);
            at(x, y - 1);
            at(x + 1, y);
            at(x - 1, y);
            ::SetTextColor(dc, m_textColor);
            at(x, y);
            at(x, y);
            SelectObject(dc, old);
            ReleaseDC(m_window, dc);
        }
    }
    Unlock();
}

}  // namespace OvMMPlayer
