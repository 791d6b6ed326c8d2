// Textures from picture files, decoded by GDI+ (bitmaps, PNG, JPEG, GIF).
#include "platform/d3dx8/d3dx8.h"

#include <gdiplus.h>

#include <mutex>
#include <string>

namespace {

// The token stays 0 when startup fails, and the caller takes 0 as failure.
ULONG_PTR StartGdiplus()
{
    static ULONG_PTR token = 0;
    // GDI+ has to be running before its other calls; the flag lets several threads load textures
    // at once with a single startup.
    static std::once_flag once;
    std::call_once(once, [] {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    });
    return token;
}

// Gives the smallest power of two that is not below v: 300 becomes 512, 256 stays 256 and 0
// becomes 1.
UINT NextPowerOfTwo(UINT v)
{
    UINT p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

// PNG and JPEG are told apart; anything else, a GIF included, is reported as a bitmap.
D3DXIMAGE_FILEFORMAT FileFormat(const GUID& raw)
{
    if (raw == Gdiplus::ImageFormatPNG) return D3DXIFF_PNG;
    if (raw == Gdiplus::ImageFormatJPEG) return D3DXIFF_JPG;
    return D3DXIFF_BMP;
}

}  // namespace

// Decodes the file to 32-bit pixels, creates the texture and lets D3DXLoadSurfaceFromMemory
// convert, key and scale into level 0. On failure *out stays null once the arguments have been
// accepted.
extern "C" HRESULT WINAPI D3DXCreateTextureFromFileExW(IDirect3DDevice8* device, LPCWSTR file, UINT width,
                                                       UINT height, UINT, DWORD usage, D3DFORMAT format,
                                                       D3DPOOL pool, DWORD filter, DWORD, D3DCOLOR colourKey,
                                                       D3DXIMAGE_INFO* info, PALETTEENTRY*, IDirect3DTexture8** out)
{
    using namespace Gdiplus;
    if (!device || !file || !out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!StartGdiplus())
        return E_FAIL;
    GpBitmap* bitmap = nullptr;
    // From here on the bitmap must reach GdipDisposeImage, so later failures are carried in hr
    // instead of returning early.
    if (DllExports::GdipCreateBitmapFromFile(file, &bitmap) != Ok || !bitmap)
        return D3DERR_INVALIDCALL;
    UINT w = 0, h = 0;
    GUID raw = {};
    DllExports::GdipGetImageWidth(bitmap, &w);
    DllExports::GdipGetImageHeight(bitmap, &h);
    DllExports::GdipGetImageRawFormat(bitmap, &raw);
    GpRect all = {0, 0, static_cast<INT>(w), static_cast<INT>(h)};
    BitmapData data = {};
    // This result stands when the picture has no size or its pixels cannot be locked.
    HRESULT hr = D3DERR_INVALIDCALL;
    // GDI+ converts to this layout whatever the file holds, and it matches D3DFMT_A8R8G8B8 in
    // memory.
    if (w && h && DllExports::GdipBitmapLockBits(bitmap, &all, ImageLockModeRead, PixelFormat32bppARGB, &data) == Ok) {
        // Default or zero sizes are rounded up, so a 300 x 200 picture gets a 512 x 256 texture;
        // explicit sizes are used as given.
        UINT tw = width == D3DX_DEFAULT || width == 0 ? NextPowerOfTwo(w) : width;
        UINT th = height == D3DX_DEFAULT || height == 0 ? NextPowerOfTwo(h) : height;
        // One level: the overlay draws level 0 only.
        IDirect3DTexture8* texture = nullptr;
        hr = device->CreateTexture(tw, th, 1, usage, format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : format, pool,
                                   &texture);
        IDirect3DSurface8* surface = nullptr;
        if (SUCCEEDED(hr))
            hr = texture->GetSurfaceLevel(0, &surface);
        if (SUCCEEDED(hr)) {
            RECT source = {0, 0, static_cast<LONG>(w), static_cast<LONG>(h)};
            // Without filtering the picture keeps its size in the texture's corner.
            RECT dest = filter == D3DX_FILTER_NONE ? source : RECT{0, 0, static_cast<LONG>(tw), static_cast<LONG>(th)};
            hr = D3DXLoadSurfaceFromMemory(surface, nullptr, &dest, data.Scan0, D3DFMT_A8R8G8B8,
                                           static_cast<UINT>(data.Stride), nullptr, &source, filter, colourKey);
            // Only the level's own reference goes; the texture still holds the surface.
            surface->Release();
        }
        // On success the caller takes over the creation reference; otherwise it is released here.
        if (SUCCEEDED(hr)) {
            *out = texture;
        } else if (texture) {
            texture->Release();
        }
        // data.Scan0 is valid only until this call, so the copy has to be finished by now.
        DllExports::GdipBitmapUnlockBits(bitmap, &data);
    }
    DllExports::GdipDisposeImage(bitmap);
    if (SUCCEEDED(hr) && info) {
        *info = {};
        // The info describes the picture and not the texture: 300 x 200 is reported even if the
        // texture is 512 x 256.
        info->Width = w;
        info->Height = h;
        info->Depth = 1;
        info->MipLevels = 1;
        info->Format = D3DFMT_A8R8G8B8;
        info->ResourceType = D3DRTYPE_TEXTURE;
        info->ImageFileFormat = FileFormat(raw);
    }
    return hr;
}

extern "C" HRESULT WINAPI D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, LPCSTR file, UINT width,
                                                       UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                                       D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                                       D3DCOLOR colourKey, D3DXIMAGE_INFO* info,
                                                       PALETTEENTRY* palette, IDirect3DTexture8** out)
{
    if (!file)
        return D3DERR_INVALIDCALL;
    // A length of -1 makes the count include the terminating null, so the second call writes the
    // terminator too.
    int size = MultiByteToWideChar(CP_ACP, 0, file, -1, nullptr, 0);
    // At least one character keeps the string valid when the conversion reports 0.
    std::wstring wide(size > 0 ? size : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, file, -1, wide.data(), size);
    return D3DXCreateTextureFromFileExW(device, wide.c_str(), width, height, mipLevels, usage, format, pool, filter,
                                        mipFilter, colourKey, info, palette, out);
}
