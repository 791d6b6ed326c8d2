#include "overlay/d3dui/d3d_static.h"

#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_res_loader.h"
#include "overlay/d3dui/d3d_tick_clock.h"
#include "overlay/d3dui/d3d_window_renderer.h"

using KW::System::Threading::Sync::ScopedLock;

namespace {

constexpr DWORD kLeftSingleLine = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

DWORD AlignmentFormat(UINT32 format)
{
    switch (format & 0xffff) {
    case kStaticAlignRight: return DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
    case kStaticAlignCentre: return DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    default: return kLeftSingleLine;
    }
}

int DigitPicture(wchar_t c)
{
    if (c >= L'1' && c <= L'9')
        return c - L'1';
    switch (c) {
    case L'0': return 9;
    case L':': return 10;
    case L'/': return 11;
    default: return -1;
    }
}

}  // namespace

bool MoveParentBy(D3DWindow* window, int dx, int dy, POINT point)
{
    // The root is no window to move: a label directly on it moves itself.
    D3DWindow* parent = window->Parent();
    if (parent && parent->Kind() != kRootKind)
        return parent->MoveBy(dx, dy, point);
    const RECT& r = window->Rect();
    window->SetWindowPos(r.left + dx, r.top + dy, -1, -1);
    return true;
}

D3DStatic::D3DStatic() : D3DWindow(kStaticKind) {}

void D3DStatic::SetTextFormat(UINT32 format)
{
    ScopedLock lock(this);
    format_ = format;
}

HRESULT D3DStatic::DrawBackground(D3DWindowRenderer* renderer)
{
    RECT r = rect_;
    bool clipped = GetClipRect(&r);
    HRESULT hr = 0;
    if (image_ != kNoImage && image_ != 0) {
        D3DResLoader* loader = renderer->GetResLoader();
        if (D3DTexture* texture = loader ? loader->GetTexture(image_) : nullptr) {
            RECT whole = {0, 0, static_cast<LONG>(texture->ImageWidth()), static_cast<LONG>(texture->ImageHeight())};
            hr = renderer->DrawTexture(texture, r, &whole, !clipped);
        }
    }
    D3DFont* font = GetFont();
    if (!font)
        return E_FAIL;
    if (text_.empty())
        return hr;
    InflateRect(&r, -2, -2);
    RECT measure = {};
    font->DrawText(text_.c_str(), &measure, DT_CALCRECT | kLeftSingleLine, 0);
    std::wstring text = text_;
    DWORD format = AlignmentFormat(format_);
    if (measure.right - measure.left > r.right - r.left) {
        int fit = FitTextLength(text_, r.right - r.left);
        text = (fit >= 3 ? text_.substr(0, fit - 3) : std::wstring()) + L"...";
        format = kLeftSingleLine;
    }
    hr = renderer->DrawText(font, text.c_str(), &r, format, textColour);
    if (FAILED(hr) || !(format_ & kStaticShadow))
        return hr;
    OffsetRect(&r, -1, -1);
    return renderer->DrawText(font, text.c_str(), &r, format, shadowColour);
}

D3DDigit::D3DDigit() = default;

void D3DDigit::SetUnit(const wchar_t* unit)
{
    ScopedLock lock(this);
    unit_ = unit ? unit : L"";
}

bool D3DDigit::CreateWithImage(D3DWindow* parent, int, int, ImageRef image, const wchar_t* unit)
{
    if (unit)
        SetUnit(unit);
    if (image != kNoImage) {
        if (!SetImage(image))
            return false;
        D3DFramework* framework = GetD3DFramework();
        D3DResLoader* loader = framework ? framework->GetResLoader() : nullptr;
        D3DTexture* texture = loader ? loader->GetTexture(image) : nullptr;
        if (!texture)
            return false;
        glyphWidth_ = unit_.empty() ? 0 : static_cast<int>(texture->ImageWidth() / unit_.size());
    }
    return Create(parent, nullptr, -1, L"00:00:00/00:00:00");
}

HRESULT D3DDigit::DrawBackground(D3DWindowRenderer* renderer)
{
    D3DResLoader* loader = renderer->GetResLoader();
    if (!loader)
        return E_FAIL;
    D3DTexture* texture = loader->GetTexture(image_);
    if (!texture)
        return 0;
    LONG gw = glyphWidth_, th = static_cast<LONG>(texture->ImageHeight());
    LONG x = rect_.left;
    for (wchar_t c : text_) {
        int picture = DigitPicture(c);
        if (picture < 0)
            continue;
        RECT source = {picture * gw, 0, picture * gw + gw, th};
        RECT dest = {x, rect_.top, x + gw, rect_.top + th};
        GetClipRect(&dest);
        HRESULT hr = renderer->DrawTexture(texture, dest, &source, false);
        if (FAILED(hr))
            return hr;
        x += gw;
    }
    return 0;
}

D3DOSD::D3DOSD()
{
    textColour = 0xffb9b8e6;
    shadowColour = 0xff8a89ac;
}

void D3DOSD::ShowMessage(const wchar_t* text)
{
    std::wstring plain = text ? text : L"";
    {
        ScopedLock lock(this);
        message_ = L"[ " + plain + L" ]";
        duration_ = kDuration;
        start_ = D3DTickCount();
    }
    SetText(plain.c_str());
}

HRESULT D3DOSD::DrawBackground(D3DWindowRenderer* renderer)
{
    {
        ScopedLock lock(this);
        if (!message_.empty() && D3DTickCount() - start_ >= duration_) {
            message_.clear();
            start_ = 0;
            duration_ = 0;
        }
    }
    if (message_.empty())
        return 0;
    D3DFont* font = GetFont();
    if (!font)
        return E_FAIL;
    RECT r = rect_;
    GetClipRect(&r);
    HRESULT hr = renderer->DrawText(font, message_.c_str(), &r, kLeftSingleLine, textColour);
    if (FAILED(hr))
        return hr;
    OffsetRect(&r, -1, -1);
    return renderer->DrawText(font, message_.c_str(), &r, kLeftSingleLine, shadowColour);
}

D3DGroupBox::D3DGroupBox() : D3DWindow(kGroupKind) {}

bool D3DGroupBox::CreateGroup(D3DWindow* parent, const RECT& rect, const wchar_t* text)
{
    return Create(parent, &rect, -1, text);
}

int D3DGroupBox::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_ESCAPE && parent_)
        return parent_->OnKeyDown(key, repeat, flags);
    return 0;
}

HRESULT D3DGroupBox::DrawBackground(D3DWindowRenderer* renderer)
{
    D3DFont* font = GetFont();
    if (!font)
        return E_FAIL;
    RECT r = rect_;
    InflateRect(&r, -2, -2);
    int tw = GetOwnTextWidth();
    int fh = FontHeight(font);
    RECT caption = {r.left + 10, r.top, r.left + 10 + tw + tw / 3, r.top + fh + 2};
    int y = r.top + (fh + 2) / 2;
    constexpr DWORD kDark = 0xff808080, kLight = 0xffffffff;
    HRESULT hr;
    if (FAILED(hr = renderer->DrawHLine3D(y, r.left, r.left + 10, kDark, kLight, 1))) return hr;
    if (FAILED(hr = renderer->DrawHLine3D(y, caption.right, r.right, kDark, kLight, 1))) return hr;
    if (FAILED(hr = renderer->DrawHLine3D(r.bottom, r.left, r.right, kDark, kLight, 1))) return hr;
    if (FAILED(hr = renderer->DrawVLine3D(r.left, y, r.bottom, kDark, kLight, 1))) return hr;
    if (FAILED(hr = renderer->DrawVLine3D(r.right, y, r.bottom, kDark, kLight, 1))) return hr;
    if (text_.empty())
        return hr;
    return renderer->DrawText(font, text_.c_str(), &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0xff0000ff);
}
