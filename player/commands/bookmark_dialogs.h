#pragma once
// The dialogs the bookmark commands run: the add and edit dialogs (modal
// unless set) and the delete confirmation (a Yes/No box, No the default,
// unless set). Tests bind their own.
#include <windows.h>

#include <functional>

class CDlgAddBookmark;

namespace OvMMPlayer {

class PlayerHandler;

struct BookmarkDialogs {
    std::function<INT_PTR(CDlgAddBookmark& dialog)> runAdd;
    std::function<void(PlayerHandler* handler)> runEdit;
    // True for Yes.
    std::function<bool(const wchar_t* message)> confirm;
};
void SetBookmarkDialogs(BookmarkDialogs dialogs);

}  // namespace OvMMPlayer
