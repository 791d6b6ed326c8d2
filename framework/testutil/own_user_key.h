// HKEY_CURRENT_USER of a test process pointed at a key of its own, so the
// fixed option paths the tests and the code under test write do not meet
// other test programs. Wine's sound drivers keep their devices' ids under
// HKEY_CURRENT_USER too (Software\Wine\Drivers), so the key starts with a
// copy of them: without it each process registered the sound devices anew
// (an entry more in the prefix, which every later start of sound walks).
#pragma once

#include <windows.h>

#include <string>

namespace TestUserKey {

inline std::wstring Path(const std::wstring& program)
{
    return L"Software\\VazTests\\" + program + L"_" + std::to_wstring(::GetCurrentProcessId());
}

// Redirects HKEY_CURRENT_USER to Path(program); false when it could not.
inline bool Use(const std::wstring& program)
{
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, Path(program).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return false;
    constexpr wchar_t kDrivers[] = L"Software\\Wine\\Drivers";
    HKEY wine = nullptr, copy = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kDrivers, 0, KEY_READ, &wine) == ERROR_SUCCESS) {
        if (::RegCreateKeyExW(key, kDrivers, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &copy, nullptr) == ERROR_SUCCESS) {
            ::RegCopyTreeW(wine, nullptr, copy);
            ::RegCloseKey(copy);
        }
        ::RegCloseKey(wine);
    }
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
