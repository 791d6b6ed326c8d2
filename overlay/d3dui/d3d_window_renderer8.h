// Widget drawing on a Direct3D 8 device. The game's state is captured into a
// state block of the widget's states and put back after every frame.
#pragma once

#include "overlay/d3dui/d3d_window_renderer_t.h"
#include "platform/d3dx8/d3dx8.h"

class D3DFramework8;

class D3DWindowRenderer8 : public D3DWindowRendererT<IDirect3DDevice8> {
public:
    D3DWindowRenderer8(D3DFramework8* framework, D3DXBridgeT<IDirect3DDevice8>* bridge);
    ~D3DWindowRenderer8() override;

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
    IDirect3DDevice8* Device() const;
    HRESULT DrawShape(D3DPRIMITIVETYPE type, const POINT* corners, int count, DWORD colour, bool depthOff);
    void SetWidgetStates(IDirect3DDevice8* device);

    D3DFramework8* framework8_;
    DWORD stateBlock_ = 0;
};
