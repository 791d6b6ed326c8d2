// HKEY_CURRENT_USER of a test process pointed at a key of its own, so the
// fixed option paths the tests and the code under test write do not meet
// other test programs. Wine's own libraries read their settings through it
// as well and find none there: Direct3D runs with its defaults, and each such
// process registers the sound devices anew.
#pragma once

#include <windows.h>

#include <string>

namespace TestUserKey {

inline std::wstring Path(const std::wstring& program)
{
    return L"Software\\VazTests\\" + program + L"_" + std::to_wstring(::GetCurrentProcessId());
}

// Redirects HKEY_CURRENT_USER to Path(program); false when it could not.
// A key that an earlier run left (one that ended without Release) is dropped
// first: each place's Wine server numbers its processes alike, so the next
// run's process would start with that run's options.
inline bool Use(const std::wstring& program)
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, Path(program).c_str());
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, Path(program).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return false;
    const bool redirected = ::RegOverridePredefKey(HKEY_CURRENT_USER, key) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return redirected;
}

// Ends the redirection and deletes the process's key.
inline void Release(const std::wstring& program)
{
    ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, Path(program).c_str());
}

}  // namespace TestUserKey
