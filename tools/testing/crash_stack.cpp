// Linked into every test program: a crash prints its stack and ends the
// program at once. Without it Wine starts its debugger on the crashed program,
// which can sit there until the test's time limit, and nothing of the crash
// reaches the test's output.
#include "crash_stack.h"

#include <cstdio>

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

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    std::fprintf(stderr, "\ncrash: exception 0x%08lx at %p in thread %lu (addresses: run addr2line on the module "
                         "at its image base plus the offset)\n",
                 record->ExceptionCode, record->ExceptionAddress, GetCurrentThreadId());
    PrintStack(*info->ContextRecord);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), record->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
}

const struct Install {
    Install() { SetUnhandledExceptionFilter(ReportCrash); }
} install;

}  // namespace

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
