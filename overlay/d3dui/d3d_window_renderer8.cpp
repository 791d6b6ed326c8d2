#include "overlay/d3dui/d3d_window_renderer8.h"

#include "overlay/d3dui/d3d8_elements.h"

D3DWindowRenderer8::~D3DWindowRenderer8()
{
    IDirect3DDevice8* device = GetDevice();
    if (device && stateBlock_)
        device->DeleteStateBlock(stateBlock_);
}

HRESULT D3DWindowRenderer8::DrawShape(bool fan, const POINT* corners, int count, DWORD colour, bool depthOff)
{
    return DrawShapeWith<D3DRENDERSTATETYPE, D3DTEXTURESTAGESTATETYPE, D3DPRIMITIVETYPE>(fan, corners, count, colour,
                                                                                         depthOff);
}

void D3DWindowRenderer8::BeginShape(IDirect3DDevice8* device)
{
    savedShader_ = 0;
    device->GetVertexShader(&savedShader_);
    device->SetVertexShader(kShapeVertexFormat);
}

void D3DWindowRenderer8::EndShape(IDirect3DDevice8* device)
{
    device->SetVertexShader(savedShader_);
}

D3DTexture* D3DWindowRenderer8::CreateTexture(UINT width, UINT height, const void* pixels, DWORD pixelFormat,
                                              bool alpha, DWORD colourKey)
{
    IDirect3DDevice8* device = GetDevice();
    auto* bridge = static_cast<D3DXBridge8*>(bridge_);
    if (!framework_ || !device || !bridge)
        return nullptr;
    IDirect3DTexture8* texture = nullptr;
    // A picture without alpha is the video's: dynamic, so that its next
    // frames are written in place (LoadTexture) and not through a copy.
    if (FAILED(device->CreateTexture(width, height, 1, alpha ? 0 : D3DUSAGE_DYNAMIC,
                                     alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &texture)))
        return nullptr;
    if (FAILED((LoadLevelZero<D3DFORMAT, IDirect3DSurface8>(texture, bridge->LoadSurfaceFromMemory(), width, height,
                                                             pixels, pixelFormat, colourKey)))) {
        texture->Release();
        return nullptr;
    }
    return new D3DTexture8(texture, width, height);
}

HRESULT D3DWindowRenderer8::LoadTexture(D3DTexture* texture, const void* pixels, DWORD pixelFormat)
{
    auto* bridge = static_cast<D3DXBridge8*>(bridge_);
    IDirect3DTexture8* t = texture ? static_cast<D3DTexture8*>(texture)->Texture() : nullptr;
    if (!t || !bridge)
        return E_FAIL;
    return LoadLevelZero<D3DFORMAT, IDirect3DSurface8>(t, bridge->LoadSurfaceFromMemory(), texture->ImageWidth(),
                                                        texture->ImageHeight(), pixels, pixelFormat, 0);
}

HRESULT D3DWindowRenderer8::OnLostDevice()
{
    LoseSprite();
    // The token dies with the device's state; it is only forgotten.
    stateBlock_ = 0;
    return GetDevice() ? 0 : E_FAIL;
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
    SetWidgetStageStates<D3DTEXTURESTAGESTATETYPE>(d);
}

HRESULT D3DWindowRenderer8::BeginDraw()
{
    IDirect3DDevice8* device = GetDevice();
    if (!framework_ || !device)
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
    IDirect3DDevice8* device = GetDevice();
    if (sprite_)
        sprite_->End();
    if (device) {
        device->EndScene();
        if (stateBlock_)
            device->ApplyStateBlock(stateBlock_);
    }
    return 0;
}
