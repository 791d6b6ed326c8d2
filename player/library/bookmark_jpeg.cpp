// The picture a new bookmark keeps: the frame fitted into 100 x 50 and
// encoded as JPEG into a stream on global memory, so no file is written.
#include "player/library/frame_capture.h"

#include <objidl.h>

#include <algorithm>
#include <gdiplus.h>
#include <memory>

#include "framework/dshow/media_queries.h"
#include "framework/ui/window_place.h"

namespace OvMMPlayer {

namespace {

// Copies the stream's content out, because the bytes lie in global memory that goes away with the
// stream. Any failure gives an empty vector.
std::vector<unsigned char> StreamBytes(IStream* stream)
{
    HGLOBAL memory = nullptr;
    STATSTG stat = {};
    if (FAILED(GetHGlobalFromStream(stream, &memory)) || FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
        return {};
    // The global block can be larger than the data written to it, so the stream's own size sets
    // the length; the minimum keeps the copy inside the block.
    const SIZE_T size = std::min<SIZE_T>(static_cast<SIZE_T>(stat.cbSize.QuadPart), GlobalSize(memory));
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(memory));
    if (!bytes)
        return {};
    std::vector<unsigned char> copy(bytes, bytes + size);
    GlobalUnlock(memory);
    return copy;
}

}  // namespace

std::vector<unsigned char> EncodeBookmarkThumbnail(const BYTE* dib, long size)
{
    const size_t offset = PackedDibPixelOffset(dib, size);
    CLSID encoder = {};
    if (!offset || GetEncoderClsid(L"image/jpeg", &encoder) < 0)
        return {};
    // The bitmap reads the pixels in place and copies nothing here, so dib has to outlive frame.
    Gdiplus::Bitmap frame(reinterpret_cast<const BITMAPINFO*>(dib), const_cast<BYTE*>(dib + offset));
    if (frame.GetLastStatus() != Gdiplus::Ok || frame.GetWidth() == 0 || frame.GetHeight() == 0)
        return {};
    const RECT box = {0, 0, 100, 50};
    const SIZE shape = {static_cast<LONG>(frame.GetWidth()), static_cast<LONG>(frame.GetHeight())};
    const RECT fitted = CalcAspectRect(box, shape, false);
    // A very flat frame can shrink to nothing on one side: 2000 x 5 scaled to a width of 100 is
    // 0.25 high. One pixel is the least asked for.
    const UINT width = static_cast<UINT>(std::max<LONG>(1, fitted.right - fitted.left));
    const UINT height = static_cast<UINT>(std::max<LONG>(1, fitted.bottom - fitted.top));
    std::unique_ptr<Gdiplus::Image> thumbnail(frame.GetThumbnailImage(width, height, nullptr, nullptr));
    if (!thumbnail || thumbnail->GetLastStatus() != Gdiplus::Ok)
        return {};
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)))
        return {};
    std::vector<unsigned char> bytes;
    if (thumbnail->Save(stream, &encoder, nullptr) == Gdiplus::Ok)
        bytes = StreamBytes(stream);
    // The stream was created with TRUE, so this release also frees its memory; StreamBytes has to
    // run before it.
    stream->Release();
    return bytes;
}

}  // namespace OvMMPlayer
