#pragma once
// The dialogs the equaliser preset commands open: the file dialog (the
// system's unless set) and the preset name box, which the program binds
// once the options pages provide it. Tests bind their own.
#include <functional>
#include <string>

#include "framework/files/files.h"

namespace OvMMPlayer {

struct EqPresetDialogs {
    // Open or save dialog with the filter; the callback's result, false on cancel.
    std::function<bool(bool open, const wchar_t* filter, FileDialogCallback callback, void* context)> fileDialog;
    // Caption, prompt and the text to edit; true on OK.
    std::function<bool(const std::wstring& caption, const std::wstring& prompt, std::wstring& text)> nameBox;
};
void SetEqPresetDialogs(EqPresetDialogs dialogs);

}  // namespace OvMMPlayer
