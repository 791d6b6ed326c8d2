// DLL entry of OvCrashHandler.
#include <windows.h>

HINSTANCE g_crashModule = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_crashModule = instance;
    return TRUE;
}
