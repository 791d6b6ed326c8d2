// Raw resources, a high-resolution time stamp and tests of the running
// system.
#pragma once

#include <windows.h>

#include <string>

// Copies the bytes of a resource of the program's resource module into bytes
// (emptied first); false when it is missing, cannot be loaded or is empty.
bool LoadResourceData(int id, std::string& bytes, const wchar_t* type);

// The performance counter in 100-ns units, rounded; 0 without a counter.
LONGLONG GetPerformanceTime();
LONGLONG PerformanceCountTo100ns(LONGLONG count, LONGLONG frequency);

// Whether the program runs under Wine (its ntdll exports wine_get_version).
bool RunsUnderWine();

bool IsVistaOrLater();
bool IsWindows7OrLater();
// On version 6 and later: whether the policy's EnableLUA is set. A policy
// that cannot be read counts as on.
bool IsUacEnabled();

namespace SystemQueries {
// The version rules, apart from the system query.
bool IsVistaOrLater(DWORD platform, DWORD major, DWORD minor);
bool IsWindows7OrLater(DWORD platform, DWORD major, DWORD minor);
// The policy test of IsUacEnabled on a given root and key.
bool IsUacPolicyOn(HKEY root, const wchar_t* key);
inline constexpr wchar_t kUacPolicyKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
}  // namespace SystemQueries
