// Direct3D 9 faces of the drawing objects over D3DX 9.
#pragma once

#include "overlay/d3dui/d3d_elements.h"
#include "overlay/d3dui/d3dx_bridge.h"

#include <d3d9.h>
#include <d3dx9core.h>

class D3DFont9 : public D3DFont {
public:
    explicit D3DFont9(ID3DXFont* font);
    ~D3DFont9() override;
    HRESULT OnLostDevice() override;
    HRESULT OnResetDevice() override;
    HRESULT DrawText(const wchar_t* text, RECT* rect, DWORD format, DWORD colour) override;
    HDC GetDC() override;
    int CellHeight() const { return cellHeight_; }

private:
    int cellHeight_ = 0;
    ID3DXFont* font_;
};

class D3DTexture9 : public D3DTextureT<IDirect3DTexture9, D3DSURFACE_DESC> {
public:
    using D3DTextureT::D3DTextureT;
};

class D3DSprite9 : public D3DSprite {
public:
    explicit D3DSprite9(ID3DXSprite* sprite) : sprite_(sprite) {}
    ~D3DSprite9() override;
    HRESULT OnLostDevice() override { return sprite_->OnLostDevice(); }
    HRESULT OnResetDevice() override { return sprite_->OnResetDevice(); }
    HRESULT Begin(DWORD flags) override { return sprite_->Begin(flags); }
    HRESULT End() override { return sprite_->End(); }
    HRESULT Draw(D3DTexture* texture, const RECT* source, const float centre[3], const float position[3],
                 DWORD colour) override;
    HRESULT SetTransform(const float matrix[16]) override;
    HRESULT Flush() override { return sprite_->Flush(); }

private:
    ID3DXSprite* sprite_;
};

class D3DXBridge9 : public D3DXBridgeT<IDirect3DDevice9> {
public:
    D3DFont* CreateFont(IDirect3DDevice9* device, int size, UINT width, UINT weight, UINT mipLevels, bool italic,
                        DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily,
                        const wchar_t* faceName) override;
    D3DTexture* CreateTextureFromFile(IDirect3DDevice9* device, const wchar_t* path, DWORD colourKey) override;
    D3DSprite* CreateSprite(IDirect3DDevice9* device) override;
    bool BindFunctions() override;

    using LoadSurfaceFromMemoryFn = HRESULT(WINAPI*)(IDirect3DSurface9*, const PALETTEENTRY*, const RECT*,
                                                     const void*, D3DFORMAT, UINT, const PALETTEENTRY*,
                                                     const RECT*, DWORD, D3DCOLOR);
    LoadSurfaceFromMemoryFn LoadSurfaceFromMemory() const
    {
        return reinterpret_cast<LoadSurfaceFromMemoryFn>(loadSurfaceFromMemory_);
    }

private:
    FARPROC createSprite_ = nullptr, createFontA_ = nullptr, createFontW_ = nullptr;
    FARPROC textureFromFileA_ = nullptr, textureFromFileW_ = nullptr;
    FARPROC textureFromFileExA_ = nullptr, textureFromFileExW_ = nullptr;
};
