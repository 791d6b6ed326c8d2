#include "player/filters/video/adapter_identity.h"

#include <atomic>
#include <cstdio>

namespace {

Direct3DCreate9Fn BindDirect3DCreate9()
{
    HMODULE d3d9 = LoadLibraryW(L"d3d9.dll");
    return d3d9 ? reinterpret_cast<Direct3DCreate9Fn>(GetProcAddress(d3d9, "Direct3DCreate9")) : nullptr;
}

std::atomic<Direct3DCreate9Fn>& Entry()
{
    static std::atomic<Direct3DCreate9Fn> entry{BindDirect3DCreate9()};
    return entry;
}

}  // namespace

Direct3DCreate9Fn Direct3DCreate9Entry()
{
    return Entry().load();
}

Direct3DCreate9Fn SetDirect3DCreate9Entry(Direct3DCreate9Fn fn)
{
    return Entry().exchange(fn);
}

AdapterIdentity IdentifyAdapter(HWND window)
{
    AdapterIdentity id;
    Direct3DCreate9Fn create = Direct3DCreate9Entry();
    IDirect3D9* d3d = create ? create(D3D_SDK_VERSION) : nullptr;
    if (!d3d)
        return id;
    UINT adapter = 0;
    if (window) {
        HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
        for (UINT i = 0, n = d3d->GetAdapterCount(); i < n; i++)
            if (d3d->GetAdapterMonitor(i) == monitor) {
                adapter = i;
                break;
            }
    }
    D3DADAPTER_IDENTIFIER9 info = {};
    if (SUCCEEDED(d3d->GetAdapterIdentifier(adapter, 0, &info))) {
        id.vendorId = info.VendorId;
        id.deviceId = info.DeviceId;
        id.driverVersion = uint64_t(info.DriverVersion.QuadPart);
        char text[MAX_DEVICE_IDENTIFIER_STRING + 16];
        snprintf(text, sizeof(text), "%s (%d)", info.Description, int(info.VendorId));
        int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        if (n > 1) {
            id.description.resize(size_t(n - 1));
            MultiByteToWideChar(CP_ACP, 0, text, -1, id.description.data(), n);
        }
    }
    d3d->Release();
    return id;
}
