// Starts the project's test game beside the test program and reads the
// lines it writes to a file of its own.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

class GameRun {
public:
    explicit GameRun(const std::wstring& arguments)
    {
        wchar_t folder[MAX_PATH];
        GetModuleFileNameW(nullptr, folder, MAX_PATH);
        *wcsrchr(folder, L'\\') = 0;
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        out_ = std::wstring(temp) + L"vaz_game_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
               std::to_wstring(GetTickCount()) + L".txt";
        std::wstring command = L"\"" + std::wstring(folder) + L"\\overlay_test_game.exe\" --out \"" + out_ + L"\" " +
                               arguments;
        STARTUPINFOW si = {sizeof si};
        started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &si, &pi_);
    }
    ~GameRun()
    {
        if (started_) {
            if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
                PostToGame(WM_APP + 3);
                if (WaitForSingleObject(pi_.hProcess, 10000) == WAIT_TIMEOUT)
                    TerminateProcess(pi_.hProcess, 1);
            }
            CloseHandle(pi_.hThread);
            CloseHandle(pi_.hProcess);
        }
        DeleteFileW(out_.c_str());
    }
    bool Started() const { return started_; }
    std::string Lines()
    {
        std::string text;
        if (FILE* in = _wfopen(out_.c_str(), L"rb")) {
            char buffer[4096];
            for (size_t n; (n = fread(buffer, 1, sizeof buffer, in)) > 0;)
                for (size_t i = 0; i < n; ++i)
                    if (buffer[i] != '\r')
                        text += buffer[i];
            fclose(in);
        }
        return text;
    }
    // Waits until the game wrote the line.
    bool WaitForLine(const std::string& line, DWORD milliseconds = 20000)
    {
        for (DWORD start = GetTickCount(); GetTickCount() - start < milliseconds; Sleep(50))
            if (Lines().find(line + "\n") != std::string::npos)
                return true;
        return false;
    }
    HWND Window()
    {
        if (!window_)
            window_ = FindWindowW(L"VazTestGame", nullptr);
        return window_;
    }
    void PostToGame(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { PostMessageW(Window(), message, wParam, lParam); }
    DWORD WaitExit(DWORD milliseconds)
    {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(pi_.hProcess, milliseconds) == WAIT_OBJECT_0)
            GetExitCodeProcess(pi_.hProcess, &code);
        return code;
    }

private:
    std::wstring out_;
    PROCESS_INFORMATION pi_ = {};
    bool started_ = false;
    HWND window_ = nullptr;
};

