// Widget drawing on a Direct3D 8 device. The game's state is captured into a
// state block of the widget's states and put back after every frame.
#pragma once

#include "overlay/d3dui/d3d_window_renderer_t.h"
#include "platform/d3dx8/d3dx8.h"

using D3DResLoader8 = D3DResLoaderT<IDirect3DDevice8>;

class D3DWindowRenderer8 : public D3DWindowRendererT<IDirect3DDevice8> {
public:
    using D3DWindowRendererT::D3DWindowRendererT;
    ~D3DWindowRenderer8() override;

    D3DTexture* CreateTexture(UINT width, UINT height, const void* pixels, DWORD pixelFormat, bool alpha,
                              DWORD colourKey) override;
    HRESULT LoadTexture(D3DTexture* texture, const void* pixels, DWORD pixelFormat) override;
    HRESULT OnLostDevice() override;
    HRESULT OnResetDevice() override { return RemakeSprite(); }
    HRESULT BeginDraw() override;
    HRESULT EndDraw() override;

protected:
    HRESULT DrawShape(bool fan, const POINT* corners, int count, DWORD colour, bool depthOff) override;
    void BeginShape(IDirect3DDevice8* device) override;
    void EndShape(IDirect3DDevice8* device) override;

private:
    void SetWidgetStates(IDirect3DDevice8* device);

    DWORD stateBlock_ = 0;
    DWORD savedShader_ = 0;
};
