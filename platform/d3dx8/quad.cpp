#include "platform/d3dx8/quad.h"

namespace {

struct QuadVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
constexpr DWORD kQuadFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

}  // namespace

void SetQuadStates(IDirect3DDevice8* d)
{
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    d->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
    d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    d->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

HRESULT DrawQuad(IDirect3DDevice8* d, IDirect3DTexture8* texture, const QuadCorners& q, D3DCOLOR colour)
{
    // Pixel centres lie half a pixel in from the corners.
    float x0 = q.x0 - 0.5f, y0 = q.y0 - 0.5f, x1 = q.x1 - 0.5f, y1 = q.y1 - 0.5f;
    QuadVertex v[4] = {
        {x0, y0, 0.0f, 1.0f, colour, q.u0, q.v0},
        {x1, y0, 0.0f, 1.0f, colour, q.u1, q.v0},
        {x1, y1, 0.0f, 1.0f, colour, q.u1, q.v1},
        {x0, y1, 0.0f, 1.0f, colour, q.u0, q.v1},
    };
    d->SetTexture(0, texture);
    d->SetVertexShader(kQuadFormat);
    HRESULT hr = d->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(QuadVertex));
    d->SetTexture(0, nullptr);
    return hr;
}

SavedDeviceState::SavedDeviceState(IDirect3DDevice8* device) : device_(device)
{
    if (FAILED(device_->CreateStateBlock(D3DSBT_ALL, &token_)))
        token_ = 0;
}

SavedDeviceState::~SavedDeviceState()
{
    if (token_) {
        device_->ApplyStateBlock(token_);
        device_->DeleteStateBlock(token_);
    }
}
