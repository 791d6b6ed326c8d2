#pragma once
// The delete confirmation the bookmark commands ask (a Yes/No box, No the
// default, unless set); tests bind their own. The add dialog runs through
// CommandHandler::RunModal.
#include <windows.h>

#include <functional>

namespace OvMMPlayer {

struct BookmarkDialogs {
    // True for Yes.
    std::function<bool(const wchar_t* message)> confirm;
};
void SetBookmarkDialogs(BookmarkDialogs dialogs);

}  // namespace OvMMPlayer
