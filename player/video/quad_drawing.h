// Textured quads on a Direct3D 9 device: the fixed render state, the
// half-pixel step, the 1:1 copy of the shader chain, the fixed-function
// scaler and the two shader scalers.
#pragma once

#include <d3d9.h>

#include "player/subtitles/subtitle_presenter_base.h"

struct QuadVertex {
    float x, y, z, rhw, u, v;
};
static_assert(sizeof(QuadVertex) == 24);

constexpr DWORD kQuadFvf = D3DFVF_XYZRHW | D3DFVF_TEX1;

// Vertices top-left, top-right, bottom-left, bottom-right; 2 and 3 are swapped
// in place into a fan.
HRESULT DrawTexturedQuad(IDirect3DDevice9* device, QuadVertex (&quad)[4], D3DTEXTUREFILTERTYPE filter);
void OffsetQuadHalfPixel(QuadVertex (&quad)[4], float du, float dv);

// Texture coordinates of the source rectangle: normalised (fixed function) or
// in pixels (the shader scalers).
void BuildScaledQuad(const SubtitleCorner (&corners)[4], RECT source, SIZE texture, bool pixels, QuadVertex (&quad)[4]);

HRESULT DrawTextureCopy(IDirect3DDevice9* device, IDirect3DTexture9* texture);
HRESULT DrawTextureScaled(IDirect3DDevice9* device, IDirect3DTexture9* texture, const SubtitleCorner (&corners)[4],
                          D3DTEXTUREFILTERTYPE filter, RECT source);
// shader: the bilinear or the one-pass bicubic resizer.
HRESULT DrawTextureWithResizer(IDirect3DDevice9* device, IDirect3DTexture9* texture, const SubtitleCorner (&corners)[4],
                               RECT source, IDirect3DPixelShader9* shader);
