#include "framework/files/local_folder.h"

#include <windows.h>

#include <cwctype>

bool IsExistingLocalFolder(const wchar_t* path)
{
    if (!path || !iswalpha(path[0]) || path[1] != L':' || (path[2] != L'\\' && path[2] != L'/'))
        return false;
    const wchar_t root[] = {path[0], L':', L'\\', 0};
    const UINT drive = ::GetDriveTypeW(root);
    if (drive == DRIVE_REMOTE || drive == DRIVE_NO_ROOT_DIR || drive == DRIVE_UNKNOWN)
        return false;
    const DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
