// Video elementary-stream header readers: MPEG-1/2 sequence headers, H.264
// parameter sets, VC-1 advanced-profile sequence headers.
#include "splitters/base/splitter_file_ex.h"

#include <dvdmedia.h>
#include <uuids.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "splitters/base/exp_golomb_reader.h"

namespace {
// Frame durations in 27 MHz ticks, indexed by the 4-bit frame rate code: code 3 gives 1080000
// ticks, or 40 ms. Code 0 and codes above 8 give 0.
const DWORD kFramePeriods[16] = {0, 1126125, 1125000, 1080000, 900900, 900000, 540000, 450450, 450000};
// Divisors that turn a coded width into a display width, picked by the 4-bit aspect code. Codes 0
// and 15 hold 1.0, so no code divides by zero.
const float kMpeg1Aspect[16] = {1.0f,    1.0f,    0.6735f, 0.7031f, 0.7615f, 0.8055f, 0.8437f, 0.8935f,
                                0.9157f, 0.9815f, 1.0255f, 1.0695f, 1.095f,  1.1575f, 1.2015f, 1.0f};

void ReduceAspect(DWORD& x, DWORD& y)
{
    DWORD g = std::gcd(x, y);
    if (g > 1) {
        x /= g;
        y /= g;
    }
}
}  // namespace

std::vector<BYTE> CBaseSplitterFileEx::BytesAt(int64_t pos, int64_t len)
{
    // An empty result stands for every failure: a length of zero or less, one above 1 MiB, or a
    // failed read. The cap keeps a broken length from asking for a huge buffer.
    std::vector<BYTE> out;
    if (len <= 0 || len > (1 << 20))
        return out;
    // Callers are byte-aligned here, so the position alone says where to go back to.
    int64_t back = GetPos();
    Seek(pos);
    out.resize(size_t(len));
    if (ReadByteRun(out.data(), len) != S_OK)
        out.clear();
    Seek(back);
    return out;
}

// Finds the next sequence header within len bytes, fills h and, when mt is given, builds a media
// type that carries the raw header bytes. The reads follow the bitstream order, so none can be
// moved or dropped. On false, h may be partly filled.
bool CBaseSplitterFileEx::ReadVideoSequenceHeader(SeqHeader& h, int len, CMediaType* mt)
{
    memset(&h, 0, sizeof(h));
    int64_t end = GetPos() + len;
    BYTE id = 0;
    while (id != 0xB3) {
        if (GetPos() >= end || !FindMpegStartCode(id, end - GetPos()))
            return false;
    }
    int64_t seqStart = GetPos() - 4;
    h.width = WORD(ReadBitField(12));
    h.height = WORD(ReadBitField(12));
    h.arcode = BYTE(ReadBitField(4));
    h.frameRate = kFramePeriods[ReadBitField(4)];
    h.bitrate = DWORD(ReadBitField(18));
    if (!ReadMarker())
        return false;
    h.vbv = DWORD(ReadBitField(10));
    h.constrained = ReadBitField(1) != 0;
    // Each flag comes right before its table. The fixed fields total 64 bits with both flags, and
    // a table adds 64 bytes, so the header ends on a byte boundary with or without tables, as
    // BytesAt needs.
    if ((h.fiqm = ReadBitField(1) != 0))
        for (BYTE& b : h.iqm)
            b = BYTE(ReadBitField(8));
    if ((h.fniqm = ReadBitField(1) != 0))
        for (BYTE& b : h.niqm)
            b = BYTE(ReadBitField(8));
    if (h.width == 0 || h.height == 0)
        return false;
    int64_t seqEnd = GetPos();
    // The coded width is corrected for the sample shape: 352x288 with code 8 gives 352 / 0.9157 +
    // 0.5, cut to 384, and 384:288 later reduces to 4:3.
    h.arx = DWORD(h.width / kMpeg1Aspect[h.arcode] + 0.5f);
    h.ary = h.height;

    bool mpeg2 = false;
    int64_t extStart = 0, extEnd = 0;
    // Only an extension start code found in the next 8 bytes makes the stream MPEG-2. Otherwise
    // the else branch rewinds to the end of the sequence header, because the search may have moved
    // the position.
    if (FindMpegStartCode(id, 8) && id == 0xB5) {
        mpeg2 = true;
        extStart = GetPos() - 4;
        h.startcodeid = BYTE(ReadBitField(4));
        h.profile_levelescape = BYTE(ReadBitField(1));
        h.profile = BYTE(ReadBitField(3));
        h.level = BYTE(ReadBitField(4));
        h.progressive = BYTE(ReadBitField(1));
        h.chroma = BYTE(ReadBitField(2));
        // The extension carries the high bits: 2 above the 12-bit width and height, 12 above the
        // 18-bit rate. They must be merged before the aspect and the rate are worked out below.
        h.width |= WORD(ReadBitField(2) << 12);
        h.height |= WORD(ReadBitField(2) << 12);
        h.bitrate |= DWORD(ReadBitField(12) << 18);
        if (!ReadMarker())
            return false;
        h.vbv |= DWORD(ReadBitField(8) << 10);
        h.lowdelay = BYTE(ReadBitField(1));
        DWORD n = DWORD(ReadBitField(2)), d = DWORD(ReadBitField(5));
        h.frameRate = DWORD(uint64_t(h.frameRate) * (d + 1) / (n + 1));
        extEnd = GetPos();
        // In MPEG-2 the code gives the shape of the whole picture, not of a sample, so the value
        // computed from kMpeg1Aspect is replaced.
        switch (h.arcode) {
        case 2: h.arx = 4, h.ary = 3; break;
        case 3: h.arx = 16, h.ary = 9; break;
        case 4: h.arx = 221, h.ary = 100; break;
        default: h.arx = h.width, h.ary = h.height; break;
        }
    } else {
        Seek(seqEnd);
    }
    // 27 MHz ticks become 100 ns units: 1080000 * 10 / 27 = 400000.
    h.frameRate = DWORD(uint64_t(h.frameRate) * 10 / 27);
    bool unknownRate = mpeg2 ? h.bitrate == 0x3FFFFFFF : h.bitrate == 0x3FFFF;
    h.bitrate = unknownRate ? 0 : h.bitrate * 400;
    ReduceAspect(h.arx, h.ary);

    if (!mt)
        return true;
    std::vector<BYTE> seq = BytesAt(seqStart, seqEnd - seqStart);
    if (seq.empty())
        return false;
    mt->InitMediaType();
    mt->majortype = MEDIATYPE_Video;
    if (!mpeg2) {
        mt->subtype = MEDIASUBTYPE_MPEG1Payload;
        mt->formattype = FORMAT_MPEGVideo;
        ULONG size = ULONG(FIELD_OFFSET(MPEG1VIDEOINFO, bSequenceHeader) + seq.size());
        auto* vi = reinterpret_cast<MPEG1VIDEOINFO*>(mt->AllocFormatBuffer(size));
        if (!vi)
            return false;
        memset(vi, 0, size);
        vi->hdr.dwBitRate = h.bitrate;
        vi->hdr.AvgTimePerFrame = h.frameRate;
        vi->hdr.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        vi->hdr.bmiHeader.biWidth = h.width;
        vi->hdr.bmiHeader.biHeight = h.height;
        // MPEG1VIDEOINFO has no aspect fields, so the ratio goes into the pixel densities. For
        // 352x288 at 4:3 they are 1056 and 1152, and 1152 / 1056 is a sample's width over its
        // height.
        vi->hdr.bmiHeader.biXPelsPerMeter = LONG(h.width * h.ary);
        vi->hdr.bmiHeader.biYPelsPerMeter = LONG(h.height * h.arx);
        vi->cbSequenceHeader = DWORD(seq.size());
        memcpy(vi->bSequenceHeader, seq.data(), seq.size());
        return true;
    }
    std::vector<BYTE> ext = BytesAt(extStart, extEnd - extStart);
    mt->subtype = MEDIASUBTYPE_MPEG2_VIDEO;
    mt->formattype = FORMAT_MPEG2Video;
    ULONG size = ULONG(FIELD_OFFSET(MPEG2VIDEOINFO, dwSequenceHeader) + seq.size() + ext.size());
    auto* vi = reinterpret_cast<MPEG2VIDEOINFO*>(mt->AllocFormatBuffer(size));
    if (!vi)
        return false;
    memset(vi, 0, size);
    vi->hdr.dwBitRate = h.bitrate;
    vi->hdr.AvgTimePerFrame = h.frameRate;
    vi->hdr.dwPictAspectRatioX = h.arx;
    vi->hdr.dwPictAspectRatioY = h.ary;
    vi->hdr.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vi->hdr.bmiHeader.biWidth = h.width;
    vi->hdr.bmiHeader.biHeight = h.height;
    vi->cbSequenceHeader = DWORD(seq.size() + ext.size());
    // The type carries the AM_MPEG2Profile and AM_MPEG2Level numbers, not the bitstream codes.
    static const DWORD kProfiles[8] = {0, 5, 4, 3, 2, 1, 0, 0};
    // The two numberings run in opposite directions: main profile is 4 in the bitstream and 2 in
    // the type, and main level goes from 8 to 2. Codes without an entry become 0.
    vi->dwProfile = kProfiles[h.profile & 7];
    vi->dwLevel = h.level == 4 ? 4 : h.level == 6 ? 3 : h.level == 8 ? 2 : h.level == 10 ? 1 : 0;
    BYTE* out = reinterpret_cast<BYTE*>(vi->dwSequenceHeader);
    memcpy(out, seq.data(), seq.size());
    if (!ext.empty())
        memcpy(out + seq.size(), ext.data(), ext.size());
    return true;
}

// Undoes the escaping H.264 applies inside a unit, where 00 00 03 stands for 00 00, and returns
// the number of bytes written. dst needs room for size bytes.
int CBaseSplitterFileEx::RemoveEmulationPrevention(const BYTE* src, BYTE* dst, int size)
{
    int si = 0, di = 0;
    while (si < size - 3 && si < 253) {
        // A third byte above 3 cannot belong to any of the patterns 00 00 00 to 00 00 03, so none
        // starts at these three positions and all three bytes can be copied at once.
        if (src[si + 2] > 3) {
            dst[di++] = src[si++];
            dst[di++] = src[si++];
            dst[di++] = src[si++];
        } else if (src[si] != 0 || src[si + 1] != 0) {
            dst[di++] = src[si++];
        } else if (src[si + 2] == 3) {
            dst[di++] = 0;
            dst[di++] = 0;
            si += 3;
        } else {
            break;  // 00 00 00, 00 00 01, 00 00 02: the unit ends
        }
    }
    return di;
}

bool CBaseSplitterFileEx::ParseSps(AvcHeader& h, int64_t spsPos)
{
    // The caller has already read the start code and the unit's header byte. The buffers are
    // zero-filled, so padding after a short read looks like 00 00 00, which ends the unit.
    BYTE raw[256] = {}, sps[256] = {};
    int64_t avail = std::min<int64_t>(GetRemaining(), 256);
    if (avail <= 0 || ReadByteRun(raw, avail) != S_OK)
        return false;
    int size = RemoveEmulationPrevention(raw, sps, 256);
    ExpGolombReader gb(sps, size);
    const uint64_t bad = ExpGolombReader::kInvalidCode;
    h.profile = BYTE(gb.ReadBits(8));
    gb.ReadBits(8);
    h.level = BYTE(gb.ReadBits(8));
    if (gb.ReadUnsignedExpGolomb() > 31)
        return false;
    // Profiles from 100 up carry extra chroma, bit depth and scaling fields. They are not kept but
    // must be consumed, or the later fields would be read from the wrong bits.
    if (h.profile >= 100) {
        uint64_t chroma = gb.ReadUnsignedExpGolomb();
        if (chroma > 3)
            return false;
        if (chroma == 3)
            gb.ReadBits(1);
        if (gb.ReadUnsignedExpGolomb() > 14 || gb.ReadUnsignedExpGolomb() > 14)
            return false;
        gb.ReadBits(1);
        if (gb.ReadBits(1)) {
            for (int i = 0; i < 8; i++) {
                if (!gb.ReadBits(1))
                    continue;
                int last = 8, next = 8, count = i < 6 ? 16 : 64;
                for (int j = 0; j < count && next != 0; j++) {
                    int64_t delta = gb.ReadSignedExpGolomb();
                    // Each entry is coded as a difference from the last one, modulo 256. A next of
                    // 0 ends the list early: starting from 8, a delta of -8 gives (8 - 8 + 256) %
                    // 256 = 0.
                    next = int((last + delta + 256) % 256);
                    last = next ? next : last;
                }
            }
        }
    }
    if (gb.ReadUnsignedExpGolomb() > 12)
        return false;
    uint64_t pocType = gb.ReadUnsignedExpGolomb();
    if (pocType == 0) {
        if (gb.ReadUnsignedExpGolomb() > 12)
            return false;
    } else if (pocType == 1) {
        gb.ReadBits(1);
        gb.ReadSignedExpGolomb();
        gb.ReadSignedExpGolomb();
        uint64_t cycle = gb.ReadUnsignedExpGolomb();
        if (cycle > 255)
            return false;
        for (uint64_t i = 0; i < cycle; i++)
            gb.ReadSignedExpGolomb();
    } else if (pocType != 2) {
        return false;
    }
    if (gb.ReadUnsignedExpGolomb() == bad)
        return false;
    gb.ReadBits(1);
    uint64_t w = gb.ReadUnsignedExpGolomb(), hh = gb.ReadUnsignedExpGolomb();
    if (w >= 1024 || hh >= 1024)
        return false;
    int frameOnly = int(gb.ReadBits(1));
    h.width = DWORD((w + 1) * 16);
    // Sizes are in macroblocks less one, and the height counts field rows when frameOnly is 0: hh
    // = 67 with frameOnly 1 and hh = 33 with 0 both give 1088, which is then taken as 1080.
    h.height = DWORD((hh + 1) * (2 - frameOnly) * 16);
    if (h.height == 1088)
        h.height = 1080;
    if (!frameOnly)
        gb.ReadBits(1);
    gb.ReadBits(1);
    if (gb.ReadBits(1))
        for (int i = 0; i < 4; i++)
            gb.ReadUnsignedExpGolomb();
    if (gb.ReadBits(1)) {
        if (gb.ReadBits(1) && gb.ReadBits(8) == 255)
            gb.ReadBits(32);
        if (gb.ReadBits(1))
            gb.ReadBits(1);
        if (gb.ReadBits(1)) {
            gb.ReadBits(4);
            if (gb.ReadBits(1))
                gb.ReadBits(24);
        }
        if (gb.ReadBits(1)) {
            gb.ReadUnsignedExpGolomb();
            gb.ReadUnsignedExpGolomb();
        }
        if (gb.ReadBits(1)) {
            uint64_t units = gb.ReadBits(32), scale = gb.ReadBits(32);
            gb.ReadBits(1);
            // Brings units to 1000 or 1001 and keeps the ratio, apart from rounding: units 1 and
            // scale 50 become 1000 and 50000, while units 3003 and scale 180000 become 1001 and
            // 60000.
            if (units != 0 && units != 1000 && units != 1001) {
                if (scale % units == 0) {
                    scale = scale * 1000 / units;
                    units = 1000;
                } else if (scale * 1001 % units == 0) {
                    scale = scale * 1001 / units;
                    units = 1001;
                } else {
                    scale = scale * 1000 / units;
                    units = 1000;
                }
            }
            // A frame lasts two ticks, hence the half: units 1001 and scale 60000 give 1001 *
            // 10000000 / 30000 = 333666. A scale below 2 leaves AvgTimePerFrame as it was.
            if (scale / 2 != 0)
                h.AvgTimePerFrame = REFERENCE_TIME(units * 10000000 / (scale / 2));
        }
    }
    // The 5 covers the start code and the header byte. The parser counts unescaped bytes, so
    // escapes make this land slightly early, which is fine for a caller that only scans on to the
    // next start code.
    Seek(spsPos + 5 + gb.BytePosition());
    return true;
}

bool CBaseSplitterFileEx::ReadAvcHeader(AvcHeader& h, int len, CMediaType* mt)
{
    // h is not cleared here, so parameter sets found by earlier calls still count, and a caller
    // starting afresh must pass it zeroed. The loop goes on only at a four-byte start code and
    // while one of the two lengths is 0.
    int64_t end = GetPos() + len;
    while (GetPos() + 4 <= end && ReadBitField(32, true) == 1 && (h.spslen == 0 || h.ppslen == 0)) {
        int64_t nalPos = GetPos();
        ReadBitField(32);
        BYTE nal = BYTE(ReadBitField(8));
        int ref = (nal >> 5) & 3, type = nal & 0x1F;
        if (type == 7 && ref != 0) {
            h.spspos = nalPos;
            h.spslen = 0;
            // Position 0 marks the set as not found: no length is recorded for it, and a later one
            // can still be taken.
            if (!ParseSps(h, nalPos))
                h.spspos = 0;
        } else if (type == 8 && ref != 0) {
            h.ppspos = nalPos;
            h.ppslen = 0;
        }
        AlignToByte();
        while (GetPos() + 4 <= end) {
            uint64_t next = ReadBitField(32, true);
            if (next == 1 || (next & 0xFFFFFF00) == 0x100)
                break;
            ReadBitField(8);
        }
        // With fewer than four bytes left no start code can follow, so the unit runs to the end.
        // The lengths include the four start code bytes, which is why 4 is taken off below.
        int64_t at = GetPos() + 4 <= end ? GetPos() : end;
        if (h.spspos && !h.spslen)
            h.spslen = at - h.spspos;
        if (h.ppspos && !h.ppslen)
            h.ppslen = at - h.ppspos;
    }
    if (!(h.spspos > 0 && h.spslen > 4 && h.ppspos > 0 && h.ppslen > 4 && h.level != 0 && h.width >= 128 &&
          h.height >= 96))
        return false;
    if (!mt)
        return true;
    std::vector<BYTE> sps = BytesAt(h.spspos + 4, h.spslen - 4);
    std::vector<BYTE> pps = BytesAt(h.ppspos + 4, h.ppslen - 4);
    if (sps.empty() || pps.empty())
        return false;
    mt->InitMediaType();
    mt->majortype = MEDIATYPE_Video;
    mt->subtype = FOURCCMap(MAKEFOURCC('A', 'V', 'C', '1'));
    mt->formattype = FORMAT_MPEG2Video;
    // The 4 extra bytes are two 16-bit length prefixes, high byte first, that replace the start
    // codes: a 300-byte set is preceded by 01 2C.
    DWORD seqLen = DWORD(sps.size() + pps.size() + 4);
    ULONG size = ULONG(FIELD_OFFSET(MPEG2VIDEOINFO, dwSequenceHeader) + seqLen);
    auto* vi = reinterpret_cast<MPEG2VIDEOINFO*>(mt->AllocFormatBuffer(size));
    if (!vi)
        return false;
    memset(vi, 0, size);
    vi->hdr.AvgTimePerFrame = h.AvgTimePerFrame;
    vi->hdr.dwPictAspectRatioX = h.width;
    vi->hdr.dwPictAspectRatioY = h.height;
    vi->hdr.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vi->hdr.bmiHeader.biWidth = LONG(h.width);
    vi->hdr.bmiHeader.biHeight = LONG(h.height);
    vi->hdr.bmiHeader.biCompression = MAKEFOURCC('A', 'V', 'C', '1');
    vi->cbSequenceHeader = seqLen;
    vi->dwProfile = h.profile;
    vi->dwLevel = h.level;
    vi->dwFlags = 4;
    BYTE* out = reinterpret_cast<BYTE*>(vi->dwSequenceHeader);
    for (const std::vector<BYTE>* unit : {&sps, &pps}) {
        *out++ = BYTE(unit->size() >> 8);
        *out++ = BYTE(unit->size());
        memcpy(out, unit->data(), unit->size());
        out += unit->size();
    }
    return true;
}

// True means that the header fields were read, not that mt was filled. If no start code follows
// within len, or the bytes cannot be read back, mt is left as it came.
bool CBaseSplitterFileEx::ReadVc1Header(Vc1Header& h, int len, CMediaType* mt)
{
    memset(&h, 0, sizeof(h));
    int64_t end = GetPos() + len;
    int64_t start = GetPos();
    if (len < 4 || ReadBitField(32) != 0x0000010F)
        return false;
    h.profile = BYTE(ReadBitField(2));
    if (h.profile != 3)
        return false;
    h.level = BYTE(ReadBitField(3));
    h.chromaformat = BYTE(ReadBitField(2));
    h.frmrtq_postproc = BYTE(ReadBitField(3));
    h.bitrtq_postproc = BYTE(ReadBitField(5));
    h.postprocflag = ReadBitField(1) != 0;
    h.width = DWORD(ReadBitField(12) * 2 + 2);
    h.height = DWORD(ReadBitField(12) * 2 + 2);
    h.broadcast = ReadBitField(1) != 0;
    h.interlace = ReadBitField(1) != 0;
    h.tfcntrflag = ReadBitField(1) != 0;
    h.finterpflag = ReadBitField(1) != 0;
    ReadBitField(1);
    h.psf = ReadBitField(1) != 0;
    if (ReadBitField(1)) {
        h.display_width = DWORD(ReadBitField(14) + 1);
        h.display_height = DWORD(ReadBitField(14) + 1);
        if (ReadBitField(1) && ReadBitField(4) == 15)
            ReadBitField(16);
        if (ReadBitField(1)) {
            if (ReadBitField(1)) {
                // The 16-bit value is the rate in 1/32 frames per second, less one: 799 gives
                // 320000000 / 800 = 400000, or 25 frames a second.
                h.AvgTimePerFrame = REFERENCE_TIME(32) * 10000000 / (REFERENCE_TIME(ReadBitField(16)) + 1);
            } else {
                static const int kNumerators[6] = {0, 24, 25, 30, 50, 60};
                int nr = int(ReadBitField(8)), dr = int(ReadBitField(4));
                int num = nr >= 1 && nr <= 5 ? kNumerators[nr] : 0;
                int den = dr == 1 ? 1000 : dr == 2 ? 1001 : 0;
                if (num && den)
                    h.AvgTimePerFrame = REFERENCE_TIME(den) * 10000000 / (REFERENCE_TIME(num) * 1000);
            }
        }
    }
    // The sequence runs to the next start code that is not an entry-point header.
    Seek(start + 4);
    int64_t seqEnd = 0;
    while (GetPos() + 4 <= end) {
        uint64_t next = ReadBitField(32, true);
        // An entry-point header, 0x10E, stays part of the stored sequence. The header's own code,
        // 0x10F, would match here, so the scan has to begin after it.
        if ((next & 0xFFFFFF00) == 0x100 && next != 0x10E) {
            seqEnd = GetPos();
            break;
        }
        ReadBitField(8);
    }
    if (!mt || seqEnd == 0)
        return true;
    std::vector<BYTE> seq = BytesAt(start, seqEnd - start);
    if (seq.empty())
        return true;
    mt->InitMediaType();
    mt->majortype = MEDIATYPE_Video;
    mt->subtype = FOURCCMap(MAKEFOURCC('W', 'V', 'C', '1'));
    mt->formattype = FORMAT_VideoInfo2;
    // The extra byte stays zero and sits between the structure and the sequence bytes, so the copy
    // below starts one byte further on.
    ULONG size = ULONG(sizeof(VIDEOINFOHEADER2) + 1 + seq.size());
    auto* vi = reinterpret_cast<VIDEOINFOHEADER2*>(mt->AllocFormatBuffer(size));
    if (!vi)
        return false;
    memset(vi, 0, size);
    vi->AvgTimePerFrame = h.AvgTimePerFrame;
    vi->dwPictAspectRatioX = h.width;
    vi->dwPictAspectRatioY = h.height;
    vi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vi->bmiHeader.biWidth = LONG(h.width);
    vi->bmiHeader.biHeight = LONG(h.height);
    vi->bmiHeader.biCompression = MAKEFOURCC('W', 'V', 'C', '1');
    memcpy(reinterpret_cast<BYTE*>(vi + 1) + 1, seq.data(), seq.size());
    return true;
}
