#include "framework/text/ui_text.h"

// TEMPORARY until the language text service lands.
CString GetUiText(const wchar_t*)
{
    return CString();
}
