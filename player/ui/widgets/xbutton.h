#pragma once
// Push buttons drawn from a four-frame strip (normal, hover, pressed,
// disabled) and check buttons, which toggle and may be shaped by a region.
#include "player/ui/widgets/xwindow.h"

namespace KW::Window::UI {

class XButton : public XWindow {
public:
    XButton();
    ~XButton() override;

    void OnLButtonDown() override;
    void OnLButtonUp() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnCaptureEnd() override;
    void OnClick() override;
    bool OnSetCursor() override;
    bool LoadImage(const wchar_t* path, COLORREF colour, CUnzipper* archive) override;
    void Paint(HDC dc) override;

    void Invalidate(bool erase) { InvalidateRect(erase); }
    int GetState() const { return m_state; }

protected:
    // Nothing to paint, or the target to paint into (released by EndPaint).
    HDC BeginPaint(HDC dc) const;
    void EndPaint(HDC dc, HDC target) const;
    HBITMAP FrameOfState() const;

    HBITMAP m_hoverImage = nullptr;
    HBITMAP m_pressedImage = nullptr;
    HRGN m_region = nullptr;
    int m_state = 0;
};

class XCheckButton : public XButton {
public:
    static LONG TypeId();
    bool IsType(LONG type) const override;

    void OnClick() override;
    bool HitTest(int x, int y) override;
    void Paint(HDC dc) override;

    bool CreateRegion();
    // Mirrors a state: sends 0x7623 only, runs no script.
    void SetCheck(bool on);
    bool GetCheck() const { return m_checkState; }

private:
    void SendCheckState();
    bool m_checkState = false;
};

}  // namespace KW::Window::UI
