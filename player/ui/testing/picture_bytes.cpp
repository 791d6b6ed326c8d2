/*
 * Makes picture files in memory from a callback that gives each pixel. One path lets GDI+ encode a
 * bitmap into a stream and copies the bytes out; the other writes a GIF byte by byte, so that its
 * palette and transparent index are exactly known.
 */
#include "player/ui/testing/picture_bytes.h"

#include <algorithm>
#include <objidl.h>

#include <gdiplus.h>

#include "framework/dshow/media_queries.h"

namespace UiTest {

std::string EncodedPicture(int width, int height, const std::function<COLORREF(int x, int y)>& pixel,
                           const wchar_t* mime)
{
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return {};
    std::string bytes;
    {
        // The inner block destroys the bitmap before GdiplusShutdown, after which no GDI+ object
        // may be touched.
        Gdiplus::Bitmap bitmap(width, height, PixelFormat24bppRGB);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF c = pixel(x, y);
                bitmap.SetPixel(x, y, Gdiplus::Color(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        CLSID encoder{};
        IStream* stream = nullptr;
        if (GetEncoderClsid(mime, &encoder) >= 0 && SUCCEEDED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream)) &&
            bitmap.Save(stream, &encoder, nullptr) == Gdiplus::Ok) {
            HGLOBAL memory = nullptr;
            STATSTG stat{};
            // The memory block can be larger than what was written, so the length comes from the
            // stream.
            if (SUCCEEDED(::GetHGlobalFromStream(stream, &memory)) && SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)))
                if (const char* p = static_cast<const char*>(::GlobalLock(memory))) {
                    bytes.assign(p, static_cast<size_t>(stat.cbSize.QuadPart));
                    ::GlobalUnlock(memory);
                }
        }
        if (stream)
            stream->Release();
    }
    Gdiplus::GdiplusShutdown(token);
    return bytes;
}

std::string PlainGif(int width, int height, const std::function<int(int x, int y)>& index, int transparent)
{
    std::string gif = "GIF89a";
    auto word = [&](int v) {
        gif += char(v & 0xFF);
        gif += char((v >> 8) & 0xFF);
    };
    word(width);
    word(height);
    // The low three bits hold 6, which stands for 2^(6+1) = 128 entries.
    gif += char(0xF6);  // a global table of 128 colours
    gif += '\0';
    gif += '\0';
    std::string table(128 * 3, '\0');
    // Byte 0 is the red of entry 0, byte 5 the blue of entry 1; the other entries stay black.
    table[0] = char(255);
    table[5] = char(255);
    gif += table;
    if (transparent >= 0) {
        // A graphic control extension naming the transparent index.
        gif += std::string("\x21\xF9\x04\x01\x00\x00", 6);
        gif += char(transparent);
        gif += '\0';
    }
    gif += ',';
    word(0);
    word(0);
    word(width);
    word(height);
    gif += '\0';
    // With 7-bit pixels, 128 is the clear code, 129 the end code, and codes start 8 bits wide. The
    // index callback must therefore return 0 to 127.
    gif += char(7);
    std::string codes;
    for (int i = 0; i < width * height; ++i) {
        // A decoder adds an entry for each code after the first, from 130 on. A hundred pixels
        // reach 228, short of the 256 that would widen codes to 9 bits, so each code stays one
        // byte.
        if (i % 100 == 0)
            codes += char(128);
        codes += char(index(i % width, i / width));
    }
    codes += char(129);
    // A data block holds at most 255 bytes, its length in front: 300 codes give blocks of 255 and
    // 45. A zero length ends the data.
    for (size_t at = 0; at < codes.size(); at += 255) {
        const std::string block = codes.substr(at, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += '\0';
    gif += ';';
    return gif;
}

}  // namespace UiTest
