// Library loading, freeing and process exit: late device hooks, the
// overlay's own unloading, and a clean stop before the process ends.
#include "framework/text/plain_text.h"
#include "overlay/entry/active_hook_calls.h"
#include "overlay/entry/unload.h"
#include "overlay/hooks/detour_group.h"
#include "overlay/hooks/hook_slots.h"

#include <string>

namespace {

// The entry points as this library's imports give them, captured at start.
void* g_realLoadLibraryA = reinterpret_cast<void*>(&LoadLibraryA);
void* g_realLoadLibraryW = reinterpret_cast<void*>(&LoadLibraryW);
void* g_realLoadLibraryExA = reinterpret_cast<void*>(&LoadLibraryExA);
void* g_realLoadLibraryExW = reinterpret_cast<void*>(&LoadLibraryExW);
void* g_realFreeLibrary = reinterpret_cast<void*>(&FreeLibrary);
void* g_realExitProcess = reinterpret_cast<void*>(&ExitProcess);

std::wstring Widen(const char* name)
{
    return name ? WideText(name, CP_ACP) : std::wstring();
}

HMODULE WINAPI DetourLoadLibraryA(LPCSTR name)
{
    HookCallScope scope;
    HMODULE module = reinterpret_cast<decltype(&LoadLibraryA)>(g_realLoadLibraryA)(name);
    if (module)
        HookLateLoadedModule(Widen(name).c_str());
    return module;
}

HMODULE WINAPI DetourLoadLibraryW(LPCWSTR name)
{
    HookCallScope scope;
    HMODULE module = reinterpret_cast<decltype(&LoadLibraryW)>(g_realLoadLibraryW)(name);
    if (module)
        HookLateLoadedModule(name);
    return module;
}

HMODULE WINAPI DetourLoadLibraryExA(LPCSTR name, HANDLE file, DWORD flags)
{
    HookCallScope scope;
    HMODULE module = reinterpret_cast<decltype(&LoadLibraryExA)>(g_realLoadLibraryExA)(name, file, flags);
    if (module)
        HookLateLoadedModule(Widen(name).c_str());
    return module;
}

HMODULE WINAPI DetourLoadLibraryExW(LPCWSTR name, HANDLE file, DWORD flags)
{
    HookCallScope scope;
    HMODULE module = reinterpret_cast<decltype(&LoadLibraryExW)>(g_realLoadLibraryExW)(name, file, flags);
    if (module)
        HookLateLoadedModule(name);
    return module;
}

BOOL WINAPI DetourFreeLibrary(HMODULE module)
{
    HookCallScope scope;
    HookClient* client = TheHookClient();
    if (client && module && module == client->Module()) {
        BeginOverlayUnload(module);
        return TRUE;
    }
    return reinterpret_cast<decltype(&FreeLibrary)>(g_realFreeLibrary)(module);
}

// Other threads still run until the real ExitProcess ends them, some inside
// a detour (a Present that draws the widgets): the overlay is destroyed only
// once they have left. The hooks are gone by then, so nobody enters again;
// one that stays too long keeps the overlay as it is for the process's end.
constexpr DWORD kExitWait = 2000;

void WINAPI DetourExitProcess(UINT code)
{
    {
        HookCallScope scope;
        if (HookClient* client = TheHookClient(); client && client->Stop() && WaitForOtherHookCalls(kExitWait))
            client->Destroy();
    }
    reinterpret_cast<decltype(&ExitProcess)>(g_realExitProcess)(code);
}

const DetourEntry kEntries[] = {
    {&g_realLoadLibraryA, reinterpret_cast<void*>(&DetourLoadLibraryA)},
    {&g_realLoadLibraryW, reinterpret_cast<void*>(&DetourLoadLibraryW)},
    {&g_realLoadLibraryExA, reinterpret_cast<void*>(&DetourLoadLibraryExA)},
    {&g_realLoadLibraryExW, reinterpret_cast<void*>(&DetourLoadLibraryExW)},
    {&g_realFreeLibrary, reinterpret_cast<void*>(&DetourFreeLibrary)},
    {&g_realExitProcess, reinterpret_cast<void*>(&DetourExitProcess)},
};

}  // namespace

bool HookLibLoader::hook()
{
    return Install(kEntries, 6);
}

bool HookLibLoader::unhook()
{
    if (!installed_)
        return true;
    return Uninstall(kEntries, 6);
}
