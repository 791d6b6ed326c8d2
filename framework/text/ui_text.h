// The user-visible text at a language document path, as the framework's
// own helpers read it.
#pragma once

#include "platform/mfc/afxstr.h"

CString GetUiText(const wchar_t* path);
