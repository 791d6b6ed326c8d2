// Declarations of the D3DX 8 utility library: the part our "d3dx81.dll"
// implements (surface loading with format conversion and colour key, the
// scaling matrix, fonts from GDI fonts, sprites, textures from picture files).
#pragma once

#include <windows.h>
#include <d3d8.h>

#define D3DX_DEFAULT ((UINT)-1)
#define D3DX_FILTER_NONE (1 << 0)
#define D3DX_FILTER_POINT (2 << 0)
#define D3DX_FILTER_LINEAR (3 << 0)

struct D3DXMATRIX : D3DMATRIX {};

struct D3DXVECTOR2 {
    FLOAT x, y;
};

enum D3DXIMAGE_FILEFORMAT {
    D3DXIFF_BMP = 0, D3DXIFF_JPG = 1, D3DXIFF_TGA = 2, D3DXIFF_PNG = 3, D3DXIFF_DDS = 4, D3DXIFF_PPM = 5,
    D3DXIFF_DIB = 6, D3DXIFF_FORCE_DWORD = 0x7fffffff
};

struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

struct ID3DXFont : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLogFont(LOGFONTA* logFont) = 0;
    virtual HRESULT STDMETHODCALLTYPE Begin() = 0;
    virtual INT STDMETHODCALLTYPE DrawTextA(LPCSTR text, INT count, LPRECT rect, DWORD format, D3DCOLOR colour) = 0;
    virtual INT STDMETHODCALLTYPE DrawTextW(LPCWSTR text, INT count, LPRECT rect, DWORD format, D3DCOLOR colour) = 0;
    virtual HRESULT STDMETHODCALLTYPE End() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnLostDevice() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnResetDevice() = 0;
};

struct ID3DXSprite : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** device) = 0;
    virtual HRESULT STDMETHODCALLTYPE Begin() = 0;
    virtual HRESULT STDMETHODCALLTYPE Draw(IDirect3DTexture8* texture, const RECT* source, const D3DXVECTOR2* scaling,
                                           const D3DXVECTOR2* rotationCentre, FLOAT rotation,
                                           const D3DXVECTOR2* translation, D3DCOLOR colour) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrawTransform(IDirect3DTexture8* texture, const RECT* source,
                                                    const D3DXMATRIX* transform, D3DCOLOR colour) = 0;
    virtual HRESULT STDMETHODCALLTYPE End() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnLostDevice() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnResetDevice() = 0;
};

extern "C" {
D3DXMATRIX* WINAPI D3DXMatrixScaling(D3DXMATRIX* out, FLOAT sx, FLOAT sy, FLOAT sz);
HRESULT WINAPI D3DXLoadSurfaceFromMemory(IDirect3DSurface8* destination, const PALETTEENTRY* destinationPalette,
                                         const RECT* destinationRect, const void* source, D3DFORMAT sourceFormat,
                                         UINT sourcePitch, const PALETTEENTRY* sourcePalette, const RECT* sourceRect,
                                         DWORD filter, D3DCOLOR colourKey);
HRESULT WINAPI D3DXCreateFont(IDirect3DDevice8* device, HFONT font, ID3DXFont** out);
HRESULT WINAPI D3DXCreateFontIndirect(IDirect3DDevice8* device, const LOGFONTA* logFont, ID3DXFont** out);
HRESULT WINAPI D3DXCreateSprite(IDirect3DDevice8* device, ID3DXSprite** out);
HRESULT WINAPI D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, LPCSTR file, UINT width, UINT height,
                                            UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colourKey,
                                            D3DXIMAGE_INFO* info, PALETTEENTRY* palette, IDirect3DTexture8** out);
HRESULT WINAPI D3DXCreateTextureFromFileExW(IDirect3DDevice8* device, LPCWSTR file, UINT width, UINT height,
                                            UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colourKey,
                                            D3DXIMAGE_INFO* info, PALETTEENTRY* palette, IDirect3DTexture8** out);
}
