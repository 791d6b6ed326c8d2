// Run-time lists of the media library and the open source: bookmarks with
// their chapter and per-file submenus, recent files, chapters.
#include "player/ui/menus/menu_descriptor.h"

#include <algorithm>

#include "framework/dshow/chapter_bag.h"
#include "platform/atl/atlbase.h"
#include "player/commands/menu_item_ids.h"
#include "player/library/bookmarks.h"
#include "player/library/media_history.h"
#include "player/playback/handler_view.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_play.h"
#include "player/ui/menus/menu_item_make.h"

namespace OvMMPlayer {

namespace {

// Builds the bookmark, history and chapter lists from the objects that Sources() gives.
// BuildBookmarkItems only places submenu records for the chapters and for the other bookmarked
// files; BuildChapterItems and BuildFileBookmarkItems supply their contents when asked for those
// menus. The bookmark and history lists extend a static list and fall back to it when there is
// nothing to add, while the two submenu builders return null when their chapters or file are
// missing.
int ChapterCount(HandlerView* view)
{
    // Attach takes over the reference that GetChapterBag returns without adding one, so it is
    // released on return.
    CComPtr<IDSMChapterBag> chapters;
    if (view)
        chapters.Attach(view->GetChapterBag());
    return chapters ? static_cast<int>(chapters->GetChapterCount()) : 0;
}

}  // namespace

const MenuItemDesc* MenuDescriptor::BuildBookmarkItems()
{
    MediaHistoryManager* library = Sources().History();
    BookmarkFile* current = library ? library->GetCurrentBookmarks() : nullptr;
    BookmarkMan* files = library ? library->GetBookmarkMan() : nullptr;
    const int marks = current ? std::min(current->GetCount(), kMaxCurrentMarks) : 0;
    const int fileCount = files ? files->GetCount() : 0;
    if (!library || (!current && !files) || (marks <= 0 && fileCount <= 0))
        return GetStaticItems(MenuId::kBookmarks);
    const int chapters = ChapterCount(Sources().View());
    // The 13 covers the ten static records, two separators and the End record; the chapter submenu
    // uses one of the places counted for chapters. A longer static list needs a larger number
    // here. Two marks and two files, one of them current, allocate 17 records.
    MenuItemDesc* items =
        Allocate(MenuId::kBookmarks, std::max(marks, 0) + fileCount + chapters + 13, MenuId::kBookmarks);
    if (!items)
        return GetStaticItems(MenuId::kBookmarks);
    // Filling starts behind the static records, which Allocate has to put in front for the menu
    // named by its third argument.
    int n = GetStaticItemCount(MenuId::kBookmarks);
    if (chapters > 0 || marks > 0)
        items[n++] = MenuSeparator();
    if (chapters > 0)
        items[n++] = MakeMenuItem(MenuItemKind::BuiltSubmenu, MenuId::kChapters);
    for (int i = 0; i < marks; ++i)
        items[n++] = MakeMenuItem(MenuItemKind::CheckItem, ItemId::kFirstCurrentMark + i);
    bool first = true;
    for (int j = 0; j < fileCount; ++j) {
        // The current file's marks already stand directly in the list. Skipping it leaves a gap in
        // the numbers, because j must remain the index that BuildFileBookmarkItems recovers.
        if (files->GetAt(j) == current)
            continue;
        if (MenuId::kFirstBookmarkFile + j > MenuId::kLastMadeBookmarkFile)
            break;
        // Written only once another file is found, so a lone current file leaves no trailing
        // separator.
        if (first)
            items[n++] = MenuSeparator();
        first = false;
        items[n++] = MakeMenuItem(MenuItemKind::BuiltSubmenu, MenuId::kFirstBookmarkFile + j);
    }
    return items;
}

const MenuItemDesc* MenuDescriptor::BuildHistoryItems()
{
    MediaHistoryManager* library = Sources().History();
    History* history = library ? library->GetHistory() : nullptr;
    const int count = history ? history->GetCount() : 0;
    if (count <= 0)
        return GetStaticItems(MenuId::kHistory);
    // Without a stored limit the whole history is shown. Three files and a limit of 2 give two
    // records; a negative limit counts as 0.
    const int shown = std::clamp(Sources().Number(Option::kPlayPage, Option::PagePlay::kHistoryNum, count), 0, count);
    const int prefix = GetStaticItemCount(MenuId::kHistory);
    MenuItemDesc* items = Allocate(MenuId::kHistory, prefix + shown + 1, MenuId::kHistory);
    if (!items)
        return GetStaticItems(MenuId::kHistory);
    for (int i = 0; i < shown; ++i)
        items[prefix + i] = MakeMenuItem(MenuItemKind::CheckItem, ItemId::kFirstHistory + i);
    return items;
}

const MenuItemDesc* MenuDescriptor::BuildFileBookmarkItems(int menu)
{
    MediaHistoryManager* library = Sources().History();
    BookmarkMan* files = library ? library->GetBookmarkMan() : nullptr;
    BookmarkFile* file = files ? files->GetAt(menu - MenuId::kFirstBookmarkFile) : nullptr;
    if (!file)
        return nullptr;
    const int count = std::max(file->GetCount(), 0);
    MenuItemDesc* items = Allocate(menu, count + 1);
    // Mark numbers start again in each file, so the record also carries its owning menu.
    for (int i = 0; items && i < count; ++i)
        items[i] = MakeMenuItem(MenuItemKind::CheckItem, ItemId::kFirstFileMark + i, nullptr, menu);
    return items;
}

const MenuItemDesc* MenuDescriptor::BuildChapterItems()
{
    const int count = ChapterCount(Sources().View());
    if (count <= 0)
        return nullptr;
    MenuItemDesc* items = Allocate(MenuId::kChapters, count + 1);
    for (int i = 0; items && i < count; ++i)
        items[i] = MakeMenuItem(MenuItemKind::CheckItem, ItemId::kFirstChapter + i);
    return items;
}

}  // namespace OvMMPlayer
