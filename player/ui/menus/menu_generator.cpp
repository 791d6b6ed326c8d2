#include "player/ui/menus/menu_generator.h"

#include "framework/dshow/device_lists.h"
#include "framework/threading/singleton.h"
#include "player/commands/command_catalog.h"
#include "player/commands/key_mapper.h"
#include "player/playback/player_handler.h"

namespace OvMMPlayer {

namespace {

// The list-finish modes show the keys of the file-finish modes.
int ShortcutCommandOf(int id)
{
    if (id == 0x2004)
        return 0x2003;
    if (id == 0x2006)
        return 0x2005;
    return id;
}

bool ShowsAudioDevices(const MenuItemDesc* items)
{
    for (int i = 0; items && items[i].kind != MenuItemKind::End; ++i) {
        const MenuItemDesc& item = items[i];
        if ((item.kind == MenuItemKind::BuiltSubmenu && item.id == MenuId::kAudioDevices) ||
            (item.kind == MenuItemKind::CodeRadio &&
             InRange(item.id, ItemId::kAutoAudioDevice, ItemId::kLastAudioDevice)))
            return true;
    }
    return false;
}

// Wraps a menu handle the caller keeps.
class BorrowedMenu {
public:
    explicit BorrowedMenu(HMENU handle) { m_menu.Attach(handle); }
    ~BorrowedMenu() { m_menu.Detach(); }
    CMenu& Get() { return m_menu; }

private:
    CMenu m_menu;
};

}  // namespace

MenuGenerator::MenuGenerator(Option::Director* director, MenuDescriptor* descriptor)
    : m_director(director), m_descriptor(descriptor ? descriptor : &m_ownDescriptor)
{
    m_descriptor->SetDirector(director);
}

MenuGenerator::~MenuGenerator() = default;

bool MenuGenerator::IsCyclable(int id)
{
    return InRange(id, ItemId::kFirstAudioStream, 7306) || InRange(id, ItemId::kFirstSelectAll, ItemId::kLastLanguage);
}

bool MenuGenerator::Build(int menu)
{
    return BuildItems(m_descriptor->GetItems(menu));
}

bool MenuGenerator::BuildItems(const MenuItemDesc* items)
{
    m_menu.DestroyMenu();
    if (!m_menu.CreatePopupMenu())
        return false;
    return AppendItemsTo(m_menu, items);
}

bool MenuGenerator::AppendItemsTo(CMenu& menu, const MenuItemDesc* items)
{
    // The system's enumeration is slow: the device list is read again only
    // for a fill that shows it.
    if (ShowsAudioDevices(items))
        Singleton<AudioRendererList>::Instance()->Refresh();
    if (!menu.GetSafeHmenu() && !menu.CreatePopupMenu())
        return false;
    return AppendItemList(menu, items);
}

bool MenuGenerator::AppendMenuTo(CMenu& menu, int menuId)
{
    return AppendItemsTo(menu, m_descriptor->GetItems(menuId));
}

bool MenuGenerator::AppendMenuTo(HMENU menu, int menuId)
{
    BorrowedMenu wrap(menu);
    return menu && AppendMenuTo(wrap.Get(), menuId);
}

bool MenuGenerator::AppendDvdMenuTo(HMENU menu, int menuId)
{
    BorrowedMenu wrap(menu);
    return menu && AppendDvdMenuTo(wrap.Get(), menuId);
}

bool MenuGenerator::AppendItemsTo(HMENU menu, const MenuItemDesc* items)
{
    BorrowedMenu wrap(menu);
    return menu && AppendItemsTo(wrap.Get(), items);
}

bool MenuGenerator::AppendItemList(CMenu& menu, const MenuItemDesc* items)
{
    for (int i = 0; items && items[i].kind != MenuItemKind::End; ++i)
        if (!AppendItem(menu, items[i]))
            return false;
    return true;
}

bool MenuGenerator::AppendItem(CMenu& menu, const MenuItemDesc& item)
{
    if (item.kind != MenuItemKind::End && !CommandCatalog::IsListed(item.id))
        return true;
    switch (item.kind) {
    case MenuItemKind::End:
        return true;
    case MenuItemKind::Submenu:
        return AppendSubmenu(menu, item);
    case MenuItemKind::BuiltSubmenu:
        return AppendBuiltSubmenu(menu, item);
    case MenuItemKind::Command:
        return AppendCommand(menu, item);
    case MenuItemKind::OptionRadio:
        return AppendOptionRadio(menu, item);
    case MenuItemKind::CheckItem:
        return AppendCheckItem(menu, item);
    case MenuItemKind::CodeRadio:
        return AppendCodeRadio(menu, item);
    case MenuItemKind::Separator:
        return AppendCommandItem(menu, MF_SEPARATOR, 0, L"");
    case MenuItemKind::PositionedSeparator:
        return InsertAtDvdPosition(menu, MF_SEPARATOR, 0, L"");
    }
    return false;
}

bool MenuGenerator::AppendCommandItem(CMenu& menu, UINT flags, int id, std::wstring caption)
{
    if (m_showShortcuts)
        AppendShortcut(caption, id);
    if (!AppendMenuW(menu.GetSafeHmenu(), flags, static_cast<UINT_PTR>(static_cast<UINT>(id)), caption.c_str()))
        return false;
    if (IsCyclable(id)) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_DATA;
        info.dwItemData = kCycleMark;
        SetMenuItemInfoW(menu.GetSafeHmenu(), static_cast<UINT>(id), FALSE, &info);
    }
    return true;
}

bool MenuGenerator::AppendPopupItem(CMenu& menu, UINT flags, HMENU popup, int id, std::wstring caption)
{
    if (m_showShortcuts)
        AppendShortcut(caption, id);
    return AppendMenuW(menu.GetSafeHmenu(), flags, reinterpret_cast<UINT_PTR>(popup), caption.c_str()) != FALSE;
}

bool MenuGenerator::AppendShortcut(std::wstring& caption, int id) const
{
    std::wstring keys;
    if (!GetShortcutText(id, keys))
        return false;
    caption += m_separator;
    caption += keys;
    return true;
}

bool MenuGenerator::GetShortcutText(int id, std::wstring& text) const
{
    text.clear();
    PlayerHandler* handler = Sources().Handler();
    if (!handler)
        return false;
    const int command = ShortcutCommandOf(id);
    KeyMapper& keys = handler->KeyMapOf(command);
    if (keys.HasCommand(command))
        text = keys.GetKeysText(command);
    return !text.empty();
}

void MenuGenerator::MarkChecked(CMenu& menu, int id)
{
    CheckMenuItem(menu.GetSafeHmenu(), static_cast<UINT>(id), MF_BYCOMMAND | MF_CHECKED);
}

std::wstring MenuGenerator::KeyText(const MenuItemDesc& item) const
{
    return MenuText(item.key);
}

bool MenuGenerator::AppendRadio(CMenu& menu, UINT flags, int id, std::wstring caption, bool checked)
{
    if (!AppendCommandItem(menu, flags | MFT_RADIOCHECK, id, std::move(caption)))
        return false;
    if (checked)
        MarkChecked(menu, id);
    return true;
}

bool MenuGenerator::AppendSubmenu(CMenu& menu, const MenuItemDesc& item)
{
    CMenu popup;
    if (!popup.CreatePopupMenu())
        return false;
    MENUINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIM_MENUDATA;
    info.dwMenuData = static_cast<ULONG_PTR>(item.id);
    SetMenuInfo(popup.GetSafeHmenu(), &info);
    UINT flags = MF_POPUP | SubmenuGreyFlags(item.id);
    if (!m_descriptor)
        return false;
    // Only whether a list exists; the popup fills when it opens.
    if (!m_descriptor->HasItems(item.id))
        flags |= MF_GRAYED;
    if (!AppendPopupItem(menu, flags, popup.GetSafeHmenu(), item.id, KeyText(item)))
        return false;
    popup.Detach();
    return true;
}

bool MenuGenerator::AppendBuiltSubmenu(CMenu& menu, const MenuItemDesc& item)
{
    if (item.id == MenuId::kDvdTitles)
        return InsertDvdPopup(menu, item.id, L"//contextmenu/dvd/move", false);
    if (item.id == MenuId::kDvdSubpictures)
        return InsertDvdPopup(menu, item.id, L"//contextmenu/dvd/subtitle", false);
    if (item.id == MenuId::kDvdAudio)
        return InsertDvdPopup(menu, item.id, L"//contextmenu/dvd/audio", true);
    if (item.id >= MenuId::kFirstDvdTitle && item.id <= 425)
        return AppendDvdTitleSubmenu(menu, item);
    if (!m_descriptor)
        return false;
    CMenu popup;
    if (!popup.CreatePopupMenu())
        return false;
    UINT flags = MF_POPUP;
    if (const MenuItemDesc* items = m_descriptor->GetItems(item.id)) {
        if (!AppendItemList(popup, items))
            flags |= MF_GRAYED;
    } else {
        flags |= MF_GRAYED;
    }
    flags |= SubmenuGreyFlags(item.id);
    if (!AppendPopupItem(menu, flags, popup.GetSafeHmenu(), item.id, BuiltSubmenuCaption(item)))
        return false;
    popup.Detach();
    return true;
}

bool MenuGenerator::AppendCommand(CMenu& menu, const MenuItemDesc& item)
{
    UINT flags = CommandGreyFlags(item.id);
    if (Sources().RowType(item.page, item.value) == 2 && Sources().IsOn(item.page, item.value))
        flags |= MF_CHECKED;
    return AppendCommandItem(menu, flags, item.id, KeyText(item));
}

bool MenuGenerator::AppendOptionRadio(CMenu& menu, const MenuItemDesc& item)
{
    bool checked = false;
    const int type = Sources().RowType(item.page, item.value);
    if (type == 3 || type == 6)
        checked = Sources().Number(item.page, item.value, item.match - 1) == item.match;
    return AppendRadio(menu, 0, item.id, KeyText(item), checked);
}

}  // namespace OvMMPlayer
