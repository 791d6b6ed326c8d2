#include "overlay/hooks/hook_slots.h"

#include "overlay/client/player_app.h"
#include "overlay/d3dui/d3d_framework.h"

Redirector* SlotRedirector(int slot)
{
    HookClient* client = TheHookClient();
    auto* hook = client ? dynamic_cast<DXHook*>(client->SlotRef(slot)) : nullptr;
    return hook ? hook->GetRedirector() : nullptr;
}

D3DFramework* RootWhilePlayerWindow()
{
    auto* app = dynamic_cast<PlayerApp*>(TheHookClient());
    if (!app || !app->HasPlayerWindow())
        return nullptr;
    return GetD3DFramework();
}
