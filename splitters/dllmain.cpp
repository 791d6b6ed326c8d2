// DLL entry of ovs: runs the application object, which attaches the class table.
#include "splitters/module/splitter_app.h"

namespace {
CSplitterApp theApp;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        return AfxDllProcessAttach(instance);
    if (reason == DLL_PROCESS_DETACH)
        AfxDllProcessDetach();
    return TRUE;
}
