#include "player/ui/widgets/widget_pixels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace KW::Window::UI {
namespace {

// Kept in the header's resolution fields, which no drawing reads.
constexpr LONG kMark = 0x5EED;

struct Pixels {
    BYTE* top = nullptr;  // the first row on screen
    ptrdiff_t stride = 0;  // negative for a bottom-up bitmap
    int width = 0;
    int height = 0;
    uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(top + stride * y); }
};

bool PixelsOf(HBITMAP bitmap, Pixels& pixels)
{
    DIBSECTION dib{};
    if (!bitmap || ::GetObjectW(bitmap, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits ||
        dib.dsBm.bmBitsPixel != 32 || dib.dsBmih.biCompression != BI_RGB || dib.dsBmih.biXPelsPerMeter != kMark ||
        dib.dsBmih.biYPelsPerMeter != kMark)
        return false;
    const ptrdiff_t stride = dib.dsBm.bmWidthBytes;
    pixels.width = dib.dsBm.bmWidth;
    pixels.height = dib.dsBm.bmHeight;
    pixels.top = static_cast<BYTE*>(dib.dsBm.bmBits) + stride * (pixels.height - 1);
    pixels.stride = -stride;
    return true;
}

// Device and logical coordinates are one and only a rectangle clips.
bool IsPlainContext(HDC dc, RECT& clip)
{
    POINT viewport{}, window{};
    return ::GetObjectType(dc) == OBJ_MEMDC && ::GetMapMode(dc) == MM_TEXT &&
           ::GetGraphicsMode(dc) == GM_COMPATIBLE && ::GetLayout(dc) == 0 && ::GetViewportOrgEx(dc, &viewport) &&
           ::GetWindowOrgEx(dc, &window) && !viewport.x && !viewport.y && !window.x && !window.y &&
           ::GetClipBox(dc, &clip) == SIMPLEREGION;
}

bool Copy(const Pixels& to, RECT clip, int x, int y, const Pixels& from, const RECT& area, const COLORREF* key)
{
    if (area.left < 0 || area.top < 0 || area.right > from.width || area.bottom > from.height ||
        area.right < area.left || area.bottom < area.top)
        return false;
    clip.left = std::max<LONG>(clip.left, 0);
    clip.top = std::max<LONG>(clip.top, 0);
    clip.right = std::min<LONG>(clip.right, to.width);
    clip.bottom = std::min<LONG>(clip.bottom, to.height);
    const int left = std::max<int>(x, clip.left), top = std::max<int>(y, clip.top);
    const int right = std::min<int>(x + (area.right - area.left), clip.right);
    const int bottom = std::min<int>(y + (area.bottom - area.top), clip.bottom);
    if (right <= left || bottom <= top)
        return true;
    // Whatever GDI drew into either bitmap lands before the pixels are read.
    ::GdiFlush();
    const uint32_t keyPixel = key ? (GetRValue(*key) << 16) | (GetGValue(*key) << 8) | GetBValue(*key) : 0;
    for (int row = top; row < bottom; ++row) {
        uint32_t* out = to.Row(row) + left;
        const uint32_t* in = from.Row(area.top + row - y) + area.left + left - x;
        const int count = right - left;
        if (!key) {
            std::memmove(out, in, sizeof(uint32_t) * static_cast<size_t>(count));
            continue;
        }
        for (int i = 0; i < count; ++i)
            out[i] = (in[i] == keyPixel ? out[i] : in[i]) & 0x00FFFFFF;
    }
    return true;
}

}  // namespace

HBITMAP CreatePixelBitmap(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width > 0 ? width : 1;
    info.bmiHeader.biHeight = height > 0 ? height : 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biXPelsPerMeter = kMark;
    info.bmiHeader.biYPelsPerMeter = kMark;
    void* bits = nullptr;
    return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

bool CopyPixels(HBITMAP target, int x, int y, HBITMAP source, const RECT& from, const COLORREF* key)
{
    Pixels to, in;
    if (target == source || !PixelsOf(target, to) || !PixelsOf(source, in))
        return false;
    return Copy(to, RECT{0, 0, to.width, to.height}, x, y, in, from, key);
}

bool CopyPixelsToContext(HDC target, int x, int y, HBITMAP source, const RECT& from, const COLORREF* key)
{
    RECT clip{};
    Pixels to, in;
    if (!target || !IsPlainContext(target, clip))
        return false;
    // A bitmap selected in the target could not be selected to be read from.
    const auto selected = static_cast<HBITMAP>(::GetCurrentObject(target, OBJ_BITMAP));
    if (selected == source || !PixelsOf(selected, to) || !PixelsOf(source, in))
        return false;
    return Copy(to, clip, x, y, in, from, key);
}

}  // namespace KW::Window::UI
