#include "platform/ovavf/codec_map.h"

#include <dvdmedia.h>
#include <uuids.h>

#include <algorithm>
#include <cstring>

#include "platform/dshow/mtype.h"

namespace ovavf {
namespace {

constexpr uint32_t Tag(const char (&s)[5])
{
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

struct TagRow {
    uint32_t tag;
    AVCodecID codec;
};

// FOURCCs as writers put them; compared without regard to case.
constexpr TagRow kTags[] = {
    {Tag("XVID"), AV_CODEC_ID_MPEG4},      {Tag("DIVX"), AV_CODEC_ID_MPEG4},      {Tag("DX50"), AV_CODEC_ID_MPEG4},
    {Tag("MP4V"), AV_CODEC_ID_MPEG4},      {Tag("FMP4"), AV_CODEC_ID_MPEG4},      {Tag("M4S2"), AV_CODEC_ID_MPEG4},
    {Tag("3IV2"), AV_CODEC_ID_MPEG4},      {Tag("DIV3"), AV_CODEC_ID_MSMPEG4V3},  {Tag("DIV4"), AV_CODEC_ID_MSMPEG4V3},
    {Tag("MP43"), AV_CODEC_ID_MSMPEG4V3},  {Tag("MP42"), AV_CODEC_ID_MSMPEG4V2},  {Tag("MP41"), AV_CODEC_ID_MSMPEG4V1},
    {Tag("MPG4"), AV_CODEC_ID_MSMPEG4V1},  {Tag("H264"), AV_CODEC_ID_H264},       {Tag("X264"), AV_CODEC_ID_H264},
    {Tag("AVC1"), AV_CODEC_ID_H264},       {Tag("CCV1"), AV_CODEC_ID_H264},       {Tag("HEVC"), AV_CODEC_ID_HEVC},
    {Tag("H265"), AV_CODEC_ID_HEVC},       {Tag("HVC1"), AV_CODEC_ID_HEVC},       {Tag("HEV1"), AV_CODEC_ID_HEVC},
    {Tag("WVC1"), AV_CODEC_ID_VC1},        {Tag("WMVA"), AV_CODEC_ID_VC1},        {Tag("WMV1"), AV_CODEC_ID_WMV1},
    {Tag("WMV2"), AV_CODEC_ID_WMV2},       {Tag("WMV3"), AV_CODEC_ID_WMV3},       {Tag("VP60"), AV_CODEC_ID_VP6},
    {Tag("VP61"), AV_CODEC_ID_VP6},        {Tag("VP62"), AV_CODEC_ID_VP6},        {Tag("VP6F"), AV_CODEC_ID_VP6F},
    {Tag("FLV4"), AV_CODEC_ID_VP6F},       {Tag("VP6A"), AV_CODEC_ID_VP6A},       {Tag("VP80"), AV_CODEC_ID_VP8},
    {Tag("VP90"), AV_CODEC_ID_VP9},        {Tag("THEO"), AV_CODEC_ID_THEORA},     {Tag("THRA"), AV_CODEC_ID_THEORA},
    {Tag("MJPG"), AV_CODEC_ID_MJPEG},      {Tag("AVRN"), AV_CODEC_ID_MJPEG},      {Tag("LJPG"), AV_CODEC_ID_MJPEG},
    {Tag("JPEG"), AV_CODEC_ID_MJPEG},      {Tag("MJPA"), AV_CODEC_ID_MJPEG},
    {Tag("H263"), AV_CODEC_ID_H263},       {Tag("S263"), AV_CODEC_ID_H263},       {Tag("U263"), AV_CODEC_ID_H263P},
    {Tag("H263"), AV_CODEC_ID_H263},       {Tag("I263"), AV_CODEC_ID_H263I},      {Tag("FLV1"), AV_CODEC_ID_FLV1},
    {Tag("MPG1"), AV_CODEC_ID_MPEG1VIDEO}, {Tag("MPG2"), AV_CODEC_ID_MPEG2VIDEO}, {Tag("MPEG"), AV_CODEC_ID_MPEG1VIDEO},
};

struct RawRow {
    uint32_t tag;
    AVPixelFormat format;
};

constexpr RawRow kRawTags[] = {
    {Tag("YUY2"), AV_PIX_FMT_YUYV422}, {Tag("UYVY"), AV_PIX_FMT_UYVY422}, {Tag("YVYU"), AV_PIX_FMT_YVYU422},
    {Tag("I420"), AV_PIX_FMT_YUV420P}, {Tag("IYUV"), AV_PIX_FMT_YUV420P}, {Tag("YV12"), AV_PIX_FMT_YUV420P},
    {Tag("NV12"), AV_PIX_FMT_NV12},
};

uint32_t Upper(uint32_t tag)
{
    uint32_t r = 0;
    for (int i = 0; i < 4; ++i) {
        uint8_t c = uint8_t(tag >> (8 * i));
        if (c >= 'a' && c <= 'z')
            c = uint8_t(c - 'a' + 'A');
        r |= uint32_t(c) << (8 * i);
    }
    return r;
}

bool IsFourccGuid(const GUID& g)
{
    const FOURCCMap base(DWORD(0));
    return memcmp(&g.Data2, &base.Data2, sizeof(GUID) - sizeof(g.Data1)) == 0;
}

// avcC box from the length-prefixed parameter sets of an MPEG-2 video info block.
std::vector<uint8_t> AvcConfigFromParameterSets(const uint8_t* p, size_t n, int nalLength)
{
    std::vector<std::vector<uint8_t>> sps, pps;
    size_t at = 0;
    while (at + 2 <= n) {
        const size_t len = size_t(p[at]) << 8 | p[at + 1];
        at += 2;
        if (len == 0 || at + len > n)
            break;
        std::vector<uint8_t> unit(p + at, p + at + len);
        ((unit[0] & 0x1F) == 7 ? sps : pps).push_back(std::move(unit));
        at += len;
    }
    if (sps.empty() || sps[0].size() < 4)
        return {};
    std::vector<uint8_t> out = {
        1, sps[0][1], sps[0][2], sps[0][3], uint8_t(0xFC | ((nalLength - 1) & 3)), uint8_t(0xE0 | sps.size())};
    for (auto& s : sps) {
        out.push_back(uint8_t(s.size() >> 8));
        out.push_back(uint8_t(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    out.push_back(uint8_t(pps.size()));
    for (auto& s : pps) {
        out.push_back(uint8_t(s.size() >> 8));
        out.push_back(uint8_t(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

AVCodecID CodecOfSubtype(const GUID& sub, uint32_t compression, VideoInputSetup* s)
{
    if (sub == MEDIASUBTYPE_MPEG1Video || sub == MEDIASUBTYPE_MPEG1Payload || sub == MEDIASUBTYPE_MPEG1Packet)
        return AV_CODEC_ID_MPEG1VIDEO;
    if (sub == MEDIASUBTYPE_MPEG2_VIDEO)
        return AV_CODEC_ID_MPEG2VIDEO;
    struct Rgb {
        const GUID* guid;
        AVPixelFormat format;
    };
    static const Rgb rgb[] = {{&MEDIASUBTYPE_RGB32, AV_PIX_FMT_BGR0},
                              {&MEDIASUBTYPE_ARGB32, AV_PIX_FMT_BGRA},
                              {&MEDIASUBTYPE_RGB24, AV_PIX_FMT_BGR24},
                              {&MEDIASUBTYPE_RGB565, AV_PIX_FMT_RGB565LE},
                              {&MEDIASUBTYPE_RGB555, AV_PIX_FMT_RGB555LE}};
    for (const auto& r : rgb)
        if (sub == *r.guid) {
            s->rawFormat = r.format;
            return AV_CODEC_ID_RAWVIDEO;
        }
    uint32_t tag = IsFourccGuid(sub) ? sub.Data1 : 0;
    if (!tag)
        return AV_CODEC_ID_NONE;
    if (tag == BI_RGB || tag == BI_BITFIELDS)
        tag = compression;
    for (const auto& r : kRawTags)
        if (tag == r.tag) {
            s->rawFormat = r.format;
            s->codecTag = tag;
            return AV_CODEC_ID_RAWVIDEO;
        }
    const uint32_t upper = Upper(tag);
    for (const auto& r : kTags)
        if (upper == r.tag) {
            s->codecTag = tag;
            return r.codec;
        }
    return AV_CODEC_ID_NONE;
}

}  // namespace

bool IsMpegVideoType(const AM_MEDIA_TYPE& mt)
{
    VideoInputSetup s;
    return DescribeVideoInput(mt, &s) && (s.codec == AV_CODEC_ID_MPEG1VIDEO || s.codec == AV_CODEC_ID_MPEG2VIDEO);
}

bool DescribeVideoInput(const AM_MEDIA_TYPE& mt, VideoInputSetup* s)
{
    *s = VideoInputSetup();
    if (mt.majortype != MEDIATYPE_Video || !mt.pbFormat)
        return false;
    const BITMAPINFOHEADER* bih = nullptr;
    const uint8_t* extra = nullptr;
    size_t extraSize = 0;
    const uint8_t* format = mt.pbFormat;
    const size_t formatSize = mt.cbFormat;
    if (mt.formattype == FORMAT_VideoInfo && formatSize >= sizeof(VIDEOINFOHEADER)) {
        auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(format);
        bih = &vih->bmiHeader;
        s->frameDuration = vih->AvgTimePerFrame;
        s->bitRate = int(vih->dwBitRate);
        extra = format + sizeof(VIDEOINFOHEADER);
        extraSize = formatSize - sizeof(VIDEOINFOHEADER);
    } else if (mt.formattype == FORMAT_VideoInfo2 && formatSize >= sizeof(VIDEOINFOHEADER2)) {
        auto* vih = reinterpret_cast<const VIDEOINFOHEADER2*>(format);
        bih = &vih->bmiHeader;
        s->frameDuration = vih->AvgTimePerFrame;
        s->bitRate = int(vih->dwBitRate);
        s->aspectX = int(vih->dwPictAspectRatioX);
        s->aspectY = int(vih->dwPictAspectRatioY);
        extra = format + sizeof(VIDEOINFOHEADER2);
        extraSize = formatSize - sizeof(VIDEOINFOHEADER2);
    } else if (mt.formattype == FORMAT_MPEGVideo && formatSize >= offsetof(MPEG1VIDEOINFO, bSequenceHeader)) {
        auto* mvi = reinterpret_cast<const MPEG1VIDEOINFO*>(format);
        bih = &mvi->hdr.bmiHeader;
        s->frameDuration = mvi->hdr.AvgTimePerFrame;
        s->bitRate = int(mvi->hdr.dwBitRate);
        extra = mvi->bSequenceHeader;
        extraSize = std::min<size_t>(mvi->cbSequenceHeader, formatSize - offsetof(MPEG1VIDEOINFO, bSequenceHeader));
    } else if (mt.formattype == FORMAT_MPEG2Video && formatSize >= offsetof(MPEG2VIDEOINFO, dwSequenceHeader)) {
        auto* mvi = reinterpret_cast<const MPEG2VIDEOINFO*>(format);
        bih = &mvi->hdr.bmiHeader;
        s->frameDuration = mvi->hdr.AvgTimePerFrame;
        s->bitRate = int(mvi->hdr.dwBitRate);
        s->aspectX = int(mvi->hdr.dwPictAspectRatioX);
        s->aspectY = int(mvi->hdr.dwPictAspectRatioY);
        extra = reinterpret_cast<const uint8_t*>(mvi->dwSequenceHeader);
        extraSize = std::min<size_t>(mvi->cbSequenceHeader, formatSize - offsetof(MPEG2VIDEOINFO, dwSequenceHeader));
        if (Upper(mt.subtype.Data1) == Tag("AVC1")) {
            s->codec = AV_CODEC_ID_H264;
            s->codecTag = Tag("avc1");
            s->width = bih->biWidth;
            s->height = bih->biHeight < 0 ? -bih->biHeight : bih->biHeight;
            const int nal = mvi->dwFlags >= 1 && mvi->dwFlags <= 4 ? int(mvi->dwFlags) : 4;
            s->extradata = AvcConfigFromParameterSets(extra, extraSize, nal);
            return s->width > 0 && s->height > 0;
        }
    } else {
        return false;
    }
    s->codec = CodecOfSubtype(mt.subtype, bih->biCompression, s);
    if (s->codec == AV_CODEC_ID_NONE && bih->biCompression == BI_RGB) {
        // Uncompressed bitmaps under a bare subtype: the depth tells the layout.
        s->rawFormat = bih->biBitCount == 32   ? AV_PIX_FMT_BGR0
                       : bih->biBitCount == 24 ? AV_PIX_FMT_BGR24
                       : bih->biBitCount == 16 ? AV_PIX_FMT_RGB555LE
                                               : AV_PIX_FMT_NONE;
        if (s->rawFormat != AV_PIX_FMT_NONE)
            s->codec = AV_CODEC_ID_RAWVIDEO;
    }
    if (s->codec == AV_CODEC_ID_NONE)
        return false;
    s->width = bih->biWidth;
    s->bottomUp =
        bih->biHeight > 0 && s->codec == AV_CODEC_ID_RAWVIDEO &&
        (s->rawFormat == AV_PIX_FMT_BGR0 || s->rawFormat == AV_PIX_FMT_BGRA || s->rawFormat == AV_PIX_FMT_BGR24 ||
         s->rawFormat == AV_PIX_FMT_RGB565LE || s->rawFormat == AV_PIX_FMT_RGB555LE);
    s->height = bih->biHeight < 0 ? -bih->biHeight : bih->biHeight;
    s->bitsPerSample = bih->biBitCount;
    s->swapChroma = s->codec == AV_CODEC_ID_RAWVIDEO && Upper(s->codecTag) == Tag("YV12");
    // Some writers keep codec set-up bytes after the bitmap header.
    if (extraSize == 0 && bih->biSize > sizeof(BITMAPINFOHEADER)) {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(bih);
        const size_t avail = formatSize - size_t(b - format);
        if (bih->biSize <= avail) {
            extra = b + sizeof(BITMAPINFOHEADER);
            extraSize = bih->biSize - sizeof(BITMAPINFOHEADER);
        }
    }
    if (extra && extraSize)
        s->extradata.assign(extra, extra + extraSize);
    return s->width > 0 && s->height > 0;
}

}  // namespace ovavf
