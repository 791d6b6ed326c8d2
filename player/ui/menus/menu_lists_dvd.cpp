// Run-time lists of the DVD menu, from the DVD menu model.
#include "player/ui/menus/menu_descriptor.h"

#include "framework/dshow/dvd_menu.h"
#include "player/commands/menu_item_ids.h"
#include "player/ui/menus/menu_item_make.h"

namespace OvMMPlayer {

// Turns what DvdMenu() holds at the time of the call into records for the title, chapter, subtitle
// and audio lists. A title becomes a submenu numbered kFirstDvdTitle plus its index, and
// BuildDvdChapterItems subtracts the same base to find the title again. The builders ask Allocate
// for one record more than they fill and do not write it, so it must already be of kind End when
// Allocate returns.
const MenuItemDesc* MenuDescriptor::BuildDvdTitleItems()
{
    const int count = DvdMenu()->GetTitles().GetCount();
    MenuItemDesc* items = Allocate(MenuId::kDvdTitles, count + 1);
    for (int i = 0; items && i < count; ++i)
        items[i] = MakeMenuItem(MenuItemKind::BuiltSubmenu, MenuId::kFirstDvdTitle + i);
    return items;
}

const MenuItemDesc* MenuDescriptor::BuildDvdChapterItems(int menu)
{
    const DvdTitle* title = DvdMenu()->GetTitles().GetAt(menu - MenuId::kFirstDvdTitle);
    if (!title)
        return nullptr;
    const int count = static_cast<int>(title->chapters.size());
    MenuItemDesc* items = Allocate(menu, count + 1);
    // The menu number in the high word tells equal chapter numbers of different titles apart.
    for (int j = 0; items && j < count; ++j)
        items[j] = MakeMenuItem(MenuItemKind::CheckItem, (menu << 16) | (ItemId::kFirstDvdChapter + j), nullptr, menu);
    return items;
}

const MenuItemDesc* MenuDescriptor::BuildDvdSubtitleItems()
{
    const int count = static_cast<int>(DvdMenu()->GetSubpictureStreams().GetNames().size());
    // Two fixed records, the streams and the End record: two streams need five.
    MenuItemDesc* items = Allocate(MenuId::kDvdSubpictures, count + 3);
    if (!items)
        return nullptr;
    items[0] = MakeMenuItem(MenuItemKind::CheckItem, ItemId::kShowDvdSubpictures, L"//contextmenu/dvd/subtitle/show");
    items[1] = MenuSeparator();
    for (int i = 0; i < count; ++i)
        items[2 + i] = MakeMenuItem(MenuItemKind::CheckItem, ItemId::kFirstDvdSubpicture + i);
    return items;
}

const MenuItemDesc* MenuDescriptor::BuildDvdAudioItems()
{
    const int count = static_cast<int>(DvdMenu()->GetAudioStreams().GetNames().size());
    MenuItemDesc* items = Allocate(MenuId::kDvdAudio, count + 1);
    for (int i = 0; items && i < count; ++i)
        items[i] = MakeMenuItem(MenuItemKind::CheckItem, ItemId::kFirstDvdAudio + i);
    return items;
}

}  // namespace OvMMPlayer
