// What the overlay settings and texts need of the library entry: the hook
// client's file path beside the library and host path, and the data block's
// language file name. The library entry binds its own; unbound, the toolkit's
// module path (bound at library start), the process's executable and
// "korean.xml" answer.
#pragma once

#include <string>

struct SettingsPathHelpers {
    std::wstring (*libraryFilePath)(const wchar_t* name) = nullptr;  // HookClient::GetModuleFilePath
    std::wstring (*hostPath)() = nullptr;                             // HookClient::GetHostPath
    std::wstring (*defaultLanguageFileName)() = nullptr;              // GetDefaultLanguageFileName
};

void BindSettingsPathHelpers(const SettingsPathHelpers& helpers);

namespace SettingsPaths {
// A file or folder beside the overlay library.
std::wstring LibraryFilePath(const wchar_t* name);
// The full path of the game's executable: the settings section.
std::wstring HostPath();
std::wstring DefaultLanguageFileName();
}  // namespace SettingsPaths
