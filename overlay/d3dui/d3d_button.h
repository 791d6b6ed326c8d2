// Push button and check box: drawn from a four-state skin picture or flat; a
// click calls the button's script handler, or else tells the parent.
#pragma once

#include "overlay/d3dui/d3d_window.h"

#include <string>

class D3DButton : public D3DWindow {
public:
    enum State { kNormal = 0, kHot = 1, kPressed = 2 };

    D3DButton();

    int OnLButtonDown(WPARAM keys, POINT& point) override;
    int OnLButtonUp(WPARAM keys, POINT& point) override;
    int OnMouseEnter(POINT point) override;
    int OnMouseLeave(POINT point) override;
    void OnShowWindow(int reserved, bool shown) override;
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
    virtual bool CreateWithImage(D3DWindow* parent, ImageRef image, int controlId, const wchar_t* text);
    virtual HRESULT DrawFace(D3DWindowRenderer* renderer);
    virtual HRESULT DrawLabel(D3DWindowRenderer* renderer);

    void SetHandlerName(const wchar_t* name);
    const std::wstring& HandlerName() const { return handler_; }
    int state = kNormal;

private:
    std::wstring handler_;
};

class D3DCheckButton : public D3DWindow {
public:
    enum State { kUnchecked = 0, kHot = 1, kChecked = 2, kPressed = 3 };

    D3DCheckButton();

    int OnLButtonDown(WPARAM keys, POINT& point) override;
    int OnLButtonUp(WPARAM keys, POINT& point) override;
    int OnMouseEnter(POINT point) override;
    int OnMouseLeave(POINT point) override;
    void OnShowWindow(int, bool) override {}
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
    virtual bool CreateWithImage(D3DWindow* parent, int x, int y, const wchar_t* text, int controlId,
                                 ImageRef image);

    void SetHandlerName(const wchar_t* name);
    const std::wstring& HandlerName() const { return handler_; }
    // Owners check the box with kChecked and clear it with kUnchecked.
    int state = kUnchecked;

private:
    std::wstring handler_;
};

namespace D3DButtons {
// Whether a point relative to the button lies in its client area (below the
// caption bar when it has one).
bool InClientArea(const D3DWindow* button, POINT point);
// The script handler when named, else the parent's OnCommand for a real id.
void ReportClick(D3DWindow* button, const std::wstring& handler);
// Picture `state` of a texture that holds four side by side, at its own size.
HRESULT DrawStatePicture(D3DWindow* button, D3DWindowRenderer* renderer, int state);
}  // namespace D3DButtons
