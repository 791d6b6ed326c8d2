#include "crashhandler/crash_filter.h"

#include <dbghelp.h>

#include <string>
#include <vector>

#include "crashhandler/crash_report.h"
#include "crashhandler/crash_settings.h"
#include "crashhandler/info_dialog.h"
#include "crashhandler/own_modules.h"
#include "framework/net/form_post.h"

namespace CrashHandler {

namespace {

using MiniDumpWriteDumpFn = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                          PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);

constexpr wchar_t kNoDbgHelp[] = L"'dbghelp.dll' not found.";
constexpr wchar_t kOldDbgHelp[] = L"Please upgrade to a newer version of 'dbghelp.dll'";
constexpr int kUploadTimeoutMs = 20000;
// Each field text goes through a buffer of 1024 characters.
constexpr size_t kFieldChars = 1023;

MiniDumpWriteDumpFn FindDumpFunction(HMODULE dbghelp)
{
    return reinterpret_cast<MiniDumpWriteDumpFn>(
        reinterpret_cast<void*>(::GetProcAddress(dbghelp, "MiniDumpWriteDump")));
}

void ShowError(const wchar_t* text)
{
    ::MessageBoxW(nullptr, text, L"Error", MB_OK | MB_ICONERROR);
}

std::wstring ProgramTitle()
{
    std::wstring name = ProgramPath();
    size_t cut = name.find_last_of(L'\\');
    if (cut != std::wstring::npos)
        name.erase(0, cut + 1);
    size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos)
        name.resize(dot);
    return name;
}

// Symbols load only when asked for. The dump writer starts the symbol engine
// for the process; Wine's then reads every module's debug information at
// once, which for a player built with it takes minutes. A dump needs none.
void DeferSymbolLoads(HMODULE dbghelp)
{
    using GetOptionsFn = DWORD(WINAPI*)();
    using SetOptionsFn = DWORD(WINAPI*)(DWORD);
    auto getOptions = reinterpret_cast<GetOptionsFn>(reinterpret_cast<void*>(::GetProcAddress(dbghelp, "SymGetOptions")));
    auto setOptions = reinterpret_cast<SetOptionsFn>(reinterpret_cast<void*>(::GetProcAddress(dbghelp, "SymSetOptions")));
    if (getOptions && setOptions)
        setOptions(getOptions() | SYMOPT_DEFERRED_LOADS);
}

bool WriteDump(MiniDumpWriteDumpFn writeDump, const std::wstring& path, EXCEPTION_POINTERS* pointers)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    MINIDUMP_EXCEPTION_INFORMATION exception{};
    exception.ThreadId = ::GetCurrentThreadId();
    exception.ExceptionPointers = pointers;
    exception.ClientPointers = FALSE;
    BOOL ok =
        writeDump(::GetCurrentProcess(), ::GetCurrentProcessId(), file, MiniDumpNormal, &exception, nullptr, nullptr);
    ::CloseHandle(file);
    return ok != FALSE;
}

// The report and the dump to the upload host. The dump stays when the
// upload failed, and the notice names it.
void Upload(const std::wstring& report, const std::wstring& dumpPath)
{
    const Settings& settings = GetSettings();
    FormPost post;
    post.server = settings.uploadHost;
    post.objectPath = settings.uploadPath;
    if (settings.additionalInfo[0])
        post.fields.push_back((std::wstring(L"x_add=") + settings.additionalInfo).substr(0, kFieldChars));
    post.fields.push_back((L"x_info=" + report).substr(0, kFieldChars));
    post.filePath = dumpPath;
    post.timeoutMs = kUploadTimeoutMs;
    // The dump may hold anything the program had in memory: never in the clear.
    post.secureByDefault = true;
    post.requireSecure = true;
    std::wstring error;
    if (PostForm(post, nullptr, &error, nullptr)) {
        ::DeleteFileW(dumpPath.c_str());
        return;
    }
    const std::wstring text = error + L"\r\n\r\n" + dumpPath;
    ::MessageBoxW(nullptr, text.c_str(), ProgramTitle().c_str(), MB_OK | MB_ICONINFORMATION);
}

void ReportCrash(HMODULE dbghelp, EXCEPTION_POINTERS* pointers)
{
    MiniDumpWriteDumpFn writeDump = FindDumpFunction(dbghelp);
    if (!writeDump)
        ShowError(kOldDbgHelp);
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    CInfoDialog dialog(BuildCrashReport(record->ExceptionCode, record->ExceptionAddress));
    if (!writeDump || dialog.DoModal() != IDOK)
        return;
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    const std::wstring dumpPath = DumpFilePath(GetSettings().dumpFolder, ProgramPath(), now);
    DeferSymbolLoads(dbghelp);
    AnswerOwnProcessQueriesLocally(dbghelp);
    if (!WriteDump(writeDump, dumpPath, pointers))
        return;
    if (GetSettings().uploadHost[0])
        Upload(dialog.m_report, dumpPath);
}

}  // namespace

LONG WINAPI UnhandledExceptionFilter(EXCEPTION_POINTERS* pointers)
{
    const DWORD code = pointers->ExceptionRecord->ExceptionCode;
    HMODULE dbghelp = ::LoadLibraryW(L"dbghelp.dll");
    if (!dbghelp) {
        ShowError(kNoDbgHelp);
    } else {
        ReportCrash(dbghelp, pointers);
        ::FreeLibrary(dbghelp);
    }
    // The exception code, so that whoever started the program sees a failure.
    ::TerminateProcess(::GetCurrentProcess(), code);
    return EXCEPTION_EXECUTE_HANDLER;
}

bool Start(bool showErrors)
{
    HMODULE dbghelp = ::LoadLibraryW(L"dbghelp.dll");
    if (!dbghelp) {
        if (showErrors)
            ShowError(kNoDbgHelp);
        return false;
    }
    if (!FindDumpFunction(dbghelp)) {
        if (showErrors)
            ShowError(kOldDbgHelp);
        ::FreeLibrary(dbghelp);
        return false;
    }
    ::SetUnhandledExceptionFilter(UnhandledExceptionFilter);
    ::FreeLibrary(dbghelp);
    return true;
}

void Stop()
{
    ::SetUnhandledExceptionFilter(nullptr);
}

}  // namespace CrashHandler
