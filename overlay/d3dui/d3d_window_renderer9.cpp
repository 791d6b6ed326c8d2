#include "overlay/d3dui/d3d_window_renderer9.h"

#include "overlay/d3dui/d3d9_elements.h"
#include "overlay/d3dui/d3d_framework9.h"
#include "overlay/d3dui/d3d_res_loader9.h"

namespace {

struct Vertex {
    float x, y, z, rhw;
    DWORD colour;
    float u, v;
};
static_assert(sizeof(Vertex) == 28);
constexpr DWORD kVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

}  // namespace

D3DWindowRenderer9::D3DWindowRenderer9(D3DFramework9* framework, D3DXBridgeT<IDirect3DDevice9>* bridge)
    : D3DWindowRendererT(framework, bridge), framework9_(framework)
{
}

D3DWindowRenderer9::~D3DWindowRenderer9()
{
    ReleaseStateBlock();
    ReleaseRenderTarget();
}

IDirect3DDevice9* D3DWindowRenderer9::Device() const
{
    return framework9_ ? framework9_->GetDevice() : nullptr;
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

HRESULT D3DWindowRenderer9::DrawShape(D3DPRIMITIVETYPE type, const POINT* corners, int count, DWORD colour,
                                      bool depthOff)
{
    IDirect3DDevice9* device = Device();
    if (!framework9_ || !device)
        return E_FAIL;
    device->AddRef();
    if (depthOff)
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
    if (sprite_)
        sprite_->Flush();
    IDirect3DVertexDeclaration9* declaration = nullptr;
    device->GetVertexDeclaration(&declaration);
    device->SetFVF(kVertexFormat);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    Vertex vertices[4];
    for (int i = 0; i < count; ++i)
        vertices[i] = {corners[i].x - 0.5f, corners[i].y - 0.5f, 0.0f, 0.0f, colour, 0.0f, 0.0f};
    device->DrawPrimitiveUP(type, type == D3DPT_TRIANGLEFAN ? 2 : 1, vertices, sizeof(Vertex));
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetVertexDeclaration(declaration);
    if (declaration)
        declaration->Release();
    if (depthOff)
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->Release();
    return 0;
}

HRESULT D3DWindowRenderer9::FillRect(const RECT& r, DWORD colour, bool depthOff)
{
    POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    return DrawShape(D3DPT_TRIANGLEFAN, corners, 4, colour, depthOff);
}

HRESULT D3DWindowRenderer9::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, DWORD colour)
{
    POINT corners[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    return DrawShape(D3DPT_TRIANGLELIST, corners, 3, colour, false);
}

D3DTexture* D3DWindowRenderer9::CreateTexture(UINT width, UINT height, const void* pixels, DWORD pixelFormat,
                                              bool alpha, DWORD colourKey)
{
    IDirect3DDevice9* device = Device();
    auto* bridge = static_cast<D3DXBridge9*>(bridge_);
    if (!framework9_ || !device || !bridge || !bridge->LoadSurfaceFromMemory())
        return nullptr;
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(width, height, 1, 0, alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8,
                                     D3DPOOL_DEFAULT, &texture, nullptr)))
        return nullptr;
    IDirect3DSurface9* surface = nullptr;
    UINT pitch = SourcePitch(pixelFormat, width);
    RECT source = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    bool loaded = pitch != 0 && SUCCEEDED(texture->GetSurfaceLevel(0, &surface)) &&
                  SUCCEEDED(bridge->LoadSurfaceFromMemory()(surface, nullptr, nullptr, pixels,
                                                            static_cast<D3DFORMAT>(pixelFormat), pitch, nullptr,
                                                            &source, D3DX_FILTER_NONE, colourKey));
    if (surface)
        surface->Release();
    if (!loaded) {
        texture->Release();
        return nullptr;
    }
    return new D3DTexture9(texture, width, height);
}

HRESULT D3DWindowRenderer9::OnLostDevice()
{
    if (loader_)
        loader_->OnLostDevice();
    if (sprite_) {
        sprite_->OnLostDevice();
        sprite_.reset();
    }
    ReleaseStateBlock();
    ReleaseRenderTarget();
    return 0;
}

HRESULT D3DWindowRenderer9::OnResetDevice()
{
    if (loader_)
        loader_->OnResetDevice();
    ReleaseStateBlock();
    IDirect3DDevice9* device = Device();
    if (device && bridge_)
        sprite_.reset(bridge_->CreateSprite(device));
    ReleaseRenderTarget();
    return device && sprite_ ? 0 : E_FAIL;
}

HRESULT D3DWindowRenderer9::TestCooperativeLevel()
{
    IDirect3DDevice9* device = Device();
    return device ? device->TestCooperativeLevel() : E_FAIL;
}

HRESULT D3DWindowRenderer9::BeginDraw()
{
    IDirect3DDevice9* device = Device();
    if (!sprite_ || !framework9_ || !device)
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
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_RESULTARG, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_NONE);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_NONE);
    return sprite_->Begin(D3DXSPRITE_ALPHABLEND);
}

HRESULT D3DWindowRenderer9::EndDraw()
{
    IDirect3DDevice9* device = Device();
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

bool D3DWindowRenderer9::Init()
{
    IDirect3DDevice9* device = Device();
    if (!framework9_ || !bridge_ || !device)
        return false;
    sprite_.reset(bridge_->CreateSprite(device));
    if (!sprite_)
        return false;
    loader_ = std::make_unique<D3DResLoader9>(framework9_, bridge_);
    return loader_ != nullptr;
}
