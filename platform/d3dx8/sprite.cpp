// The D3DX 8 sprite: textured rectangles with scaling and translation.
#include "platform/d3dx8/device_object.h"
#include "platform/d3dx8/quad.h"

#include <memory>

namespace {

class Sprite : public DeviceObject<ID3DXSprite> {
public:
    using DeviceObject::DeviceObject;
    ~Sprite() override { saved_.reset(); }

    HRESULT STDMETHODCALLTYPE Begin() override
    {
        if (!saved_)
            saved_ = std::make_unique<SavedDeviceState>(device_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Draw(IDirect3DTexture8* texture, const RECT* source, const D3DXVECTOR2* scaling,
                                   const D3DXVECTOR2*, FLOAT, const D3DXVECTOR2* translation, D3DCOLOR colour) override
    {
        float sx = scaling ? scaling->x : 1.0f, sy = scaling ? scaling->y : 1.0f;
        float tx = translation ? translation->x : 0.0f, ty = translation ? translation->y : 0.0f;
        return DrawScaled(texture, source, sx, sy, tx, ty, colour);
    }
    HRESULT STDMETHODCALLTYPE DrawTransform(IDirect3DTexture8* texture, const RECT* source,
                                            const D3DXMATRIX* transform, D3DCOLOR colour) override
    {
        if (!transform)
            return D3DERR_INVALIDCALL;
        return DrawScaled(texture, source, transform->_11, transform->_22, transform->_41, transform->_42, colour);
    }
    HRESULT STDMETHODCALLTYPE End() override
    {
        saved_.reset();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnLostDevice() override
    {
        saved_.reset();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnResetDevice() override { return S_OK; }

private:
    HRESULT DrawScaled(IDirect3DTexture8* texture, const RECT* source, float sx, float sy, float tx, float ty,
                       D3DCOLOR colour)
    {
        D3DSURFACE_DESC desc = {};
        if (!texture || FAILED(texture->GetLevelDesc(0, &desc)) || desc.Width == 0 || desc.Height == 0)
            return D3DERR_INVALIDCALL;
        RECT s = source ? *source : RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
        QuadCorners q;
        q.x0 = tx;
        q.y0 = ty;
        q.x1 = tx + (s.right - s.left) * sx;
        q.y1 = ty + (s.bottom - s.top) * sy;
        q.u0 = static_cast<float>(s.left) / desc.Width;
        q.v0 = static_cast<float>(s.top) / desc.Height;
        q.u1 = static_cast<float>(s.right) / desc.Width;
        q.v1 = static_cast<float>(s.bottom) / desc.Height;
        // Outside Begin and End the sprite keeps the caller's state itself.
        std::unique_ptr<SavedDeviceState> own = saved_ ? nullptr : std::make_unique<SavedDeviceState>(device_);
        SetQuadStates(device_);
        return DrawQuad(device_, texture, q, colour);
    }

    std::unique_ptr<SavedDeviceState> saved_;
};

}  // namespace

extern "C" HRESULT WINAPI D3DXCreateSprite(IDirect3DDevice8* device, ID3DXSprite** out)
{
    if (!device || !out)
        return D3DERR_INVALIDCALL;
    *out = new Sprite(device);
    return S_OK;
}
