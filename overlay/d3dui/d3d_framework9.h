// The widget framework on a game's Direct3D 9 device.
#pragma once

#include "overlay/d3dui/d3d_framework_t.h"

#include <d3d9.h>

class D3DFramework9 : public D3DFrameworkT<IDirect3DDevice9> {
public:
    ~D3DFramework9() override;
    HWND QueryFocusWindow() override;
    bool GetScreenSize(SIZE* size) override;
    bool Initialize(IDirect3DDevice9* device) override;
    virtual void ReservedD() {}
    virtual int ReservedE() { return 0; }
};
