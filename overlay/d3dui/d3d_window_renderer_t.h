// What both version renderers share: ownership of the loader and the sprite,
// and the sprite-drawn textures and texts.
#pragma once

#include "overlay/d3dui/d3d_res_loader.h"
#include "overlay/d3dui/d3d_window_renderer.h"
#include "overlay/d3dui/d3dx_bridge.h"

#include <memory>

class D3DFramework;

template <class Device>
class D3DWindowRendererT : public D3DWindowRenderer {
public:
    D3DWindowRendererT(D3DFramework* framework, D3DXBridgeT<Device>* bridge) : framework_(framework), bridge_(bridge) {}
    ~D3DWindowRendererT() override
    {
        sprite_.reset();
        loader_.reset();
    }

    D3DFramework* GetFramework() override { return framework_; }
    D3DResLoader* GetResLoader() override { return loader_.get(); }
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
    HRESULT TestCooperativeLevel() override { return E_FAIL; }
    HRESULT BeginDraw() override { return E_FAIL; }

    HRESULT DrawTexture(D3DTexture* texture, const RECT& dest, RECT* source, bool stretch) override
    {
        if (!sprite_ || !bridge_ || !bridge_->MatrixScaling() || !texture || !source)
            return E_FAIL;
        int destWidth = dest.right - dest.left, destHeight = dest.bottom - dest.top;
        int sourceWidth = source->right - source->left, sourceHeight = source->bottom - source->top;
        float sx = 1.0f, sy = 1.0f;
        if (stretch) {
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
        bridge_->MatrixScaling()(matrix, sx, sy, 1.0f);
        HRESULT hr = sprite_->SetTransform(matrix);
        if (FAILED(hr))
            return hr;
        float position[3] = {dest.left / sx, dest.top / sy, 0.0f};
        return sprite_->Draw(texture, source, nullptr, position, 0xffffffff);
    }

    HRESULT DrawText(D3DFont* font, const wchar_t* text, RECT* rect, DWORD format, DWORD colour) override
    {
        if (sprite_) {
            HRESULT hr = sprite_->Flush();
            if (FAILED(hr))
                return hr;
        }
        return font ? font->DrawText(text, rect, format, colour) : E_FAIL;
    }

    D3DSprite* Sprite() const { return sprite_.get(); }

protected:
    D3DFramework* framework_;
    D3DXBridgeT<Device>* bridge_;
    std::unique_ptr<D3DResLoader> loader_;
    std::unique_ptr<D3DSprite> sprite_;
};
