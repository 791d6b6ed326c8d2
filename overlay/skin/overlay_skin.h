// The overlay's skin windows: one section window per skin section, holding
// the section's items, all attached to the in-game player window; the
// process-wide list of section windows, and lookups by section and item name.
#pragma once

#include "overlay/d3dui/d3d_window.h"

#include <string>
#include <vector>

class D3DButton;
class D3DCheckButton;
class D3DDigit;
class D3DSlider;
class D3DStatic;

class D3DSkinWnd : public D3DWindow {
public:
    D3DSkinWnd() : D3DWindow(kPlainKind) {}
    ~D3DSkinWnd() override;
    void OnSize(int, int) override { RecalcLayout(); }
    // Dragging a section drags the player window.
    bool MoveBy(int dx, int dy, POINT point) override;
    bool OnCreate() override;
    HRESULT DrawBackground(D3DWindowRenderer*) override { return 0; }

    void AddItem(D3DWindow* item) { items_.push_back(item); }
    const std::vector<D3DWindow*>& Items() const { return items_; }

private:
    std::vector<D3DWindow*> items_;  // owned
};

// Deletes every section window the loader made and empties the list.
void DestroyAllSkinWindows();
// The section window of exactly that name, or null.
D3DSkinWnd* FindSkinWindow(const wchar_t* sectionName);
// Every section window, in the order they were made.
std::vector<D3DSkinWnd*> SkinWindows();
// Depth first, children before the window itself; exact name.
D3DWindow* FindWindowByItemName(D3DWindow* window, const wchar_t* name);
// From the widget root of the process.
D3DWindow* FindOverlayItem(const wchar_t* name);

D3DSkinWnd* CreateSkinWindow(const wchar_t* x, const wchar_t* y, const wchar_t* w, const wchar_t* h,
                             D3DWindow* target, const wchar_t* sectionName);
D3DStatic* CreateSkinStatic(D3DSkinWnd* section, const wchar_t* x, const wchar_t* y, const wchar_t* w,
                            const wchar_t* h, const std::wstring& image, const wchar_t* itemName);
D3DButton* CreateSkinButton(D3DSkinWnd* section, const wchar_t* x, const wchar_t* y, const wchar_t* w,
                            const wchar_t* h, const std::wstring& image, const wchar_t* itemName);
D3DCheckButton* CreateSkinCheck(D3DSkinWnd* section, const wchar_t* x, const wchar_t* y, const wchar_t* w,
                                const wchar_t* h, const std::wstring& image, const wchar_t* itemName);
D3DDigit* CreateSkinDigit(D3DSkinWnd* section, const wchar_t* x, const wchar_t* y, const wchar_t* w,
                          const wchar_t* h, const std::wstring& image, const wchar_t* itemName);
D3DSlider* CreateSkinSlider(D3DSkinWnd* section, const wchar_t* x, const wchar_t* y, const wchar_t* w,
                            const wchar_t* h, const std::wstring& back, const std::wstring& active,
                            const std::wstring& thumb, const std::wstring& active2, const wchar_t* itemName);

// "#RRGGBB" (with '#' trimmed from both ends) as an opaque colour; 0 unless
// exactly six characters remain.
DWORD ParseSkinColor(const std::wstring& text);
// Items that make no sense in a game are not built; "vazravelo" is built disabled.
bool IsSkinItemAllowed(const std::wstring& id);
bool IsSkinItemDisabled(const std::wstring& id);

// Reads the skin document of a folder (archiveFolder null) or an archive
// (archiveFolder: the folder inside it that holds "skin.xml") and builds its
// sections on target, the player window; hands a "main" skin's script to the
// script manager and runs it. True when at least one section was read.
bool LoadOverlaySkin(const wchar_t* skinPath, D3DWindow* target, const wchar_t* archiveFolder);
