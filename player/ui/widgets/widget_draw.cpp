#include "player/ui/widgets/widget_draw.h"

#include <string>

#include "player/ui/skin/skin_picture.h"
#include "player/ui/widgets/widget_pixels.h"

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(info), &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

HBITMAP CreateScreenBitmap(int width, int height)
{
    return KW::Window::UI::CreatePixelBitmap(width, height);
}

HFONT CreateIconTitleFont()
{
    LOGFONTW font{};
    if (!::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(font), &font, 0))
        return nullptr;
    return ::CreateFontIndirectW(&font);
}

namespace KW::Window::UI {

bool BlitBitmap(HDC dc, const RECT& d, int sx, int sy, int sw, int sh, HBITMAP bitmap, int mode,
                COLORREF transparent)
{
    const int dw = d.right - d.left, dh = d.bottom - d.top;
    if (dw < 1 || dh < 1 || !bitmap)
        return false;
    // Copies and same-size keyed or stretched blits touch the pixels alone.
    if (mode == kBlitCopy || (dw == sw && dh == sh)) {
        const COLORREF* key = mode == kBlitKeyed ? &transparent : nullptr;
        if (CopyPixelsToContext(dc, d.left, d.top, bitmap, RECT{sx, sy, sx + dw, sy + dh}, key))
            return true;
    }
    HDC memory = ::CreateCompatibleDC(dc);
    if (!memory)
        return false;
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    if (!old) {
        ::DeleteDC(memory);
        return false;
    }
    switch (mode) {
    case kBlitCopy:
        ::BitBlt(dc, d.left, d.top, dw, dh, memory, sx, sy, SRCCOPY);
        break;
    case kBlitStretch:
        ::StretchBlt(dc, d.left, d.top, dw, dh, memory, sx, sy, sw, sh, SRCCOPY);
        break;
    default:
        if (dw == sw && dh == sh)
            ::TransparentBlt(dc, d.left, d.top, dw, dh, memory, sx, sy, sw, sh, transparent);
        else
            ::StretchBlt(dc, d.left, d.top, dw, dh, memory, sx, sy, sw, sh, SRCCOPY);
        break;
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    return true;
}

bool DrawBitmapTransparent(HDC dc, const RECT& destination, HBITMAP bitmap, int mode, COLORREF transparent)
{
    if (!bitmap)
        return false;
    const SIZE size = BitmapSize(bitmap);
    return BlitBitmap(dc, destination, 0, 0, size.cx, size.cy, bitmap, mode, transparent);
}

void PaintKeyedOffscreen(HWND host, HDC dc, const RECT& rect, COLORREF key,
                         const std::function<void(HDC memory, int width, int height)>& draw)
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC client = dc ? nullptr : ::GetDC(host);
    HDC target = dc ? dc : client;
    HDC memory = ::CreateCompatibleDC(target);
    HBITMAP picture = CreateScreenBitmap(width, height);
    if (memory && picture) {
        HGDIOBJ old = ::SelectObject(memory, picture);
        draw(memory, width, height);
        if (!CopyPixelsToContext(target, rect.left, rect.top, picture, RECT{0, 0, width, height}, &key))
            ::TransparentBlt(target, rect.left, rect.top, width, height, memory, 0, 0, width, height, key);
        ::SelectObject(memory, old);
    }
    if (picture)
        ::DeleteObject(picture);
    if (memory)
        ::DeleteDC(memory);
    if (client)
        ::ReleaseDC(host, client);
}

namespace {

// Frame k of the image goes to bitmaps[k]; whether the last one was stored.
bool CutFrames(HBITMAP* bitmaps, int count, HBITMAP image)
{
    const SIZE size = BitmapSize(image);
    const int frameWidth = size.cx / count;
    if (frameWidth <= 0 || size.cy <= 0)
        return false;
    // Contexts only for a strip whose pixels cannot be copied directly.
    HDC source = nullptr, target = nullptr;
    HGDIOBJ oldSource = nullptr;
    bool last = false;
    for (int k = 0; k < count; ++k) {
        HBITMAP frame = CreateScreenBitmap(frameWidth, size.cy);
        last = frame != nullptr;
        if (!frame)
            continue;
        bitmaps[k] = frame;
        if (CopyPixels(frame, 0, 0, image, RECT{k * frameWidth, 0, (k + 1) * frameWidth, size.cy}, nullptr))
            continue;
        if (!source) {
            source = ::CreateCompatibleDC(nullptr);
            target = ::CreateCompatibleDC(nullptr);
            oldSource = ::SelectObject(source, image);
        }
        HGDIOBJ oldTarget = ::SelectObject(target, frame);
        ::BitBlt(target, 0, 0, frameWidth, size.cy, source, k * frameWidth, 0, SRCCOPY);
        ::SelectObject(target, oldTarget);
    }
    if (source) {
        ::SelectObject(source, oldSource);
        ::DeleteDC(source);
        ::DeleteDC(target);
    }
    return last;
}

}  // namespace

bool SplitImageStrip(HBITMAP* bitmaps, int count, const wchar_t* path, COLORREF colour, CUnzipper* archive)
{
    if (count <= 0 || !path)
        return false;
    for (int k = 0; k < count; ++k)
        if (bitmaps[k])
            return false;
    HBITMAP image = nullptr;
    if (!LoadSkinBitmap(image, path, colour, archive))
        return false;
    const bool stored = CutFrames(bitmaps, count, image);
    ::DeleteObject(image);
    return stored;
}

}  // namespace KW::Window::UI
