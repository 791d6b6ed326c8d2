#pragma once
// Turns item lists into Win32 popup menus: one item per record with its
// caption, the command's keys after a tab, and its check, radio and grey
// state; shows the menu; composes the caption paths of commands.
//
// A generator lives for one build. A caller makes one over the option
// Director, builds or fills one popup, tracks it (or detaches it) and lets
// the generator go, which frees the lists its descriptor built and destroys
// a popup it still owns:
//
//     MenuGenerator menu(director, nullptr);
//     if (menu.Build(256))
//         menu.TrackAtCursor(TPM_RIGHTBUTTON, true);
//
// Filling an existing popup (WM_INITMENUPOPUP, the DVD column, a dialog's
// own menu) goes through AppendMenuTo, AppendDvdMenuTo or AppendItemsTo.
#include <windows.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/mfcwin/menu.h"
#include "player/library/bookmarks.h"
#include "player/ui/menus/menu_descriptor.h"

class CBitmap;

namespace OvMMPlayer {

namespace Option {
class Director;
}

class MenuGenerator {
public:
    MenuGenerator(Option::Director* director, MenuDescriptor* descriptor = nullptr);
    MenuGenerator(const MenuGenerator&) = delete;
    MenuGenerator& operator=(const MenuGenerator&) = delete;
    virtual ~MenuGenerator();

    void SetShowShortcuts(bool show) { m_showShortcuts = show; }
    MenuDescriptor* GetDescriptor() const { return m_descriptor; }
    // The popup built by Build or BuildItems; Detach hands it to the caller.
    CMenu& GetMenu() { return m_menu; }
    HMENU Detach() { return m_menu.Detach(); }

    bool Build(int menu);
    bool BuildItems(const MenuItemDesc* items);
    bool AppendItemsTo(CMenu& menu, const MenuItemDesc* items);
    bool AppendMenuTo(CMenu& menu, int menuId);
    bool AppendDvdMenuTo(CMenu& menu, int menuId);
    // HMENU forms of the three, for callers without a menu object.
    bool AppendMenuTo(HMENU menu, int menuId);
    bool AppendDvdMenuTo(HMENU menu, int menuId);
    bool AppendItemsTo(HMENU menu, const MenuItemDesc* items);

    // Point in screen coordinates; centred on the view when it lies outside
    // it and centring is asked for.
    bool TrackAt(UINT flags, int x, int y, bool centreWhenOutside);
    bool TrackAtCursor(UINT flags, bool centreWhenOutside);

    bool AppendItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendItemList(CMenu& menu, const MenuItemDesc* items);
    bool AppendPopupItem(CMenu& menu, UINT flags, HMENU popup, int id, std::wstring caption);
    bool AppendCommandItem(CMenu& menu, UINT flags, int id, std::wstring caption);
    bool AppendShortcut(std::wstring& caption, int id) const;
    bool GetShortcutText(int id, std::wstring& text) const;
    static void MarkChecked(CMenu& menu, int id);

    std::wstring GetItemCaption(const MenuItemDesc& item);
    std::wstring GetMenuCaption(int menu);
    std::wstring GetCommandPath(int id);

    // Bookmark thumbnails: kept from their item's creation until the menu
    // that shows them has closed.
    static bool RenderThumbnailBitmap(CBitmap& bitmap, const unsigned char* bytes, int length, const wchar_t* text);
    static void KeepThumbnail(CBitmap* bitmap);
    static void FreeBookmarkThumbnails();
    static int GetThumbnailCount();

    // Cyclable items carry this item data.
    static constexpr ULONG_PTR kCycleMark = 1;
    static bool IsCyclable(int id);

private:
    MenuSources Sources() const { return MenuSources(m_director); }
    std::wstring KeyText(const MenuItemDesc& item) const;
    bool AppendSubmenu(CMenu& menu, const MenuItemDesc& item);
    bool AppendBuiltSubmenu(CMenu& menu, const MenuItemDesc& item);
    bool AppendCommand(CMenu& menu, const MenuItemDesc& item);
    bool AppendOptionRadio(CMenu& menu, const MenuItemDesc& item);
    bool AppendRadio(CMenu& menu, UINT flags, int id, std::wstring caption, bool checked);
    bool InsertAtDvdPosition(CMenu& menu, UINT flags, UINT_PTR id, const wchar_t* text);
    bool InsertDvdPopup(CMenu& menu, int menuId, const wchar_t* key, bool greyWhenEmpty);
    bool AppendDvdTitleSubmenu(CMenu& menu, const MenuItemDesc& item);
    std::wstring BuiltSubmenuCaption(const MenuItemDesc& item);
    std::wstring FindMenuCaption(int under, int menu, int depth);
    std::wstring PathUnder(int menu, int id, int depth);
    UINT CommandGreyFlags(int id) const;
    UINT SubmenuGreyFlags(int id) const;

    // Kind 5 (menu_check_items.cpp).
    bool AppendCheckItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendDriveItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendOpenModeItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendSkinItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendMarkItem(CMenu& menu, UINT id, const Mark& mark);
    // Mark n of the file, read once per generator; null when there is none.
    const Mark* MarkOf(BookmarkFile* file, int index);
    // Mark k counted over every bookmarked file in order.
    const Mark* MarkOverFiles(int index);
    bool AppendCurrentBookmarkItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendAllBookmarkItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendFileBookmarkItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendHistoryItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendOutputPresetItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendFilterSettingItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendChapterItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendDvdItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendDvdChapterItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendGenericCheckItem(CMenu& menu, const MenuItemDesc& item);
    // The caption and state of a generic check item; flags gets MF_ bits.
    std::wstring GenericCheckCaption(const MenuItemDesc& item, UINT* flags, bool withShortcut);
    std::wstring GetCheckItemCaption(const MenuItemDesc& item);

    // Kind 6 (menu_code_radios.cpp).
    bool AppendCodeRadio(CMenu& menu, const MenuItemDesc& item);
    bool AppendSubtitleItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendEqualizerItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendAudioStreamItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendStreamSelectAudioItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendAudioDeviceItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendMonitorItem(CMenu& menu, const MenuItemDesc& item);
    bool AppendFinishItem(CMenu& menu, const MenuItemDesc& item);
    std::wstring GetCodeRadioCaption(const MenuItemDesc& item);

    const wchar_t* const m_separator = L"\t";
    CMenu m_menu;
    Option::Director* m_director;
    MenuDescriptor* m_descriptor;
    bool m_showShortcuts = true;
    MenuDescriptor m_ownDescriptor;
    std::unordered_map<BookmarkFile*, std::vector<std::unique_ptr<Mark>>> m_marks;
};

}  // namespace OvMMPlayer
