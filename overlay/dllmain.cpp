// DLL entry of VazRV.
#include "overlay/toolkit_neighbours.h"

#include <windows.h>

HINSTANCE g_overlayModule = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_overlayModule = instance;
        BindToolkitNeighbours(instance);
    }
    return TRUE;
}
