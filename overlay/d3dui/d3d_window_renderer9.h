// Widget drawing on a Direct3D 9 device: untextured fills with their own
// vertex format, sprite-drawn pictures, and the game's state and render
// target put back after every frame.
#pragma once

#include "overlay/d3dui/d3d_window_renderer_t.h"

#include <d3d9.h>

class D3DFramework9;

class D3DWindowRenderer9 : public D3DWindowRendererT<IDirect3DDevice9> {
public:
    D3DWindowRenderer9(D3DFramework9* framework, D3DXBridgeT<IDirect3DDevice9>* bridge);
    ~D3DWindowRenderer9() override;

    HRESULT FillRect(const RECT& rect, DWORD colour, bool depthOff) override;
    HRESULT FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, DWORD colour) override;
    D3DTexture* CreateTexture(UINT width, UINT height, const void* pixels, DWORD pixelFormat, bool alpha,
                              DWORD colourKey) override;
    HRESULT OnLostDevice() override;
    HRESULT OnResetDevice() override;
    HRESULT TestCooperativeLevel() override;
    HRESULT BeginDraw() override;
    HRESULT EndDraw() override;
    bool Init() override;

private:
    IDirect3DDevice9* Device() const;
    HRESULT DrawShape(D3DPRIMITIVETYPE type, const POINT* corners, int count, DWORD colour, bool depthOff);
    void ReleaseStateBlock();
    void ReleaseRenderTarget();

    D3DFramework9* framework9_;
    IDirect3DStateBlock9* stateBlock_ = nullptr;
    IDirect3DSurface9* savedTarget_ = nullptr;
};




