#include "overlay/d3dui/d3d_button.h"

#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_res_loader.h"
#include "overlay/d3dui/d3d_script_calls.h"
#include "overlay/d3dui/d3d_window_renderer.h"

using KW::System::Threading::Sync::ScopedLock;

namespace D3DButtons {

bool InClientArea(const D3DWindow* button, POINT point)
{
    RECT client = {0, button->HasStyle(kCaption) ? kCaptionHeight : 0, button->Width(), button->Height()};
    return PtInRect(&client, point) != FALSE;
}

void ReportClick(D3DWindow* button, const std::wstring& handler)
{
    if (!handler.empty())
        CallScriptFunction(handler);
    else if (button->ControlId() != -1 && button->Parent())
        button->Parent()->OnCommand(button->ControlId(), 0, true);
}

HRESULT DrawStatePicture(D3DWindow* button, D3DWindowRenderer* renderer, int state)
{
    D3DResLoader* loader = renderer->GetResLoader();
    D3DTexture* texture = loader ? loader->GetTexture(button->Image()) : nullptr;
    if (!texture)
        return E_FAIL;
    RECT dest = button->Rect();
    button->GetClipRect(&dest);
    LONG slice = static_cast<LONG>(texture->ImageWidth() / 4);
    RECT source = {state * slice, 0, (state + 1) * slice, static_cast<LONG>(texture->ImageHeight())};
    return renderer->DrawTexture(texture, dest, &source, false);
}

}  // namespace D3DButtons

namespace {

bool HasPicture(const D3DWindow* w)
{
    return w->Image() != kNoImage && w->Image() != 0;
}

}  // namespace

D3DButton::D3DButton() : D3DWindow(kButtonKind) {}

int D3DButton::OnLButtonDown(WPARAM, POINT&)
{
    state = kPressed;
    return 1;
}

int D3DButton::OnLButtonUp(WPARAM, POINT& point)
{
    if (!D3DButtons::InClientArea(this, point)) {
        state = kNormal;
        return 1;
    }
    D3DButtons::ReportClick(this, handler_);
    D3DFramework* framework = GetD3DFramework();
    state = framework && framework->FocusWindow() == this ? kHot : kNormal;
    return 1;
}

int D3DButton::OnMouseEnter(POINT)
{
    state = kHot;
    return 0;
}

int D3DButton::OnMouseLeave(POINT)
{
    state = kNormal;
    return 0;
}

void D3DButton::OnShowWindow(int reserved, bool shown)
{
    if (!shown)
        state = kNormal;
    D3DWindow::OnShowWindow(reserved, shown);
}

HRESULT D3DButton::DrawBackground(D3DWindowRenderer* renderer)
{
    if (HasPicture(this))
        return D3DButtons::DrawStatePicture(this, renderer, state);
    HRESULT hr = DrawFace(renderer);
    if (FAILED(hr))
        return hr;
    return DrawLabel(renderer);
}

bool D3DButton::CreateWithImage(D3DWindow* parent, ImageRef image, int controlId, const wchar_t* text)
{
    if (!SetImage(image))
        return false;
    return Create(parent, nullptr, controlId, text);
}

HRESULT D3DButton::DrawFace(D3DWindowRenderer* renderer)
{
    RECT r = rect_;
    GetClipRect(&r);
    return renderer->FillRect(r, state == kHot ? 0xffdddddd : background_, false);
}

HRESULT D3DButton::DrawLabel(D3DWindowRenderer* renderer)
{
    D3DFont* font = GetFont();
    if (text_.empty() || !font)
        return 0;
    RECT r = rect_;
    GetClipRect(&r);
    InflateRect(&r, -1, -1);
    return renderer->DrawText(font, text_.c_str(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0xff000000);
}

void D3DButton::SetHandlerName(const wchar_t* name)
{
    ScopedLock lock(this);
    handler_ = name ? name : L"";
}

D3DCheckButton::D3DCheckButton() : D3DWindow(kButtonKind)
{
    ScopedLock lock(this);
    style_ &= ~kBorder;
}

int D3DCheckButton::OnLButtonDown(WPARAM, POINT&)
{
    if (state != kChecked)
        state = kPressed;
    return 1;
}

int D3DCheckButton::OnLButtonUp(WPARAM, POINT& point)
{
    if (D3DButtons::InClientArea(this, point)) {
        state = state == kChecked ? kHot : kChecked;
        D3DButtons::ReportClick(this, handler_);
    } else if (state != kChecked) {
        state = kUnchecked;
    }
    return 1;
}

int D3DCheckButton::OnMouseEnter(POINT)
{
    if (state != kChecked)
        state = kHot;
    return 0;
}

int D3DCheckButton::OnMouseLeave(POINT)
{
    if (state != kChecked)
        state = kUnchecked;
    return 0;
}

HRESULT D3DCheckButton::DrawBackground(D3DWindowRenderer* renderer)
{
    if (HasPicture(this))
        return D3DButtons::DrawStatePicture(this, renderer, state);
    RECT r = rect_;
    GetClipRect(&r);
    int y = r.top + (r.bottom - r.top - 10) / 2;
    RECT box = {r.left + 3, y, r.left + 13, y + 10};
    HRESULT hr = 0;
    if (state == kHot && FAILED(hr = renderer->FillRect(box, 0xffdddddd, false)))
        return hr;
    if (FAILED(hr = renderer->DrawFrame(box, 0xff000000)))
        return hr;
    if (state == kChecked) {
        RECT mark = box;
        InflateRect(&mark, -2, -2);
        if (FAILED(hr = renderer->FillRect(mark, 0xff000000, false)))
            return hr;
    }
    D3DFont* font = GetFont();
    if (!font || text_.empty())
        return hr;
    RECT label = {r.left + 17, r.top + 4, r.right - 2, r.bottom - 2};
    return renderer->DrawText(font, text_.c_str(), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, 0xff000000);
}

bool D3DCheckButton::CreateWithImage(D3DWindow* parent, int x, int y, const wchar_t* text, int controlId,
                                     ImageRef image)
{
    if (image != kNoImage && !SetImage(image))
        return false;
    RECT at = {x, y, x, y};
    return Create(parent, &at, controlId, text);
}

void D3DCheckButton::SetHandlerName(const wchar_t* name)
{
    ScopedLock lock(this);
    handler_ = name ? name : L"";
}
