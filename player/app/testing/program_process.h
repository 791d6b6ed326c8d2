#pragma once
// The program run as its own process under the test's prefix and display,
// as the run command starts it.
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/testutil/process_stacks.h"
#include "framework/testutil/program_copy.h"
#include "player/app/main_frame.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/program_folder.h"

namespace AppTest {

inline std::wstring ProgramPath()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.substr(0, path.find_last_of(L'\\') + 1) + L"VazPlayer.exe";
}

inline bool IsDefaultTitle(const std::wstring& title)
{
    return title == L"VazPlayer - 1125" || title == L"VazPlayer(stand-alone) - 1125";
}

// One run of the program with an optional file, in a program folder of its own.
class Program {
public:
    // arguments are written as they stand, after the quoted file.
    explicit Program(const std::wstring& file, const std::wstring& arguments = L"")
        : Program(file, std::make_shared<ProgramFolder>(), arguments)
    {
    }
    // A second start of the same installation.
    Program(const std::wstring& file, const Program& beside) : Program(file, beside.folder_) {}
    Program(const std::wstring& file, std::shared_ptr<ProgramFolder> folder, const std::wstring& arguments = L"")
        : folder_(std::move(folder))
    {
        std::wstring line = L"\"" + folder_->Program() + L"\"";
        if (!file.empty())
            line += L" \"" + file + L"\"";
        if (!arguments.empty())
            line += L" " + arguments;
        STARTUPINFOW si{sizeof(si)};
        started_ = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_);
        if (started_)
            AssignProcessToJobObject(EndsWithThisProcess(), pi_.hProcess);
    }
    ~Program()
    {
        if (!started_)
            return;
        if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(pi_.hProcess, 1);
            WaitForSingleObject(pi_.hProcess, 5000);
        }
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
    }
    bool Started() const { return started_ != FALSE; }
    const std::filesystem::path& Folder() const { return folder_->Folder(); }
    HANDLE Process() const { return pi_.hProcess; }
    DWORD Id() const { return pi_.dwProcessId; }

    // The program's main window, once it exists.
    HWND WaitForMainWindow(DWORD ms)
    {
        return WaitFor([&] { return main_ = FindMain(); }, ms) ? main_ : nullptr;
    }
    template <class F>
    bool WaitFor(F done, DWORD ms)
    {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > ms || WaitForSingleObject(pi_.hProcess, 0) == WAIT_OBJECT_0)
                return done();
            Sleep(50);
        }
        return true;
    }
    // The exit code once the process ended by itself, or -1.
    long WaitForExit(DWORD ms)
    {
        if (WaitForSingleObject(pi_.hProcess, ms) != WAIT_OBJECT_0) {
            std::fprintf(stderr, "The program did not end; its threads:\n%s",
                         ProcessStacks::Of(pi_.dwProcessId).c_str());
            return -1;
        }
        DWORD code = 0;
        return GetExitCodeProcess(pi_.hProcess, &code) ? static_cast<long>(code) : -1;
    }
    // Closes the main window; the exit code, or -1 when it does not end (its
    // threads' stacks are printed then).
    long CloseAndWait(DWORD ms)
    {
        PostMessageW(main_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(pi_.hProcess, ms) != WAIT_OBJECT_0) {
            std::fprintf(stderr, "The program did not end; its threads:\n%s",
                         ProcessStacks::Of(pi_.dwProcessId).c_str());
            return -1;
        }
        DWORD code = 0;
        GetExitCodeProcess(pi_.hProcess, &code);
        return static_cast<long>(code);
    }

private:
    // A test program ended by its watchdog runs no destructor: the programs it
    // started go with it, and none is left holding the single-instance mutex
    // for the next test program.
    static HANDLE EndsWithThisProcess()
    {
        static HANDLE job = [] {
            HANDLE j = CreateJobObjectW(nullptr, nullptr);
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            if (j)
                SetInformationJobObject(j, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
            return j;
        }();
        return job;
    }

    HWND FindMain()
    {
        for (HWND w = FindWindowW(kMainWindowClass, nullptr); w;
             w = FindWindowExW(nullptr, w, kMainWindowClass, nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == pi_.dwProcessId && IsWindowVisible(w))
                return w;
        }
        return nullptr;
    }

    std::shared_ptr<ProgramFolder> folder_;
    PROCESS_INFORMATION pi_{};
    BOOL started_ = FALSE;
    HWND main_ = nullptr;
};

// The clip alone in a folder of its own: files named like it would follow it
// in the playlist.
inline std::wstring ClipAlone(const wchar_t* name)
{
    const std::filesystem::path copy = ProgramCopy::FreshTempFolder(L"alone") / name;
    std::error_code ec;
    std::filesystem::copy_file(Clip(name), copy, ec);
    return ec ? std::wstring() : copy.wstring();
}

// A screen capture's pixel (0x00RRGGBB) within 3 of a COLORREF (0x00BBGGRR).
inline bool Near(DWORD pixel, COLORREF expected)
{
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return std::abs(r - GetRValue(expected)) <= 3 && std::abs(g - GetGValue(expected)) <= 3 &&
           std::abs(b - GetBValue(expected)) <= 3;
}

}  // namespace AppTest
