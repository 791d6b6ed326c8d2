#pragma once
// What the commands open or ask that lives outside their library: the program
// fills these at start-up, and tests put their own and clear them after. An
// empty one falls back as its comment says.
#include <windows.h>

#include <functional>
#include <string>

#include "framework/files/files.h"

class CDialog;
struct IBaseFilter;

namespace OvMMPlayer {

namespace Option {
class Director;
}

struct CommandBindings {
    // Fills an empty popup with a menu for CommandHandler::CycleMenuItem;
    // empty, nothing is cycled. The program binds the menu generator.
    std::function<bool(Option::Director* director, HMENU popup, int menu)> menuBuilder;
    // Runs a command's dialog modally; empty, DoModal.
    std::function<INT_PTR(CDialog& dialog)> modalRunner;
    // The modal property frame of ShowFilterProperties; empty, the filter's
    // own property pages.
    std::function<void(IBaseFilter* filter, HWND owner)> propertyFrame;
    // The in-game overlay's agreement dialog, run modally; IDCANCEL (2)
    // declines. Empty, the agreement counts as given.
    std::function<int()> overlayAgreement;
    // The bookmark delete question, true for Yes; empty, a Yes/No box with No
    // the default.
    std::function<bool(const wchar_t* message)> confirmBookmarkDelete;
    // The equaliser presets' open or save dialog with the filter: the
    // callback's result, false on cancel. Empty, the system's.
    std::function<bool(bool open, const wchar_t* filter, FileDialogCallback callback, void* context)> eqPresetFile;
    // The preset name box: caption, prompt and the text to edit; true on OK.
    // Empty, no name is asked; the program binds the options pages' box.
    std::function<bool(const std::wstring& caption, const std::wstring& prompt, std::wstring& text)> eqPresetName;
};

// The one set the commands read.
CommandBindings& GetCommandBindings();

}  // namespace OvMMPlayer
