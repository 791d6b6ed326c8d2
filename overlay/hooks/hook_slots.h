// How the detours reach the hook client's hooks and the widget root.
#pragma once

#include "overlay/client/hook_client.h"
#include "overlay/hooks/hook.h"

class D3DFramework;
class Redirector;

// The redirector of a device hook slot, or null.
Redirector* SlotRedirector(int slot);
// The widget root while the player window exists, else null.
D3DFramework* RootWhilePlayerWindow();
