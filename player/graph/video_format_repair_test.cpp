/*
 * Checks the repaired block by its length, its masks and a header field that has to survive.
 * Uncompressed builds an input of a chosen size, RepairVideoFormat changes it in place, and At
 * reads the masks back by byte offset. Inputs that must be left alone are checked by length only.
 */
#include "player/graph/video_format_repair.h"

#include "platform/dshow/mtype.h"

#include <gtest/gtest.h>

#include <amvideo.h>
#include <dvdmedia.h>
#include <uuids.h>

#include <cstring>

namespace {

CMediaType Uncompressed(const GUID& format, const GUID& subtype, DWORD compression, size_t size)
{
    CMediaType mt;
    mt.SetType(&MEDIATYPE_Video);
    mt.SetSubtype(&subtype);
    mt.SetFormatType(&format);
    mt.AllocFormatBuffer(static_cast<ULONG>(size));
    // The filler is nonzero so that masks found after the header can't come from the input.
    std::memset(mt.Format(), 0xEE, size);
    // Formats other than FORMAT_VideoInfo use the VIDEOINFOHEADER2 offset, FORMAT_MPEGVideo
    // included, so size must reach past the fields written below.
    const size_t at =
        format == FORMAT_VideoInfo ? offsetof(VIDEOINFOHEADER, bmiHeader) : offsetof(VIDEOINFOHEADER2, bmiHeader);
    auto* bih = reinterpret_cast<BITMAPINFOHEADER*>(mt.Format() + at);
    bih->biCompression = compression;
    bih->biWidth = 64;
    return mt;
}

DWORD At(const CMediaType& mt, size_t offset)
{
    DWORD v;
    std::memcpy(&v, mt.Format() + offset, 4);
    return v;
}

TEST(RepairVideoFormat, CanonicalBlocks)
{
    // Masks added after the header, replacing whatever followed it.
    CMediaType rgb565 = Uncompressed(FORMAT_VideoInfo, MEDIASUBTYPE_RGB565, BI_BITFIELDS, 88);
    RepairVideoFormat(&rgb565);
    // Asserted, not expected, because the read at 96 needs all 100 bytes.
    ASSERT_EQ(rgb565.FormatLength(), 100u);
    EXPECT_EQ(At(rgb565, 88), 0xF800u);
    EXPECT_EQ(At(rgb565, 92), 0x07E0u);
    EXPECT_EQ(At(rgb565, 96), 0x001Fu);
    EXPECT_EQ(reinterpret_cast<VIDEOINFOHEADER*>(rgb565.Format())->bmiHeader.biWidth, 64);  // its own header

    CMediaType rgb555 = Uncompressed(FORMAT_VideoInfo2, MEDIASUBTYPE_RGB555, BI_BITFIELDS, 200);
    RepairVideoFormat(&rgb555);
    ASSERT_EQ(rgb555.FormatLength(), 124u);
    EXPECT_EQ(At(rgb555, 112), 0x7C00u);

    // A palette after a plain RGB header goes.
    CMediaType rgb32 = Uncompressed(FORMAT_VideoInfo, MEDIASUBTYPE_RGB32, BI_RGB, 1112);
    // The 1112 bytes are the 88-byte header and 1024 more, room for 256 four-byte palette entries.
    RepairVideoFormat(&rgb32);
    EXPECT_EQ(rgb32.FormatLength(), 88u);

    // Pairs not listed, other formats and short blocks are left alone.
    struct Left {
        GUID format, subtype;
        DWORD compression;
        size_t size;
    } left[] = {
        {FORMAT_VideoInfo, MEDIASUBTYPE_YV12, BI_RGB, 120},
        {FORMAT_VideoInfo2, MEDIASUBTYPE_RGB24, MAKEFOURCC('Y', 'V', '1', '2'), 130},
        {FORMAT_MPEGVideo, MEDIASUBTYPE_RGB32, BI_RGB, 120},
    };
    for (const Left& c : left) {
        CMediaType mt = Uncompressed(c.format, c.subtype, c.compression, c.size);
        RepairVideoFormat(&mt);
        EXPECT_EQ(mt.FormatLength(), c.size);
    }
    CMediaType tiny;
    tiny.SetType(&MEDIATYPE_Video);
    tiny.SetSubtype(&MEDIASUBTYPE_RGB32);
    tiny.SetFormatType(&FORMAT_VideoInfo);
    // Built by hand because Uncompressed would write beyond 40 bytes. The subtype is a listed one,
    // so it is the length, below 88, that stops the repair.
    tiny.AllocFormatBuffer(40);
    std::memset(tiny.Format(), 0, 40);
    RepairVideoFormat(&tiny);
    EXPECT_EQ(tiny.FormatLength(), 40u);
    RepairVideoFormat(nullptr);

    CMediaType yuy2 = Uncompressed(FORMAT_VideoInfo2, MEDIASUBTYPE_YUY2, MAKEFOURCC('Y', 'U', 'Y', '2'), 150);
    RepairVideoFormat(&yuy2);
    // The 38 bytes after the header go, and no masks replace them.
    EXPECT_EQ(yuy2.FormatLength(), 112u);
}

}  // namespace
