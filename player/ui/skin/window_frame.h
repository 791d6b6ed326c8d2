#pragma once
// The frame switch of a window that wears a skin: the skin's "frame" setting
// gives the bound window a caption and a sizing border, or takes them away.
#include <windows.h>

// To a skinned window: the skin has set a new window region; take it over.
inline constexpr UINT kMsgSkinRegion = 0x3402;

class WindowFrame {
public:
    // The window whose styles SetFrame changes (null: none).
    void BindFrameWindow(HWND window) { m_frameWindow = window; }
    HWND GetFrameWindow() const { return m_frameWindow; }
    void SetFrame(bool on);
    bool HasFrame() const { return m_frame; }

private:
    HWND m_frameWindow = nullptr;
    bool m_frame = false;
};
