// Settings of the web service that the user's configuration may override.
#pragma once

#include <string>

namespace OvMMPlayer::Web {

// Values under the program's "Web" registry key (HKEY_CURRENT_USER).
std::wstring WebSettingsKey();

// The key of the query scrambler must match the service's, so it is
// configuration, not code.
inline constexpr wchar_t kScramblerKeyValue[] = L"QueryScramblerKey";
inline constexpr char kDefaultScramblerKey[] = "q7Vd2!mR#kX9zT4@wL6p";

// The configured key when it is 20 printable ASCII characters, else the default.
std::string GetScramblerKey();

// The two hosts of the web service, each a prefix such as
// "https://name[:port]" to which request paths are appended. Empty (the
// default) means no request leaves the machine.
inline constexpr wchar_t kWebHostValue[] = L"WebHost";
inline constexpr wchar_t kUpdateHostValue[] = L"UpdateHost";
std::wstring GetWebHost();
std::wstring GetUpdateHost();

}  // namespace OvMMPlayer::Web
