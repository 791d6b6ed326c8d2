// The widget framework on a game's Direct3D 8 device.
#pragma once

#include "overlay/d3dui/d3d_framework_t.h"

#include <d3d8.h>

class D3DFramework8 : public D3DFrameworkT<IDirect3DDevice8> {
public:
    ~D3DFramework8() override;
    HWND QueryFocusWindow() override;
    bool GetScreenSize(SIZE* size) override;
    bool Initialize(IDirect3DDevice8* device) override;
    virtual void ReservedD() {}
    virtual int ReservedE() { return 0; }
};
