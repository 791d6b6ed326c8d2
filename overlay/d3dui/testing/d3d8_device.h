// A real Direct3D 8 device on a hidden window (d3d8.dll is bound at run time:
// the cross tool chain has no import library for it), with its lockable back
// buffer read back.
#pragma once

#include "overlay/d3dui/testing/draw_checks.h"

#include <d3d8.h>

class TestDevice8 : public TestDeviceT<IDirect3D8, IDirect3DDevice8, D3DPRESENT_PARAMETERS, D3DDEVTYPE> {
public:
    TestDevice8()
    {
        library_ = LoadLibraryW(L"d3d8.dll");
        auto create = library_ ? reinterpret_cast<IDirect3D8*(WINAPI*)(UINT)>(GetProcAddress(library_, "Direct3DCreate8"))
                               : nullptr;
        Create(create ? create(D3D_SDK_VERSION) : nullptr, L"VazD3DUiTest8", D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
    }
    ~TestDevice8()
    {
        // The device and the Direct3D object go before their library.
        if (device_)
            device_->Release();
        if (d3d_)
            d3d_->Release();
        device_ = nullptr;
        d3d_ = nullptr;
        if (library_)
            FreeLibrary(library_);
    }

    std::vector<DWORD> Read()
    {
        std::vector<DWORD> pixels;
        IDirect3DSurface8* back = nullptr;
        if (FAILED(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back)))
            return pixels;
        D3DLOCKED_RECT locked = {};
        if (SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            pixels = CopyRows(locked.pBits, locked.Pitch);
            back->UnlockRect();
        }
        back->Release();
        return pixels;
    }

private:
    HMODULE library_ = nullptr;
};
