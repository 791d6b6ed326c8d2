// A real Direct3D 9 device on a hidden window, and pixels read back from its
// back buffer, for the drawing tests.
#pragma once

#include "overlay/d3dui/testing/draw_checks.h"

#include <d3d9.h>

class TestDevice9 : public TestDeviceT<IDirect3D9, IDirect3DDevice9, D3DPRESENT_PARAMETERS, D3DDEVTYPE> {
public:
    TestDevice9() { Create(Direct3DCreate9(D3D_SDK_VERSION), L"VazD3DUiTest9", 0); }

    // The back buffer as X8R8G8B8 rows (alpha masked off).
    std::vector<DWORD> Read()
    {
        std::vector<DWORD> pixels;
        IDirect3DSurface9* back = nullptr;
        IDirect3DSurface9* copy = nullptr;
        if (SUCCEEDED(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) &&
            SUCCEEDED(device_->CreateOffscreenPlainSurface(kSize, kSize, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                                           nullptr)) &&
            SUCCEEDED(device_->GetRenderTargetData(back, copy))) {
            D3DLOCKED_RECT locked = {};
            if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
                pixels = CopyRows(locked.pBits, locked.Pitch);
                copy->UnlockRect();
            }
        }
        if (copy)
            copy->Release();
        if (back)
            back->Release();
        return pixels;
    }
};
