// A small JPEG made with GDI+ (started by the caller), as a mark's thumbnail.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>

#include <gdiplus.h>

#include <vector>

#include "framework/dshow/media_queries.h"
#include "platform/atl/atlbase.h"

namespace MenuTest {

// Returns an empty vector when the stream, the encoder lookup or the save fails.
inline std::vector<unsigned char> MakeJpeg(int width, int height)
{
    Gdiplus::Bitmap picture(width, height, PixelFormat24bppRGB);
    CLSID jpeg;
    CComPtr<IStream> stream;
    // Attach takes over the reference that SHCreateMemStream returns without adding another, so
    // the smart pointer's one release frees the stream.
    stream.Attach(SHCreateMemStream(nullptr, 0));
    if (!stream || GetEncoderClsid(L"image/jpeg", &jpeg) < 0 || picture.Save(stream, &jpeg, nullptr) != Gdiplus::Ok)
        return {};
    STATSTG stat = {};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::vector<unsigned char> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
    // Saving leaves the stream position after the written data, so it must go back to the start
    // before the read.
    const LARGE_INTEGER start = {};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    return bytes;
}

}  // namespace MenuTest
