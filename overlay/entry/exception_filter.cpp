#include "overlay/entry/exception_filter.h"

#include "overlay/client/hook_client.h"

#include <tlhelp32.h>

namespace {
LPTOP_LEVEL_EXCEPTION_FILTER g_previous = nullptr;
bool g_installed = false;

LONG Previous(EXCEPTION_POINTERS* pointers)
{
    return g_previous ? g_previous(pointers) : EXCEPTION_CONTINUE_SEARCH;
}
}  // namespace

void InstallOverlayExceptionFilter()
{
    if (g_installed)
        return;
    g_previous = SetUnhandledExceptionFilter(&OverlayExceptionFilter);
    g_installed = true;
}

void RestoreOverlayExceptionFilter()
{
    if (!g_installed)
        return;
    LPTOP_LEVEL_EXCEPTION_FILTER current = SetUnhandledExceptionFilter(g_previous);
    if (current != &OverlayExceptionFilter)
        SetUnhandledExceptionFilter(current);  // someone else's came after ours: it stays
    g_installed = false;
}

LONG WINAPI OverlayExceptionFilter(EXCEPTION_POINTERS* pointers)
{
    HookClient* client = TheHookClient();
    HMODULE module = client ? client->Module() : nullptr;
    if (module && pointers && pointers->ExceptionRecord &&
        IsAddressInModule(pointers->ExceptionRecord->ExceptionAddress, module))
        return EXCEPTION_EXECUTE_HANDLER;
    return Previous(pointers);
}

bool IsAddressInModule(const void* address, HMODULE base)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    MODULEENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Module32FirstW(snapshot, &entry); more && !found; more = Module32NextW(snapshot, &entry)) {
        auto* start = reinterpret_cast<const BYTE*>(entry.modBaseAddr);
        if (entry.modBaseAddr == reinterpret_cast<BYTE*>(base))
            found = address >= start && static_cast<const BYTE*>(address) < start + entry.modBaseSize;
    }
    CloseHandle(snapshot);
    return found;
}
