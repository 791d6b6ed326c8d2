#include "overlay/entry/unload.h"

#include "overlay/client/player_app.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/entry/active_hook_calls.h"

namespace {

void StopUntilDone(HookClient* client)
{
    while (!client->Stop())
        Sleep(100);
}

DWORD WINAPI UnloadThreadProc(void* module)
{
    if (HookClient* client = TheHookClient()) {
        StopUntilDone(client);
        while (ReadActiveHookCalls() != 0)
            Sleep(10);
        client->Destroy();
    }
    // Ends this thread inside the system's code once the library is gone.
    FreeLibraryAndExitThread(static_cast<HMODULE>(module), 0);
}

}  // namespace

void BeginOverlayUnload(HMODULE module)
{
    auto* app = dynamic_cast<PlayerApp*>(TheHookClient());
    if (app && app->HasPlayerWindow())
        if (D3DFramework* framework = GetD3DFramework())
            framework->Root().Hide();
    if (HANDLE thread = CreateThread(nullptr, 0, &UnloadThreadProc, module, 0, nullptr))
        CloseHandle(thread);
}
