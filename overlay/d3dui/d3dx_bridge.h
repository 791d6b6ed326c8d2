// The D3DX utility library bound at run time from the overlay's folder: the
// base holds the module and the entry points both versions share.
#pragma once

#include "overlay/d3dui/d3d_elements.h"

#include <windows.h>

#include <string>

class D3DXBridge {
public:
    // D3DXMatrixScaling has one shape in both versions: 16 floats out.
    using MatrixScalingFn = float*(WINAPI*)(float* out, float sx, float sy, float sz);

    virtual ~D3DXBridge();
    virtual bool BindFunctions() { return false; }

    HMODULE Module() const { return module_; }
    void SetModule(HMODULE module);
    FARPROC Entry(const char* name) const { return module_ ? GetProcAddress(module_, name) : nullptr; }
    MatrixScalingFn MatrixScaling() const { return matrixScaling_; }

protected:
    friend bool LoadD3DX(const std::wstring& path, D3DXBridge* bridge);
    HMODULE module_ = nullptr;
    FARPROC loadSurfaceFromMemory_ = nullptr;
    MatrixScalingFn matrixScaling_ = nullptr;
};

template <class Device>
class D3DXBridgeT : public D3DXBridge {
public:
    virtual D3DFont* CreateFont(Device* device, int size, UINT width, UINT weight, UINT mipLevels, bool italic,
                                DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily,
                                const wchar_t* faceName) { return nullptr; }
    virtual D3DTexture* CreateTextureFromFile(Device* device, const wchar_t* path, DWORD colourKey) { return nullptr; }
    virtual D3DSprite* CreateSprite(Device* device) { return nullptr; }
};

// Loads the library into the bridge and binds its entry points.
bool LoadD3DX(const std::wstring& path, D3DXBridge* bridge);

// GDI height of a point size on the screen.
int FontHeightFromPoints(int size);
