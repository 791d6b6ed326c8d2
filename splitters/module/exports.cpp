// The four exports of the COM server.
#include "splitters/module/class_table.h"

// Looks classes up in the same list that registration uses, so a CLSID registered by this module
// has a row here.
STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    return ModuleGetClassObject(AvailableFilterFactories(), clsid, riid, ppv);
}

STDAPI DllCanUnloadNow()
{
    return DShowDllCanUnloadNow();
}

STDAPI DllRegisterServer()
{
    return ModuleRegister(AvailableFilterFactories(), true);
}

STDAPI DllUnregisterServer()
{
    return ModuleRegister(AvailableFilterFactories(), false);
}
