/*
 * Turns skin images into GDI bitmaps. A plain path goes straight to the system's BMP loader; with
 * an archive, the entry's bytes are read into memory, wrapped in a stream, decoded by OLE and
 * drawn into a new bitmap. The bitmap parameters work both ways: a handle that is not null makes
 * the call fail and stays untouched, and on success the caller owns the new one.
 */
#include "player/ui/skin_picture.h"

#include <olectl.h>

#include <cstring>

#include "platform/unzip/unzipper.h"
#include "player/ui/widget_draw.h"

std::string SkinArchiveEntryName(const wchar_t* path)
{
    if (!path)
        return {};
    while (*path == L'\\')
        ++path;
    const int size = ::WideCharToMultiByte(CP_ACP, 0, path, -1, nullptr, 0, nullptr, nullptr);
    // The size counts the terminating null: "\a\b.bmp" is converted from "a\b.bmp", giving size 8
    // and a string of 7 characters.
    std::string name(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        ::WideCharToMultiByte(CP_ACP, 0, path, -1, name.data(), size, nullptr, nullptr);
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return name;
}

bool ReadSkinArchiveEntry(CUnzipper* archive, const wchar_t* path, std::string& bytes)
{
    return archive && archive->GotoFile(SkinArchiveEntryName(path).c_str(), true) &&
           archive->ReadCurrent(bytes, kMaxSkinArchiveEntry);
}

bool LoadSkinBitmap(HBITMAP& bitmap, const wchar_t* path, COLORREF background, CUnzipper* archive)
{
    if (bitmap || !path)
        return false;
    if (!archive) {
        bitmap = static_cast<HBITMAP>(::LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        return bitmap != nullptr;
    }
    std::string bytes;
    if (!ReadSkinArchiveEntry(archive, path, bytes))
        return false;
    IPicture* picture = LoadPictureFromMemory(bytes.data(), bytes.size());
    if (!picture)
        return false;
    const bool rendered = RenderPictureToBitmap(bitmap, picture, background);
    picture->Release();
    return rendered;
}

IPicture* LoadPictureFromMemory(const void* bytes, size_t length)
{
    if (!bytes || !length)
        return nullptr;
    // CreateStreamOnHGlobal needs a movable block.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, length);
    if (!block)
        return nullptr;
    void* target = ::GlobalLock(block);
    if (!target) {
        ::GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, bytes, length);
    ::GlobalUnlock(block);
    IStream* stream = nullptr;
    // TRUE hands the block to the stream, so it is freed by hand only when no stream was made.
    if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &stream))) {
        ::GlobalFree(block);
        return nullptr;
    }
    IPicture* picture = nullptr;
    if (FAILED(::OleLoadPicture(stream, static_cast<LONG>(length), FALSE, IID_IPicture,
                                reinterpret_cast<void**>(&picture))))
        picture = nullptr;
    // The last reference to the stream also frees the block; the picture has been read from it by
    // now.
    stream->Release();
    return picture;
}

SIZE PictureSizeInPixels(IPicture* picture)
{
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    HDC screen = ::GetDC(nullptr);
    // An inch is 2540 HIMETRIC units, so at 96 dpi a width of 1000 becomes 37.8, which MulDiv
    // rounds to 38 pixels.
    const SIZE size{::MulDiv(width, ::GetDeviceCaps(screen, LOGPIXELSX), 2540),
                    ::MulDiv(height, ::GetDeviceCaps(screen, LOGPIXELSY), 2540)};
    ::ReleaseDC(nullptr, screen);
    return size;
}

bool RenderPictureToBitmap(HBITMAP& bitmap, IPicture* picture, COLORREF background)
{
    if (bitmap || !picture)
        return false;
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    const SIZE size = PictureSizeInPixels(picture);
    if (size.cx <= 0 || size.cy <= 0)
        return false;
    HWND window = MainWindowForDrawing();
    HDC screen = ::GetDC(window);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP made = ::CreateCompatibleBitmap(screen, size.cx, size.cy);
    bool ok = false;
    if (memory && made) {
        HGDIOBJ old = ::SelectObject(memory, made);
        if (background != kNoBackground) {
            HBRUSH brush = ::CreateSolidBrush(background);
            const RECT all{0, 0, size.cx, size.cy};
            ::FillRect(memory, &all, brush);
            ::DeleteObject(brush);
        }
        // HIMETRIC y runs upwards, so the source starts at the full height and has a negative
        // extent; otherwise the picture would come out upside down.
        ok = SUCCEEDED(picture->Render(memory, 0, 0, size.cx, size.cy, 0, height, width, -height, nullptr));
        ::SelectObject(memory, old);
    }
    if (memory)
        ::DeleteDC(memory);
    ::ReleaseDC(window, screen);
    // The handle is passed out only after a successful render; on failure the caller's variable
    // stays null.
    if (ok)
        bitmap = made;
    else if (made)
        ::DeleteObject(made);
    return ok;
}
