// Entry points bound to the module's own g_Templates table; linked only when a module uses them.
#include "platform/dshow/dllsetup.h"

BOOL WINAPI DllEntryPoint(HINSTANCE hInstance, ULONG ulReason, LPVOID)
{
    if (ulReason == DLL_PROCESS_ATTACH)
        DShowDllAttach(hInstance, g_Templates, g_cTemplates);
    else if (ulReason == DLL_PROCESS_DETACH)
        DShowDllDetach(g_Templates, g_cTemplates);
    return TRUE;
}

HRESULT AMovieDllRegisterServer2(BOOL bRegister)
{
    return AMovieDllRegisterServer2(g_Templates, g_cTemplates, bRegister);
}

STDAPI DShowDllGetClassObjectFromTable(REFCLSID rClsID, REFIID riid, void** pv)
{
    return DShowDllGetClassObject(g_Templates, g_cTemplates, rClsID, riid, pv);
}
