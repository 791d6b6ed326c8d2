// The overlay's popup menu: a column of items with an icon strip, sub-menus
// that open on hover, a 300 ms fade-in, and the chosen id sent to the owner.
// Mouse only.
#pragma once

#include "overlay/d3dui/d3d_window.h"

#include <cstdint>
#include <list>
#include <string>

class D3DMenu;

enum D3DMenuItemFlags : UINT32 {
    kMenuSeparator = 0x1,
    kMenuSubMenu = 0x2,
    kMenuPlain = 0x4,
    kMenuDisabled = 0x10,
    kMenuChecked = 0x40,
};

struct MenuItem {
    UINT32 flags;
    intptr_t target;  // the owned sub-menu of a sub-menu item, else the command id
    UINT32 reserved;
    std::wstring text;
    RECT rect;  // relative to the menu, set by Layout

    D3DMenu* SubMenu() const { return flags & kMenuSubMenu ? reinterpret_cast<D3DMenu*>(target) : nullptr; }
};

class D3DMenu : public D3DWindow {
public:
    static constexpr DWORD kFadeMilliseconds = 300;

    D3DMenu();
    ~D3DMenu() override;

    int OnLButtonUp(WPARAM keys, POINT& point) override { return Choose(point); }
    int OnRButtonUp(WPARAM keys, POINT& point) override { return Choose(point); }
    int OnMouseMove(WPARAM keys, POINT& point) override;
    int OnMouseEnter(POINT point) override;
    int OnMouseLeave(POINT point) override;
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
    virtual bool CreateMenu(D3DWindow* parent);
    virtual bool Layout();
    // The item under a point relative to the menu; -1 for none.
    virtual int HitTest(POINT point);
    virtual HRESULT DrawItems(D3DWindowRenderer* renderer);
    virtual HRESULT DrawMenuFrame(D3DWindowRenderer* renderer);

    // A hidden menu attached to parent; null when it cannot be made.
    static D3DMenu* CreatePopup(D3DWindow* parent);
    // Separators: (nullptr, kMenuSeparator, 0).
    bool AppendItem(const wchar_t* text, UINT32 flags, intptr_t target);
    void RemoveAllItems();
    bool TrackPopup(D3DWindow* owner, const POINT* point);

    const std::list<MenuItem>& Items() const { return items_; }
    int HotItem() const { return hot_; }
    int Alpha() const { return alpha_; }
    int MenuWidth() const { return width_; }

private:
    int Choose(POINT point);
    void OpenAt(POINT position);
    MenuItem* ItemAt(int index);

    std::list<MenuItem> items_;
    int width_ = INT32_MIN;
    POINT position_ = {};
    int hot_ = -1;
    int alpha_ = 0;
    DWORD openTime_ = 0;
    bool layoutDirty_ = false;
};
