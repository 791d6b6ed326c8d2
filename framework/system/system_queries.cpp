/*
 * Copies raw resources out of the resource module, turns performance counter readings into 100-ns
 * time stamps and answers yes-or-no questions about the running Windows. The public version tests
 * get the version through QueryVersion and pass its numbers to the pure rules in SystemQueries, so
 * the rules can be checked with any numbers. IsUacEnabled applies the version test first and reads
 * the policy only when that holds. Nothing is cached; each call asks the system again.
 */
#include "framework/system/system_queries.h"

#include "framework/system/registry.h"
#include "platform/mfc/afxstr.h"

#include <cstring>

namespace {

// The real version: unlike GetVersionEx, RtlGetVersion is not capped by the
// program's manifest.
bool QueryVersion(OSVERSIONINFOEXW& info)
{
    info = {};
    // Must be set before either version call; the size tells GetVersionExW that the larger EX
    // record is passed.
    info.dwOSVersionInfoSize = sizeof(info);
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
        auto fn = reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
        if (fn && fn(&info) == 0)
            return true;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)) != FALSE;
#pragma GCC diagnostic pop
}

}  // namespace

bool LoadResourceData(int id, std::string& bytes, const wchar_t* type)
{
    bytes.clear();
    HMODULE module = AfxGetResourceHandle();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (!found)
        return false;
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded)
        return false;
    DWORD size = SizeofResource(module, found);
    const void* data = LockResource(loaded);
    if (size == 0 || !data)
        return false;
    // The explicit length keeps zero bytes inside the resource, and the copy no longer depends on
    // the module staying loaded.
    bytes.assign(static_cast<const char*>(data), size);
    return true;
}

LONGLONG PerformanceCountTo100ns(LONGLONG count, LONGLONG frequency)
{
    if (frequency == 0)
        return 0;
    // Working in double keeps count * 10000000 from overflowing 64 bits. Adding 0.5 before the
    // truncating cast rounds a non-negative count: 2 at frequency 3 gives 6666667.17, hence
    // 6666667.
    return static_cast<LONGLONG>(static_cast<double>(count) * 10000000.0 / static_cast<double>(frequency) + 0.5);
}

LONGLONG GetPerformanceTime()
{
    LARGE_INTEGER frequency{}, counter{};
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0)
        return 0;
    if (!QueryPerformanceCounter(&counter))
        return 0;
    return PerformanceCountTo100ns(counter.QuadPart, frequency.QuadPart);
}

namespace SystemQueries {

bool IsVistaOrLater(DWORD platform, DWORD major, DWORD)
{
    return platform == VER_PLATFORM_WIN32_NT && major > 5;
}

// Every version from 6.1 on, 10 and later included.
bool IsWindows7OrLater(DWORD platform, DWORD major, DWORD minor)
{
    return platform == VER_PLATFORM_WIN32_NT && (major > 6 || (major == 6 && minor >= 1));
}

bool IsUacPolicyOn(HKEY root, const wchar_t* key)
{
    CRegistry registry;
    if (!registry.SetRootKey(root))
        return true;
    if (!registry.OpenKey(key, KEY_QUERY_VALUE))
        return true;
    // A key that opens but lacks the value reads as 0, so the policy is off; only a failed root or
    // open counts as on.
    return registry.ReadDword(L"EnableLUA", 0) != 0;
}

}  // namespace SystemQueries

bool IsVistaOrLater()
{
    OSVERSIONINFOEXW info;
    return QueryVersion(info) &&
           SystemQueries::IsVistaOrLater(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion);
}

bool RunsUnderWine()
{
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

bool IsWindows7OrLater()
{
    OSVERSIONINFOEXW info;
    return QueryVersion(info) &&
           SystemQueries::IsWindows7OrLater(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion);
}

bool IsUacEnabled()
{
    if (!IsVistaOrLater())
        return false;
    return SystemQueries::IsUacPolicyOn(HKEY_LOCAL_MACHINE, SystemQueries::kUacPolicyKey);
}
