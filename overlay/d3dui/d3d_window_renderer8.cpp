#include "overlay/d3dui/d3d_window_renderer8.h"

#include "overlay/d3dui/d3d8_elements.h"
#include "overlay/d3dui/d3d_framework8.h"
#include "overlay/d3dui/d3d_res_loader8.h"

namespace {

struct Vertex8 {
    float x, y, z, rhw;
    DWORD colour;
    float u, v;
};
static_assert(sizeof(Vertex8) == 28);

}  // namespace

D3DWindowRenderer8::D3DWindowRenderer8(D3DFramework8* framework, D3DXBridgeT<IDirect3DDevice8>* bridge)
    : D3DWindowRendererT(framework, bridge), framework8_(framework)
{
}

D3DWindowRenderer8::~D3DWindowRenderer8()
{
    IDirect3DDevice8* device = Device();
    if (device && stateBlock_)
        device->DeleteStateBlock(stateBlock_);
}

IDirect3DDevice8* D3DWindowRenderer8::Device() const
{
    return framework8_ ? framework8_->GetDevice() : nullptr;
}

HRESULT D3DWindowRenderer8::DrawShape(D3DPRIMITIVETYPE type, const POINT* corners, int count, DWORD colour,
                                      bool depthOff)
{
    IDirect3DDevice8* device = Device();
    if (!framework8_ || !device)
        return E_FAIL;
    device->AddRef();
    if (depthOff)
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
    if (sprite_)
        sprite_->Flush();
    DWORD shader = 0;
    device->GetVertexShader(&shader);
    device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    Vertex8 shape[4];
    for (int i = 0; i < count; ++i)
        shape[i] = {corners[i].x - 0.5f, corners[i].y - 0.5f, 0.0f, 0.0f, colour, 0.0f, 0.0f};
    device->DrawPrimitiveUP(type, type == D3DPT_TRIANGLEFAN ? 2 : 1, shape, sizeof(Vertex8));
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetVertexShader(shader);
    if (depthOff)
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->Release();
    return 0;
}

HRESULT D3DWindowRenderer8::FillRect(const RECT& r, DWORD colour, bool depthOff)
{
    POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    return DrawShape(D3DPT_TRIANGLEFAN, corners, 4, colour, depthOff);
}

HRESULT D3DWindowRenderer8::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, DWORD colour)
{
    POINT corners[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    return DrawShape(D3DPT_TRIANGLELIST, corners, 3, colour, false);
}

D3DTexture* D3DWindowRenderer8::CreateTexture(UINT width, UINT height, const void* pixels, DWORD pixelFormat,
                                              bool alpha, DWORD colourKey)
{
    IDirect3DDevice8* device = Device();
    auto* bridge = static_cast<D3DXBridge8*>(bridge_);
    if (!framework8_ || !device || !bridge || !bridge->LoadSurfaceFromMemory())
        return nullptr;
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(device->CreateTexture(width, height, 1, 0, alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8,
                                     D3DPOOL_DEFAULT, &texture)))
        return nullptr;
    UINT pitch = SourcePitch(pixelFormat, width);
    RECT source = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    IDirect3DSurface8* level = nullptr;
    HRESULT hr = pitch ? texture->GetSurfaceLevel(0, &level) : E_FAIL;
    if (SUCCEEDED(hr))
        hr = bridge->LoadSurfaceFromMemory()(level, nullptr, nullptr, pixels, static_cast<D3DFORMAT>(pixelFormat),
                                             pitch, nullptr, &source, D3DX_FILTER_NONE, colourKey);
    if (level)
        level->Release();
    if (FAILED(hr)) {
        texture->Release();
        return nullptr;
    }
    return new D3DTexture8(texture, width, height);
}

HRESULT D3DWindowRenderer8::OnLostDevice()
{
    IDirect3DDevice8* device = Device();
    if (loader_)
        loader_->OnLostDevice();
    if (sprite_) {
        sprite_->OnLostDevice();
        sprite_.reset();
    }
    // The token dies with the device's state; it is only forgotten.
    stateBlock_ = 0;
    return device ? 0 : E_FAIL;
}

HRESULT D3DWindowRenderer8::OnResetDevice()
{
    if (loader_)
        loader_->OnResetDevice();
    IDirect3DDevice8* device = Device();
    if (device && bridge_)
        sprite_.reset(bridge_->CreateSprite(device));
    return device && sprite_ ? 0 : E_FAIL;
}

HRESULT D3DWindowRenderer8::TestCooperativeLevel()
{
    IDirect3DDevice8* device = Device();
    return device ? device->TestCooperativeLevel() : E_FAIL;
}

void D3DWindowRenderer8::SetWidgetStates(IDirect3DDevice8* d)
{
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    d->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    d->SetRenderState(D3DRS_COLORWRITEENABLE, 15);
    d->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    d->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_RESULTARG, D3DTA_CURRENT);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

HRESULT D3DWindowRenderer8::BeginDraw()
{
    IDirect3DDevice8* device = Device();
    if (!framework8_ || !device)
        return E_FAIL;
    if (stateBlock_)
        device->DeleteStateBlock(stateBlock_);
    stateBlock_ = 0;
    device->BeginScene();
    // The recording only names the states; capturing it keeps the game's
    // values of them, and the widget's values are set after that.
    device->BeginStateBlock();
    SetWidgetStates(device);
    if (FAILED(device->EndStateBlock(&stateBlock_)))
        stateBlock_ = 0;
    if (stateBlock_)
        device->CaptureStateBlock(stateBlock_);
    SetWidgetStates(device);
    if (sprite_)
        sprite_->Begin(0);
    return 0;
}

HRESULT D3DWindowRenderer8::EndDraw()
{
    IDirect3DDevice8* device = Device();
    if (sprite_)
        sprite_->End();
    if (device) {
        device->EndScene();
        if (stateBlock_)
            device->ApplyStateBlock(stateBlock_);
    }
    return 0;
}

bool D3DWindowRenderer8::Init()
{
    IDirect3DDevice8* device = Device();
    if (!framework8_ || !bridge_ || !device)
        return false;
    sprite_.reset(bridge_->CreateSprite(device));
    if (!sprite_)
        return false;
    loader_ = std::make_unique<D3DResLoader8>(framework8_, bridge_);
    return loader_ != nullptr;
}
