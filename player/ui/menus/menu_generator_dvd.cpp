// The DVD column: a greyed header and the DVD menu's top-level items
// inserted in order at the DVD insertion position of an existing popup.
#include "player/ui/menus/menu_generator.h"

#include "framework/dshow/dvd_menu.h"

namespace OvMMPlayer {

// Puts a greyed header and a column of items and submenus into a popup that already exists, by
// position rather than at the end. Each position comes from DvdMenu()->NextMenuId(), which is held
// outside the generator, so the header has to go in before the items that follow it. A submenu is
// attached to its parent empty and filled afterwards through its handle, which by then belongs to
// the parent.
bool MenuGenerator::InsertAtDvdPosition(CMenu& menu, UINT flags, UINT_PTR id, const wchar_t* text)
{
    return InsertMenuW(menu.GetSafeHmenu(), static_cast<UINT>(DvdMenu()->NextMenuId()), flags | MF_BYPOSITION, id,
                       text) != FALSE;
}

bool MenuGenerator::AppendDvdMenuTo(CMenu& menu, int menuId)
{
    if (!menu.GetSafeHmenu())
        return false;
    // Read once and kept, because the insertion and the state change below must address the same
    // item and a further call could yield another position.
    const int position = DvdMenu()->NextMenuId();
    const std::wstring header = MenuText(L"//contextmenu/dvd");
    if (!InsertMenuW(menu.GetSafeHmenu(), static_cast<UINT>(position), MF_BYPOSITION | MF_HILITE, 0, header.c_str()))
        return false;
    MENUITEMINFOW state = {};
    state.cbSize = sizeof(state);
    state.fMask = MIIM_STATE;
    state.fState = MFS_HILITE | MFS_GRAYED;
    // TRUE addresses the header by position; its identifier is 0, which separators share, so a
    // lookup by identifier could not single it out.
    SetMenuItemInfoW(menu.GetSafeHmenu(), static_cast<UINT>(position), TRUE, &state);
    return AppendItemsTo(menu, m_descriptor->GetItems(menuId));
}

bool MenuGenerator::InsertDvdPopup(CMenu& menu, int menuId, const wchar_t* key, bool greyWhenEmpty)
{
    // A menu without a list is skipped and counts as success.
    const MenuItemDesc* items = m_descriptor->GetItems(menuId);
    if (!items)
        return true;
    CMenu popup;
    if (!popup.CreatePopupMenu())
        return false;
    std::wstring caption = MenuText(key);
    if (m_showShortcuts)
        AppendShortcut(caption, menuId);
    UINT flags = MF_POPUP;
    // The test looks at the audio stream names whatever menuId is.
    if (greyWhenEmpty && DvdMenu()->GetAudioStreams().GetNames().empty())
        flags |= MF_GRAYED;
    if (!InsertAtDvdPosition(menu, flags, reinterpret_cast<UINT_PTR>(popup.GetSafeHmenu()), caption.c_str()))
        return false;
    // The parent owns the popup from here on. Until the insertion succeeds the local object keeps
    // it, so an early return destroys it.
    const HMENU handle = popup.Detach();
    CMenu inserted;
    inserted.Attach(handle);
    const bool filled = AppendItemList(inserted, items);
    // Without this the wrapper would destroy a submenu that the parent still shows.
    inserted.Detach();
    // The titles popup counts as made whatever its titles do.
    return menuId == MenuId::kDvdTitles ? true : filled;
}

bool MenuGenerator::AppendDvdTitleSubmenu(CMenu& menu, const MenuItemDesc& item)
{
    const MenuItemDesc* items = m_descriptor->GetItems(item.id);
    if (!items)
        return true;
    // The identifier's distance from kFirstDvdTitle is the title's index; an index with no title
    // adds nothing and is no failure.
    const DvdTitle* title = DvdMenu()->GetTitles().GetAt(item.id - MenuId::kFirstDvdTitle);
    if (!title)
        return true;
    CMenu popup;
    if (!popup.CreatePopupMenu())
        return false;
    if (!AppendPopupItem(menu, MF_POPUP, popup.GetSafeHmenu(), item.id, title->text.GetString()))
        return false;
    const HMENU handle = popup.Detach();
    CMenu appended;
    appended.Attach(handle);
    const bool filled = AppendItemList(appended, items);
    appended.Detach();
    return filled;
}

}  // namespace OvMMPlayer
