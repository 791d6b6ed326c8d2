// Linked into every test program: a crash prints its stack and ends the
// program at once. Without it Wine starts its debugger on the crashed program,
// which can sit there until the test's time limit, and nothing of the crash
// reaches the test's output.
#include "crash_stack.h"

#include <tlhelp32.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "platform/intercept/import_slot.h"

namespace {

void PrintFrame(int n, DWORD64 pc)
{
    HMODULE module = nullptr;
    wchar_t path[MAX_PATH] = L"?";
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(pc), &module))
        GetModuleFileNameW(module, path, MAX_PATH);
    const wchar_t* name = path;
    for (const wchar_t* p = path; *p; ++p)
        if (*p == L'\\' || *p == L'/')
            name = p + 1;
    std::fprintf(stderr, "  #%02d %016llx %ls+0x%llx\n", n, static_cast<unsigned long long>(pc), name,
                 static_cast<unsigned long long>(pc - reinterpret_cast<DWORD64>(module)));
}

// The filter the code under test set last through the program's own import:
// its calls are answered as if they took effect, but the printer stays the
// process's filter. Else a filter such as the play view's, which ends the
// program without a word once its window is gone, hides the crash.
LPTOP_LEVEL_EXCEPTION_FILTER g_programFilter = nullptr;
using SetFilterFn = LPTOP_LEVEL_EXCEPTION_FILTER(WINAPI*)(LPTOP_LEVEL_EXCEPTION_FILTER);
SetFilterFn g_setFilter = SetUnhandledExceptionFilter;

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    std::fprintf(stderr, "\ncrash: exception 0x%08lx at %p in thread %lu (addresses: run addr2line on the module "
                         "at its image base plus the offset)\n",
                 record->ExceptionCode, record->ExceptionAddress, GetCurrentThreadId());
    PrintStack(*info->ContextRecord);
    if (g_programFilter && g_programFilter(info) == EXCEPTION_CONTINUE_EXECUTION) {
        std::fprintf(stderr, "(the program's own filter lets it go on)\n");
        std::fflush(stderr);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), record->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
}

LPTOP_LEVEL_EXCEPTION_FILTER WINAPI SetProgramFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter)
{
    InstallCrashPrinter();  // also over whatever a library put there meanwhile
    return std::exchange(g_programFilter, filter);
}

const struct Install {
    Install()
    {
        g_programFilter = SetUnhandledExceptionFilter(ReportCrash);
        if (void* original = RedirectImport("SetUnhandledExceptionFilter", reinterpret_cast<void*>(&SetProgramFilter)))
            g_setFilter = reinterpret_cast<SetFilterFn>(original);
    }
} install;

}  // namespace

void InstallCrashPrinter()
{
    g_setFilter(ReportCrash);
}

void* RedirectImport(const char* name, void* replacement)
{
    return intercept::RedirectImport(GetModuleHandleW(nullptr), name, replacement);
}

void PrintStack(CONTEXT context)
{
    for (int n = 0; n < 64 && context.Rip; ++n) {
        PrintFrame(n, context.Rip);
        DWORD64 base = 0;
        RUNTIME_FUNCTION* function = RtlLookupFunctionEntry(context.Rip, &base, nullptr);
        if (!function) {  // a leaf function: the return address is on top of the stack
            context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
            context.Rsp += 8;
            continue;
        }
        void* handlerData = nullptr;
        DWORD64 frame = 0;
        RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, context.Rip, function, &context, &handlerData, &frame, nullptr);
    }
}

void PrintOtherThreads()
{
    const DWORD self = GetCurrentThreadId();
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::pair<DWORD, CONTEXT>> threads;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId() || entry.th32ThreadID == self)
            continue;
        // A thread still starting (or ending) may have no context to read: it
        // is named all the same, as it may be the one waited for.
        CONTEXT context{};
        HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, entry.th32ThreadID);
        if (thread) {
            // Walked after it runs again: a suspended thread may hold a lock the walk needs.
            SuspendThread(thread);
            context.ContextFlags = CONTEXT_FULL;
            if (!GetThreadContext(thread, &context))
                context.Rip = 0;
            ResumeThread(thread);
            CloseHandle(thread);
        }
        threads.emplace_back(entry.th32ThreadID, context);
    }
    CloseHandle(snapshot);
    for (const auto& [id, context] : threads) {
        std::fprintf(stderr, "thread %lu:%s\n", id, context.Rip ? "" : " (its context could not be read)");
        PrintStack(context);
    }
    std::fflush(stderr);
}
