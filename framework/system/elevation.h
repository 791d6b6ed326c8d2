// Creating COM objects with administrator rights when UAC is on.
#pragma once

#include "framework/system/registry_service.h"

#include <windows.h>

// Through the elevation moniker; the owner window parents the consent prompt.
HRESULT CreateElevatedObject(HWND owner, REFCLSID clsid, REFIID iid, void** object);
// In process when UAC is off, else elevated.
HRESULT CreateObjectMaybeElevated(REFCLSID clsid, REFIID iid, void** object);
// The registry service; *service stays null when it cannot be created.
void GetRegistryService(IRegistryService** service);
