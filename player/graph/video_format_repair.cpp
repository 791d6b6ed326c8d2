/*
 * Replaces the format block of a media type when its subtype and compression match a row of kRows.
 * RepairVideoFormat takes the header size from the format type, reads the bitmap header, finds the
 * row and builds a new block, with FillTemplate supplying the masks. The old header is then copied
 * in and the old block freed. The checks before the allocation return with the type untouched.
 */
#include "player/graph/video_format_repair.h"

#include "platform/dshow/mtype.h"

#include <amvideo.h>
#include <dvdmedia.h>
#include <uuids.h>

#include <cstdint>
#include <cstring>

namespace {

struct VideoFormatRow {
    const GUID* subtype;
    DWORD compression;
    WORD bitCount;
    DWORD masks[3];  // red, green, blue; all zero for none
};

// Takes exactly four characters plus the terminator and puts the first in the lowest byte, so
// "YUY2" gives 0x32595559. The uint8_t casts keep a negative char from spreading into the higher
// bytes.
constexpr DWORD Fourcc(const char (&c)[5])
{
    return DWORD(uint8_t(c[0])) | DWORD(uint8_t(c[1])) << 8 | DWORD(uint8_t(c[2])) << 16 | DWORD(uint8_t(c[3])) << 24;
}

// The system headers have no name for it.
const FOURCCMap kI420Subtype(MAKEFOURCC('I', '4', '2', '0'));

// Subtype and compression together are the key and no pair repeats, so the order of rows doesn't
// matter. RGB subtypes come twice because only their BI_BITFIELDS form carries masks.
const VideoFormatRow kRows[14] = {
    {&MEDIASUBTYPE_YUY2, Fourcc("YUY2"), 16, {}},
    {&MEDIASUBTYPE_YV12, Fourcc("YV12"), 12, {}},
    {&kI420Subtype, Fourcc("I420"), 12, {}},
    {&MEDIASUBTYPE_IYUV, Fourcc("IYUV"), 12, {}},
    {&MEDIASUBTYPE_RGB32, BI_RGB, 32, {}},
    {&MEDIASUBTYPE_RGB32, BI_BITFIELDS, 32, {0x00FF0000, 0x0000FF00, 0x000000FF}},
    {&MEDIASUBTYPE_ARGB32, BI_RGB, 32, {}},
    {&MEDIASUBTYPE_ARGB32, BI_BITFIELDS, 32, {0x00FF0000, 0x0000FF00, 0x000000FF}},
    {&MEDIASUBTYPE_RGB24, BI_RGB, 24, {}},
    {&MEDIASUBTYPE_RGB24, BI_BITFIELDS, 24, {0x00FF0000, 0x0000FF00, 0x000000FF}},
    {&MEDIASUBTYPE_RGB565, BI_RGB, 16, {}},
    {&MEDIASUBTYPE_RGB565, BI_BITFIELDS, 16, {0x0000F800, 0x000007E0, 0x0000001F}},
    {&MEDIASUBTYPE_RGB555, BI_RGB, 16, {}},
    {&MEDIASUBTYPE_RGB555, BI_BITFIELDS, 16, {0x00007C00, 0x000003E0, 0x0000001F}},
};

// The template of a row: an empty header (biSize 40, one plane, the row's
// compression and depth) and the masks when it has them.
void FillTemplate(const VideoFormatRow& row, BYTE* block, size_t headerSize, size_t bitmapOffset)
{
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(BITMAPINFOHEADER);
    bih.biPlanes = 1;
    bih.biBitCount = row.bitCount;
    bih.biCompression = row.compression;
    std::memcpy(block + bitmapOffset, &bih, sizeof(bih));
    // Needs 12 bytes after the header; the caller sizes the block by this same condition.
    if (row.compression == BI_BITFIELDS)
        std::memcpy(block + headerSize, row.masks, sizeof(row.masks));
}

}  // namespace

void RepairVideoFormat(AM_MEDIA_TYPE* mt)
{
    if (!mt || !mt->pbFormat)
        return;
    size_t headerSize, bitmapOffset;
    if (mt->formattype == FORMAT_VideoInfo) {
        headerSize = sizeof(VIDEOINFOHEADER);
        bitmapOffset = offsetof(VIDEOINFOHEADER, bmiHeader);
    } else if (mt->formattype == FORMAT_VideoInfo2) {
        headerSize = sizeof(VIDEOINFOHEADER2);
        bitmapOffset = offsetof(VIDEOINFOHEADER2, bmiHeader);
    } else {
        return;
    }
    // Must come before the copy below, which reads the bitmap header at the end of this structure.
    if (mt->cbFormat < headerSize)
        return;
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, mt->pbFormat + bitmapOffset, sizeof(bih));
    const VideoFormatRow* match = nullptr;
    for (const VideoFormatRow& row : kRows) {
        if (mt->subtype == *row.subtype && bih.biCompression == row.compression) {
            match = &row;
            break;
        }
    }
    if (!match)
        return;

    // A VIDEOINFOHEADER gives 88 bytes, or 100 with masks; a VIDEOINFOHEADER2 gives 112 or 124.
    const size_t size = headerSize + (match->compression == BI_BITFIELDS ? sizeof(match->masks) : 0);
    BYTE* block = static_cast<BYTE*>(CoTaskMemAlloc(size));
    if (!block) {
        // Without memory for the new block the type keeps no block at all.
        CoTaskMemFree(mt->pbFormat);
        mt->pbFormat = nullptr;
        mt->cbFormat = 0;
        return;
    }
    std::memset(block, 0, size);
    FillTemplate(*match, block, headerSize, bitmapOffset);
    // Runs after FillTemplate and covers its whole header, so only the masks remain from the
    // template. It must also precede the free, as it reads the old block.
    std::memcpy(block, mt->pbFormat, headerSize);  // the type keeps its own header
    CoTaskMemFree(mt->pbFormat);
    mt->pbFormat = block;
    mt->cbFormat = static_cast<ULONG>(size);
}
