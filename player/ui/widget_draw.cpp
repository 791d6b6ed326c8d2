#include "player/ui/widget_draw.h"

#include <string>

#include "player/ui/skin_picture.h"

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(info), &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

HBITMAP CreateScreenBitmap(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width > 0 ? width : 1;
    info.bmiHeader.biHeight = height > 0 ? height : 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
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
    HDC source = ::CreateCompatibleDC(nullptr);
    HDC target = ::CreateCompatibleDC(nullptr);
    HGDIOBJ oldSource = ::SelectObject(source, image);
    bool last = false;
    for (int k = 0; k < count; ++k) {
        HBITMAP frame = CreateScreenBitmap(frameWidth, size.cy);
        last = frame != nullptr;
        if (!frame)
            continue;
        HGDIOBJ oldTarget = ::SelectObject(target, frame);
        ::BitBlt(target, 0, 0, frameWidth, size.cy, source, k * frameWidth, 0, SRCCOPY);
        ::SelectObject(target, oldTarget);
        bitmaps[k] = frame;
    }
    ::SelectObject(source, oldSource);
    ::DeleteDC(source);
    ::DeleteDC(target);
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
