// A real Direct3D 8 device on a hidden window (d3d8.dll is bound at run time:
// the cross tool chain has no import library for it), with its back buffer
// read back.
#pragma once

#include "overlay/d3dui/testing/draw_checks.h"

#include <d3d8.h>

#include <vector>

class TestDevice8 {
public:
    static constexpr UINT kSize = kTestSize;

    TestDevice8()
    {
        library_ = LoadLibraryW(L"d3d8.dll");
        auto create = library_ ? reinterpret_cast<IDirect3D8*(WINAPI*)(UINT)>(GetProcAddress(library_, "Direct3DCreate8"))
                               : nullptr;
        window_ = HiddenTestWindow(L"VazD3DUiTest8");
        d3d_ = create ? create(D3D_SDK_VERSION) : nullptr;
        if (!d3d_ || !window_)
            return;
        FillTestParameters(parameters_, window_);
        parameters_.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                           &parameters_, &device_);
    }
    ~TestDevice8()
    {
        if (device_)
            device_->Release();
        if (d3d_)
            d3d_->Release();
        if (window_)
            DestroyWindow(window_);
        if (library_)
            FreeLibrary(library_);
    }

    IDirect3DDevice8* Device() const { return device_; }
    HWND Window() const { return window_; }
    bool Reset() { return SUCCEEDED(device_->Reset(&parameters_)); }
    void Clear(DWORD colour) { device_->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0); }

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
    HWND window_ = nullptr;
    IDirect3D8* d3d_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;
    D3DPRESENT_PARAMETERS parameters_ = {};
};
