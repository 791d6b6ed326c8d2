#include "overlay/d3dui/d3d9_elements.h"

#include <d3dx9tex.h>

#include <cstdlib>

D3DFont9::D3DFont9(ID3DXFont* font) : font_(font)
{
    D3DXFONT_DESCW desc = {};
    if (font_ && SUCCEEDED(font_->GetDescW(&desc)))
        cellHeight_ = std::abs(desc.Height);
}

D3DFont9::~D3DFont9()
{
    if (font_)
        font_->Release();
}

HRESULT D3DFont9::OnLostDevice()
{
    return font_ ? font_->OnLostDevice() : E_FAIL;
}

HRESULT D3DFont9::OnResetDevice()
{
    return font_ ? font_->OnResetDevice() : E_FAIL;
}

HRESULT D3DFont9::DrawText(const wchar_t* text, RECT* rect, DWORD format, DWORD colour)
{
    if (!font_)
        return 0;
    // D3DX answers the text's height, not a code.
    font_->DrawTextW(nullptr, text, -1, rect, format, colour);
    return 0;
}

HDC D3DFont9::GetDC()
{
    return font_ ? font_->GetDC() : nullptr;
}

D3DSprite9::~D3DSprite9()
{
    sprite_->Release();
}

HRESULT D3DSprite9::Draw(D3DTexture* texture, const RECT* source, const float centre[3], const float position[3],
                         DWORD colour)
{
    IDirect3DTexture9* t = texture ? static_cast<D3DTexture9*>(texture)->Texture() : nullptr;
    if (!t)
        return E_FAIL;
    return sprite_->Draw(t, source, reinterpret_cast<const D3DXVECTOR3*>(centre),
                         reinterpret_cast<const D3DXVECTOR3*>(position), colour);
}

HRESULT D3DSprite9::SetTransform(const float matrix[16])
{
    return sprite_->SetTransform(reinterpret_cast<const D3DXMATRIX*>(matrix));
}

bool D3DXBridge9::BindFunctions()
{
    createSprite_ = Entry("D3DXCreateSprite");
    createFontA_ = Entry("D3DXCreateFontA");
    createFontW_ = Entry("D3DXCreateFontW");
    textureFromFileA_ = Entry("D3DXCreateTextureFromFileA");
    textureFromFileW_ = Entry("D3DXCreateTextureFromFileW");
    textureFromFileExA_ = Entry("D3DXCreateTextureFromFileExA");
    textureFromFileExW_ = Entry("D3DXCreateTextureFromFileExW");
    return createSprite_ && createFontA_ && createFontW_ && textureFromFileA_ && textureFromFileW_ &&
           textureFromFileExA_ && textureFromFileExW_;
}

D3DFont* D3DXBridge9::CreateFont(IDirect3DDevice9* device, int size, UINT width, UINT weight, UINT mipLevels,
                                 bool italic, DWORD charSet, DWORD outputPrecision, DWORD quality,
                                 DWORD pitchAndFamily, const wchar_t* faceName)
{
    if (!createFontW_)
        return nullptr;
    using Fn = HRESULT(WINAPI*)(IDirect3DDevice9*, INT, UINT, UINT, UINT, BOOL, DWORD, DWORD, DWORD, DWORD,
                                const WCHAR*, ID3DXFont**);
    ID3DXFont* font = nullptr;
    HRESULT hr = reinterpret_cast<Fn>(createFontW_)(device, -FontHeightFromPoints(size), width, weight, mipLevels,
                                                    italic, charSet, outputPrecision, quality, pitchAndFamily,
                                                    faceName, &font);
    if (FAILED(hr) || !font)
        return nullptr;
    return new D3DFont9(font);
}

D3DTexture* D3DXBridge9::CreateTextureFromFile(IDirect3DDevice9* device, const wchar_t* path, DWORD colourKey)
{
    if (!textureFromFileExW_)
        return nullptr;
    using Fn = HRESULT(WINAPI*)(IDirect3DDevice9*, const WCHAR*, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, DWORD,
                                DWORD, D3DCOLOR, D3DXIMAGE_INFO*, PALETTEENTRY*, IDirect3DTexture9**);
    D3DXIMAGE_INFO info = {};
    IDirect3DTexture9* texture = nullptr;
    HRESULT hr = reinterpret_cast<Fn>(textureFromFileExW_)(
        device, path, D3DX_FROM_FILE, D3DX_FROM_FILE, D3DX_FROM_FILE, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
        D3DX_FILTER_NONE, D3DX_FILTER_NONE, colourKey, &info, nullptr, &texture);
    if (FAILED(hr) || !texture)
        return nullptr;
    return new D3DTexture9(texture, info.Width, info.Height);
}

D3DSprite* D3DXBridge9::CreateSprite(IDirect3DDevice9* device)
{
    if (!createSprite_)
        return nullptr;
    using Fn = HRESULT(WINAPI*)(IDirect3DDevice9*, ID3DXSprite**);
    ID3DXSprite* sprite = nullptr;
    if (FAILED(reinterpret_cast<Fn>(createSprite_)(device, &sprite)) || !sprite)
        return nullptr;
    return new D3DSprite9(sprite);
}
