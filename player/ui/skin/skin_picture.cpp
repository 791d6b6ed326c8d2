/*
 * Turns picture files and archive entries into GDI bitmaps in the screen's format. The bytes are
 * read under a size cap, through the thread's cache when there is one, and the size their header
 * declares is checked before pixels are made. Plain BMP bytes are then copied straight into a
 * bitmap. What that path turns down goes to the system: LoadImageW for files, an OLE picture for
 * archive entries. A loaded bitmap belongs to the caller, and a failed load leaves the caller's
 * handle null.
 */
#include "player/ui/skin/skin_picture.h"

#include <olectl.h>

#include <cstring>

#include "platform/unzip/unzipper.h"
#include "player/ui/skin/gif_structure.h"
#include "player/ui/skin/skin_read_cache.h"
#include "player/ui/widgets/widget_draw.h"

std::string SkinArchiveEntryName(const wchar_t* path)
{
    if (!path)
        return {};
    while (*path == L'\\')
        ++path;
    // The size counts the terminating null: "a.bmp" gives 6 and a name of 5 characters. A failed
    // conversion gives 0 and an empty name.
    const int size = ::WideCharToMultiByte(CP_ACP, 0, path, -1, nullptr, 0, nullptr, nullptr);
    std::string name(size > 0 ? size - 1 : 0, '\0');
    // The null this call writes lands on the string's own terminator.
    if (size > 1)
        ::WideCharToMultiByte(CP_ACP, 0, path, -1, name.data(), size, nullptr, nullptr);
    for (char& c : name)
        if (c == '\\')
            c = '/';
    return name;
}

bool ReadSkinArchiveEntry(CUnzipper* archive, const wchar_t* path, std::string& bytes)
{
    // The entry must be found first, since ReadCurrent reads the one the archive stands on.
    return archive && archive->GotoFile(SkinArchiveEntryName(path).c_str(), true) &&
           archive->ReadCurrent(bytes, kMaxSkinArchiveEntry);
}

namespace {

// These four do no bounds check, so callers test the length first. The casts to uint8_t keep bytes
// above 0x7F from turning negative. Bytes 30 75 read as 0x7530 = 30000 here and as 0x3075 in Be16.
uint32_t Le16(const std::string& b, size_t at) { return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8; }
uint32_t Be16(const std::string& b, size_t at) { return uint8_t(b[at]) << 8 | uint8_t(b[at + 1]); }
uint32_t Le32(const std::string& b, size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
uint32_t Be32(const std::string& b, size_t at) { return Be16(b, at) << 16 | Be16(b, at + 2); }

// The size a picture's header declares; false for a kind not known here.
bool DeclaredPictureSize(const std::string& b, uint64_t& width, uint64_t& height, bool& known)
{
    // Tells the two kinds of false apart: still true means a known kind whose size could not be
    // found, which the cap check refuses.
    known = true;
    if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
        // The old 12-byte header holds 16-bit sizes; longer ones hold signed 32-bit sizes.
        if (Le32(b, 14) == 12) {
            width = Le16(b, 18), height = Le16(b, 20);
        } else {
            const int32_t w = int32_t(Le32(b, 18)), h = int32_t(Le32(b, 22));
            // A negative height marks rows stored top-down, so only the magnitude counts. Negating
            // in 64 bits also holds for the lowest 32-bit value.
            width = w < 0 ? -int64_t(w) : w, height = h < 0 ? -int64_t(h) : h;
        }
        return true;
    }
    // Four characters cover both GIF87a and GIF89a.
    if (b.size() >= 10 && b.compare(0, 4, "GIF8") == 0) {
        width = Le16(b, 6), height = Le16(b, 8);
        return true;
    }
    // The IHDR chunk comes first in a PNG: 8 bytes of signature, 4 of length and 4 of type put the
    // width at 16.
    if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
        width = Be32(b, 16), height = Be32(b, 20);
        return true;
    }
    if (b.size() >= 4 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8) {
        // Segment by segment to the frame header.
        for (size_t at = 2; at + 4 <= b.size();) {
            if (uint8_t(b[at]) != 0xFF)
                return false;
            const uint8_t marker = uint8_t(b[at + 1]);
            // A marker may be preceded by extra FF bytes, so step over one and look again.
            if (marker == 0xFF) {
                ++at;
                continue;
            }
            // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC
            // (arithmetic coding conditions).
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (at + 9 > b.size())
                    return false;
                // After the marker come 2 bytes of length and 1 of precision, then the height
                // before the width.
                height = Be16(b, at + 5), width = Be16(b, at + 7);
                return true;
            }
            // The length counts its own two bytes but not the marker. A segment at 2 with length
            // 16 puts the next one at 20.
            at += 2 + Be16(b, at + 2);
        }
        return false;
    }
    known = false;
    return false;
}

bool IsBmpSignature(const std::string& b)
{
    return b.size() >= 2 && b[0] == 'B' && b[1] == 'M';
}

// Whether the header, masks, colour table and pixels a BMP file declares lie inside its
// bytes. The system's picture loaders read where the headers point: a header size with
// a flipped high byte made Wine's loader fault far past the picture.
bool BmpPartsInBytes(const std::string& b)
{
    // 18 bytes are the least that hold the header size field at 14.
    if (!IsBmpSignature(b) || b.size() < 18)
        return false;
    const uint64_t headerSize = Le32(b, 14), offset = Le32(b, 10), size = b.size();
    // Once the header is known to lie inside the bytes, the field reader below can be bounded by
    // the header alone.
    if (headerSize < 12 || 14 + headerSize > size || offset > size)
        return false;
    const bool core = headerSize == 12;
    // Fields past a short header (some old ones end early) read as 0.
    auto field = [&](size_t at, int bytes) -> uint32_t {
        // A 16-byte header ends at 30: the bit count at 28 is read, while the compression at 30
        // counts as 0, which is BI_RGB.
        return at + bytes > 14 + headerSize ? 0 : bytes == 2 ? Le16(b, at) : Le32(b, at);
    };
    const uint64_t width = core ? field(18, 2) : field(18, 4);
    const int64_t rawHeight = core ? int64_t(field(20, 2)) : int64_t(int32_t(field(22, 4)));
    const uint64_t height = rawHeight < 0 ? uint64_t(-rawHeight) : uint64_t(rawHeight);
    const uint32_t bits = core ? field(24, 2) : field(28, 2);
    const uint32_t compression = core ? BI_RGB : field(30, 4);
    const uint64_t imageSize = core ? 0 : field(34, 4), used = core ? 0 : field(46, 4);
    // The cast brings the sign back, so a width with its top bit set is refused too.
    if (int32_t(width) <= 0 || height == 0)
        return false;
    const uint64_t available = size - offset;
    if (compression == BI_RLE8 || compression == BI_RLE4 || compression == BI_JPEG || compression == BI_PNG) {
        // The row formula does not apply to packed pixels, so the declared image size is checked,
        // and it must be there.
        if (imageSize == 0 || imageSize > available)
            return false;
    } else if (compression == BI_RGB || compression == BI_BITFIELDS) {
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return false;
        // Rows are padded to 4 bytes. At 24 bits a width of 2 gives (48 + 31) / 32 * 4 = 8 bytes,
        // so two rows need 16. The widest and tallest values allowed here still fit in 64 bits.
        if ((width * bits + 31) / 32 * 4 * height > available)
            return false;
    } else {
        return false;
    }
    // Zero or too large a colour count means a full table. At 8 bits a count of 2 needs 2 entries,
    // a count of 0 needs 256.
    const uint64_t colours = bits && bits <= 8 ? (used && used < (1u << bits) ? used : 1u << bits) : 0;
    // The basic 40-byte header has no room for the three colour masks, so they follow it as 12
    // more bytes.
    const uint64_t masks = compression == BI_BITFIELDS && headerSize == sizeof(BITMAPINFOHEADER) ? 12 : 0;
    // The old header's table entries are 3 bytes, the others 4.
    return 14 + headerSize + masks + colours * (core ? 3 : 4) <= size;
}

// An uncompressed BMP file's bytes as a bitmap; null for anything else, or
// for headers, colour tables or pixels that do not fit in the bytes.
HBITMAP BitmapOfBmpBytes(const std::string& bytes)
{
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    // Both structures are copied out next, so 54 bytes must be there.
    if (bytes.size() < sizeof(file) + sizeof(header))
        return nullptr;
    std::memcpy(&file, bytes.data(), sizeof(file));
    std::memcpy(&header, bytes.data() + sizeof(file), sizeof(header));
    const int bits = header.biBitCount;
    const bool plain = header.biCompression == BI_RGB ||
                       (header.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32));
    // These limits bound only the direct path. A BMP turned down here, such as a run-length coded
    // one, may still load through the system.
    if (file.bfType != 0x4D42 || header.biSize < sizeof(header) || header.biPlanes != 1 || !plain ||
        header.biWidth <= 0 || header.biWidth > 0x8000 || header.biHeight == 0 || header.biHeight < -0x8000 ||
        header.biHeight > 0x8000 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return nullptr;
    // SetDIBits reads the colour table and the rows through bare pointers, so their extent is
    // settled first.
    if (!BmpPartsInBytes(bytes))
        return nullptr;
    // Converting before the minus sign gives the magnitude: -3 becomes 3.
    const size_t height = header.biHeight < 0 ? -static_cast<size_t>(header.biHeight) : header.biHeight;
    // The header is read in place: it may be longer than the basic one.
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.data() + sizeof(file));
    // The bitmap gets the plain height, while the sign left in the header tells SetDIBits the
    // order of the rows.
    HBITMAP bitmap = CreateScreenBitmap(header.biWidth, static_cast<int>(height));
    // Straight into the DIB section: a context to draw through costs Wine
    // a look at the display set-up per picture.
    const bool drawn = bitmap && ::SetDIBits(nullptr, bitmap, 0, static_cast<UINT>(height),
                                             bytes.data() + file.bfOffBits, info, DIB_RGB_COLORS) != 0;
    if (!drawn && bitmap) {
        ::DeleteObject(bitmap);
        bitmap = nullptr;
    }
    return bitmap;
}

// A copy of any bitmap in the screen's format; the original is deleted.
HBITMAP InScreenFormat(HBITMAP image)
{
    const SIZE size = BitmapSize(image);
    // A null image or one without a size gives no copy; the image is deleted all the same, so
    // callers must not use it again.
    HBITMAP copy = size.cx > 0 && size.cy > 0 ? CreateScreenBitmap(size.cx, size.cy) : nullptr;
    HDC source = ::CreateCompatibleDC(nullptr);
    HDC target = ::CreateCompatibleDC(nullptr);
    if (copy && source && target) {
        // The former objects are selected back before the clean-up, since GDI does not delete a
        // bitmap that is still selected into a context.
        HGDIOBJ oldSource = ::SelectObject(source, image);
        HGDIOBJ oldTarget = ::SelectObject(target, copy);
        ::BitBlt(target, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
        ::SelectObject(source, oldSource);
        ::SelectObject(target, oldTarget);
    }
    if (source)
        ::DeleteDC(source);
    if (target)
        ::DeleteDC(target);
    ::DeleteObject(image);
    return copy;
}

bool ReadWholeFile(const wchar_t* path, std::string& bytes)
{
    HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    DWORD read = 0;
    // The cap is tested before memory is taken, which also keeps the size within the DWORD that
    // ReadFile needs.
    bool ok = ::GetFileSizeEx(file, &size) && size.QuadPart <= static_cast<LONGLONG>(kMaxSkinArchiveEntry);
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        // A short read counts as failure, so cut data is never handed on as a whole file.
        ok = ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
    }
    ::CloseHandle(file);
    return ok;
}

// A picture's file or entry, through the thread's read cache when one is open.
bool ReadPictureBytes(const wchar_t* path, CUnzipper* archive, std::string& bytes)
{
    SkinReadCache* cache = SkinReadCache::Current();
    if (cache)
        if (const auto* kept = cache->Find(archive, path)) {
            // Failures are kept as well, so a missing picture named by many widgets is looked for
            // once per cache.
            bytes = kept->second;
            return kept->first;
        }
    const bool read = archive ? ReadSkinArchiveEntry(archive, path, bytes) : ReadWholeFile(path, bytes);
    // A failed read may have left part of the data; it is dropped before the result is kept or
    // returned.
    if (!read)
        bytes.clear();
    if (cache)
        cache->Keep(archive, path, read, bytes);
    return read;
}

// A BMP file; what the plain reader does not take (compressed pixels, old
// headers, very large files) goes through the system's loader.
// The first bytes of a file, for its header.
std::string ReadFileStart(const wchar_t* path, DWORD size)
{
    std::string bytes(size, '\0');
    HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD read = 0;
    if (file == INVALID_HANDLE_VALUE || !::ReadFile(file, bytes.data(), size, &read, nullptr))
        read = 0;
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    // A short file gives fewer bytes than asked for, and a failed read gives none.
    bytes.resize(read);
    return bytes;
}

HBITMAP LoadBmpFile(const wchar_t* path)
{
    std::string bytes;
    const bool whole = ReadPictureBytes(path, nullptr, bytes);
    // A file over the read cap is still measured, by its first 64 bytes; the BMP size fields end
    // at 26. A missing file gives no bytes and passes as an unknown kind, then fails in
    // LoadImageW.
    if (!SkinPictureFitsCap(whole ? bytes : ReadFileStart(path, 64)))
        return nullptr;
    if (whole)
        if (HBITMAP bitmap = BitmapOfBmpBytes(bytes))
            return bitmap;
    auto* image = static_cast<HBITMAP>(::LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    // The system's bitmap is used up here: the caller gets the copy.
    return image ? InScreenFormat(image) : nullptr;
}

}  // namespace

bool SkinPictureFitsCap(const std::string& bytes)
{
    uint64_t width = 0, height = 0;
    bool known = false;
    if (!DeclaredPictureSize(bytes, width, height, known))
        return !known;  // other kinds are measured once loaded, before they are drawn
    // Both sides have at most 32 bits, so the product cannot overflow. 4096 x 4096 is exactly the
    // cap and passes.
    return width * height <= kMaxSkinPicturePixels;
}

bool LoadSkinBitmap(HBITMAP& bitmap, const wchar_t* path, COLORREF background, CUnzipper* archive)
{
    // A held bitmap makes the call fail without being touched, so the handle must start as null.
    if (bitmap || !path)
        return false;
    if (!archive) {
        bitmap = LoadBmpFile(path);
        return bitmap != nullptr;
    }
    std::string bytes;
    if (!ReadPictureBytes(path, archive, bytes))
        return false;
    // A plain BMP is drawn straight from its bytes: the OLE loader would make
    // a screen-compatible bitmap first.
    if (!SkinPictureFitsCap(bytes))
        return false;
    if ((bitmap = BitmapOfBmpBytes(bytes)))
        return true;
    // A run-length coded BMP with its parts in place goes on to the OLE loader; one whose parts
    // lie outside its bytes stops here.
    if (IsBmpSignature(bytes) && !BmpPartsInBytes(bytes))
        return false;
    IPicture* picture = LoadPictureFromMemory(bytes.data(), bytes.size());
    if (!picture)
        return false;
    const bool rendered = RenderPictureToBitmap(bitmap, picture, background);
    // The bitmap holds its own pixels, so the picture goes whether or not it was rendered.
    picture->Release();
    return rendered;
}

IPicture* LoadPictureFromMemory(const void* bytes, size_t length)
{
    // A GIF is checked block by block before the system sees it; other kinds go straight on.
    if (!bytes || !length || (IsGifSignature(bytes, length) && !IsWholeGif(bytes, length)))
        return nullptr;
    // A stream over global memory needs a movable block.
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
    // TRUE hands the block to the stream, which frees it at its last release. Only when no stream
    // was made must it be freed here.
    if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &stream))) {
        ::GlobalFree(block);
        return nullptr;
    }
    IPicture* picture = nullptr;
    if (FAILED(::OleLoadPicture(stream, static_cast<LONG>(length), FALSE, IID_IPicture,
                                reinterpret_cast<void**>(&picture))))
        picture = nullptr;
    stream->Release();
    return picture;
}

SIZE PictureSizeInPixels(IPicture* picture)
{
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    // A memory context reads the screen's resolution without a window's context.
    HDC screen = ::CreateCompatibleDC(nullptr);
    // HIMETRIC units are hundredths of a millimetre, 2540 to the inch. At 96 dots per inch a width
    // of 847 gives 32 pixels.
    const SIZE size{::MulDiv(width, ::GetDeviceCaps(screen, LOGPIXELSX), 2540),
                    ::MulDiv(height, ::GetDeviceCaps(screen, LOGPIXELSY), 2540)};
    ::DeleteDC(screen);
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
    // The second check of the cap, for kinds whose header was not measured before loading.
    if (size.cx <= 0 || size.cy <= 0 || uint64_t(size.cx) * uint64_t(size.cy) > kMaxSkinPicturePixels)
        return false;
    HDC memory = ::CreateCompatibleDC(nullptr);
    HBITMAP made = CreateScreenBitmap(size.cx, size.cy);
    bool ok = false;
    if (memory && made) {
        HGDIOBJ old = ::SelectObject(memory, made);
        // Transparent parts of a picture show what was in the bitmap before, hence the fill.
        if (background != kNoBackground) {
            HBRUSH brush = ::CreateSolidBrush(background);
            const RECT all{0, 0, size.cx, size.cy};
            ::FillRect(memory, &all, brush);
            ::DeleteObject(brush);
        }
        // OLE pictures count their height upwards, so the source starts at the full height and
        // runs by its negative; otherwise the picture would come out upside down.
        ok = SUCCEEDED(picture->Render(memory, 0, 0, size.cx, size.cy, 0, height, width, -height, nullptr));
        ::SelectObject(memory, old);
    }
    if (memory)
        ::DeleteDC(memory);
    // The caller's handle is set only on success, and otherwise the half-made bitmap is deleted.
    if (ok)
        bitmap = made;
    else if (made)
        ::DeleteObject(made);
    return ok;
}
