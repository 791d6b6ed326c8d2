#include "overlay/testgame/game_common.h"

#include <d3d8.h>

int RunD3D8(HWND window, bool alsoD3D9)
{
    HMODULE d3d8 = LoadLibraryW(L"d3d8.dll");
    if (alsoD3D9)
        Record("d3d9-loaded=%d", LoadLibraryW(L"d3d9.dll") ? 1 : 0);
    auto create = d3d8 ? reinterpret_cast<IDirect3D8*(WINAPI*)(UINT)>(GetProcAddress(d3d8, "Direct3DCreate8")) : nullptr;
    IDirect3D8* d3d = create ? create(D3D_SDK_VERSION) : nullptr;
    if (!d3d)
        return 2;
    D3DDISPLAYMODE mode;
    d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    D3DPRESENT_PARAMETERS pp = {};
    pp.Windowed = TRUE;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.BackBufferFormat = mode.Format;
    pp.hDeviceWindow = window;
    IDirect3DDevice8* device = nullptr;
    HRESULT hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                   &pp, &device);
    d3d->Release();
    Record("device8=%d", SUCCEEDED(hr) ? 1 : 0);
    if (FAILED(hr))
        return 2;
    void** table = *reinterpret_cast<void***>(device);
    for (int frame = 0; PumpMessages() && KeepPresenting(frame); ++frame) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 64, 0), 1.0f, 0);
        device->BeginScene();
        device->EndScene();
        hr = device->Present(nullptr, nullptr, nullptr, nullptr);
        if (frame == 0) {
            Record("present8=%d", SUCCEEDED(hr) ? 1 : 0);
            Record("hooked-present8=%d", Hooked(table[15]) ? 1 : 0);
        }
        PaceFrame(frame);
    }
    device->Release();
    Record("end");
    return 0;
}
