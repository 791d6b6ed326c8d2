// Captions of records without a menu, and the caption paths of commands
// that the shortcut dialogs show ("[MAIN]/..." and "[DVD]/...").
#include "player/ui/menus/menu_generator.h"

#include <shlwapi.h>

#include "framework/dshow/dvd_menu.h"
#include "player/library/bookmarks.h"
#include "player/library/media_history.h"

namespace OvMMPlayer {

namespace {

// Deeper than any menu tree; only a guard.
constexpr int kMaxDepth = 16;

// Finds captions and paths by walking the record lists, without creating a menu. GetCommandPath
// lets PathUnder search the main menu depth first and then the DVD menu, and puts the root's name
// in front of the result. FindMenuCaption walks the same way for the caption of a submenu, and
// GetItemCaption decides by kind where a text comes from. An empty string means "not found"
// throughout, so a match without a caption does not end a search.
bool IsSubmenu(const MenuItemDesc& item)
{
    return item.kind == MenuItemKind::Submenu || item.kind == MenuItemKind::BuiltSubmenu;
}

}  // namespace

std::wstring MenuGenerator::BuiltSubmenuCaption(const MenuItemDesc& item)
{
    const int menu = item.id;
    if (menu == MenuId::kChapters)
        return MenuText(L"//contextmenu/general/bookmark/chapter");
    // Within this range the caption is the bookmarked file's name, found through its index, its
    // hash and the file list.
    if (menu >= MenuId::kFirstBookmarkFile && menu <= 686) {
        MediaHistoryManager* library = Sources().History();
        BookmarkMan* files = library ? library->GetBookmarkMan() : nullptr;
        BookmarkFile* file = files ? files->GetAt(menu - MenuId::kFirstBookmarkFile) : nullptr;
        FileList* paths = library ? library->GetFileList() : nullptr;
        if (!file || !paths)
            return {};
        std::wstring path = paths->GetPathName(file->GetHash());
        // A local file must exist to be named; a network path is accepted without looking for the
        // file.
        if (path.empty() || (!PathIsNetworkPathW(path.c_str()) && !PathFileExistsW(path.c_str())))
            return {};
        std::wstring name(path);
        // PathStripPathW moves the name to the front of the buffer and leaves the string's length
        // as it was. Returning c_str() cuts at the new terminator: a path of ten characters ending
        // in b.avi gives just those five.
        PathStripPathW(name.data());
        return name.c_str();
    }
    return KeyText(item);
}

std::wstring MenuGenerator::GetItemCaption(const MenuItemDesc& item)
{
    switch (item.kind) {
    case MenuItemKind::Submenu:
    case MenuItemKind::Command:
    case MenuItemKind::OptionRadio:
        return KeyText(item);
    case MenuItemKind::BuiltSubmenu:
        if (item.id == MenuId::kDvdAudio)
            return MenuText(L"//contextmenu/dvd/audio");
        if (item.id == MenuId::kDvdTitles)
            return MenuText(L"//contextmenu/dvd/move");
        if (item.id == MenuId::kDvdSubpictures)
            return MenuText(L"//contextmenu/dvd/subtitle");
        // The index is taken back from the menu number; a title that is no longer there gives an
        // empty caption.
        if (item.id >= MenuId::kFirstDvdTitle && item.id <= 425) {
            const DvdTitle* title = DvdMenu()->GetTitles().GetAt(item.id - MenuId::kFirstDvdTitle);
            return title ? std::wstring(title->text.GetString()) : std::wstring();
        }
        return BuiltSubmenuCaption(item);
    case MenuItemKind::CheckItem:
        return GetCheckItemCaption(item);
    case MenuItemKind::CodeRadio:
        return GetCodeRadioCaption(item);
    default:
        return {};
    }
}

std::wstring MenuGenerator::FindMenuCaption(int under, int menu, int depth)
{
    if (depth > kMaxDepth)
        return {};
    const MenuItemDesc* items = m_descriptor->GetItems(under);
    for (int i = 0; items && items[i].kind != MenuItemKind::End; ++i) {
        const MenuItemDesc item = items[i];
        if (!IsSubmenu(item))
            continue;
        if (item.id == menu)
            return GetItemCaption(item);
        // The list is read again after this call, so fetching a submenu's records must leave the
        // one being walked intact.
        std::wstring found = FindMenuCaption(item.id, menu, depth + 1);
        if (!found.empty())
            return found;
    }
    return {};
}

std::wstring MenuGenerator::GetMenuCaption(int menu)
{
    if (menu == MenuId::kMain)
        return L"[MAIN]";
    if (menu == MenuId::kDvd)
        return L"[DVD]";
    // A menu reachable from both roots gets its caption from the main menu.
    std::wstring caption = FindMenuCaption(MenuId::kMain, menu, 0);
    return caption.empty() ? FindMenuCaption(MenuId::kDvd, menu, 0) : caption;
}

std::wstring MenuGenerator::PathUnder(int menu, int id, int depth)
{
    if (depth > kMaxDepth)
        return {};
    const MenuItemDesc* items = m_descriptor->GetItems(menu);
    for (int i = 0; items && items[i].kind != MenuItemKind::End; ++i) {
        const MenuItemDesc item = items[i];
        if (item.kind == MenuItemKind::Separator || item.kind == MenuItemKind::PositionedSeparator)
            continue;
        std::wstring found;
        // A submenu that is itself the one looked for is not entered but named below, so a path
        // may also end in a submenu.
        if (IsSubmenu(item) && item.id != id) {
            found = PathUnder(item.id, id, depth + 1);
            if (!found.empty()) {
                const std::wstring caption = GetItemCaption(item);
                // A submenu without a caption is left out of the path, so no empty part appears
                // between slashes.
                found = caption.empty() ? found : caption + L"/" + found;
            }
        } else if (item.id == id) {
            found = GetItemCaption(item);
        }
        if (!found.empty())
            return found;
    }
    return {};
}

std::wstring MenuGenerator::GetCommandPath(int id)
{
    // The roots have no record in a list above them, so a search would not find them.
    if (id == MenuId::kMain || id == MenuId::kDvd)
        return GetMenuCaption(id);
    int root = MenuId::kMain;
    std::wstring path = PathUnder(root, id, 0);
    if (path.empty()) {
        root = MenuId::kDvd;
        path = PathUnder(root, id, 0);
    }
    if (path.empty())
        return {};
    // A command captioned C in the submenu B of the main menu gives [MAIN]/B/C.
    return GetMenuCaption(root) + L"/" + path;
}

}  // namespace OvMMPlayer
