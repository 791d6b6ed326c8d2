#include "overlay/d3dui/d3d8_elements.h"

#include <cstdlib>

D3D8Font::D3D8Font(ID3DXFont* font, HDC dc, HFONT gdiFont, int cellHeight)
    : cellHeight_(std::abs(cellHeight)), font_(font), dc_(dc), gdiFont_(gdiFont)
{
}

D3D8Font::~D3D8Font()
{
    if (dc_)
        DeleteDC(dc_);
    if (gdiFont_)
        DeleteObject(gdiFont_);
    if (font_)
        font_->Release();
}

HRESULT D3D8Font::OnLostDevice()
{
    return font_ ? font_->OnLostDevice() : E_FAIL;
}

HRESULT D3D8Font::OnResetDevice()
{
    return font_ ? font_->OnResetDevice() : E_FAIL;
}

HRESULT D3D8Font::DrawText(const wchar_t* text, RECT* rect, DWORD format, DWORD colour)
{
    if (font_)
        font_->DrawTextW(text, -1, rect, format, colour);
    return 0;
}

D3DSprite8::D3DSprite8(ID3DXSprite* sprite) : sprite_(sprite), matrix_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}
{
}

D3DSprite8::~D3DSprite8()
{
    sprite_->Release();
}

HRESULT D3DSprite8::SetTransform(const float matrix[16])
{
    for (int i = 0; i < 16; ++i)
        matrix_[i] = matrix[i];
    return 0;
}

HRESULT D3DSprite8::Draw(D3DTexture* texture, const RECT* source, const float*, const float position[3], DWORD colour)
{
    IDirect3DTexture8* t = texture ? static_cast<D3DTexture8*>(texture)->Texture() : nullptr;
    if (!t)
        return E_FAIL;
    const float* m = matrix_;  // rows: m11 m12 m13 m14 / m21 ... / m41 m42 m43 m44
    float x = position ? position[0] : 0.0f, y = position ? position[1] : 0.0f, z = position ? position[2] : 0.0f;
    D3DXVECTOR2 scaling = {m[0], m[5]};
    D3DXVECTOR2 translation = {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13]};
    return sprite_->Draw(t, source, &scaling, nullptr, 0.0f, &translation, colour);
}

bool D3DXBridge8::BindFunctions()
{
    createFont_ = Entry("D3DXCreateFont");
    createFontIndirect_ = Entry("D3DXCreateFontIndirect");
    createSprite_ = Entry("D3DXCreateSprite");
    textureFromFileExA_ = Entry("D3DXCreateTextureFromFileExA");
    textureFromFileExW_ = Entry("D3DXCreateTextureFromFileExW");
    return createFont_ && createFontIndirect_ && createSprite_ && textureFromFileExA_ && textureFromFileExW_;
}

D3DFont* D3DXBridge8::CreateFont(IDirect3DDevice8* device, int size, UINT width, UINT weight, UINT, bool italic,
                                 DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD,
                                 const wchar_t* faceName)
{
    if (!createFont_)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    int height = MulDiv(size, GetDeviceCaps(dc, LOGPIXELSY), 72);
    HFONT font = ::CreateFontW(-height, width, 0, 0, weight, italic, FALSE, FALSE, charSet, outputPrecision,
                             CLIP_DEFAULT_PRECIS, quality, VARIABLE_PITCH, faceName);
    if (!font) {
        DeleteDC(dc);
        return nullptr;
    }
    SelectObject(dc, font);
    ID3DXFont* d3dxFont = nullptr;
    auto create = reinterpret_cast<decltype(&D3DXCreateFont)>(createFont_);
    if (FAILED(create(device, font, &d3dxFont)) || !d3dxFont) {
        DeleteDC(dc);
        DeleteObject(font);
        return nullptr;
    }
    return new D3D8Font(d3dxFont, dc, font, height);
}

D3DTexture* D3DXBridge8::CreateTextureFromFile(IDirect3DDevice8* device, const wchar_t* path, DWORD colourKey)
{
    if (!textureFromFileExW_)
        return nullptr;
    auto create = reinterpret_cast<decltype(&D3DXCreateTextureFromFileExW)>(textureFromFileExW_);
    D3DXIMAGE_INFO info = {};
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(create(device, path, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                      D3DX_FILTER_NONE, D3DX_DEFAULT, colourKey, &info, nullptr, &texture)) ||
        !texture)
        return nullptr;
    return new D3DTexture8(texture, info.Width, info.Height);
}

D3DSprite* D3DXBridge8::CreateSprite(IDirect3DDevice8* device)
{
    if (!createSprite_)
        return nullptr;
    ID3DXSprite* sprite = nullptr;
    auto create = reinterpret_cast<decltype(&D3DXCreateSprite)>(createSprite_);
    if (FAILED(create(device, &sprite)) || !sprite)
        return nullptr;
    return new D3DSprite8(sprite);
}
