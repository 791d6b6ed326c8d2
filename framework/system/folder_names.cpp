#include "framework/system/folder_names.h"

#include <cwchar>

bool IsNameInsideFolder(const wchar_t* name)
{
    return name && *name && !std::wcspbrk(name, L"\\/:") && !std::wcsstr(name, L"..");
}
