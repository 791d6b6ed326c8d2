#include "overlay/d3dui/d3d_menu.h"

#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_res_loader.h"
#include "overlay/d3dui/d3d_tick_clock.h"
#include "overlay/d3dui/d3d_window_renderer.h"

#include <algorithm>

namespace {

std::wstring TabsAsSpaces(const wchar_t* text)
{
    std::wstring out;
    for (const wchar_t* c = text; *c; ++c) {
        if (*c == L'\t')
            out += L"    ";
        else
            out += *c;
    }
    return out;
}

}  // namespace

D3DMenu::D3DMenu() : D3DWindow(kMenuKind) {}

D3DMenu::~D3DMenu()
{
    for (MenuItem& item : items_)
        delete item.SubMenu();
}

D3DMenu* D3DMenu::CreatePopup(D3DWindow* parent)
{
    auto* menu = new D3DMenu();
    if (!menu->CreateMenu(parent)) {
        delete menu;
        return nullptr;
    }
    return menu;
}

bool D3DMenu::CreateMenu(D3DWindow* parent)
{
    bool created = Create(parent, nullptr, -1, nullptr);
    Hide();
    return created;
}

bool D3DMenu::AppendItem(const wchar_t* text, UINT32 flags, intptr_t target)
{
    if (!GetFont())
        return false;
    MenuItem item = {flags, target, 0, text ? TabsAsSpaces(text) : std::wstring(), {}};
    if (text)
        width_ = std::max(width_, GetTextWidth(item.text) + 47);
    if (D3DMenu* sub = item.SubMenu())
        sub->Hide();
    items_.push_back(std::move(item));
    layoutDirty_ = true;
    return true;
}

void D3DMenu::RemoveAllItems()
{
    for (MenuItem& item : items_)
        delete item.SubMenu();
    items_.clear();
    layoutDirty_ = true;
}

void D3DMenu::OpenAt(POINT position)
{
    hot_ = -1;
    position_ = position;
    alpha_ = 0;
    openTime_ = D3DTickCount();
}

bool D3DMenu::TrackPopup(D3DWindow* owner, const POINT* point)
{
    D3DFramework* framework = GetD3DFramework();
    if (!owner || !point || !framework)
        return false;
    if (parent_)
        parent_->RemoveChild(this);
    parent_ = owner;
    OpenAt(*point);
    owner->AddChild(this);
    Show();
    framework->SetFocus(this);
    framework->Root().BringToTop(this);
    framework->RaiseTopmostWindows();
    framework->SetOpenMenu(this);
    return true;
}

bool D3DMenu::Layout()
{
    D3DFont* font = GetFont();
    if (items_.empty() || !font)
        return false;
    int fh = FontHeight(font);
    int width = std::max(width_, 0);  // a menu of separators only has no text width
    int y = 0;
    for (MenuItem& item : items_) {
        int next = y + (item.flags & kMenuSeparator ? 6 : fh + 5);
        item.rect = {0, y + 5, width, next};
        y = next;
    }
    if (y == 0)
        return false;
    SetWindowRect(RECT{position_.x, position_.y, position_.x + width + 2, position_.y + items_.back().rect.bottom + 5});
    layoutDirty_ = false;
    return true;
}

int D3DMenu::HitTest(POINT point)
{
    int index = 0;
    for (const MenuItem& item : items_) {
        RECT zone = {item.rect.left - 21, item.rect.top - 2, item.rect.right + 2, item.rect.bottom + 2};
        if (PtInRect(&zone, point))
            return index;
        ++index;
    }
    return -1;
}

MenuItem* D3DMenu::ItemAt(int index)
{
    for (MenuItem& item : items_)
        if (index-- == 0)
            return &item;
    return nullptr;
}

int D3DMenu::OnMouseMove(WPARAM, POINT& point)
{
    int index = HitTest(point);
    if (index == -1 || index == hot_)
        return 1;
    hot_ = index;
    int at = 0;
    for (MenuItem& item : items_) {
        D3DMenu* sub = item.SubMenu();
        if (!sub) {
            ++at;
            continue;
        }
        if (at++ == index) {
            sub->OpenAt(POINT{position_.x + Width() - 2, position_.y + item.rect.top});
            sub->Layout();
            // Choosing from the sub-menu took it out of this menu's children.
            if (std::find(children_.begin(), children_.end(), sub) == children_.end())
                AddChild(sub);
            sub->Show();
        } else {
            sub->Hide();
        }
    }
    return 1;
}

int D3DMenu::OnMouseEnter(POINT)
{
    if (D3DFramework* framework = GetD3DFramework())
        framework->SetFocus(this);
    return 1;
}

int D3DMenu::OnMouseLeave(POINT point)
{
    D3DFramework* framework = GetD3DFramework();
    if (hot_ != -1 && framework) {
        D3DWindow* under = framework->HitTest(point);
        if (!under || under->Kind() != kMenuKind)
            hot_ = -1;
    }
    return 1;
}

int D3DMenu::Choose(POINT point)
{
    if (!parent_)
        return 0;
    int index = HitTest(point);
    MenuItem* item = index >= 0 ? ItemAt(index) : nullptr;
    if (!item || (item->flags & (kMenuSubMenu | kMenuDisabled)))
        return 1;
    for (D3DWindow* w = this; w->Parent();) {
        D3DWindow* parent = w->Parent();
        parent->RemoveChild(w);
        if (parent->Kind() != kMenuKind)
            break;
        w = parent;
    }
    if (D3DFramework* framework = GetD3DFramework()) {
        framework->SetFocus(parent_);
        framework->SetOpenMenu(nullptr);
    }
    return parent_->OnCommand(static_cast<int>(item->target), 0, true);
}

HRESULT D3DMenu::DrawBackground(D3DWindowRenderer* renderer)
{
    if (!Layout())
        return E_FAIL;
    HRESULT hr = DrawMenuFrame(renderer);
    if (FAILED(hr))
        return hr;
    hr = DrawItems(renderer);
    if (FAILED(hr))
        return hr;
    if (alpha_ < 255) {
        DWORD elapsed = D3DTickCount() - openTime_;
        if (elapsed > kFadeMilliseconds)
            alpha_ = 255;
        else
            alpha_ = std::min<long long>(255, alpha_ + static_cast<long long>(elapsed) * 255 / kFadeMilliseconds);
    }
    return hr;
}

HRESULT D3DMenu::DrawMenuFrame(D3DWindowRenderer* renderer)
{
    DWORD a = static_cast<DWORD>(alpha_) << 24;
    const RECT& r = rect_;
    DWORD line = a + 0x8a867a;
    HRESULT hr;
    if (FAILED(hr = renderer->DrawHLine(r.top, r.left, r.right, line, 1))) return hr;
    if (FAILED(hr = renderer->DrawHLine(r.bottom - 1, r.left, r.right, line, 1))) return hr;
    if (FAILED(hr = renderer->DrawVLine(r.left, r.top, r.bottom, line, 1))) return hr;
    if (FAILED(hr = renderer->DrawVLine(r.right - 1, r.top, r.bottom, line, 1))) return hr;
    RECT inside = r;
    InflateRect(&inside, -1, -1);
    if (FAILED(hr = renderer->FillRect(inside, (background_ & 0xffffff) | a, false))) return hr;
    return renderer->FillRect(RECT{r.left + 2, r.top + 2, r.left + 23, r.bottom - 2}, a + 0xf1f1f1, false);
}

HRESULT D3DMenu::DrawItems(D3DWindowRenderer* renderer)
{
    D3DFont* font = GetFont();
    if (!font)
        return E_FAIL;
    DWORD a = static_cast<DWORD>(alpha_) << 24;
    D3DResLoader* loader = renderer->GetResLoader();
    HRESULT hr = 0;
    int index = 0;
    for (const MenuItem& item : items_) {
        RECT r = item.rect;
        OffsetRect(&r, rect_.left, rect_.top);
        int height = r.bottom - r.top;
        if (item.flags & kMenuSeparator) {
            if (FAILED(hr = renderer->DrawHLine(r.top, r.left + 26, r.right - 5, 0xffc5c2c8, height)))
                return hr;
            ++index;
            continue;
        }
        if (index == hot_ &&
            FAILED(hr = renderer->FillRect(RECT{r.left + 2, r.top - 2, r.right - 2, r.bottom + 2}, 0xd0c6d5ef, false)))
            return hr;
        D3DTexture* check = item.flags & kMenuChecked && loader ? loader->GetBuiltinTexture(kBuiltinCheckMark) : nullptr;
        if (check) {
            LONG w = static_cast<LONG>(check->ImageWidth()), h = static_cast<LONG>(check->ImageHeight());
            LONG c = r.top + (height - h) / 2;
            RECT source = {0, 0, w, h};
            if (FAILED(hr = renderer->DrawTexture(check, RECT{rect_.left + 5, c, rect_.left + 5 + w, c + h}, &source,
                                                  true)))
                return hr;
        }
        DWORD colour = item.flags & kMenuDisabled ? 0x808080 : 0x000000;
        RECT textRect = {r.left + 26, r.top, r.right - 21, r.bottom};
        if (FAILED(hr = renderer->DrawText(font, item.text.c_str(), &textRect, DT_SINGLELINE, colour | a)))
            return hr;
        if (item.flags & kMenuSubMenu) {
            int x = r.right - 21, half = height / 2, quarter = height / 4;
            if (FAILED(hr = renderer->FillTriangle(x - 5, r.top + half, x - 10, r.top + 2 * half, x - 10,
                                                   r.top + quarter, colour | 0xff000000)))
                return hr;
        }
        ++index;
    }
    return hr;
}
