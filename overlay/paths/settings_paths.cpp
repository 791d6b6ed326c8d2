#include "overlay/paths/settings_paths.h"

#include "overlay/client/overlay_neighbours.h"
#include "overlay/d3dui/d3dui_neighbours.h"

#include <windows.h>

namespace SettingsPaths {

std::wstring LibraryFilePath(const wchar_t* name)
{
    auto path = GetOverlayNeighbours().libraryFilePath;
    return path ? path(name) : OverlayModuleFilePath(name);
}

std::wstring HostPath()
{
    if (auto path = GetOverlayNeighbours().hostPath)
        return path();
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length < MAX_PATH ? length : 0);
}

std::wstring DefaultLanguageFileName()
{
    auto name = GetOverlayNeighbours().defaultLanguageFileName;
    return name ? name() : L"korean.xml";
}

}  // namespace SettingsPaths
