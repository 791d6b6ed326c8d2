#pragma once
// Language texts of a dialog's controls; id 0 is the caption. A path the
// language document lacks leaves the template's text.
#include <windows.h>

#include <initializer_list>

namespace OvMMPlayer {

struct DialogText {
    int id;
    const wchar_t* path;
};

void ApplyDialogTexts(HWND dialog, std::initializer_list<DialogText> texts);

}  // namespace OvMMPlayer
