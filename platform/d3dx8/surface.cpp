// D3DXLoadSurfaceFromMemory: converts, keys and (point-)scales a picture
// into a surface. Surfaces of the default pool cannot be locked in
// Direct3D 8, so those are filled through a lockable copy.
#include "platform/d3dx8/d3dx8.h"
#include "platform/d3dx8/pixels.h"

#include <vector>

namespace {

// The colours in argb are packed rect width by rect width with no padding, while rows of the
// surface lie Pitch bytes apart, so each row address is computed afresh.
HRESULT Fill(IDirect3DSurface8* surface, const RECT& rect, D3DFORMAT format, const std::vector<DWORD>& argb)
{
    UINT w = rect.right - rect.left;
    D3DLOCKED_RECT locked = {};
    HRESULT hr = surface->LockRect(&locked, &rect, 0);
    if (FAILED(hr))
        return hr;
    for (LONG y = 0; y < rect.bottom - rect.top; ++y) {
        // For a locked rectangle pBits already points at its top left pixel, so x and y count from
        // 0 and not from rect.left and rect.top.
        BYTE* row = static_cast<BYTE*>(locked.pBits) + y * locked.Pitch;
        for (UINT x = 0; x < w; ++x)
            WriteArgb(format, row, x, argb[y * w + x]);
    }
    return surface->UnlockRect();
}

}  // namespace

extern "C" HRESULT WINAPI D3DXLoadSurfaceFromMemory(IDirect3DSurface8* destination, const PALETTEENTRY*,
                                                    const RECT* destinationRect, const void* source,
                                                    D3DFORMAT sourceFormat, UINT sourcePitch,
                                                    const PALETTEENTRY* sourcePalette, const RECT* sourceRect,
                                                    DWORD, D3DCOLOR colourKey)
{
    // Unlike destinationRect, the source rectangle has no default, because the size of a bare
    // memory block cannot be asked for.
    if (!destination || !source || !sourceRect || PixelBytes(sourceFormat) == 0)
        return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc = {};
    // A palette picture can be read through sourcePalette, but P8 is refused as a target.
    if (FAILED(destination->GetDesc(&desc)) || PixelBytes(desc.Format) == 0 || desc.Format == D3DFMT_P8)
        return D3DERR_INVALIDCALL;
    RECT dest = destinationRect ? *destinationRect
                                : RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
    LONG dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    LONG sw = sourceRect->right - sourceRect->left, sh = sourceRect->bottom - sourceRect->top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return D3DERR_INVALIDCALL;

    std::vector<DWORD> argb(static_cast<size_t>(dw) * dh);
    for (LONG y = 0; y < dh; ++y) {
        // Integer division picks the nearest row at or above: going from 4 rows to 8, y = 5 reads
        // row 5 * 4 / 8 = 2. Columns work the same way.
        const BYTE* row = static_cast<const BYTE*>(source) + (sourceRect->top + y * sh / dh) * sourcePitch;
        for (LONG x = 0; x < dw; ++x) {
            DWORD pixel = ReadArgb(sourceFormat, row, sourceRect->left + x * sw / dw, sourcePalette);
            // A key of 0 keys nothing; a keyed pixel becomes transparent black.
            argb[y * dw + x] = colourKey != 0 && pixel == colourKey ? 0 : pixel;
        }
    }

    // The converted pixels stay in argb, so when the direct fill fails the fallback writes the
    // same data again.
    if (SUCCEEDED(Fill(destination, dest, desc.Format, argb)))
        return D3D_OK;
    IDirect3DDevice8* device = nullptr;
    if (FAILED(destination->GetDevice(&device)))
        return D3DERR_INVALIDCALL;
    IDirect3DSurface8* staging = nullptr;
    // CopyRects does not convert or stretch, so the copy has the destination's format and exactly
    // the target size.
    HRESULT hr = device->CreateImageSurface(dw, dh, desc.Format, &staging);
    if (SUCCEEDED(hr)) {
        RECT whole = {0, 0, dw, dh};
        POINT at = {dest.left, dest.top};
        hr = Fill(staging, whole, desc.Format, argb);
        if (SUCCEEDED(hr))
            hr = device->CopyRects(staging, &whole, 1, destination, &at);
        staging->Release();
    }
    // GetDevice added a reference, which is given back whether the copy worked or not.
    device->Release();
    return hr;
}

extern "C" D3DXMATRIX* WINAPI D3DXMatrixScaling(D3DXMATRIX* out, FLOAT sx, FLOAT sy, FLOAT sz)
{
    *out = {};
    out->_11 = sx;
    out->_22 = sy;
    out->_33 = sz;
    // Keeps w unchanged; scales of 2, 3, 4 turn the point (1, 2, 3) into (2, 6, 12).
    out->_44 = 1.0f;
    return out;
}
