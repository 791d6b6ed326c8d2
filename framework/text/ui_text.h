// The user-visible text at a language document path, as the framework's
// own helpers read it.
#pragma once

#include <windows.h>

#include "platform/mfc/afxstr.h"

CString GetUiText(const wchar_t* path);

// A control's text (control 0: the window's caption) from the language
// document; a path the document lacks leaves the text the window has.
void SetUiText(HWND window, int control, const wchar_t* path);
