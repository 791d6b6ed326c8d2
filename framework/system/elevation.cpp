#include "framework/system/elevation.h"

#include "framework/system/system_queries.h"
#include "platform/mfcwin/winapp.h"
#include "platform/mfcwin/wnd.h"

#include <objbase.h>
#include <cwchar>

namespace {

// The consent prompt needs an owner: the main window, else the one under the
// pointer, else the desktop.
HWND ElevationOwner()
{
    if (CWnd* main = AfxGetMainWnd())
        if (HWND hwnd = main->GetSafeHwnd())
            return hwnd;
    POINT pt;
    if (GetCursorPos(&pt))
        if (HWND under = WindowFromPoint(pt))
            return under;
    return GetDesktopWindow();
}

}  // namespace

HRESULT CreateElevatedObject(HWND owner, REFCLSID clsid, REFIID iid, void** object)
{
    wchar_t clsidText[64];
    if (!StringFromGUID2(clsid, clsidText, 64))
        return E_INVALIDARG;
    wchar_t moniker[300];
    if (_snwprintf(moniker, 300, L"Elevation:Administrator!new:%s", clsidText) < 0)
        return E_FAIL;
    moniker[299] = L'\0';
    BIND_OPTS3 options{};
    options.cbStruct = sizeof(options);
    options.hwnd = owner;
    options.dwClassContext = CLSCTX_LOCAL_SERVER;
    return CoGetObject(moniker, &options, iid, object);
}

HRESULT CreateObjectMaybeElevated(REFCLSID clsid, REFIID iid, void** object)
{
    if (!IsUacEnabled())
        return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object);
    return CreateElevatedObject(ElevationOwner(), clsid, iid, object);
}

void GetRegistryService(IRegistryService** service)
{
    if (!service)
        return;
    *service = nullptr;
    void* object = nullptr;
    if (SUCCEEDED(CreateObjectMaybeElevated(CLSID_RegistryService, IID_IRegistryService, &object)))
        *service = static_cast<IRegistryService*>(object);
}
