#include "overlay/d3dui/d3d_window_renderer.h"

HRESULT D3DWindowRenderer::DrawHLine(int y, int x1, int x2, DWORD colour, int thickness)
{
    return FillRect(RECT{x1, y, x2, y + thickness}, colour, false);
}

HRESULT D3DWindowRenderer::DrawVLine(int x, int y1, int y2, DWORD colour, int thickness)
{
    return FillRect(RECT{x, y1, x + thickness, y2}, colour, false);
}

HRESULT D3DWindowRenderer::DrawHLine3D(int y, int x1, int x2, DWORD a, DWORD b, int thickness)
{
    HRESULT hr = DrawHLine(y, x1, x2, a, thickness);
    if (FAILED(hr))
        return hr;
    return DrawHLine(y + 1, x1 + 1, x2 + 1, b, thickness);
}

HRESULT D3DWindowRenderer::DrawVLine3D(int x, int y1, int y2, DWORD a, DWORD b, int thickness)
{
    HRESULT hr = DrawVLine(x, y1, y2, a, thickness);
    if (FAILED(hr))
        return hr;
    return DrawVLine(x + 1, y1 + 1, y2 + 1, b, thickness);
}

HRESULT D3DWindowRenderer::DrawFrame(const RECT& r, DWORD colour)
{
    HRESULT hr;
    if (FAILED(hr = DrawHLine(r.top, r.left, r.right, colour, 1))) return hr;
    if (FAILED(hr = DrawHLine(r.bottom, r.left, r.right, colour, 1))) return hr;
    if (FAILED(hr = DrawVLine(r.left, r.top, r.bottom, colour, 1))) return hr;
    return DrawVLine(r.right, r.top, r.bottom, colour, 1);
}

HRESULT D3DWindowRenderer::DrawFrame3D(const RECT& r, DWORD a, DWORD b)
{
    HRESULT hr;
    if (FAILED(hr = DrawHLine3D(r.top, r.left, r.right, a, b, 1))) return hr;
    if (FAILED(hr = DrawHLine3D(r.bottom, r.left, r.right, a, b, 1))) return hr;
    if (FAILED(hr = DrawVLine3D(r.left, r.top, r.bottom, a, b, 1))) return hr;
    return DrawVLine3D(r.right, r.top, r.bottom, a, b, 1);
}

UINT SourcePitch(DWORD format, UINT width)
{
    constexpr DWORD kYuy2 = 0x32595559;  // 'YUY2'
    switch (format) {
    case 20: return width * 3;                      // R8G8B8
    case 21: case 22: return width * 4;             // A8R8G8B8, X8R8G8B8
    case 23: case 24: case 25: return width * 2;    // R5G6B5, X1R5G5B5, A1R5G5B5
    case kYuy2: return width * 2;
    case 41: return width;                          // P8
    default: return 0;
    }
}
