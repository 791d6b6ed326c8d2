/*
 * Draws textures as pre-transformed Direct3D 9 quads. The drawing functions read the texture's
 * size, fill four vertices, shift them by half a pixel and bind the texture; DrawTexturedQuad then
 * sets the render state and draws. The copy runs under whatever pixel shader the caller has set,
 * the scaler clears the shader first, and the resizer sets its own and clears it afterwards.
 */
#include "player/video/quad_drawing.h"

#include <utility>

namespace {

bool TextureSize(IDirect3DTexture9* texture, SIZE* size)
{
    D3DSURFACE_DESC desc;
    if (!texture || FAILED(texture->GetLevelDesc(0, &desc)))
        return false;
    *size = SIZE{LONG(desc.Width), LONG(desc.Height)};
    return true;
}

}  // namespace

HRESULT DrawTexturedQuad(IDirect3DDevice9* device, QuadVertex (&quad)[4], D3DTEXTUREFILTERTYPE filter)
{
    if (!device)
        return E_POINTER;
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 15);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    if (FAILED(device->BeginScene()))
        return E_FAIL;
    device->SetFVF(kQuadFvf);
    // A fan draws 0-1-2 and 0-2-3, so the corners must run round the edge: top-left, top-right,
    // bottom-right, bottom-left. The swap changes the caller's array, so a quad passed in twice
    // would return to the crossed order.
    std::swap(quad[2], quad[3]);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(QuadVertex));
    device->EndScene();
    device->SetTexture(0, nullptr);
    return S_OK;
}

// Direct3D 9 puts pixel centres on whole coordinates but texel centres on halves. du and dv are
// one texel in the quad's own texture units, or 0 to leave the texture coordinates alone.
void OffsetQuadHalfPixel(QuadVertex (&quad)[4], float du, float dv)
{
    for (QuadVertex& v : quad) {
        v.x -= 0.5f;
        v.y -= 0.5f;
        v.u -= 0.5f * du;
        v.v -= 0.5f * dv;
    }
}

void BuildScaledQuad(const SubtitleCorner (&corners)[4], RECT source, SIZE texture, bool pixels, QuadVertex (&quad)[4])
{
    // In a 640-wide texture a source edge at 320 becomes 0.5, or stays 320 when pixels is set. The
    // corners' z must not be zero, as rhw is its reciprocal.
    const float w = pixels ? 1.0f : float(texture.cx), h = pixels ? 1.0f : float(texture.cy);
    const float u[4] = {float(source.left), float(source.right), float(source.left), float(source.right)};
    const float v[4] = {float(source.top), float(source.top), float(source.bottom), float(source.bottom)};
    for (int i = 0; i < 4; ++i)
        quad[i] = QuadVertex{corners[i].x, corners[i].y, corners[i].z, 1.0f / corners[i].z, u[i] / w, v[i] / h};
}

HRESULT DrawTextureCopy(IDirect3DDevice9* device, IDirect3DTexture9* texture)
{
    SIZE size;
    if (!TextureSize(texture, &size))
        return E_FAIL;
    const float w = float(size.cx), h = float(size.cy);
    QuadVertex quad[4] = {
        {0, 0, 0.5f, 2.0f, 0, 0}, {w, 0, 0.5f, 2.0f, 1, 0}, {0, h, 0.5f, 2.0f, 0, 1}, {w, h, 0.5f, 2.0f, 1, 1}};
    for (QuadVertex& v : quad) {
        v.x -= 0.5f;
        v.y -= 0.5f;
    }
    // A null device is not reported here: DrawTexturedQuad answers it with E_POINTER.
    if (device)
        device->SetTexture(0, texture);
    return DrawTexturedQuad(device, quad, D3DTEXF_LINEAR);
}

HRESULT DrawTextureScaled(IDirect3DDevice9* device, IDirect3DTexture9* texture, const SubtitleCorner (&corners)[4],
                          D3DTEXTUREFILTERTYPE filter, RECT source)
{
    SIZE size;
    if (!TextureSize(texture, &size))
        return E_FAIL;
    QuadVertex quad[4];
    BuildScaledQuad(corners, source, size, false, quad);
    OffsetQuadHalfPixel(quad, 0, 0);
    if (!device)
        return E_POINTER;
    device->SetTexture(0, texture);
    device->SetPixelShader(nullptr);
    return DrawTexturedQuad(device, quad, filter);
}

HRESULT DrawTextureWithResizer(IDirect3DDevice9* device, IDirect3DTexture9* texture, const SubtitleCorner (&corners)[4],
                               RECT source, IDirect3DPixelShader9* shader)
{
    SIZE size;
    if (!TextureSize(texture, &size))
        return E_FAIL;
    if (!device)
        return E_POINTER;
    QuadVertex quad[4];
    BuildScaledQuad(corners, source, size, true, quad);
    // With the coordinates moved too, an unscaled draw gives pixel 0 the coordinate 0 instead of
    // 0.5. The shader needs that: it takes the whole part as the texel and the fraction as the
    // blend weight.
    OffsetQuadHalfPixel(quad, 1.0f, 1.0f);
    device->SetTexture(0, texture);
    const float w = float(size.cx), h = float(size.cy);
    // Registers c0 to c3 as the resizer HLSL declares them: half a texel, one texel, one step
    // right, one step down.
    const float constants[4][4] = {
        {0.5f / w, 0.5f / h, 0, 0}, {1 / w, 1 / h, 0, 0}, {1 / w, 0, 0, 0}, {0, 1 / h, 0, 0}};
    device->SetPixelShaderConstantF(0, &constants[0][0], 4);
    device->SetPixelShader(shader);
    // Point sampling, because the shader does the blending itself and must read unmixed texels.
    const HRESULT hr = DrawTexturedQuad(device, quad, D3DTEXF_POINT);
    device->SetPixelShader(nullptr);
    return hr;
}
