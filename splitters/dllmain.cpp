// DLL entry of ovs: remembers the module handle for registration and resources.
#include <windows.h>

HINSTANCE g_ovsModule = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_ovsModule = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
