// The video window of the in-game player window: the newest frame of the
// player's shared-memory renderer, drawn letterboxed as a texture.
#pragma once

#include "overlay/d3dui/d3d_static.h"
#include "framework/system/tx_render_format.h"
#include "framework/system/xmmf.h"

#include <memory>

class D3DTexture;

// Width and height adjustments (zero or negative) that keep a w x h picture's
// ratio in a W x H window: bars above and below, or left and right.
void ComputeLetterbox(int W, int H, int w, int h, int* widthAdjust, int* heightAdjust);

class RenderWnd : public D3DWindow {
public:
    // How long a frame waits for the writer before the last one is drawn again.
    static constexpr DWORD kMutexWait = 5;

    RenderWnd();
    ~RenderWnd() override;
    int OnLButtonDblClk(WPARAM keys, POINT& point) override;
    int OnRButtonUp(WPARAM keys, POINT& point) override;
    int OnMouseMove(WPARAM keys, POINT& point) override;
    int OnMouseWheel(UINT16 delta, POINT& point) override;
    void OnSize(int width, int height) override;
    int OnLostDevice(D3DWindowRenderer* renderer) override;
    int OnResetDevice(D3DWindowRenderer* renderer) override;
    bool OnCreate() override;
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;

    void UpdateLetterbox();
    void SetLetterboxDirty() { letterboxDirty_ = true; }
    D3DOSD& Osd() { return osd_; }
    int VideoWidth() const { return videoWidth_; }
    int VideoHeight() const { return videoHeight_; }
    int WidthAdjust() const { return widthAdjust_; }
    int HeightAdjust() const { return heightAdjust_; }
    bool HasTexture() const { return texture_ != nullptr; }
    // Textures made so far, for checks of the frame counter rule.
    int TexturesMade() const { return texturesMade_; }
    // Frames loaded into the texture made before.
    int FramesLoaded() const { return framesLoaded_; }

private:
    // Reads a new frame into the texture under the writer's mutex.
    void ReadFrame(D3DWindowRenderer* renderer);

    KW::XMMF<KW::TxRenderPacket> reader_;
    bool open_ = false;
    uint64_t lastCounter_ = 0;
    std::unique_ptr<D3DTexture> texture_;
    // The frame before: the framework draws a frame's recording after the
    // tree was painted twice, and both paintings may have read a frame of a
    // new size.
    std::unique_ptr<D3DTexture> previous_;
    D3DOSD osd_;
    bool letterboxDirty_ = true;
    int widthAdjust_ = 0;
    int heightAdjust_ = 0;
    int videoWidth_ = 0;
    int videoHeight_ = 0;
    int texturesMade_ = 0;
    int framesLoaded_ = 0;
    unsigned readInFrame_ = 0;
};
