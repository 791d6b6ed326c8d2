#pragma once
// Where the program's menu generator fills the view's popup menus: the
// items of a menu id appended to a popup, with or without the commands'
// shortcut texts, and the bookmark thumbnails freed when a menu closes.
// Nothing is appended while no generator is bound.
#include <windows.h>

#include <functional>

struct PopupMenuBuilder {
    std::function<bool(HMENU popup, int menuId, bool shortcuts)> append;
    std::function<void()> freeThumbnails;
};
void SetPopupMenuBuilder(PopupMenuBuilder builder);

bool AppendPopupMenuItems(HMENU popup, int menuId, bool shortcuts);
void FreePopupMenuThumbnails();
