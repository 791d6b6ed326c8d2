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

}  // namespace UiTest
