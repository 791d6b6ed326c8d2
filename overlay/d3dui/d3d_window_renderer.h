// What widgets paint through. The base gives the composite lines and frames;
// the version renderers give fills, textures, text and device handling.
#pragma once

#include "overlay/d3dui/d3d_elements.h"

#include <windows.h>

class D3DFramework;
class D3DResLoader;

class D3DWindowRenderer {
public:
    virtual ~D3DWindowRenderer() = default;
    virtual D3DFramework* GetFramework() { return nullptr; }
    virtual D3DResLoader* GetResLoader() { return nullptr; }
    virtual HRESULT FillRect(const RECT& rect, DWORD colour, bool depthOff) { return 0; }
    virtual HRESULT FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, DWORD colour) { return 0; }
    virtual HRESULT DrawHLine(int y, int x1, int x2, DWORD colour, int thickness);
    virtual HRESULT DrawFrame(const RECT& rect, DWORD colour);
    virtual HRESULT DrawFrame3D(const RECT& rect, DWORD a, DWORD b);
    virtual HRESULT DrawHLine3D(int y, int x1, int x2, DWORD a, DWORD b, int thickness);
    virtual HRESULT DrawVLine(int x, int y1, int y2, DWORD colour, int thickness);
    virtual HRESULT DrawVLine3D(int x, int y1, int y2, DWORD a, DWORD b, int thickness);
    virtual HRESULT DrawTexture(D3DTexture* texture, const RECT& dest, RECT* source, bool stretch) { return 0; }
    virtual HRESULT DrawText(D3DFont* font, const wchar_t* text, RECT* rect, DWORD format, DWORD colour) { return 0; }
    // pixelFormat is a D3DFORMAT value.
    virtual D3DTexture* CreateTexture(UINT width, UINT height, const void* pixels, DWORD pixelFormat,
                                      bool alpha, DWORD colourKey) { return nullptr; }
    // New pixels of the texture's own size into a texture CreateTexture made
    // without alpha: a video frame makes no texture of its own.
    virtual HRESULT LoadTexture(D3DTexture* texture, const void* pixels, DWORD pixelFormat) { return E_NOTIMPL; }
    virtual HRESULT OnLostDevice() { return 0; }
    virtual HRESULT OnResetDevice() { return 0; }
    virtual HRESULT TestCooperativeLevel() { return E_FAIL; }
    virtual HRESULT BeginDraw() { return E_FAIL; }
    virtual HRESULT EndDraw() { return 0; }
    virtual bool Init() { return false; }

    // Off-screen layers of the back buffer's size that hold drawing kept
    // from frame to frame (D3DLayerCache); a back end without them has 0.
    virtual int LayerCount() { return 0; }
    // Drawing goes into the layer, emptied first, until EndLayer.
    virtual bool BeginLayer(int index) { return false; }
    virtual void EndLayer() {}
    // The part of the layer within bounds, where its drawing lies.
    virtual HRESULT DrawLayer(int index, const RECT& bounds) { return E_FAIL; }
};

// Bytes per row of a source picture for CreateTexture (a D3DFORMAT value);
// 0 for a format the renderers do not take.
UINT SourcePitch(DWORD format, UINT width);
