#include "player/ui/widget_draw.h"

#include <string>

#include "platform/mfcwin/afxwin.h"
#include "player/ui/skin_picture.h"

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(info), &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

HWND MainWindowForDrawing()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : nullptr;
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
    HDC client = ::GetDC(host);
    HDC memory = ::CreateCompatibleDC(client);
    HBITMAP picture = ::CreateCompatibleBitmap(client, width, height);
    if (memory && picture) {
        HGDIOBJ old = ::SelectObject(memory, picture);
        draw(memory, width, height);
        ::TransparentBlt(dc ? dc : client, rect.left, rect.top, width, height, memory, 0, 0, width, height, key);
        ::SelectObject(memory, old);
    }
    if (picture)
        ::DeleteObject(picture);
    if (memory)
        ::DeleteDC(memory);
    ::ReleaseDC(host, client);
}

namespace {

// Frame k of the image goes to bitmaps[k]; whether the last one was stored.
bool CutFrames(HBITMAP* bitmaps, int count, HBITMAP image, HWND window)
{
    const SIZE size = BitmapSize(image);
    const int frameWidth = size.cx / count;
    if (frameWidth <= 0 || size.cy <= 0)
        return false;
    HDC screen = ::GetDC(window);
    HDC source = ::CreateCompatibleDC(screen);
    HDC target = ::CreateCompatibleDC(screen);
    HGDIOBJ oldSource = ::SelectObject(source, image);
    bool last = false;
    for (int k = 0; k < count; ++k) {
        HBITMAP frame = ::CreateCompatibleBitmap(screen, frameWidth, size.cy);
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
    ::ReleaseDC(window, screen);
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
    HWND window = nullptr;
    if (!archive) {
        image = static_cast<HBITMAP>(::LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        window = MainWindowForDrawing();
    } else {
        std::string bytes;
        if (!ReadSkinArchiveEntry(archive, path, bytes))
            return false;
        if (IPicture* picture = LoadPictureFromMemory(bytes.data(), bytes.size())) {
            RenderPictureToBitmap(image, picture, colour);
            picture->Release();
        }
        window = ::GetDesktopWindow();
    }
    if (!image)
        return false;
    const bool stored = CutFrames(bitmaps, count, image, window);
    ::DeleteObject(image);
    return stored;
}

}  // namespace KW::Window::UI
