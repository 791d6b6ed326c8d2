// Direct3D 8 offsets, measured apart: the 8 and 9 headers do not mix.
#include "overlay/testing/fake_player.h"

#include <d3d8.h>

bool MeasureD3D8Offsets(HWND window, KW::OverlayDataBlock& block)
{
    HMODULE d3d8 = LoadLibraryW(L"d3d8.dll");
    auto create = d3d8 ? reinterpret_cast<IDirect3D8*(WINAPI*)(UINT)>(GetProcAddress(d3d8, "Direct3DCreate8")) : nullptr;
    IDirect3D8* d3d = create ? create(D3D_SDK_VERSION) : nullptr;
    if (!d3d)
        return false;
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
    if (SUCCEEDED(hr)) {
        void** table = *reinterpret_cast<void***>(device);
        const int kIndex[5] = {14, 15, 34, 35, 36};  // Reset, Present, BeginScene, EndScene, Clear
        for (int i = 0; i < 5; ++i)
            block.d3d8Device[i] = static_cast<uint32_t>(static_cast<BYTE*>(table[kIndex[i]]) - reinterpret_cast<BYTE*>(d3d8));
        device->Release();
    }
    d3d->Release();
    return SUCCEEDED(hr);
}
