#pragma once
// Every thread's stack of another process, for a test that finds it stuck.
// Wine's debugger prints every process of the prefix; only the one asked for
// is kept. Addresses of our modules resolve with addr2line against build/bin.
#include <windows.h>

#include <cstdio>
#include <string>

namespace ProcessStacks {

inline std::string Of(DWORD pid)
{
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &sa, 0))
        return {};
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    std::wstring line = L"winedbg.exe --command \"bt all\" " + std::to_wstring(pid);
    STARTUPINFOW si{sizeof(si)};
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = write;
    si.hStdError = write;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    // The debugger stalls under the heap checking a test may run with.
    wchar_t debug[256] = {};
    const DWORD hadDebug = GetEnvironmentVariableW(L"WINEDEBUG", debug, 256);
    SetEnvironmentVariableW(L"WINEDEBUG", L"-all");
    const BOOL started =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableW(L"WINEDEBUG", hadDebug && hadDebug < 256 ? debug : nullptr);
    CloseHandle(write);
    std::string all;
    if (started) {
        // The debugger can stall on a process of the prefix; it gets 30 s.
        const DWORD start = GetTickCount();
        for (;;) {
            DWORD ready = 0;
            if (!PeekNamedPipe(read, nullptr, 0, nullptr, &ready, nullptr))
                break;  // the debugger ended and its output is read
            if (GetTickCount() - start > 30000) {
                TerminateProcess(pi.hProcess, 1);
                break;
            }
            if (ready) {
                char buffer[4096];
                DWORD got = 0;
                if (!ReadFile(read, buffer, sizeof(buffer), &got, nullptr) || !got)
                    break;
                all.append(buffer, got);
            } else {
                Sleep(20);
            }
        }
        WaitForSingleObject(pi.hProcess, 5000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(read);

    char mark[32];
    std::snprintf(mark, sizeof(mark), " in process %04lx ", static_cast<unsigned long>(pid));
    std::string kept;
    bool keeping = false;
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos)
            end = all.size();
        const std::string row = all.substr(at, end - at);
        if (row.rfind("Backtracing for thread", 0) == 0)
            keeping = row.find(mark) != std::string::npos;
        if (keeping)
            kept += row + "\n";
        at = end + 1;
    }
    return kept;
}

}  // namespace ProcessStacks
