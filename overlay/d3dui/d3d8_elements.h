// Direct3D 8 faces of the drawing objects over D3DX 8.
#pragma once

#include "overlay/d3dui/d3d_elements.h"
#include "overlay/d3dui/d3dx_bridge.h"
#include "platform/d3dx8/d3dx8.h"

class D3D8Font : public D3DFont {
public:
    // Takes over the device context and the GDI font selected into it.
    D3D8Font(ID3DXFont* font, HDC dc, HFONT gdiFont, int cellHeight);
    ~D3D8Font() override;
    HRESULT OnLostDevice() override;
    HRESULT OnResetDevice() override;
    HRESULT DrawText(const wchar_t* text, RECT* rect, DWORD format, DWORD colour) override;
    HDC GetDC() override { return dc_; }
    int CellHeight() const { return cellHeight_; }

private:
    int cellHeight_;
    ID3DXFont* font_;
    HDC dc_;
    HFONT gdiFont_;
};

class D3DTexture8 : public D3DTextureT<IDirect3DTexture8, D3DSURFACE_DESC> {
public:
    using D3DTextureT::D3DTextureT;
};

// D3DX 8 sprites know no transform: scaling and translation are worked out
// from the matrix on every draw.
class D3DSprite8 : public D3DSprite {
public:
    explicit D3DSprite8(ID3DXSprite* sprite);
    ~D3DSprite8() override;
    HRESULT OnLostDevice() override { return sprite_->OnLostDevice(); }
    HRESULT OnResetDevice() override { return sprite_->OnResetDevice(); }
    HRESULT Begin(DWORD) override { return sprite_->Begin(); }
    HRESULT End() override { return sprite_->End(); }
    HRESULT Draw(D3DTexture* texture, const RECT* source, const float centre[3], const float position[3],
                 DWORD colour) override;
    HRESULT SetTransform(const float matrix[16]) override;
    HRESULT Flush() override { return 0; }

private:
    ID3DXSprite* sprite_;
    float matrix_[16];
};

class D3DXBridge8 : public D3DXBridgeT<IDirect3DDevice8> {
public:
    D3DFont* CreateFont(IDirect3DDevice8* device, int size, UINT width, UINT weight, UINT mipLevels, bool italic,
                        DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily,
                        const wchar_t* faceName) override;
    D3DTexture* CreateTextureFromFile(IDirect3DDevice8* device, const wchar_t* path, DWORD colourKey) override;
    D3DSprite* CreateSprite(IDirect3DDevice8* device) override;
    bool BindFunctions() override;

    using LoadSurfaceFromMemoryFn = decltype(&D3DXLoadSurfaceFromMemory);
    LoadSurfaceFromMemoryFn LoadSurfaceFromMemory() const
    {
        return reinterpret_cast<LoadSurfaceFromMemoryFn>(loadSurfaceFromMemory_);
    }

private:
    FARPROC createFont_ = nullptr, createFontIndirect_ = nullptr, createSprite_ = nullptr;
    FARPROC textureFromFileExA_ = nullptr, textureFromFileExW_ = nullptr;
};
