#include "overlay/view/xelo_logo.h"

#include "overlay/d3dui/d3d_res_loader.h"
#include "overlay/d3dui/d3d_window_renderer.h"
#include "overlay/view/content_mouse.h"

int XeloLogo::OnRButtonUp(WPARAM, POINT& point)
{
    return ContentMouse::ContextMenu(this, point);
}

int XeloLogo::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    return parent_ ? parent_->OnKeyDown(key, repeat, flags) : 0;
}

int XeloLogo::OnMouseMove(WPARAM keys, POINT& point)
{
    return ContentMouse::Drag(this, keys, point);
}

int XeloLogo::OnMouseWheel(UINT16 delta, POINT&)
{
    return ContentMouse::Wheel(this, delta);
}

bool XeloLogo::OnCreate()
{
    SetStyle(Style() | kChild);
    return true;
}

void XeloLogo::SetLogoImage(ImageRef image)
{
    KW::System::Threading::Sync::ScopedLock lock(this);
    image_ = image;
}

HRESULT XeloLogo::DrawBackground(D3DWindowRenderer* renderer)
{
    D3DResLoader* loader = renderer->GetResLoader();
    D3DTexture* texture = loader ? loader->GetTexture(image_) : nullptr;
    if (!texture)
        return S_FALSE;
    RECT corner = {0, 0, 1, 1};
    HRESULT hr = renderer->DrawTexture(texture, rect_, &corner, true);
    if (FAILED(hr))
        return hr;
    int tw = static_cast<int>(texture->ImageWidth()), th = static_cast<int>(texture->ImageHeight());
    RECT dest = {rect_.left + (Width() - tw) / 2, rect_.top + (Height() - th) / 2, 0, 0};
    dest.right = dest.left + tw;
    dest.bottom = dest.top + th;
    RECT source = {0, 0, tw, th};
    // Cut back to the window, and the picture by as much on that side.
    if (dest.left < rect_.left) { source.left += rect_.left - dest.left; dest.left = rect_.left; }
    if (dest.top < rect_.top) { source.top += rect_.top - dest.top; dest.top = rect_.top; }
    if (dest.right > rect_.right) { source.right -= dest.right - rect_.right; dest.right = rect_.right; }
    if (dest.bottom > rect_.bottom) { source.bottom -= dest.bottom - rect_.bottom; dest.bottom = rect_.bottom; }
    return renderer->DrawTexture(texture, dest, &source, false);
}

int XOSLoadingDlg::OnRButtonUp(WPARAM, POINT& point)
{
    return ContentMouse::ContextMenu(this, point);
}

int XOSLoadingDlg::OnMouseMove(WPARAM keys, POINT& point)
{
    return ContentMouse::Drag(this, keys, point);
}

HRESULT XOSLoadingDlg::DrawBackground(D3DWindowRenderer* renderer)
{
    D3DFont* font = GetFont();
    if (!font)
        return E_FAIL;
    HRESULT hr = renderer->FillRect(rect_, 0xff000000, false);
    if (FAILED(hr))
        return hr;
    RECT r = rect_;
    return renderer->DrawText(font, text_.c_str(), &r, 0x25, 0xffffffff);
}
