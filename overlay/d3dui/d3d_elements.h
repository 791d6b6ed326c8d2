// Device-version-neutral faces of the drawing objects: fonts, sprites and
// textures. The version classes live beside their renderers.
#pragma once

#include <windows.h>

class D3DTexture;

class D3DElement {
public:
    virtual ~D3DElement() = default;
    virtual HRESULT OnLostDevice() { return 0; }
    virtual HRESULT OnResetDevice() { return 0; }
};

class D3DFont : public D3DElement {
public:
    virtual HRESULT DrawText(const wchar_t* text, RECT* rect, DWORD format, DWORD colour) = 0;
    virtual HDC GetDC() = 0;
};

// Cell height in pixels of a font, from the device context it measures with;
// 0 without a font.
inline int FontHeight(D3DFont* font)
{
    TEXTMETRICW metrics = {};
    return font && GetTextMetricsW(font->GetDC(), &metrics) ? metrics.tmHeight : 0;
}

class D3DSprite : public D3DElement {
public:
    virtual HRESULT Begin(DWORD flags) = 0;
    virtual HRESULT End() = 0;
    virtual HRESULT Draw(D3DTexture* texture, const RECT* source, const float centre[3],
                         const float position[3], DWORD colour) = 0;
    virtual HRESULT SetTransform(const float matrix[16]) = 0;
    virtual HRESULT Flush() = 0;
};

class D3DTexture : public D3DElement {
public:
    D3DTexture(UINT imageWidth, UINT imageHeight) : imageWidth_(imageWidth), imageHeight_(imageHeight) {}
    UINT ImageWidth() const { return imageWidth_; }
    UINT ImageHeight() const { return imageHeight_; }
    virtual UINT GetSurfaceWidth() const = 0;
    virtual UINT GetSurfaceHeight() const = 0;
    // A live picture changes its pixels every frame (the video): it is drawn
    // straight, never kept in the framework's layers.
    void SetLive(bool live) { live_ = live; }
    bool IsLive() const { return live_; }

protected:
    UINT imageWidth_;
    UINT imageHeight_;
    bool live_ = false;
};

// A texture of one device version: TextureIface and Desc are that version's
// texture interface and surface description.
template <class TextureIface, class Desc>
class D3DTextureT : public D3DTexture {
public:
    // Takes over the caller's reference.
    D3DTextureT(TextureIface* texture, UINT imageWidth, UINT imageHeight)
        : D3DTexture(imageWidth, imageHeight), texture_(texture)
    {
        if (texture_)
            texture_->GetLevelDesc(0, &desc_);
    }
    ~D3DTextureT() override { ReleaseTexture(); }
    HRESULT OnLostDevice() override { ReleaseTexture(); return 0; }
    HRESULT OnResetDevice() override { ReleaseTexture(); return 0; }
    UINT GetSurfaceWidth() const override { return desc_.Width; }
    UINT GetSurfaceHeight() const override { return desc_.Height; }
    TextureIface* Texture() const { return texture_; }

private:
    void ReleaseTexture()
    {
        if (texture_)
            texture_->Release();
        texture_ = nullptr;
    }

    TextureIface* texture_;
    Desc desc_ = {};
};
