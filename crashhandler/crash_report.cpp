#include "crashhandler/crash_report.h"

#include <tlhelp32.h>

#include <cstdio>

#include "framework/util/md5.h"

namespace CrashHandler {

namespace {

std::wstring SystemPart()
{
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!::GetVersionExW(&info))
        return {};
#pragma GCC diagnostic pop
    wchar_t text[256];
    swprintf(text, 256, L"Version: %lu.%lu\r\nBuild: %lu\r\nSP: %ls", info.dwMajorVersion, info.dwMinorVersion,
             info.dwBuildNumber, info.szCSDVersion);
    return text;
}

std::wstring FileName(const std::wstring& path)
{
    size_t cut = path.find_last_of(L'\\');
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::wstring ProgramPath()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

std::wstring FileMd5(const std::wstring& path)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    MD5Context context;
    MD5Init(&context);
    char piece[8192];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ::ReadFile(file, piece, sizeof(piece), &got, nullptr)) && got > 0)
        MD5Update(&context, piece, got);
    ::CloseHandle(file);
    if (!ok)
        return {};
    MD5Final(&context);
    wchar_t hex[33];
    for (int i = 0; i < 16; ++i)
        swprintf(hex + i * 2, 3, L"%02X", context.digest[i]);
    return hex;
}

std::wstring ModuleAt(const void* address)
{
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, ::GetCurrentProcessId());
    if (snapshot == INVALID_HANDLE_VALUE)
        return {};
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    std::wstring found;
    const auto* at = static_cast<const BYTE*>(address);
    for (BOOL more = ::Module32FirstW(snapshot, &entry); more; more = ::Module32NextW(snapshot, &entry)) {
        if (at >= entry.modBaseAddr && at < entry.modBaseAddr + entry.modBaseSize) {
            found = entry.szExePath;
            break;
        }
    }
    ::CloseHandle(snapshot);
    return found;
}

std::wstring BuildCrashReport(DWORD code, const void* address)
{
    const std::wstring system = SystemPart();
    const std::wstring program = ProgramPath();
    std::wstring report = system + (system.empty() ? L"" : L"\r\n");
    wchar_t middle[128];
    // Addresses are 64-bit here; eight digits would cut them.
    swprintf(middle, 128, L"\r\nException Code: 0x%08x\r\nAddress: 0x%016llX\r\nProcess: ", static_cast<unsigned>(code),
             static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(address)));
    report += L"Hash: " + FileMd5(program) + middle + FileName(program) + L"\r\nModule: " + ModuleAt(address);
    return report;
}

std::wstring DumpFilePath(const std::wstring& folder, const std::wstring& programPath, const SYSTEMTIME& t)
{
    std::wstring path = folder;
    if (path.empty()) {
        size_t cut = programPath.find_last_of(L'\\');
        path = cut == std::wstring::npos ? std::wstring() : programPath.substr(0, cut + 1);
    } else if (path.back() != L'\\' && path.back() != L'/') {
        path += L'\\';
    }
    std::wstring name = FileName(programPath);
    size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos)
        name.resize(dot);
    wchar_t stamp[32];
    swprintf(stamp, 32, L"_%04u%02u%02u-%02u%02u%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    name += stamp;
    for (wchar_t& c : name)
        c = c == L'.' ? L'-' : c == L' ' ? L'_' : c;
    // Whatever does not fit in 259 characters is left off, the extension first.
    for (const std::wstring& part : {name, std::wstring(L".dmp")})
        if (path.size() + part.size() <= 259)
            path += part;
    return path;
}

}  // namespace CrashHandler
