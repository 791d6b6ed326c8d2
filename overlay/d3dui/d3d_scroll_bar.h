// The value controls: the list widgets' vertical scroll bar and the skin's
// slider. Both report through OnScroll (codes below) and are dragged through
// the framework's mouse capture with MoveBy.
#pragma once

#include "overlay/d3dui/d3d_window.h"

enum D3DScrollCode : int {
    kScrollLineDown = 0,
    kScrollLineUp = 1,
    kScrollPageDown = 2,
    kScrollPageUp = 3,
    kScrollClick = 4,
    kScrollDrag = 5,
};

// Sent to the parent's OnCommand when the bar loses the focus.
constexpr int kScrollBarKillFocus = 0x8000;

class D3DScrollCtrl : public D3DWindow {
public:
    using D3DWindow::D3DWindow;
};

class D3DScrollBar : public D3DScrollCtrl {
public:
    D3DScrollBar();

    void OnKillFocus() override;
    int OnLButtonDown(WPARAM keys, POINT& point) override;
    void OnSize(int, int) override { RecalcParts(); }
    bool MoveBy(int dx, int dy, POINT point) override;
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
    virtual bool CreateBar(const RECT& rect, D3DWindow* parent, int controlId);

    // Arrow and track rectangles, relative to the bar, from its size.
    void RecalcParts();
    RECT GetThumbRect() const;
    const RECT& TrackRect() const { return track_; }

    // Set and read by the owner directly.
    int position = 0;
    int pageStep = 4;
    int minimum = 0;
    int maximum = 100;
    int thumbLength = 0;

private:
    RECT up_ = {}, down_ = {}, track_ = {};
};
