// A real Direct3D 9 device on a hidden window, and pixels read back from its
// back buffer, for the drawing tests.
#pragma once

#include "overlay/d3dui/testing/draw_checks.h"
#include "overlay/d3dui/testing/neighbours_double.h"

#include <d3d9.h>

#include <string>
#include <vector>

class TestDevice9 {
public:
    static constexpr UINT kSize = kTestSize;

    TestDevice9()
    {
        window_ = HiddenTestWindow(L"VazD3DUiTest9");
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        if (!d3d_ || !window_)
            return;
        FillTestParameters(parameters_, window_);
        d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                           &parameters_, &device_);
    }
    ~TestDevice9()
    {
        if (device_)
            device_->Release();
        if (d3d_)
            d3d_->Release();
        if (window_)
            DestroyWindow(window_);
    }

    IDirect3DDevice9* Device() const { return device_; }
    HWND Window() const { return window_; }
    bool Reset() { return SUCCEEDED(device_->Reset(&parameters_)); }

    void Clear(DWORD colour) { device_->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0); }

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

private:
    HWND window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS parameters_ = {};
};
