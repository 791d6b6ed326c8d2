#include "crashhandler/own_modules.h"

#include <psapi.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/files/path_parts.h"
#include "platform/intercept/import_slot.h"

// Wine reads a process's memory through the server, its own too: one request
// a read. Its dump writer reads the unwind data of every function of every
// module one by one, and its module queries walk the loader's list from the
// head for each module; a dump of a small program made about 45,000 reads
// (3 s), one of the player 15 s. In the process itself the same bytes are a
// copy away.

namespace CrashHandler {

namespace {

using BaseNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPWSTR, DWORD);
using FileNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPWSTR, DWORD);
using InformationFn = BOOL(WINAPI*)(HANDLE, HMODULE, LPMODULEINFO, DWORD);
using ReadFn = BOOL(WINAPI*)(HANDLE, LPCVOID, LPVOID, SIZE_T, SIZE_T*);

BaseNameFn g_baseName = nullptr;
FileNameFn g_fileName = nullptr;
InformationFn g_information = nullptr;
ReadFn g_read = nullptr;

bool OwnProcess(HANDLE process)
{
    return process == GetCurrentProcess() || GetProcessId(process) == GetCurrentProcessId();
}

// A module of this process: the handle the loader gave, a null one for the
// program itself.
bool OwnModule(HANDLE process, HMODULE& module)
{
    if (!OwnProcess(process))
        return false;
    if (!module)
        module = GetModuleHandleW(nullptr);
    HMODULE found = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(module), &found) &&
           found == module;
}

DWORD WINAPI OwnFileName(HANDLE process, HMODULE module, LPWSTR name, DWORD size)
{
    if (!OwnModule(process, module) || !name || !size)
        return g_fileName(process, module, name, size);
    return GetModuleFileNameW(module, name, size);
}

DWORD WINAPI OwnBaseName(HANDLE process, HMODULE module, LPWSTR name, DWORD size)
{
    if (!OwnModule(process, module) || !name || !size)
        return g_baseName(process, module, name, size);
    std::wstring path(MAX_PATH * 4, L'\0');
    const DWORD length = GetModuleFileNameW(module, path.data(), DWORD(path.size()));
    if (!length || length >= path.size())
        return g_baseName(process, module, name, size);
    path.resize(length);
    const std::wstring base = FileNameOf(path);
    const DWORD copied = DWORD(std::min<size_t>(base.size(), size - 1));
    base.copy(name, copied);
    name[copied] = L'\0';
    return copied;
}

BOOL WINAPI OwnInformation(HANDLE process, HMODULE module, LPMODULEINFO info, DWORD size)
{
    if (!OwnModule(process, module) || !info || size < sizeof(MODULEINFO))
        return g_information(process, module, info, size);
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    info->lpBaseOfDll = base;
    info->SizeOfImage = nt->OptionalHeader.SizeOfImage;
    info->EntryPoint =
        nt->OptionalHeader.AddressOfEntryPoint ? base + nt->OptionalHeader.AddressOfEntryPoint : nullptr;
    return TRUE;
}

// Whether every page of the range is committed and may be read.
bool Readable(const BYTE* address, SIZE_T size)
{
    const BYTE* end = address + size;
    while (address < end) {
        MEMORY_BASIC_INFORMATION region;
        constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                                    PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
        if (!VirtualQuery(address, &region, sizeof region) || region.State != MEM_COMMIT ||
            !(region.Protect & kReadable) || (region.Protect & PAGE_GUARD))
            return false;
        address = static_cast<const BYTE*>(region.BaseAddress) + region.RegionSize;
    }
    return true;
}

BOOL WINAPI OwnRead(HANDLE process, LPCVOID address, LPVOID buffer, SIZE_T size, SIZE_T* read)
{
    const auto* from = static_cast<const BYTE*>(address);
    if (!OwnProcess(process) || !Readable(from, size))
        return g_read(process, address, buffer, size, read);
    std::memcpy(buffer, from, size);
    if (read)
        *read = size;
    return TRUE;
}

template <typename Fn>
void Redirect(HMODULE dbghelp, const char* name, Fn replacement, Fn& original)
{
    if (original)
        return;
    if (void* previous = intercept::RedirectImport(dbghelp, name, reinterpret_cast<void*>(replacement)))
        original = reinterpret_cast<Fn>(previous);
}

}  // namespace

void AnswerOwnProcessQueriesLocally(HMODULE dbghelp)
{
    // The names Wine's dbghelp imports (from kernel32); a dbghelp that imports
    // others keeps its own path.
    Redirect(dbghelp, "K32GetModuleFileNameExW", &OwnFileName, g_fileName);
    Redirect(dbghelp, "K32GetModuleBaseNameW", &OwnBaseName, g_baseName);
    Redirect(dbghelp, "K32GetModuleInformation", &OwnInformation, g_information);
    Redirect(dbghelp, "ReadProcessMemory", &OwnRead, g_read);
}

}  // namespace CrashHandler
