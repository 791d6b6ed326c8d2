// DLL entry of VazRV.
#include <windows.h>

HINSTANCE g_overlayModule = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_overlayModule = instance;
    return TRUE;
}
