#include "overlay/skin/overlay_skin.h"

#include "overlay/d3dui/d3d_button.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_slider.h"
#include "overlay/d3dui/d3d_static.h"
#include "overlay/skin/image_names.h"

#include <cwctype>
#include <memory>

using KW::System::Threading::Sync::ScopedLock;

namespace {

struct SkinWindowList {
    KW::System::Threading::Sync::CriticalSection lock;
    std::vector<D3DSkinWnd*> windows;
};

SkinWindowList& List()
{
    static SkinWindowList list;
    return list;
}

bool SameNoCase(const std::wstring& a, const wchar_t* b)
{
    return _wcsicmp(a.c_str(), b) == 0;
}

// Layout, item name and owner, the steps every item shares.
void Place(D3DWindow* item, const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
           const wchar_t* itemName)
{
    item->SetLayout(x, y, w, h);
    item->RecalcLayout();
    item->SetNames(item->GetSectionName(), itemName ? itemName : L"");
}

template <class Widget>
Widget* Kept(std::unique_ptr<Widget> widget, D3DSkinWnd* section)
{
    section->AddItem(widget.get());
    return widget.release();
}

}  // namespace

D3DSkinWnd::~D3DSkinWnd()
{
    std::vector<D3DWindow*> items;
    items.swap(items_);
    for (D3DWindow* item : items)
        delete item;
}

bool D3DSkinWnd::MoveBy(int dx, int dy, POINT point)
{
    if (parent_)
        return parent_->MoveBy(dx, dy, point);
    RECT r = rect_;
    OffsetRect(&r, dx, dy);
    SetWindowRect(r);
    return true;
}

bool D3DSkinWnd::OnCreate()
{
    SetStyle(Style() | kChild);
    return true;
}

void DestroyAllSkinWindows()
{
    std::vector<D3DSkinWnd*> windows;
    {
        ScopedLock lock(List().lock);
        windows.swap(List().windows);
    }
    try {
        for (D3DSkinWnd* window : windows)
            delete window;
    } catch (...) {
    }
}

D3DSkinWnd* FindSkinWindow(const wchar_t* sectionName)
{
    ScopedLock lock(List().lock);
    for (D3DSkinWnd* window : List().windows)
        if (window->GetSectionName() == sectionName)
            return window;
    return nullptr;
}

std::vector<D3DSkinWnd*> SkinWindows()
{
    ScopedLock lock(List().lock);
    return List().windows;
}

D3DWindow* FindWindowByItemName(D3DWindow* window, const wchar_t* name)
{
    if (!window || !name)
        return nullptr;
    std::vector<D3DWindow*> children;
    {
        ScopedLock lock(window);
        children = window->Children();
    }
    for (D3DWindow* child : children)
        if (D3DWindow* found = FindWindowByItemName(child, name))
            return found;
    return window->GetItemName() == name ? window : nullptr;
}

D3DWindow* FindOverlayItem(const wchar_t* name)
{
    D3DFramework* framework = GetD3DFramework();
    return framework ? FindWindowByItemName(&framework->Root(), name) : nullptr;
}

D3DSkinWnd* CreateSkinWindow(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
                             D3DWindow* target, const wchar_t* sectionName)
{
    auto window = std::make_unique<D3DSkinWnd>();
    if (!window->CreateAt(target, 0, 0, 0, 0, -1, nullptr))
        return nullptr;
    window->SetLayout(x, y, w, h);
    window->SetNames(sectionName ? sectionName : L"", L"");
    window->SetOwnerWindow(target);
    ScopedLock lock(List().lock);
    List().windows.push_back(window.get());
    return window.release();
}

D3DStatic* CreateSkinStatic(D3DSkinWnd* section, const wchar_t* x, const wchar_t* y, const wchar_t* w,
                            const wchar_t* h, const std::wstring& image, const wchar_t* itemName)
{
    auto item = std::make_unique<D3DStatic>();
    if (!item->Create(section, nullptr, -1, nullptr))
        return nullptr;
    ImageRef picture = RegisterImageName(image);
    if (picture != kNoImage)
        item->SetImage(picture);
    {
        ScopedLock lock(item.get());
        item->SetTextFormat(item->TextFormat() | kStaticAlignCentre);
    }
    Place(item.get(), x, y, w, h, itemName);
    return Kept(std::move(item), section);
}

D3DButton* CreateSkinButton(D3DSkinWnd* section, const wchar_t* x, const wchar_t* y, const wchar_t* w,
                            const wchar_t* h, const std::wstring& image, const wchar_t* itemName)
{
    auto item = std::make_unique<D3DButton>();
    if (!item->CreateWithImage(section, RegisterImageName(image), 1, nullptr))
        return nullptr;
    Place(item.get(), x, y, w, h, itemName);
    return Kept(std::move(item), section);
}

D3DCheckButton* CreateSkinCheck(D3DSkinWnd* section, const wchar_t* x, const wchar_t* y, const wchar_t* w,
                                const wchar_t* h, const std::wstring& image, const wchar_t* itemName)
{
    auto item = std::make_unique<D3DCheckButton>();
    if (!item->CreateWithImage(section, 0, 0, nullptr, -1, RegisterImageName(image)))
        return nullptr;
    Place(item.get(), x, y, w, h, itemName);
    return Kept(std::move(item), section);
}

D3DDigit* CreateSkinDigit(D3DSkinWnd* section, const wchar_t* x, const wchar_t* y, const wchar_t* w,
                          const wchar_t* h, const std::wstring& image, const wchar_t* itemName)
{
    auto item = std::make_unique<D3DDigit>();
    if (!item->CreateWithImage(section, 0, 0, RegisterImageName(image), nullptr))
        return nullptr;
    Place(item.get(), x, y, w, h, itemName);
    return Kept(std::move(item), section);
}

D3DSlider* CreateSkinSlider(D3DSkinWnd* section, const wchar_t* x, const wchar_t* y, const wchar_t* w,
                            const wchar_t* h, const std::wstring& back, const std::wstring& active,
                            const std::wstring& thumb, const std::wstring& active2, const wchar_t* itemName)
{
    auto item = std::make_unique<D3DSlider>();
    if (!item->CreateSlider(section, 0, 0, 0, 0, 0))
        return nullptr;
    item->SetLayout(x, y, w, h);
    item->RecalcLayout();
    item->SetImages(RegisterImageName(back), RegisterImageName(active), RegisterImageName(thumb),
                    RegisterImageName(active2));
    item->minimum = 0;
    item->maximum = 100;
    item->SetNames(item->GetSectionName(), itemName ? itemName : L"");
    return Kept(std::move(item), section);
}

DWORD ParseSkinColor(const std::wstring& text)
{
    size_t first = text.find_first_not_of(L'#');
    size_t last = text.find_last_not_of(L'#');
    std::wstring hex = first == std::wstring::npos ? std::wstring() : text.substr(first, last - first + 1);
    if (hex.size() != 6)
        return 0;
    for (wchar_t c : hex)
        if (!iswxdigit(c))
            return 0;
    unsigned long rgb = wcstoul(hex.c_str(), nullptr, 16);
    return 0xff000000u | static_cast<DWORD>(rgb);
}

bool IsSkinItemAllowed(const std::wstring& id)
{
    for (const wchar_t* hidden :
         {L"control_box", L"play_list", L"sys_fullscreen", L"sys_minimize", L"sys_maximize", L"sys_restore"})
        if (SameNoCase(id, hidden))
            return false;
    return true;
}

bool IsSkinItemDisabled(const std::wstring& id)
{
    return SameNoCase(id, L"vazravelo");
}
