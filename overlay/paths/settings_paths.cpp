#include "overlay/paths/settings_paths.h"

#include "overlay/d3dui/d3dui_neighbours.h"

#include <windows.h>

namespace {
SettingsPathHelpers g_helpers;
}

void BindSettingsPathHelpers(const SettingsPathHelpers& helpers)
{
    g_helpers = helpers;
}

namespace SettingsPaths {

std::wstring LibraryFilePath(const wchar_t* name)
{
    return g_helpers.libraryFilePath ? g_helpers.libraryFilePath(name) : OverlayModuleFilePath(name);
}

std::wstring HostPath()
{
    if (g_helpers.hostPath)
        return g_helpers.hostPath();
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length < MAX_PATH ? length : 0);
}

std::wstring DefaultLanguageFileName()
{
    return g_helpers.defaultLanguageFileName ? g_helpers.defaultLanguageFileName() : L"korean.xml";
}

}  // namespace SettingsPaths
