// The widgets' drawing of one frame kept as values: a frame whose drawing
// equals the last one's is not drawn again but taken from off-screen layers
// the back end keeps. Live pictures (the video, new every frame) are drawn
// straight each frame between the layers, which hold what lies below and
// above them. What a later opaque fill covers is not drawn at all, and a live
// picture is drawn after what follows it without touching it.
#pragma once

#include "overlay/d3dui/d3d_window_renderer.h"

#include <string>
#include <vector>

struct D3DDrawOp {
    enum Kind : int { kFill, kTriangle, kTexture, kText };
    Kind kind;
    bool flag = false;  // depth test off for fills, stretch for pictures
    void* object = nullptr;  // the texture or the font
    RECT a = {}, b = {};     // destination and source, or the fill's or text's rectangle
    DWORD colour = 0;
    DWORD format = 0;
    int points[6] = {};
    std::wstring text;

    bool operator==(const D3DDrawOp& other) const;
    HRESULT ReplayOn(D3DWindowRenderer& target) const;
    // Where on the target the operation draws (text and triangles: at most).
    RECT Bounds() const;
};

// Paints into a list of operations; everything else is the target's.
class D3DRecordingRenderer : public D3DWindowRenderer {
public:
    explicit D3DRecordingRenderer(D3DWindowRenderer* target) : target_(target) {}
    void Clear() { ops_.clear(); }
    const std::vector<D3DDrawOp>& Ops() const { return ops_; }

    D3DFramework* GetFramework() override { return target_->GetFramework(); }
    D3DResLoader* GetResLoader() override { return target_->GetResLoader(); }
    HRESULT FillRect(const RECT& rect, DWORD colour, bool depthOff) override;
    HRESULT FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, DWORD colour) override;
    HRESULT DrawTexture(D3DTexture* texture, const RECT& dest, RECT* source, bool stretch) override;
    HRESULT DrawText(D3DFont* font, const wchar_t* text, RECT* rect, DWORD format, DWORD colour) override;
    D3DTexture* CreateTexture(UINT width, UINT height, const void* pixels, DWORD pixelFormat, bool alpha,
                              DWORD colourKey) override
    {
        return target_->CreateTexture(width, height, pixels, pixelFormat, alpha, colourKey);
    }
    HRESULT LoadTexture(D3DTexture* texture, const void* pixels, DWORD pixelFormat) override
    {
        return target_->LoadTexture(texture, pixels, pixelFormat);
    }

private:
    D3DWindowRenderer* target_;
    std::vector<D3DDrawOp> ops_;
};

class D3DLayerCache {
public:
    // Draws a frame's operations on the target, from the layers where they
    // did not change.
    void Present(D3DWindowRenderer& target, const std::vector<D3DDrawOp>& ops);
    // The layers' pictures are gone (device loss or reset).
    void Invalidate();

private:
    struct Layer {
        bool valid = false;
        std::vector<D3DDrawOp> ops;
        RECT bounds = {};
    };
    // The operations that show, in the order they are drawn.
    std::vector<const D3DDrawOp*> Arrange(const std::vector<D3DDrawOp>& ops);
    void DrawStraight(D3DWindowRenderer& target, const std::vector<const D3DDrawOp*>& ops);

    std::vector<Layer> layers_;
    std::vector<RECT> covers_;
};
