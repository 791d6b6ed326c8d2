// What both version renderers share: ownership of the loader and the sprite,
// the untextured shapes' vertices, and the sprite-drawn textures and texts.
#pragma once

#include "overlay/d3dui/d3d_framework_t.h"
#include "overlay/d3dui/d3d_res_loader_t.h"
#include "overlay/d3dui/d3d_window_renderer.h"
#include "overlay/d3dui/d3dx_bridge.h"

#include <memory>

// x, y, z, rhw, diffuse colour, u, v: the vertex format 0x144.
struct ShapeVertex {
    // With rhw in the vertex the positions are already screen coordinates, and no transform is
    // applied to them.
    float x, y, z, rhw;
    DWORD colour;
    float u, v;
};
// Seven fields of four bytes each. The size is passed to the device as the stride, so padding
// would shift every vertex after the first.
static_assert(sizeof(ShapeVertex) == 28);
// The sum of 0x004 (position with rhw), 0x040 (diffuse colour) and 0x100 (one set of texture
// coordinates). The format fixes the order of the fields, so the struct's must not change.
constexpr DWORD kShapeVertexFormat = 0x144;

// The widget's texture stages, the same numbers in both versions: first
// the vertex colour alone, stage 1 off, then texture times vertex colour.
template <class StageState, class Device>
void SetWidgetStageStates(Device* device)
{
    // Plain numbers, because the two versions declare these states as different types; StageState
    // is cast to at the call.
    enum : DWORD { ColourOp = 1, ColourArg1, ColourArg2, AlphaOp, AlphaArg1, AlphaArg2, ResultArg = 28 };
    // Operations and arguments count separately, so Disable and Current may both be 1.
    enum : DWORD { Disable = 1, SelectArg1, SelectArg2, Modulate, Diffuse = 0, Current = 1, Texture = 2 };
    // Rows are stage, state and value, and are applied from the top, so later ones override
    // earlier ones: stage 0's ColourOp is first SelectArg2 and ends as Modulate. Reordering the
    // rows changes the final states.
    static const DWORD table[][3] = {
        {0, ColourOp, SelectArg2}, {0, ColourArg2, Diffuse}, {0, AlphaOp, SelectArg1}, {0, AlphaArg1, Diffuse},
        {0, ResultArg, Current},   {1, ColourOp, Disable},   {1, AlphaOp, Disable},    {0, ColourOp, Modulate},
        {0, ColourArg1, Texture},  {0, ColourArg2, Diffuse}, {0, AlphaOp, Modulate},   {0, AlphaArg1, Texture},
        {0, AlphaArg2, Diffuse},
    };
    for (const auto& row : table)
        device->SetTextureStageState(row[0], static_cast<StageState>(row[1]), row[2]);
}

// Init must succeed before pictures can be drawn, as it makes the sprite and the loader. Derived
// classes supply DrawShape with its BeginShape and EndShape, and the handling of the frame and of
// device loss.
template <class Device>
class D3DWindowRendererT : public D3DWindowRenderer {
public:
    D3DWindowRendererT(D3DFrameworkT<Device>* framework, D3DXBridgeT<Device>* bridge)
        : framework_(framework), bridge_(bridge)
    {
    }
    ~D3DWindowRendererT() override
    {
        sprite_.reset();
        loader_.reset();
    }

    D3DFramework* GetFramework() override { return framework_; }
    D3DResLoader* GetResLoader() override { return loader_.get(); }
    // Passes the loss on to the loader alone and leaves the sprite as it is; a version that has to
    // drop its sprite overrides this and calls LoseSprite.
    HRESULT OnLostDevice() override
    {
        if (loader_)
            loader_->OnLostDevice();
        return 0;
    }
    HRESULT OnResetDevice() override
    {
        if (loader_)
            loader_->OnResetDevice();
        return 0;
    }
    HRESULT TestCooperativeLevel() override
    {
        Device* device = GetDevice();
        return device ? device->TestCooperativeLevel() : E_FAIL;
    }

    HRESULT FillRect(const RECT& r, DWORD colour, bool depthOff) override
    {
        // The corners go round the rectangle, so the fan's triangles 0-1-2 and 0-2-3 fill it
        // without overlap.
        POINT corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        return DrawShape(true, corners, 4, colour, depthOff);
    }
    HRESULT FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, DWORD colour) override
    {
        POINT corners[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
        return DrawShape(false, corners, 3, colour, false);
    }

    HRESULT DrawTexture(D3DTexture* texture, const RECT& dest, RECT* source, bool stretch) override
    {
        if (!sprite_ || !bridge_ || !bridge_->MatrixScaling() || !texture || !source)
            return E_FAIL;
        int destWidth = dest.right - dest.left, destHeight = dest.bottom - dest.top;
        int sourceWidth = source->right - source->left, sourceHeight = source->bottom - source->top;
        float sx = 1.0f, sy = 1.0f;
        if (stretch) {
            // A source 100 wide on a destination 50 wide gives 0.5. An empty source side keeps the
            // scale 1, which avoids a division by zero.
            sx = sourceWidth ? static_cast<float>(destWidth) / sourceWidth : 1.0f;
            sy = sourceHeight ? static_cast<float>(destHeight) / sourceHeight : 1.0f;
        } else if (destWidth != sourceWidth || destHeight != sourceHeight) {
            source->right = source->left + destWidth;
            source->bottom = source->top + destHeight;
        }
        // A zero scale cannot place the picture; nothing is drawn then.
        if (sx == 0.0f || sy == 0.0f)
            return 0;
        float matrix[16];
        // The sprite keeps its transform, so it is set for each picture, also at scale 1;
        // otherwise the scale of the picture before would apply.
        bridge_->MatrixScaling()(matrix, sx, sy, 1.0f);
        HRESULT hr = sprite_->SetTransform(matrix);
        if (FAILED(hr))
            return hr;
        // The transform scales the position as well, so it is divided out beforehand: left 100 at
        // scale 2 is passed as 50 and lands at 100 again.
        float position[3] = {dest.left / sx, dest.top / sy, 0.0f};
        return sprite_->Draw(texture, source, nullptr, position, 0xffffffff);
    }

    // The sprite is flushed first so that the text lies over the pictures drawn before it.
    HRESULT DrawText(D3DFont* font, const wchar_t* text, RECT* rect, DWORD format, DWORD colour) override
    {
        if (sprite_) {
            HRESULT hr = sprite_->Flush();
            if (FAILED(hr))
                return hr;
        }
        return font ? font->DrawText(text, rect, format, colour) : E_FAIL;
    }

    // Sprite first, as nothing can be drawn without it; when it cannot be made, no loader is
    // created either.
    bool Init() override
    {
        Device* device = GetDevice();
        if (!framework_ || !bridge_ || !device)
            return false;
        sprite_.reset(bridge_->CreateSprite(device));
        if (!sprite_)
            return false;
        loader_ = std::make_unique<D3DResLoaderT<Device>>(framework_, bridge_);
        return loader_ != nullptr;
    }

protected:
    Device* GetDevice() const { return framework_ ? framework_->GetDevice() : nullptr; }

    // Draws a fan of two triangles or a list of one in the vertex colour.
    virtual HRESULT DrawShape(bool fan, const POINT* corners, int count, DWORD colour, bool depthOff) = 0;
    // Save the game's vertex shader (declaration) and set the shapes' format;
    // put it back.
    virtual void BeginShape(Device* device) = 0;
    virtual void EndShape(Device* device) = 0;

    // DrawShape with the version's enumerations (their values agree).
    template <class RenderState, class StageState, class Primitive>
    HRESULT DrawShapeWith(bool fan, const POINT* corners, int count, DWORD colour, bool depthOff)
    {
        enum : DWORD { ZEnable = 7, ColourOp = 1, AlphaOp = 4, SelectArg2 = 3, Modulate = 4, List = 4, Fan = 6 };
        Device* device = GetDevice();
        if (!framework_ || !device)
            return E_FAIL;
        device->AddRef();
        if (depthOff)
            device->SetRenderState(static_cast<RenderState>(ZEnable), FALSE);
        // Pictures still waiting in the sprite were drawn earlier and must end up under the shape.
        if (sprite_)
            sprite_->Flush();
        BeginShape(device);
        // Argument 2 of stage 0 is the vertex colour, so selecting it ignores whatever texture is
        // bound. Modulate is put back afterwards for the pictures that follow.
        device->SetTextureStageState(0, static_cast<StageState>(ColourOp), SelectArg2);
        device->SetTextureStageState(0, static_cast<StageState>(AlphaOp), SelectArg2);
        // Room for a fan's four corners; count must not be larger.
        ShapeVertex vertices[4];
        // The half pixel makes edges fall between pixel centres: a rectangle from 10 to 20 fills
        // pixels 10 to 19, and its right and bottom edges stay outside.
        for (int i = 0; i < count; ++i)
            vertices[i] = {corners[i].x - 0.5f, corners[i].y - 0.5f, 0.0f, 0.0f, colour, 0.0f, 0.0f};
        device->DrawPrimitiveUP(static_cast<Primitive>(fan ? Fan : List), fan ? 2 : 1, vertices, sizeof(ShapeVertex));
        device->SetTextureStageState(0, static_cast<StageState>(ColourOp), Modulate);
        device->SetTextureStageState(0, static_cast<StageState>(AlphaOp), Modulate);
        EndShape(device);
        if (depthOff)
            device->SetRenderState(static_cast<RenderState>(ZEnable), TRUE);
        device->Release();
        return 0;
    }

    // The loader and the sprite on device loss and on reset.
    void LoseSprite()
    {
        if (loader_)
            loader_->OnLostDevice();
        if (sprite_) {
            // The sprite is told of the loss and then dropped altogether; RemakeSprite makes a new
            // one after the reset.
            sprite_->OnLostDevice();
            sprite_.reset();
        }
    }
    // The loader is told of the reset even if no device is there; the result then is E_FAIL and
    // the sprite is left as it was.
    HRESULT RemakeSprite()
    {
        if (loader_)
            loader_->OnResetDevice();
        Device* device = GetDevice();
        if (device && bridge_)
            sprite_.reset(bridge_->CreateSprite(device));
        return device && sprite_ ? 0 : E_FAIL;
    }

    // Level 0 of a new texture from the caller's pixels; the format is the
    // version's D3DFORMAT.
    template <class Format, class Surface, class TextureIface, class Load>
    static HRESULT LoadLevelZero(TextureIface* texture, Load load, UINT width, UINT height, const void* pixels,
                                 DWORD pixelFormat, DWORD colourKey)
    {
        // A pitch of zero means that the row length of this format is not known, and nothing is
        // loaded.
        UINT pitch = SourcePitch(pixelFormat, width);
        if (!pitch || !load)
            return E_FAIL;
        Surface* level = nullptr;
        HRESULT hr = texture->GetSurfaceLevel(0, &level);
        if (FAILED(hr))
            return hr;
        RECT source = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
        constexpr DWORD kFilterNone = 1;
        // The null arguments are the palettes and the destination rectangle, which then is the
        // whole level. Without a filter pixels are copied one to one and never scaled.
        hr = load(level, nullptr, nullptr, pixels, static_cast<Format>(pixelFormat), pitch, nullptr, &source,
                  kFilterNone, colourKey);
        level->Release();
        return hr;
    }

    // Framework and bridge are borrowed and must outlive the renderer; the loader and the sprite
    // are owned.
    D3DFrameworkT<Device>* framework_;
    D3DXBridgeT<Device>* bridge_;
    std::unique_ptr<D3DResLoader> loader_;
    std::unique_ptr<D3DSprite> sprite_;
};
