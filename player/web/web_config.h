// Settings of the web service that the user's configuration may override.
#pragma once

#include <string>

namespace OvMMPlayer::Web {

// The key of the query scrambler must match the service's, so it is
// configuration, not code: this value under the program's "Web" registry key
// (HKEY_CURRENT_USER).
std::wstring WebSettingsKey();
inline constexpr wchar_t kScramblerKeyValue[] = L"QueryScramblerKey";
inline constexpr char kDefaultScramblerKey[] = "q7Vd2!mR#kX9zT4@wL6p";

// The configured key when it is 20 printable ASCII characters, else the default.
std::string GetScramblerKey();

}  // namespace OvMMPlayer::Web
