// The OSD drawn with GDI into a window (the logo window's).
#pragma once

#include "player/video/osd.h"

namespace OvMMPlayer {

class WindowOSD : public OSD {
public:
    explicit WindowOSD(HWND window = nullptr) : m_window(window) {}
    ~WindowOSD() override;

    void SetWindow(HWND window) { m_window = window; }
    void DrawText(int x, int y, const wchar_t* text) override;

    bool CreateFont();
    bool HasFont() const { return m_font != nullptr; }

private:
    void DropFont() override;

    HWND m_window;
    HFONT m_font = nullptr;
};

}  // namespace OvMMPlayer
