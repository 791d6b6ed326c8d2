// DLL entry and the COM server exports of ovavf.dll.
#include "platform/ovavf/class_table.h"

using ovavf::kFilterTable;
using ovavf::kFilterTableRows;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // From here on no thread attach or detach calls arrive, so the two process reasons are all
        // the branches handle.
        DisableThreadLibraryCalls(instance);
        DShowDllAttach(instance, kFilterTable, kFilterTableRows);
    } else if (reason == DLL_PROCESS_DETACH) {
        DShowDllDetach(kFilterTable, kFilterTableRows);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    return DShowDllGetClassObject(kFilterTable, kFilterTableRows, clsid, riid, ppv);
}

STDAPI DllCanUnloadNow()
{
    return DShowDllCanUnloadNow();
}

STDAPI DllRegisterServer()
{
    // TRUE registers the table's rows and FALSE, in DllUnregisterServer, removes them; both use
    // the table that DllGetClassObject serves from.
    return AMovieDllRegisterServer2(kFilterTable, kFilterTableRows, TRUE);
}

STDAPI DllUnregisterServer()
{
    return AMovieDllRegisterServer2(kFilterTable, kFilterTableRows, FALSE);
}
