// Linked into every test program: a crash prints its stack and ends the
// program at once. Without it Wine starts its debugger on the crashed program,
// which can sit there until the test's time limit, and nothing of the crash
// reaches the test's output.
#include "crash_stack.h"

#include <cstdio>
#include <cstring>
#include <utility>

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
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress)
        return nullptr;
    for (auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); desc->Name; ++desc) {
        if (!desc->OriginalFirstThunk)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* import = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(import->Name), name) != 0)
                continue;
            DWORD old = 0;
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old))
                return nullptr;
            void* original = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
            return original;
        }
    }
    return nullptr;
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
