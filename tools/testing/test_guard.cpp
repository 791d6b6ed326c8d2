// Linked into every test program beside the crash printer: a program that
// ends without its summary says why. An uncaught C++ exception, abort(), an
// exit from inside the code under test, or a run that outlives its time limit
// (VAZ_TEST_TIMEOUT, set by CTest) each print the test that was running; the
// watchdog also prints every thread's stack before it ends the program.
#include "crash_stack.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

CRITICAL_SECTION g_lock;
// "Suite.Name" while a test runs; a fixed buffer, so that following the tests
// changes nothing in the heap the code under test uses.
char g_current[512];
bool g_started = false;
bool g_finished = false;

void Say(const char* what)
{
    char where[sizeof g_current + 16];
    EnterCriticalSection(&g_lock);
    if (g_current[0])
        std::snprintf(where, sizeof where, "in test %s", g_current);
    else
        std::snprintf(where, sizeof where, "outside any test");
    LeaveCriticalSection(&g_lock);
    std::fprintf(stderr, "\n%s, %s\n", what, where);
    std::fflush(stderr);
}

void OnTerminate()
{
    std::string what = "terminate: uncaught C++ exception";
    if (std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what += std::string(" (") + e.what() + ")";
        } catch (...) {
        }
    }
    Say(what.c_str());
    TerminateProcess(GetCurrentProcess(), 3);
}

void OnAbort(int)
{
    Say("abort() called");
    TerminateProcess(GetCurrentProcess(), 3);
}

void SayIfUnfinished(const char* how)
{
    static LONG said = 0;  // exit() ends in ExitProcess: one line for both
    if (g_started && !g_finished && InterlockedExchange(&said, 1) == 0) {
        char what[128];
        std::snprintf(what, sizeof what, "%s before the test summary", how);
        Say(what);
    }
}

void AtExit()
{
    SayIfUnfinished("exit()");
}

// Wine calls no TLS callback of the program on its detach, so the program's
// own import of ExitProcess is pointed here instead (a crash or the watchdog
// ends the program through TerminateProcess and passes neither).
using ExitProcessFn = void(WINAPI*)(UINT);
ExitProcessFn g_exitProcess = nullptr;

void WINAPI GuardedExitProcess(UINT code)
{
    char how[48];
    std::snprintf(how, sizeof how, "ExitProcess(%u)", code);
    SayIfUnfinished(how);
    g_exitProcess(code);
}

DWORD WINAPI PrintThreads(void*)
{
    PrintOtherThreads();
    return 0;
}

DWORD WINAPI Watchdog(void* param)
{
    const DWORD seconds = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(param));
    Sleep(seconds * 1000);
    char what[96];
    std::snprintf(what, sizeof what, "watchdog: the program still runs after %lu s", seconds);
    Say(what);
    // A stopped thread may hold a lock the stack walk needs: it gets a few seconds.
    if (HANDLE printer = CreateThread(nullptr, 0, PrintThreads, nullptr, 0, nullptr)) {
        WaitForSingleObject(printer, 5000);
        CloseHandle(printer);
    }
    TerminateProcess(GetCurrentProcess(), WAIT_TIMEOUT);
    return 0;
}

void StartWatchdog()
{
    const char* limit = std::getenv("VAZ_TEST_TIMEOUT");
    const long total = limit ? std::strtol(limit, nullptr, 10) : 0;
    if (total <= 0)
        return;
    // Ahead of the runner's own limit, so the report comes from here.
    const long margin = total / 10 > 10 ? total / 10 : 10;
    if (total <= margin)
        return;
    if (HANDLE thread = CreateThread(nullptr, 0, Watchdog, reinterpret_cast<void*>(static_cast<UINT_PTR>(total - margin)),
                                     0, nullptr))
        CloseHandle(thread);
}

class Tracker : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest&) override
    {
        g_started = true;
        StartWatchdog();
    }
    void OnTestStart(const testing::TestInfo& test) override
    {
        InstallCrashPrinter();
        EnterCriticalSection(&g_lock);
        std::snprintf(g_current, sizeof g_current, "%s.%s", test.test_suite_name(), test.name());
        LeaveCriticalSection(&g_lock);
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        EnterCriticalSection(&g_lock);
        g_current[0] = 0;
        LeaveCriticalSection(&g_lock);
    }
    void OnTestProgramEnd(const testing::UnitTest&) override { g_finished = true; }
};

const struct Install {
    Install()
    {
        InitializeCriticalSection(&g_lock);
        std::set_terminate(OnTerminate);
        std::signal(SIGABRT, OnAbort);
        std::atexit(AtExit);
        g_exitProcess = reinterpret_cast<ExitProcessFn>(
            RedirectImport("ExitProcess", reinterpret_cast<void*>(&GuardedExitProcess)));
        testing::UnitTest::GetInstance()->listeners().Append(new Tracker);
    }
} install;

}  // namespace
