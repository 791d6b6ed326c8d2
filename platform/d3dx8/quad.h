// A textured, tinted, alpha-blended rectangle in screen pixels: what the
// font and the sprite draw with.
#pragma once

#include <d3d8.h>

struct QuadCorners {
    float x0, y0, x1, y1;  // screen pixels
    float u0, v0, u1, v1;  // texture coordinates
};

void SetQuadStates(IDirect3DDevice8* device);
HRESULT DrawQuad(IDirect3DDevice8* device, IDirect3DTexture8* texture, const QuadCorners& q, D3DCOLOR colour);

// Saves the device's whole state on construction and puts it back after.
class SavedDeviceState {
public:
    explicit SavedDeviceState(IDirect3DDevice8* device);
    ~SavedDeviceState();
    SavedDeviceState(const SavedDeviceState&) = delete;
    SavedDeviceState& operator=(const SavedDeviceState&) = delete;

private:
    IDirect3DDevice8* device_;
    DWORD token_ = 0;
};
