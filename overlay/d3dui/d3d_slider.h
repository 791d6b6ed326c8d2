// The skin's horizontal slider (seek and volume bars): drawn from four skin
// pictures; clicks and drags go to its script handler or the parent's OnScroll.
#pragma once

#include "overlay/d3dui/d3d_scroll_bar.h"

#include <string>

class D3DTexture;

class D3DSlider : public D3DScrollCtrl {
public:
    D3DSlider();

    int OnLButtonDown(WPARAM keys, POINT& point) override;
    bool MoveBy(int dx, int dy, POINT point) override;
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
    virtual bool CreateSlider(D3DWindow* parent, int controlId, int x, int y, int width, int height);
    virtual HRESULT DrawTrack(D3DWindowRenderer* renderer);
    virtual HRESULT DrawThumb(D3DWindowRenderer* renderer);
    virtual HRESULT DrawFill(int value, int low, int high, D3DWindowRenderer* renderer, D3DTexture* texture);

    // -1 clears; a value outside the range is refused. Nothing is reported.
    bool SetPos(int value);
    bool SetEndPos(int value);
    // Taken only when the resource loader has all four textures.
    bool SetImages(ImageRef track, ImageRef positionFill, ImageRef thumb, ImageRef endFill);
    void SetHandlerName(const wchar_t* name);
    // Range units for an x relative to the slider's left edge, in the range.
    int PosFromPoint(int x) const;

    int Position() const { return position_; }
    int EndPosition() const { return endPosition_; }
    int minimum = 0;
    int maximum = 100;

private:
    bool StoreInRange(int& member, int value) const;
    void Report(int code, int value);
    D3DTexture* TextureOf(D3DWindowRenderer* renderer, ImageRef image) const;

    int position_ = -1;
    int endPosition_ = -1;
    int fillStart_ = -1;
    int fillEnd_ = -1;
    ImageRef track_ = kNoImage, positionFill_ = kNoImage, thumb_ = kNoImage, endFill_ = kNoImage;
    std::wstring handler_;
};
