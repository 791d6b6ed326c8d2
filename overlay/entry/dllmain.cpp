// DLL entry of VazRV: the process's hook client and application object, and
// the neighbours the library binds before either runs.
#include "overlay/client/player_app.h"
#include "overlay/entry/toolkit_neighbours.h"
#include "overlay/entry/xelo_neighbours.h"
#include "overlay/entry/xelo_os_app.h"

#include <windows.h>

HINSTANCE g_overlayModule = nullptr;

namespace {

// Built before the application object, in this order.
struct ClientRegistration {
    PlayerApp client;
    ClientRegistration() { SetTheHookClient(&client); }
    ~ClientRegistration() { SetTheHookClient(nullptr); }
} g_client;

CXeloOSApp theApp;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_overlayModule = instance;
        BindToolkitNeighbours(instance);
        BindOverlayNeighbours(XeloOverlayNeighbours());
        return AfxDllProcessAttach(instance);
    }
    if (reason == DLL_PROCESS_DETACH)
        AfxDllProcessDetach();
    return TRUE;
}
