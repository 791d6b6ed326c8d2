// The logo shown while nothing plays, and the loading box shown while the
// player opens a medium; both sit in the player window's video area.
#pragma once

#include "overlay/d3dui/d3d_dialog.h"

constexpr int kLoadingBoxId = 32773;

class XeloLogo : public D3DWindow {
public:
    XeloLogo() : D3DWindow(kPlainKind) {}
    int OnLButtonDblClk(WPARAM, POINT&) override { return 1; }
    int OnRButtonUp(WPARAM keys, POINT& point) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    int OnMouseMove(WPARAM keys, POINT& point) override;
    int OnMouseWheel(UINT16 delta, POINT& point) override;
    bool OnCreate() override;
    // The skin's logo picture, kept even when it has no texture (a skin
    // without "logo.bmp"): the previous skin's logo does not stay.
    void SetLogoImage(ImageRef image);
    // The logo's corner colour over the window, the logo centred at its size;
    // without a logo picture nothing, and the windows after it still draw.
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
};

class XOSLoadingDlg : public D3DDialog {
public:
    int OnRButtonUp(WPARAM keys, POINT& point) override;
    int OnMouseMove(WPARAM keys, POINT& point) override;
    bool OnInitDialog() override { return true; }
    bool LayoutControls() override { return true; }
    // The window text, centred in white on black.
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
};
