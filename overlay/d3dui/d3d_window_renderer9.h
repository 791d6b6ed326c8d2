// Widget drawing on a Direct3D 9 device: untextured fills with their own
// vertex format, sprite-drawn pictures, and the game's state and render
// target put back after every frame.
#pragma once

#include "overlay/d3dui/d3d_window_renderer_t.h"

#include <d3d9.h>

using D3DResLoader9 = D3DResLoaderT<IDirect3DDevice9>;

class D3DWindowRenderer9 : public D3DWindowRendererT<IDirect3DDevice9> {
public:
    using D3DWindowRendererT::D3DWindowRendererT;
    ~D3DWindowRenderer9() override;

    D3DTexture* CreateTexture(UINT width, UINT height, const void* pixels, DWORD pixelFormat, bool alpha,
                              DWORD colourKey) override;
    HRESULT LoadTexture(D3DTexture* texture, const void* pixels, DWORD pixelFormat) override;
    HRESULT OnLostDevice() override;
    HRESULT OnResetDevice() override;
    HRESULT BeginDraw() override;
    HRESULT EndDraw() override;
    int LayerCount() override { return kLayers; }
    bool BeginLayer(int index) override;
    void EndLayer() override;
    HRESULT DrawLayer(int index, const RECT& bounds) override;
    HRESULT DrawTexture(D3DTexture* texture, const RECT& dest, RECT* source, bool stretch) override;

protected:
    HRESULT DrawShape(bool fan, const POINT* corners, int count, DWORD colour, bool depthOff) override;
    void BeginShape(IDirect3DDevice9* device) override;
    void EndShape(IDirect3DDevice9* device) override;

private:
    void SetWidgetStates(IDirect3DDevice9* device);
    void ReleaseStateBlock();
    void ReleaseRenderTarget();
    void ReleaseLayers();
    void ReleaseQuads();
    HRESULT DrawKeptQuad(D3DTexture* texture, const RECT& dest, const RECT& source);

    static constexpr int kLayers = 3;
    IDirect3DStateBlock9* stateBlock_ = nullptr;
    std::unique_ptr<D3DTexture> layers_[kLayers];
    IDirect3DSurface9* drawTarget_ = nullptr;  // the back buffer while a layer is drawn into
    IDirect3DSurface9* savedTarget_ = nullptr;
    IDirect3DVertexDeclaration9* savedDeclaration_ = nullptr;

    // Pictures drawn every frame, the layers and the video, take their
    // corners from buffers of their own, written only when a quad changes:
    // under Wine every DrawPrimitiveUP (the sprite's way) waits until the
    // device's command thread has caught up.
    struct KeptQuad {
        D3DTexture* texture = nullptr;
        RECT dest = {}, source = {};
        UINT width = 0, height = 0;
        IDirect3DVertexBuffer9* vertices = nullptr;
    };
    static constexpr int kKeptQuads = kLayers + 2;
    KeptQuad quads_[kKeptQuads];
    int nextQuad_ = 0;
};
