#include "overlay/d3dui/d3d_window.h"

#include "overlay/d3dui/d3d_elements.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_res_loader.h"
#include "overlay/d3dui/d3d_script_string.h"
#include "overlay/d3dui/d3d_tick_clock.h"
#include "overlay/d3dui/d3d_window_renderer.h"
#include "overlay/d3dui/d3dui_neighbours.h"
#include "overlay/d3dui/layout_expression.h"

#include <algorithm>

using KW::System::Threading::Sync::ScopedLock;

namespace {

struct KindDefaults {
    UINT32 style;
    DWORD background;
};

KindDefaults DefaultsOf(UINT32 kind)
{
    static const KindDefaults table[] = {
        {0x1000000, 0xff800010},  // 0: the root is built as a plain window
        {0x1000000, 0xff800010},  {0x1400000, 0xff800020},  {0x1400000, 0xffffffff},
        {0x1600000, 0xffeeeeee},  {0x1400000, 0xff800080},  {0x51200000, 0xffebebed},
        {0x1600000, 0xfff8f8f8},  {0x1600000, 0xfff8f8f8},  {0x1400000, 0xfff0f0f0},
        {0x1000000, 0xfffcfcf9},  {0x1600000, 0xfff8f8f8},  {0x1600000, 0xffece9d8},
        {0x1400000, 0xffebebed},
    };
    if (kind >= 1 && kind <= 13)
        return table[kind];
    return {0, 0xff800010};
}

void ReplaceHash(std::wstring& expression, int value)
{
    std::wstring digits = std::to_wstring(value);
    for (size_t at = expression.find(L'#'); at != std::wstring::npos; at = expression.find(L'#', at + digits.size()))
        expression.replace(at, 1, digits);
}

int EvaluateOrZero(const std::wstring& expression)
{
    LayoutExpression::Tokens postfix;
    int value = 0;
    LayoutExpression::Evaluate(postfix, expression, &value);
    return value;
}

bool InRect(const RECT& r, POINT p)
{
    return PtInRect(&r, p) != FALSE;
}

}  // namespace

D3DWindow::D3DWindow(UINT32 kind) : kind_(kind)
{
    KindDefaults d = DefaultsOf(kind);
    style_ = d.style;
    background_ = d.background;
}

D3DWindow::~D3DWindow()
{
    children_.clear();
    D3DFramework* framework = GetD3DFramework();
    if (parent_ && framework &&
        (parent_ == &framework->Root() || framework->Root().IsDescendant(parent_) || parent_->kind_ == kMenuKind))
        parent_->RemoveChild(this);
}

bool D3DWindow::Create(D3DWindow* parent, const RECT* rect, int controlId, const wchar_t* text)
{
    ScopedLock lock(this);
    D3DFramework* framework = GetD3DFramework();
    if (!framework)
        return false;
    POINT base = {};
    if (parent)
        base = {parent->rect_.left, parent->rect_.top};
    if (rect)
        rect_ = {base.x + rect->left, base.y + rect->top, base.x + rect->right, base.y + rect->bottom};
    else
        rect_ = {base.x, base.y, base.x, base.y};
    if (text)
        text_ = text;
    parent_ = parent ? parent : &framework->Root();
    parent_->AddChild(this);
    if (!OnCreate()) {
        // Left in the tree it would take the clicks over its place, and keys.
        parent_->RemoveChild(this);
        parent_ = nullptr;
        return false;
    }
    OnSize(Width(), Height());
    controlId_ = controlId;
    return true;
}

bool D3DWindow::CreateAt(D3DWindow* parent, int x, int y, int width, int height, int controlId,
                         const wchar_t* text)
{
    RECT r = {x, y, x + width, y + height};
    return Create(parent, &r, controlId, text);
}

bool D3DWindow::SetImage(ImageRef image)
{
    ScopedLock lock(this);
    D3DFramework* framework = GetD3DFramework();
    D3DResLoader* loader = framework ? framework->GetResLoader() : nullptr;
    if (!loader || !loader->GetTexture(image))
        return false;
    image_ = image;
    return true;
}

void D3DWindow::RecalcLayout()
{
    ScopedLock lock(this);
    D3DFramework* framework = GetD3DFramework();
    D3DResLoader* loader = framework ? framework->GetResLoader() : nullptr;
    if (!loader)
        return;
    int imageWidth = 0, imageHeight = 0;
    if (image_ != kNoImage) {
        if (D3DTexture* texture = loader->GetTexture(image_)) {
            imageWidth = static_cast<int>(texture->ImageWidth());
            imageHeight = static_cast<int>(texture->ImageHeight());
        }
    }
    std::wstring x = layoutX_, y = layoutY_, w = layoutW_, h = layoutH_;
    if (!(x.empty() && y.empty() && w.empty() && h.empty())) {
        if (x.empty()) x = L"0";
        if (y.empty()) y = L"0";
        // Button pictures hold four states side by side.
        if (w.empty()) w = std::to_wstring(kind_ == kButtonKind ? imageWidth / 4 : imageWidth);
        if (h.empty()) h = std::to_wstring(imageHeight);
        int parentWidth = parent_ ? parent_->Width() : 0;
        int parentHeight = parent_ ? parent_->Height() : 0;
        ReplaceHash(x, parentWidth);
        ReplaceHash(w, parentWidth);
        ReplaceHash(y, parentHeight);
        ReplaceHash(h, parentHeight);
        int left = parent_ ? parent_->rect_.left : 0;
        int top = parent_ ? parent_->rect_.top : 0;
        int vx = EvaluateOrZero(x), vy = EvaluateOrZero(y), vw = EvaluateOrZero(w), vh = EvaluateOrZero(h);
        SetWindowRect(RECT{left + vx, top + vy, left + vx + vw, top + vy + vh});
    }
    for (D3DWindow* child : std::vector<D3DWindow*>(children_))
        child->RecalcLayout();
}

void D3DWindow::SetText(const wchar_t* text)
{
    ScopedLock lock(this);
    text_ = text ? text : L"";
}

std::wstring D3DWindow::GetText()
{
    return text_;
}

int D3DWindow::OnMouseLeave(POINT point)
{
    if (owner_ && owner_->IsWindowVisible() && InRect(owner_->rect_, point))
        return owner_->OnMouseLeave(point);
    return 0;
}

bool D3DWindow::MoveBy(int dx, int dy, POINT)
{
    SetWindowPos(rect_.left + dx, rect_.top + dy, -1, -1);
    return true;
}

int D3DWindow::DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT p = {static_cast<INT16>(LOWORD(lParam)), static_cast<INT16>(HIWORD(lParam))};
    UINT low = LOWORD(lParam), high = HIWORD(lParam);
    int result;
    switch (message) {
    case WM_KEYDOWN:
        result = OnKeyDown(static_cast<UINT>(wParam), low, high);
        if (result == 0 && owner_)
            return owner_->DispatchMessage(message, wParam, lParam);
        return result;
    case WM_KEYUP:
        result = OnKeyUp(static_cast<UINT>(wParam), low, high);
        if (result == 0 && owner_)
            return owner_->DispatchMessage(message, wParam, lParam);
        return result;
    case WM_MOUSEMOVE: return OnMouseMove(wParam, p);
    case WM_LBUTTONDOWN: {
        // The press synthesises the double click itself, so a widget sees it
        // after the second press.
        POINT at = p;
        result = OnLButtonDown(wParam, p);
        DWORD now = GetTickCount();
        if (at.x == lastClickPoint_.x && at.y == lastClickPoint_.y && now - lastClickTime_ <= GetDoubleClickTime())
            OnLButtonDblClk(wParam, p);
        lastClickTime_ = now;
        lastClickPoint_ = at;
        return result;
    }
    case WM_LBUTTONUP: return OnLButtonUp(wParam, p);
    case WM_LBUTTONDBLCLK: return OnLButtonDblClk(wParam, p);
    case WM_RBUTTONDOWN: return OnRButtonDown(wParam, p);
    case WM_RBUTTONUP: return OnRButtonUp(wParam, p);
    case WM_RBUTTONDBLCLK: return OnRButtonDblClk(wParam, p);
    case WM_MBUTTONDBLCLK: return OnMButtonDblClk(wParam, p);
    case WM_MOUSEWHEEL:
        result = OnMouseWheel(HIWORD(wParam), p);
        if (result == 0 && owner_)
            return owner_->DispatchMessage(message, wParam, lParam);
        return result;
    default: return -1;
    }
}

HRESULT D3DWindow::Paint(D3DWindowRenderer* renderer)
{
    HRESULT hr = DrawBackground(renderer);
    if (FAILED(hr))
        return hr;
    D3DFramework* framework = GetD3DFramework();
    D3DWindow* focus = framework ? framework->FocusWindow() : nullptr;
    bool active = focus && (focus == this || IsChild(focus, true));
    if (style_ & kCaption) {
        if (blinkCount_ != 0) {
            active = blinkCount_ % 2 == 0;
            DWORD now = D3DTickCount();
            if (now - lastBlinkTime_ >= 100) {
                --blinkCount_;
                lastBlinkTime_ = now;
            }
        }
        hr = DrawCaption(renderer, active);
        if (FAILED(hr))
            return hr;
    }
    if (image_ == kNoImage && (style_ & kBorder))
        return DrawBorder(renderer, active);
    return hr;
}

void D3DWindow::OnShowWindow(int reserved, bool shown)
{
    D3DFramework* framework = GetD3DFramework();
    if (!framework)
        return;
    for (D3DWindow* child : std::vector<D3DWindow*>(children_))
        if (framework->Root().IsDescendant(child))
            child->OnShowWindow(reserved, shown);
}

int D3DWindow::OnCommand(int id, int code, bool bubble)
{
    if (bubble && parent_)
        return parent_->OnCommand(id, code, bubble);
    return 0;
}

void D3DWindow::OnLanguageChanged()
{
    D3DFramework* framework = GetD3DFramework();
    if (!framework)
        return;
    for (D3DWindow* child : std::vector<D3DWindow*>(children_))
        if (framework->Root().IsDescendant(child))
            child->OnLanguageChanged();
}

void D3DWindow::SetOwnerWindow(D3DWindow* owner)
{
    ScopedLock lock(this);
    owner_ = owner;
}

void D3DWindow::GetMinSize(int* width, int* height)
{
    int minWidth = 0, minHeight = 0;
    if (style_ & kCaption) {
        minWidth = GetOwnTextWidth() + 20;
        minHeight = 26;
    }
    *width = std::max(*width, minWidth);
    *height = std::max(*height, minHeight);
}

void D3DWindow::SetStyle(UINT32 style)
{
    ScopedLock lock(this);
    style_ = style;
}

D3DFont* D3DWindow::GetFont()
{
    if (parent_)
        return parent_->GetFont();
    D3DFramework* framework = GetD3DFramework();
    return framework ? framework->GetDefaultFont() : nullptr;
}

void D3DWindow::Show()
{
    ScopedLock lock(this);
    style_ |= kVisible;
    if ((style_ & kCentreOnShow) && parent_) {
        int left = parent_->rect_.left + (parent_->Width() - Width()) / 2;
        int top = parent_->rect_.top + (parent_->Height() - Height()) / 2;
        SetWindowPos(left, top, -1, -1);
    }
    if (kind_ != kMenuKind)
        OnShowWindow(0, true);
}

void D3DWindow::SetLayout(const wchar_t* x, const wchar_t* y, const wchar_t* width, const wchar_t* height)
{
    ScopedLock lock(this);
    layoutX_ = x ? x : L"";
    layoutY_ = y ? y : L"";
    layoutW_ = width ? width : L"";
    layoutH_ = height ? height : L"";
}

bool D3DWindow::GetClipRect(RECT* rect)
{
    D3DFramework* framework = GetD3DFramework();
    if (!parent_ || parent_->kind_ == kRootKind || !(parent_->style_ & kChild) || (parent_->style_ & kNoChildClip) ||
        (framework && parent_ == framework->ModalDialog()))
        return false;
    RECT clip = parent_->rect_;
    if (!parent_->GetClipRect(&clip))
        clip = parent_->rect_;
    bool cut = false;
    auto cutTo = [&cut](LONG& side, LONG limit, bool isLow) {
        if (isLow ? side < limit : side > limit) {
            side = limit;
            cut = true;
        }
    };
    cutTo(rect->left, clip.left, true);
    cutTo(rect->top, clip.top, true);
    cutTo(rect->right, clip.right, false);
    cutTo(rect->bottom, clip.bottom, false);
    if (rect->right < rect->left) rect->right = rect->left;
    if (rect->bottom < rect->top) rect->bottom = rect->top;
    return cut;
}

HRESULT D3DWindow::DrawCaption(D3DWindowRenderer* renderer, bool active)
{
    D3DFont* font = GetFont();
    if (text_.empty() || !font)
        return 0;
    RECT caption = {rect_.left, rect_.top, rect_.right, rect_.top + kCaptionHeight};
    HRESULT hr = renderer->FillRect(caption, active ? 0xff808080 : 0xffa0a0a0, false);
    if (FAILED(hr))
        return hr;
    return renderer->DrawText(font, text_.c_str(), &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0xff000000);
}

HRESULT D3DWindow::DrawBorder(D3DWindowRenderer* renderer, bool)
{
    HRESULT hr;
    if (FAILED(hr = renderer->DrawHLine(rect_.top, rect_.left, rect_.right, border_, 1))) return hr;
    if (FAILED(hr = renderer->DrawHLine(rect_.bottom, rect_.left, rect_.right, border_, 1))) return hr;
    if (FAILED(hr = renderer->DrawVLine(rect_.left, rect_.top, rect_.bottom, border_, 1))) return hr;
    return renderer->DrawVLine(rect_.right, rect_.top, rect_.bottom, border_, 1);
}

HRESULT D3DWindow::DrawBackground(D3DWindowRenderer* renderer)
{
    return renderer->FillRect(rect_, background_, false);
}

void D3DWindow::Destroy()
{
    ScopedLock lock(this);
    if (parent_)
        parent_->RemoveChild(this);
    OnDestroy();
}

void D3DWindow::Hide()
{
    ScopedLock lock(this);
    style_ &= ~kVisible;
    if (kind_ != kMenuKind)
        OnShowWindow(0, false);
}

void D3DWindow::AddChild(D3DWindow* window)
{
    ScopedLock lock(this);
    children_.push_back(window);
}

void D3DWindow::RemoveChild(D3DWindow* window)
{
    ScopedLock lock(this);
    auto it = std::find(children_.begin(), children_.end(), window);
    if (it != children_.end())
        children_.erase(it);
}

bool D3DWindow::IsChild(const D3DWindow* window, bool deep) const
{
    for (const D3DWindow* child : children_) {
        if (!(child->style_ & kChild))
            continue;
        if (child == window || (deep && child->IsChild(window, true)))
            return true;
    }
    return false;
}

bool D3DWindow::IsDescendant(const D3DWindow* window) const
{
    for (const D3DWindow* child : children_)
        if (child == window || child->IsDescendant(window))
            return true;
    return false;
}

void D3DWindow::GetCaptionRect(RECT* rect) const
{
    if (style_ & kCaption)
        *rect = {rect_.left, rect_.top, rect_.right, rect_.top + kCaptionHeight};
    else
        *rect = {};
}

void D3DWindow::SetWindowRect(const RECT& rect)
{
    ScopedLock lock(this);
    RECT r = rect;
    int width = r.right - r.left, height = r.bottom - r.top;
    GetMinSize(&width, &height);
    r.right = r.left + width;
    r.bottom = r.top + height;
    if ((style_ & kChild) && parent_ && parent_->kind_ != kComboKind) {
        r.right = std::min(r.right, parent_->rect_.right);
        r.bottom = std::min(r.bottom, parent_->rect_.bottom);
    }
    if (!EqualRect(&r, &rect_)) {
        rect_ = r;
        OnSize(Width(), Height());
    }
}

void D3DWindow::SetWindowPos(int left, int top, int width, int height)
{
    ScopedLock lock(this);
    if (width == -1) width = Width();
    if (height == -1) height = Height();
    int minWidth = width, minHeight = height;
    GetMinSize(&minWidth, &minHeight);
    if (height < minHeight) {
        top = rect_.top;
        height = std::max(Height(), minHeight);
    }
    if (width < minWidth) {
        left = rect_.left;
        width = std::max(Width(), minWidth);
    }
    RECT old = rect_;
    rect_ = {left, top, left + width, top + height};
    int dx = left - old.left, dy = top - old.top;
    for (D3DWindow* child : std::vector<D3DWindow*>(children_))
        if (child->style_ & kChild)
            child->OffsetWindow(dx, dy);
    if (width != old.right - old.left || height != old.bottom - old.top)
        OnSize(width, height);
    if (dx != 0 || dy != 0)
        OnMove(left, top);
}

void D3DWindow::OffsetWindow(int dx, int dy)
{
    ScopedLock lock(this);
    if (dx == 0 && dy == 0)
        return;
    OffsetRect(&rect_, dx, dy);
    OnMove(rect_.left, rect_.top);
    for (D3DWindow* child : std::vector<D3DWindow*>(children_))
        if (child->style_ & kChild)
            child->OffsetWindow(dx, dy);
}

bool D3DWindow::IsWindowVisible() const
{
    if (!(style_ & kVisible))
        return false;
    if ((style_ & kChild) && parent_)
        return parent_->IsWindowVisible();
    return true;
}

bool D3DWindow::IsWindowEnabled() const
{
    if (parent_ && !parent_->IsWindowVisible())
        return false;
    return !(style_ & kDisabled);
}

namespace {

bool Shown(const D3DWindow* w)
{
    const D3DWindow* parent = w->Parent();
    return (!parent || !w->HasStyle(kChild) || parent->IsWindowVisible()) && w->HasStyle(kVisible) &&
           w->IsWindowEnabled();
}

}  // namespace

D3DWindow* D3DWindow::WindowFromPoint(POINT point)
{
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (D3DWindow* found = (*it)->WindowFromPoint(point))
            return found;
    return Shown(this) && InRect(rect_, point) ? this : nullptr;
}

// The rectangle is tested last: the root has none, yet its children are hit.
D3DWindow* D3DWindow::HitTest(POINT point)
{
    if (!Shown(this))
        return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (D3DWindow* found = (*it)->HitTest(point))
            return found;
    return InRect(rect_, point) ? this : nullptr;
}

void D3DWindow::BringToTop(D3DWindow* window)
{
    while (window && !(window->style_ & kChild) && window->parent_) {
        D3DWindow* parent = window->parent_;
        parent->RemoveChild(window);
        parent->AddChild(window);
        window = parent;
    }
}

int D3DWindow::GetTextWidth(const std::wstring& text)
{
    D3DFont* font = GetFont();
    if (text.empty() || !font)
        return 0;
    D3DScriptString measure(font, text);
    return measure.GetWidth();
}

int D3DWindow::FitTextLength(const std::wstring& text, int width)
{
    D3DFont* font = GetFont();
    if (text.empty() || !font)
        return 0;
    D3DScriptString measure(font, text);
    int character = 0, trailing = 0;
    if (!measure.XToCP(width, &character, &trailing))
        return 0;
    return character;
}

void D3DWindow::SetNames(std::wstring section, std::wstring item)
{
    sectionName_ = std::move(section);
    itemName_ = std::move(item);
}

void ApplyOverlayTexts(const OverlayTextEntry* table, int count)
{
    auto text = GetD3DUiNeighbours().overlayText;
    if (!text)
        return;
    for (int i = 0; i < count; ++i)
        if (table[i].control)
            table[i].control->SetText(text(table[i].textId).c_str());
}
