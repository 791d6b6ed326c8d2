// Tests of start-up state (program folder, portable mode, data folder) run in
// a copy of the test program placed in a throw-away folder. The copy runs one
// test, which writes key=value lines to the file named by VAZ_CHILD_OUT.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace ProgramCopy {

inline std::wstring Env(const wchar_t* name)
{
    wchar_t buffer[1024];
    DWORD n = GetEnvironmentVariableW(name, buffer, 1024);
    return n > 0 && n < 1024 ? std::wstring(buffer, n) : std::wstring();
}

// An empty folder of this test program under the temporary folder:
// <temp>\<tag><process id>.
inline std::filesystem::path FreshTempFolder(const wchar_t* tag)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::filesystem::path base =
        std::filesystem::path(temp) / (std::wstring(tag) + std::to_wstring(GetCurrentProcessId()));
    // Process ids come round again, and a folder a killed run left may still
    // be held: what cannot be emptied is passed over, never reused.
    std::filesystem::path folder = base;
    std::error_code ec;
    for (int next = 1; next < 1000; ++next) {
        std::filesystem::remove_all(folder, ec);
        if (!std::filesystem::exists(folder, ec))
            break;
        folder = base.wstring() + L"." + std::to_wstring(next);
    }
    std::filesystem::create_directories(folder, ec);
    return folder;
}

// True inside a copy started by Run.
inline bool IsCopy()
{
    return !Env(L"VAZ_CHILD_OUT").empty();
}
inline std::wstring Mode()
{
    return Env(L"VAZ_CHILD_MODE");
}

inline std::string Utf8(const std::wstring& w)
{
    if (w.empty())
        return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

inline std::wstring Wide(const std::string& s)
{
    if (s.empty())
        return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

// Appends one result line in the copy.
inline void Report(const std::wstring& key, const std::wstring& value)
{
    std::ofstream out(std::filesystem::path(Env(L"VAZ_CHILD_OUT")), std::ios::app | std::ios::binary);
    out << Utf8(key) << '=' << Utf8(value) << '\n';
}
inline void Report(const std::wstring& key, bool value)
{
    Report(key, std::wstring(value ? L"1" : L"0"));
}

// Copies this program into folder, runs the tests matching filter there with
// the given mode and returns their report; "exit" holds the exit code.
inline std::map<std::wstring, std::wstring> Run(const std::filesystem::path& folder, const wchar_t* filter,
                                                const wchar_t* mode = L"", DWORD timeoutMs = 60000)
{
    std::map<std::wstring, std::wstring> result;
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::filesystem::path exe = folder / std::filesystem::path(self).filename();
    if (!std::filesystem::exists(exe))
        CopyFileW(self, exe.c_str(), FALSE);
    std::filesystem::path out = std::filesystem::path(folder).concat(L".report");
    DeleteFileW(out.c_str());

    SetEnvironmentVariableW(L"VAZ_CHILD_OUT", out.c_str());
    SetEnvironmentVariableW(L"VAZ_CHILD_MODE", mode);
    std::wstring command = L"\"" + exe.wstring() + L"\" --gtest_filter=" + filter;
    STARTUPINFOW si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    BOOL started =
        CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi);
    SetEnvironmentVariableW(L"VAZ_CHILD_OUT", nullptr);
    SetEnvironmentVariableW(L"VAZ_CHILD_MODE", nullptr);
    if (!started) {
        result[L"exit"] = L"not started";
        return result;
    }
    DWORD exitCode = 0;
    if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &exitCode);
    else {
        TerminateProcess(pi.hProcess, 99);
        exitCode = 99;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    result[L"exit"] = std::to_wstring(exitCode);

    std::ifstream in(out, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq != std::string::npos)
            result[Wide(line.substr(0, eq))] = Wide(line.substr(eq + 1));
    }
    in.close();
    DeleteFileW(out.c_str());
    return result;
}

}  // namespace ProgramCopy
