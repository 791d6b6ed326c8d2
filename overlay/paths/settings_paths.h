// What the overlay settings and texts need of the library entry, through the
// paths it binds (overlay_neighbours.h): a file beside the library, the host
// path and the data block's language file name. Unbound, the toolkit's module
// path (bound at library start), the process's executable and "korean.xml"
// answer.
#pragma once

#include <string>

namespace SettingsPaths {
// A file or folder beside the overlay library.
std::wstring LibraryFilePath(const wchar_t* name);
// The full path of the game's executable: the settings section.
std::wstring HostPath();
std::wstring DefaultLanguageFileName();
}  // namespace SettingsPaths
