#include "overlay/d3dui/d3d_window_renderer9.h"

#include "overlay/d3dui/d3d9_elements.h"

#include <algorithm>

D3DWindowRenderer9::~D3DWindowRenderer9()
{
    ReleaseLayers();
    ReleaseStateBlock();
    ReleaseRenderTarget();
}

void D3DWindowRenderer9::ReleaseLayers()
{
    for (auto& layer : layers_)
        layer.reset();
    if (drawTarget_)
        drawTarget_->Release();
    drawTarget_ = nullptr;
}

bool D3DWindowRenderer9::BeginLayer(int index)
{
    IDirect3DDevice9* device = GetDevice();
    if (!device || !sprite_ || index < 0 || index >= kLayers || drawTarget_)
        return false;
    if (FAILED(device->GetRenderTarget(0, &drawTarget_)))
        return false;
    D3DSURFACE_DESC target = {};
    drawTarget_->GetDesc(&target);
    auto* layer = static_cast<D3DTexture9*>(layers_[index].get());
    if (layer && (layer->GetSurfaceWidth() != target.Width || layer->GetSurfaceHeight() != target.Height)) {
        layers_[index].reset();
        layer = nullptr;
    }
    if (!layer) {
        IDirect3DTexture9* texture = nullptr;
        if (FAILED(device->CreateTexture(target.Width, target.Height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                         D3DPOOL_DEFAULT, &texture, nullptr))) {
            EndLayer();
            return false;
        }
        layer = new D3DTexture9(texture, target.Width, target.Height);
        layers_[index].reset(layer);
    }
    IDirect3DSurface9* surface = nullptr;
    sprite_->Flush();
    if (FAILED(layer->Texture()->GetSurfaceLevel(0, &surface))) {
        EndLayer();
        return false;
    }
    HRESULT hr = device->SetRenderTarget(0, surface);
    surface->Release();
    if (FAILED(hr)) {
        EndLayer();
        return false;
    }
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);  // the game's state comes back at EndDraw
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    // Coverage adds up in the layer's alpha, so the layer lies over the game
    // as its pictures would.
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_INVSRCALPHA);
    return true;
}

void D3DWindowRenderer9::EndLayer()
{
    IDirect3DDevice9* device = GetDevice();
    if (sprite_)
        sprite_->Flush();
    if (device) {
        device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
        if (drawTarget_)
            device->SetRenderTarget(0, drawTarget_);
    }
    if (drawTarget_)
        drawTarget_->Release();
    drawTarget_ = nullptr;
}

HRESULT D3DWindowRenderer9::DrawLayer(int index, const RECT& bounds)
{
    if (index < 0 || index >= kLayers || !layers_[index])
        return E_FAIL;
    D3DTexture* layer = layers_[index].get();
    RECT part = {std::max<LONG>(bounds.left, 0), std::max<LONG>(bounds.top, 0),
                 std::min<LONG>(bounds.right, static_cast<LONG>(layer->ImageWidth())),
                 std::min<LONG>(bounds.bottom, static_cast<LONG>(layer->ImageHeight()))};
    if (part.right <= part.left || part.bottom <= part.top)
        return 0;
    RECT source = part;
    return DrawTexture(layer, part, &source, false);
}

void D3DWindowRenderer9::ReleaseStateBlock()
{
    if (stateBlock_)
        stateBlock_->Release();
    stateBlock_ = nullptr;
}

void D3DWindowRenderer9::ReleaseRenderTarget()
{
    if (savedTarget_)
        savedTarget_->Release();
    savedTarget_ = nullptr;
}

HRESULT D3DWindowRenderer9::DrawShape(bool fan, const POINT* corners, int count, DWORD colour, bool depthOff)
{
    return DrawShapeWith<D3DRENDERSTATETYPE, D3DTEXTURESTAGESTATETYPE, D3DPRIMITIVETYPE>(fan, corners, count, colour,
                                                                                         depthOff);
}

void D3DWindowRenderer9::BeginShape(IDirect3DDevice9* device)
{
    savedDeclaration_ = nullptr;
    device->GetVertexDeclaration(&savedDeclaration_);
    device->SetFVF(kShapeVertexFormat);
}

void D3DWindowRenderer9::EndShape(IDirect3DDevice9* device)
{
    device->SetVertexDeclaration(savedDeclaration_);
    if (savedDeclaration_)
        savedDeclaration_->Release();
    savedDeclaration_ = nullptr;
}

D3DTexture* D3DWindowRenderer9::CreateTexture(UINT width, UINT height, const void* pixels, DWORD pixelFormat,
                                              bool alpha, DWORD colourKey)
{
    IDirect3DDevice9* device = GetDevice();
    auto* bridge = static_cast<D3DXBridge9*>(bridge_);
    if (!framework_ || !device || !bridge)
        return nullptr;
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(width, height, 1, 0, alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8,
                                     D3DPOOL_DEFAULT, &texture, nullptr)))
        return nullptr;
    if (FAILED((LoadLevelZero<D3DFORMAT, IDirect3DSurface9>(texture, bridge->LoadSurfaceFromMemory(), width, height,
                                                             pixels, pixelFormat, colourKey)))) {
        texture->Release();
        return nullptr;
    }
    return new D3DTexture9(texture, width, height);
}

HRESULT D3DWindowRenderer9::LoadTexture(D3DTexture* texture, const void* pixels, DWORD pixelFormat)
{
    auto* bridge = static_cast<D3DXBridge9*>(bridge_);
    IDirect3DTexture9* t = texture ? static_cast<D3DTexture9*>(texture)->Texture() : nullptr;
    if (!t || !bridge)
        return E_FAIL;
    return LoadLevelZero<D3DFORMAT, IDirect3DSurface9>(t, bridge->LoadSurfaceFromMemory(), texture->ImageWidth(),
                                                        texture->ImageHeight(), pixels, pixelFormat, 0);
}

HRESULT D3DWindowRenderer9::OnLostDevice()
{
    ReleaseLayers();
    LoseSprite();
    ReleaseStateBlock();
    ReleaseRenderTarget();
    return 0;
}

HRESULT D3DWindowRenderer9::OnResetDevice()
{
    ReleaseLayers();
    ReleaseStateBlock();
    HRESULT hr = RemakeSprite();
    ReleaseRenderTarget();
    return hr;
}

HRESULT D3DWindowRenderer9::BeginDraw()
{
    IDirect3DDevice9* device = GetDevice();
    if (!sprite_ || !framework_ || !device)
        return E_FAIL;
    ReleaseStateBlock();
    HRESULT hr = device->CreateStateBlock(D3DSBT_ALL, &stateBlock_);
    if (FAILED(hr))
        return hr;
    ReleaseRenderTarget();
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
        if (SUCCEEDED(device->GetRenderTarget(0, &savedTarget_)) && savedTarget_ != backBuffer)
            device->SetRenderTarget(0, backBuffer);
        backBuffer->Release();
    }
    if (FAILED(hr = stateBlock_->Capture()) || FAILED(hr = device->BeginScene()))
        return hr;
    SetWidgetStates(device);
    return sprite_->Begin(D3DXSPRITE_ALPHABLEND);
}

HRESULT D3DWindowRenderer9::EndDraw()
{
    IDirect3DDevice9* device = GetDevice();
    if (sprite_)
        sprite_->End();
    if (stateBlock_)
        stateBlock_->Apply();
    ReleaseStateBlock();
    if (device) {
        device->EndScene();
        if (savedTarget_)
            device->SetRenderTarget(0, savedTarget_);
    }
    ReleaseRenderTarget();
    return 0;
}

void D3DWindowRenderer9::SetWidgetStates(IDirect3DDevice9* device)
{
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 15);
    SetWidgetStageStates<D3DTEXTURESTAGESTATETYPE>(device);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_NONE);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_NONE);
}
