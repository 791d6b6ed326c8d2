// The user-visible text at a language document path, as the framework's
// own helpers read it.
#pragma once

#include <windows.h>

#include <span>

#include "platform/mfc/afxstr.h"

CString GetUiText(const wchar_t* path);
// The text of the index-th element at the path; empty when there is none.
CString GetUiItemText(const wchar_t* path, int index);

// A control's text (control 0: the window's caption) from the language
// document; a path the document lacks leaves the text the window has.
void SetUiText(HWND window, int control, const wchar_t* path);

// A dialog's table of control texts.
struct UiTextRow {
    int control;
    const wchar_t* path;
};
void SetUiTexts(HWND window, std::span<const UiTextRow> rows);
