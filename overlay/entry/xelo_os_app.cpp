#include "overlay/entry/xelo_os_app.h"

#include "overlay/client/hook_client.h"
#include "overlay/entry/shared_block.h"

#include <shlwapi.h>

BOOL CXeloOSApp::InitInstance()
{
    CWinApp::InitInstance();
    HookClient* client = TheHookClient();
    HWND view = SharedPlayView();
    if (client && !IsExcludedHost() && view && IsWindow(view))
        client->Start(m_hInstance);
    return TRUE;
}

int CXeloOSApp::ExitInstance()
{
    if (HookClient* client = TheHookClient(); client && !IsExcludedHost()) {
        client->Stop();
        client->Destroy();
    }
    return CWinApp::ExitInstance();
}

bool IsExcludedHostPath(const wchar_t* path)
{
    static const wchar_t* const kExcluded[] = {L"explorer.exe", L"iexplore.exe", L"vazplayer.exe", L"fraps.exe",
                                               L"devenv.exe"};
    const wchar_t* name = PathFindFileNameW(path);
    for (const wchar_t* excluded : kExcluded)
        if (lstrcmpiW(name, excluded) == 0)
            return true;
    return lstrcmpiW(PathFindExtensionW(name), L".scr") == 0;
}

bool IsExcludedHost()
{
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (!length || length >= MAX_PATH)
        return false;
    return IsExcludedHostPath(path);
}
