#include "overlay/d3dui/d3d_slider.h"

#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_res_loader.h"
#include "overlay/d3dui/d3d_script_calls.h"
#include "overlay/d3dui/d3d_window_renderer.h"

#include <algorithm>
#include <cstdlib>

using KW::System::Threading::Sync::ScopedLock;

D3DSlider::D3DSlider() : D3DScrollCtrl(kSliderKind) {}

bool D3DSlider::CreateSlider(D3DWindow* parent, int controlId, int x, int y, int width, int height)
{
    RECT r = {x, y, x + width, y + height};
    return Create(parent, &r, controlId, nullptr);
}

bool D3DSlider::StoreInRange(int& member, int value) const
{
    if (value == member)
        return true;
    int low = std::min(minimum, maximum), high = std::max(minimum, maximum);
    if (value == -1 || value < low || value > high)
        return false;
    member = value;
    return true;
}

bool D3DSlider::SetPos(int value)
{
    return StoreInRange(position_, value);
}

bool D3DSlider::SetEndPos(int value)
{
    return StoreInRange(endPosition_, value);
}

bool D3DSlider::SetImages(ImageRef track, ImageRef positionFill, ImageRef thumb, ImageRef endFill)
{
    D3DFramework* framework = GetD3DFramework();
    D3DResLoader* loader = framework ? framework->GetResLoader() : nullptr;
    if (!loader)
        return false;
    for (ImageRef image : {track, positionFill, thumb, endFill})
        if (!loader->GetTexture(image))
            return false;
    track_ = track;
    positionFill_ = positionFill;
    thumb_ = thumb;
    endFill_ = endFill;
    SetImage(thumb);
    return true;
}

void D3DSlider::SetHandlerName(const wchar_t* name)
{
    ScopedLock lock(this);
    handler_ = name ? name : L"";
}

int D3DSlider::PosFromPoint(int x) const
{
    int width = Width();
    long long value = width > 0 ? static_cast<long long>(std::abs(maximum - minimum)) * x / width : 0;
    value = std::max<long long>(value, minimum);
    value = std::min<long long>(value, maximum);
    return static_cast<int>(value);
}

void D3DSlider::Report(int code, int value)
{
    if (!handler_.empty())
        CallScriptFunctionInt(handler_, value);
    else if (parent_)
        parent_->OnScroll(code, value, this);
}

int D3DSlider::OnLButtonDown(WPARAM, POINT& point)
{
    if (position_ == -1)
        return 0;
    int value = PosFromPoint(point.x);
    if (value != position_) {
        position_ = value;
        Report(kScrollClick, value);
    }
    return 0;
}

bool D3DSlider::MoveBy(int, int, POINT point)
{
    if (position_ == -1)
        return true;
    int value = PosFromPoint(point.x - rect_.left);
    if (value != position_) {
        position_ = value;
        Report(kScrollDrag, value);
    }
    return true;
}

D3DTexture* D3DSlider::TextureOf(D3DWindowRenderer* renderer, ImageRef image) const
{
    D3DResLoader* loader = renderer->GetResLoader();
    return loader ? loader->GetTexture(image) : nullptr;
}

HRESULT D3DSlider::DrawBackground(D3DWindowRenderer* renderer)
{
    HRESULT hr = DrawTrack(renderer);
    if (SUCCEEDED(hr) && IsWindowEnabled() && position_ != -1)
        hr = DrawThumb(renderer);
    return hr;
}

HRESULT D3DSlider::DrawTrack(D3DWindowRenderer* renderer)
{
    D3DTexture* track = TextureOf(renderer, track_);
    D3DTexture* positionFill = TextureOf(renderer, positionFill_);
    D3DTexture* endFill = TextureOf(renderer, endFill_);
    if (!track || !positionFill || !endFill)
        return E_FAIL;
    LONG tw = static_cast<LONG>(track->ImageWidth()), th = static_cast<LONG>(track->ImageHeight());
    const RECT& r = rect_;
    RECT source = {0, 0, 5, th};
    renderer->DrawTexture(track, RECT{r.left, r.top, r.left + 5, r.bottom}, &source, true);
    source = {5, 0, tw - 5, th};
    renderer->DrawTexture(track, RECT{r.left + 5, r.top, r.right - 5, r.bottom}, &source, true);
    source = {tw - 5, 0, tw, th};
    HRESULT hr = renderer->DrawTexture(track, RECT{r.right - 5, r.top, r.right, r.bottom}, &source, true);
    if (position_ != -1 && IsWindowEnabled()) {
        int low = std::min(minimum, maximum), high = std::max(minimum, maximum);
        DrawFill(endPosition_, low, high, renderer, endFill);
        DrawFill(position_, low, high, renderer, positionFill);
    }
    return hr;
}

HRESULT D3DSlider::DrawFill(int value, int low, int high, D3DWindowRenderer* renderer, D3DTexture* texture)
{
    if ((parent_ && !parent_->IsWindowVisible()) || HasStyle(kDisabled) || value == -1 || high - low <= 0)
        return 0;
    long long w = Width(), range = high - low;
    LONG length = static_cast<LONG>(w * value / range);
    LONG start = fillStart_ == -1 ? 0 : static_cast<LONG>(fillStart_ * w / range);
    LONG end = fillEnd_ == -1 ? static_cast<LONG>(w) : static_cast<LONG>(fillEnd_ * w / range);
    LONG fw = static_cast<LONG>(texture->ImageWidth()), fh = static_cast<LONG>(texture->ImageHeight());
    const RECT& r = rect_;
    RECT source = {0, 0, 5, fh};
    HRESULT hr = renderer->DrawTexture(texture, RECT{r.left + start, r.top, r.left + start + 5, r.bottom}, &source,
                                       true);
    if (FAILED(hr))
        return hr;
    source = {5, 0, fw - 5, fh};
    RECT body = {r.left + start + 5, r.top, std::min(r.left + start + length, r.left + end), r.bottom};
    if (body.right <= body.left)
        return hr;  // a fill shorter than its cap has no body; drawn reversed it would mirror
    return renderer->DrawTexture(texture, body, &source, true);
}

HRESULT D3DSlider::DrawThumb(D3DWindowRenderer* renderer)
{
    D3DTexture* thumb = TextureOf(renderer, thumb_);
    if (!thumb)
        return E_FAIL;
    int low = std::min(minimum, maximum), high = std::max(minimum, maximum);
    if (high - low <= 0)
        return 0;
    int a = static_cast<int>(thumb->ImageWidth()), ah = static_cast<int>(thumb->ImageHeight());
    long long x = static_cast<long long>(Width() - a / 4) * position_ / (high - low) + rect_.left - a / 4;
    if (x + a / 2 > rect_.right)
        x = rect_.right - a / 2;
    if (x < rect_.left)
        x = rect_.left;
    LONG left = static_cast<LONG>(x);
    RECT source = {0, 0, a / 2, ah};
    return renderer->DrawTexture(thumb, RECT{left, rect_.top, left + a / 2, rect_.top + ah}, &source, true);
}
