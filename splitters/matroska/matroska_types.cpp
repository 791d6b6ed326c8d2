/*
 * Turns a Matroska track entry and its CodecPrivate bytes into the DirectShow media types that can
 * describe the stream. BuildTrackTypes picks a video, audio or subtitle builder by track type;
 * each builder matches the CodecID, allocates a format block, and copies codec data behind the
 * fixed structure. One track may yield several types, and their order in the list matters, since
 * alternatives are placed deliberately before or after the plain form. A builder that fails may
 * leave entries behind, and BuildTrackTypes then empties the list, so callers see either a
 * complete set or nothing. There is no mutable shared state; the one static codec table is filled
 * on first use and only read afterwards.
 */
#include "splitters/matroska/matroska_types.h"

#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/dshow/subtitle_media_types.h"
#include "splitters/util/dshow_utils.h"

using MatroskaReader::Bytes;
using MatroskaReader::TrackEntry;

namespace MatroskaTypes {

const GUID kVorbisSubtype = {0xCDDCA2D5, 0x6D75, 0x4F98, {0x84, 0x0E, 0x73, 0x7B, 0xED, 0xD5, 0xC6, 0x3B}};

namespace {
const GUID kDiracFormat = {0xD2667A7E, 0x4055, 0x4244, {0xA6, 0x5F, 0xDD, 0xDD, 0xF2, 0xB7, 0x4B, 0xD7}};
const GUID kFlacFramedSubtype = {0x1541C5C0, 0xCDDF, 0x477D, {0xBC, 0x0A, 0x86, 0xF8, 0xAE, 0x7F, 0x83, 0x54}};
const GUID kVorbisHeadersSubtype = {0x8D2FD10B, 0x5841, 0x4A6B, {0x89, 0x05, 0x58, 0x8F, 0xEC, 0x1A, 0xDE, 0xD9}};
const GUID kVorbisHeadersFormat = {0xB36E107F, 0xA938, 0x4387, {0x93, 0xC7, 0x55, 0xE9, 0x66, 0x75, 0x74, 0x73}};
const GUID kVorbisFormat = {0x6BDDFA7E, 0x9F22, 0x46A9, {0xAB, 0x5E, 0x88, 0x4E, 0xFF, 0x29, 0x4D, 0x9F}};
const GUID kRgb32 = {0x773C9AC0, 0x3274, 0x11D0, {0xB7, 0x24, 0x00, 0xAA, 0x00, 0x6C, 0x1A, 0x01}};

// The offset is VIDEOINFOHEADER2 (112 bytes) plus the five DWORDs from dwStartTimeCode to dwFlags:
// 112 + 20 = 132. sizeof(MPEG2VIDEOINFO) is 136 because it also counts the one-element
// dwSequenceHeader array.
constexpr size_t kSeqHeaderOffset = 132;  // MPEG2VIDEOINFO up to its sequence header

// Packs the first character into the lowest byte, so "AVC1" becomes 0x31435641. The BYTE casts
// stop a negative char from sign-extending over the other bytes. Exactly four characters are read,
// so no terminator is needed.
DWORD Fourcc(const char* s)
{
    return DWORD(BYTE(s[0])) | DWORD(BYTE(s[1])) << 8 | DWORD(BYTE(s[2])) << 16 | DWORD(BYTE(s[3])) << 24;
}

// A string shorter than the prefix compares unequal, so it needs no separate length check.
bool StartsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, strlen(prefix), prefix) == 0;
}

// Reads n bytes, most significant first: 01 02 gives 258. Nothing is bounds-checked here, so
// callers must make sure that at + n lies within b; n may be at most 4 or the high bytes are
// shifted out.
uint32_t Be(const Bytes& b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; i++)
        v = v << 8 | b[at + size_t(i)];
    return v;
}

void InitVideo(CMediaType& mt, const GUID& subtype, const GUID& format)
{
    mt.majortype = MEDIATYPE_Video;
    mt.subtype = subtype;
    mt.formattype = format;
    mt.bFixedSizeSamples = TRUE;
    mt.lSampleSize = 1;
}

// Sets only the fields listed; biSizeImage and the rest keep what the memory held, so callers zero
// the format block before calling this.
void InitBitmap(BITMAPINFOHEADER& bih, const TrackEntry& t, DWORD compression)
{
    bih.biSize = sizeof(BITMAPINFOHEADER);
    bih.biWidth = LONG(t.video.pixelWidth.Value());
    bih.biHeight = LONG(t.video.pixelHeight.Value());
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = compression;
}

// MPEG2VIDEOINFO with the given sequence header; extra bytes beyond the structure when it is larger.
bool Mpeg2Info(CMediaType& mt, const TrackEntry& t, DWORD fourcc, const BYTE* seq, size_t seqLen, size_t blockSize)
{
    // blockSize must be at least kSeqHeaderOffset + seqLen, because the copy below does not check
    // it. It is a separate parameter because Theora sizes its block from the whole structure, four
    // bytes more than the other callers use.
    InitVideo(mt, FOURCCMap(fourcc), FORMAT_MPEG2Video);
    BYTE* f = mt.AllocFormatBuffer(ULONG(blockSize));
    if (!f)
        return false;
    // AllocFormatBuffer returns uninitialised memory, and the fields not set below, such as the
    // source and target rectangles, must read as zero.
    memset(f, 0, blockSize);
    auto* mvi = reinterpret_cast<MPEG2VIDEOINFO*>(f);
    InitBitmap(mvi->hdr.bmiHeader, t, fourcc);
    mvi->cbSequenceHeader = DWORD(seqLen);
    if (seqLen)
        memcpy(f + kSeqHeaderOffset, seq, seqLen);
    return true;
}

// Converts an AVC decoder configuration record into the sequence header of an MPEG2VIDEOINFO. The
// caller must already have checked that cp holds at least 6 bytes, since cp[1] to cp[5] are read
// without a check. Parameter sets start at offset 6.
bool AvcType(const TrackEntry& t, const Bytes& cp, CMediaType& mt)
{
    Bytes seq;
    size_t pos = 6;
    auto copySets = [&](int count) {
        for (int i = 0; i < count; i++) {
            if (pos + 2 > cp.size())
                return false;
            size_t len = size_t(Be(cp, pos, 2));
            if (pos + 2 + len > cp.size())
                return false;
            // The two-byte length is copied along with the set, so the output is a run of
            // length-prefixed sets without the count bytes. A set of 16 bytes at pos 6 appends 18
            // bytes and moves pos to 24.
            seq.insert(seq.end(), cp.begin() + ptrdiff_t(pos), cp.begin() + ptrdiff_t(pos + 2 + len));
            pos += 2 + len;
        }
        return true;
    };
    // The low five bits of byte 5 count the sequence parameter sets: 0xE1 means one. The second
    // test protects the read of the picture parameter set count, which sits directly after them.
    if (!copySets(cp[5] & 0x1F) || pos >= cp.size())
        return false;
    int pps = cp[pos++];
    if (!copySets(pps))
        return false;
    if (!Mpeg2Info(mt, t, Fourcc("AVC1"), seq.data(), seq.size(), kSeqHeaderOffset + seq.size()))
        return false;
    auto* mvi = reinterpret_cast<MPEG2VIDEOINFO*>(mt.pbFormat);
    mvi->dwProfile = cp[1];
    mvi->dwLevel = cp[3];
    // The low two bits hold the size of the NAL length field minus one, so 0xFF gives 4-byte
    // lengths.
    mvi->dwFlags = (cp[4] & 3) + 1;
    return true;
}

// Works in two stages: the CodecID chain appends one base type, then the passes after it fill in
// frame duration and display aspect over the whole of out. For that reason out should be empty on
// entry. In the chain, the AVC test has to precede the broader "V_MPEG4/" prefix, which would
// match those IDs too.
bool BuildVideo(const TrackEntry& t, const Bytes& cp, std::vector<CMediaType>& out)
{
    const std::string id = t.CodecId();
    CMediaType mt;
    if (id == "V_MS/VFW/FOURCC") {
        if (cp.size() < sizeof(BITMAPINFOHEADER))
            return false;
        BITMAPINFOHEADER bih;
        // Copied into a local because the byte vector gives no promise of alignment for the
        // structure.
        memcpy(&bih, cp.data(), sizeof(bih));
        GUID sub = FOURCCMap(bih.biCompression);
        // For uncompressed video biCompression is a small constant and not a character code, so
        // FOURCCMap cannot give a usable subtype and the bit depth selects it instead.
        if (bih.biCompression == BI_RGB || bih.biCompression == BI_BITFIELDS) {
            switch (bih.biBitCount) {
            case 1: sub = MEDIASUBTYPE_RGB1; break;
            case 4: sub = MEDIASUBTYPE_RGB4; break;
            case 8: sub = MEDIASUBTYPE_RGB8; break;
            case 16: sub = MEDIASUBTYPE_RGB565; break;
            case 24: sub = MEDIASUBTYPE_RGB24; break;
            case 32: sub = kRgb32; break;
            default: sub = GUID_NULL; break;
            }
        }
        InitVideo(mt, sub, FORMAT_VideoInfo);
        // CodecPrivate already begins with a BITMAPINFOHEADER, which is the last member of
        // VIDEOINFOHEADER at offset 48. Copying it there fills bmiHeader, and any codec data after
        // it lands right behind the structure.
        BYTE* f = mt.AllocFormatBuffer(ULONG(48 + cp.size()));
        if (!f)
            return false;
        memset(f, 0, 48);
        memcpy(f + 48, cp.data(), cp.size());
    } else if (StartsWith(id, "V_MPEG4/ISO/AVC") && cp.size() >= 6) {
        if (!AvcType(t, cp, mt))
            return false;
    } else if (StartsWith(id, "V_MPEG4/")) {
        if (!Mpeg2Info(mt, t, Fourcc("MP4V"), cp.data(), cp.size(), kSeqHeaderOffset + cp.size()))
            return false;
    } else if (StartsWith(id, "V_REAL/RV") && id.size() > 9) {
        // "V_REAL/RV40" has '4' at index 9, which gives "RV40". The length test in the condition
        // guarantees that index exists.
        char code[4] = {'R', 'V', id[9], '0'};
        DWORD fourcc = Fourcc(code);
        InitVideo(mt, FOURCCMap(fourcc), FORMAT_VideoInfo);
        BYTE* f = mt.AllocFormatBuffer(ULONG(sizeof(VIDEOINFOHEADER) + cp.size()));
        if (!f)
            return false;
        memset(f, 0, sizeof(VIDEOINFOHEADER));
        InitBitmap(reinterpret_cast<VIDEOINFOHEADER*>(f)->bmiHeader, t, fourcc);
        if (!cp.empty())
            memcpy(f + sizeof(VIDEOINFOHEADER), cp.data(), cp.size());
    } else if (id == "V_DIRAC") {
        InitVideo(mt, FOURCCMap(0x64726376), kDiracFormat);
        BYTE* f = mt.AllocFormatBuffer(ULONG(sizeof(VIDEOINFOHEADER2) + 4 + cp.size()));
        if (!f)
            return false;
        memset(f, 0, sizeof(VIDEOINFOHEADER2) + 4);
        auto* vih = reinterpret_cast<VIDEOINFOHEADER2*>(f);
        InitBitmap(vih->bmiHeader, t, 0x64726376);
        vih->dwPictAspectRatioX = DWORD(t.video.pixelWidth.Value());
        vih->dwPictAspectRatioY = DWORD(t.video.pixelHeight.Value());
        // The layout is VIDEOINFOHEADER2, a four-byte length, then the codec data. The length is
        // written even when CodecPrivate is empty, and is then 0.
        DWORD len = DWORD(cp.size());
        memcpy(f + sizeof(VIDEOINFOHEADER2), &len, 4);
        if (!cp.empty())
            memcpy(f + sizeof(VIDEOINFOHEADER2) + 4, cp.data(), cp.size());
    } else if (id == "V_MPEG2") {
        if (!BuildMpeg2VideoType(mt, cp.data(), int(cp.size()), int(t.video.pixelWidth.Value()),
                                 int(t.video.pixelHeight.Value())))
            return false;
    } else if (id == "V_THEORA") {
        // The last field read below covers bytes 29 to 32, so 33 bytes are the minimum.
        if (cp.size() < 33)
            return false;
        if (!Mpeg2Info(mt, t, Fourcc("THEO"), cp.data(), cp.size(), sizeof(MPEG2VIDEOINFO) + cp.size()))
            return false;
        mt.bFixedSizeSamples = FALSE;
        auto* mvi = reinterpret_cast<MPEG2VIDEOINFO*>(mt.pbFormat);
        // The header stores the size in 16-pixel macroblocks, high byte first. Reading the pair in
        // swapped order and dividing by 16 multiplies by 16 when the high byte is zero: bytes 00
        // 28 give 0x2800 / 16 = 640, which is 40 macroblocks.
        mvi->hdr.bmiHeader.biWidth = LONG((cp[14] * 256 + cp[13]) / 16);
        mvi->hdr.bmiHeader.biHeight = LONG((cp[16] * 256 + cp[15]) / 16);
        mvi->hdr.dwPictAspectRatioX = Be(cp, 17, 3);
        mvi->hdr.dwPictAspectRatioY = Be(cp, 20, 3);
        // Frame duration in 100 ns units is denominator * 10000000 / numerator: 30000/1001 gives
        // 333666. The product needs 64 bits, as 1001 * 10000000 already exceeds 32. A zero
        // numerator leaves the duration at 0.
        if (uint32_t n = Be(cp, 25, 4))
            mvi->hdr.AvgTimePerFrame = REFERENCE_TIME(uint64_t(Be(cp, 29, 4)) * 10000000 / n);
    } else {
        return false;
    }
    out.push_back(mt);

    // An explicit frame rate wins over the default duration, which is in nanoseconds: 40000000 /
    // 100 gives 400000, the same as 25 frames per second. If neither is present, atpf stays 0 and
    // a duration set earlier, as for Theora, is kept. This must run before the VideoInfo2 copies
    // are made below, since they take the duration over from the original.
    REFERENCE_TIME atpf = 0;
    if (t.video.frameRate.Value() > 0)
        atpf = FieldOf<REFERENCE_TIME>(10000000.0 / t.video.frameRate.Value());
    else if (t.defaultDuration.Value())
        atpf = REFERENCE_TIME(t.defaultDuration.Value() / 100);
    if (atpf)
        for (CMediaType& m : out) {
            // MPEG2VIDEOINFO starts with a VIDEOINFOHEADER2, so one cast serves both formats in
            // the second branch.
            if (m.formattype == FORMAT_VideoInfo && m.cbFormat >= sizeof(VIDEOINFOHEADER))
                reinterpret_cast<VIDEOINFOHEADER*>(m.pbFormat)->AvgTimePerFrame = atpf;
            else if ((m.formattype == FORMAT_VideoInfo2 || m.formattype == FORMAT_MPEG2Video) &&
                     m.cbFormat >= sizeof(VIDEOINFOHEADER2))
                reinterpret_cast<VIDEOINFOHEADER2*>(m.pbFormat)->AvgTimePerFrame = atpf;
        }

    // With both display dimensions known, types with a VIDEOINFOHEADER2 get the aspect in place. A
    // plain VIDEOINFOHEADER has no aspect fields, so a VideoInfo2 version is inserted ahead of it
    // and the plain one stays as the fallback.
    const DWORD dw = DWORD(t.video.displayWidth.Value()), dh = DWORD(t.video.displayHeight.Value());
    if (dw && dh) {
        for (size_t i = 0; i < out.size(); i++) {
            CMediaType& m = out[i];
            if (m.formattype == FORMAT_MPEG2Video && m.cbFormat >= sizeof(VIDEOINFOHEADER2)) {
                auto* v = reinterpret_cast<VIDEOINFOHEADER2*>(m.pbFormat);
                v->dwPictAspectRatioX = dw;
                v->dwPictAspectRatioY = dh;
            } else if (m.formattype == FORMAT_VideoInfo && m.cbFormat >= 48) {
                CMediaType v2 = m;
                v2.formattype = FORMAT_VideoInfo2;
                // Both structures share their first 48 bytes. VIDEOINFOHEADER2 then has 24 more
                // bytes, including the aspect fields, before bmiHeader, so the bitmap header and
                // trailing codec data move from offset 48 to 72.
                BYTE* f = v2.AllocFormatBuffer(m.cbFormat + 24);
                if (!f)
                    return false;
                memcpy(f, m.pbFormat, 48);
                memset(f + 48, 0, 24);
                reinterpret_cast<VIDEOINFOHEADER2*>(f)->dwPictAspectRatioX = dw;
                reinterpret_cast<VIDEOINFOHEADER2*>(f)->dwPictAspectRatioY = dh;
                memcpy(f + 72, m.pbFormat + 48, m.cbFormat - 48);
                // The insertion may reallocate the vector and shifts its elements, so m must not
                // be used after this line.
                out.insert(out.begin() + ptrdiff_t(i), v2);
                // The original now sits at i + 1. Without this extra step the loop would meet it
                // again and insert copies without end.
                i++;
            }
        }
    }
    return true;
}

// CodecIDs with a fixed format tag; a negative tag appends CodecPrivate.
const std::unordered_map<std::string, int>& AudioCodecTable()
{
    // Filled once, thread-safely, on first use.
    static const std::unordered_map<std::string, int> table = {
        {"A_MPEG/L3", 0x55},  {"A_MPEG/L2", 0x50},     {"A_AC3", 0x2000}, {"A_DTS", 0x2001},   {"A_EAC3", 0x2000},
        {"A_PCM/INT/LIT", 1}, {"A_PCM/FLOAT/IEEE", 3}, {"A_AAC", -0xFF},  {"A_FLAC", -0xF1AC}, {"A_WAVPACK4", -0x5756},
        {"A_TTA1", 0x77A1},   {"A_TRUEHD", 0x2000},    {"A_MLP", 0x2000},
    };
    return table;
}

void InitAudio(CMediaType& mt, const GUID& subtype, const GUID& format)
{
    mt.majortype = MEDIATYPE_Audio;
    mt.subtype = subtype;
    mt.formattype = format;
    mt.bFixedSizeSamples = TRUE;
    mt.lSampleSize = 256000;
}

// Derives block alignment first, since the byte rate depends on it: 2 channels of 16 bits give 4
// bytes, and at 48000 Hz 192000 bytes per second. If the bit depth is 0, both are 0. cbSize stays
// 0, so callers that append data set it themselves.
WAVEFORMATEX CommonWave(const TrackEntry& t, WORD tag)
{
    WAVEFORMATEX w = {};
    w.wFormatTag = tag;
    w.nChannels = WORD(t.audio.channels.Value());
    w.nSamplesPerSec = FieldOf<DWORD>(t.audio.samplingFrequency.Value());
    w.wBitsPerSample = WORD(t.audio.bitDepth.Value());
    w.nBlockAlign = WORD(w.nChannels * w.wBitsPerSample / 8);
    w.nAvgBytesPerSec = w.nSamplesPerSec * w.nBlockAlign;
    return w;
}

// Writes w followed by extra into a zeroed block. blockSize must be at least sizeof(WAVEFORMATEX)
// + extraLen, and w.cbSize is stored as given, not derived from extraLen.
bool WaveType(CMediaType& mt, const GUID& subtype, const WAVEFORMATEX& w, const BYTE* extra, size_t extraLen,
              size_t blockSize)
{
    InitAudio(mt, subtype, FORMAT_WaveFormatEx);
    BYTE* f = mt.AllocFormatBuffer(ULONG(blockSize));
    if (!f)
        return false;
    memset(f, 0, blockSize);
    memcpy(f, &w, sizeof(w));
    if (extraLen)
        memcpy(f + sizeof(WAVEFORMATEX), extra, extraLen);
    return true;
}

// Exact CodecIDs are looked up in the table first; the rest go through the branches below. Plain
// "A_AAC" is thus handled by the table, while "A_AAC/MPEG4/LC" misses it and reaches the "A_AAC/"
// prefix test.
bool BuildAudio(const TrackEntry& t, const Bytes& cp, std::vector<CMediaType>& out)
{
    const std::string id = t.CodecId();
    const auto& table = AudioCodecTable();
    auto it = table.find(id);
    if (it != table.end()) {
        // The sign is only a marker: A_AAC at -0xFF gives tag 0xFF with CodecPrivate appended,
        // while A_AC3 at 0x2000 ignores CodecPrivate and keeps cbSize at 0.
        bool append = it->second < 0;
        WORD tag = WORD(append ? -it->second : it->second);
        WAVEFORMATEX w = CommonWave(t, tag);
        size_t extra = append ? cp.size() : 0;
        w.cbSize = WORD(extra);
        CMediaType mt;
        if (!WaveType(mt, FOURCCMap(tag), w, cp.data(), extra, sizeof(WAVEFORMATEX) + extra))
            return false;
        // FLAC is offered twice with an identical format block; the framed subtype goes first and
        // the one made from the tag second.
        if (id == "A_FLAC") {
            CMediaType framed = mt;
            framed.subtype = kFlacFramedSubtype;
            out.push_back(framed);
        }
        out.push_back(mt);
        if (tag == WAVE_FORMAT_MPEG) {
            // Wine's MPEG audio decoder takes only the full MPEG-1 wave format (with its layer);
            // it follows the plain one so that decoders taking either keep the first.
            MPEG1WAVEFORMAT m = {};
            m.wfx = w;
            m.wfx.cbSize = sizeof(MPEG1WAVEFORMAT) - sizeof(WAVEFORMATEX);
            m.wfx.nBlockAlign = 1;
            m.fwHeadLayer = ACM_MPEG_LAYER2;
            m.fwHeadMode = w.nChannels == 1 ? ACM_MPEG_SINGLECHANNEL : ACM_MPEG_STEREO;
            CMediaType full;
            // The extra bytes are the part of m behind its embedded WAVEFORMATEX: 40 - 18 = 22
            // bytes, matching cbSize, so the block ends up as a complete MPEG1WAVEFORMAT.
            if (!WaveType(full, FOURCCMap(tag), m.wfx, reinterpret_cast<const BYTE*>(&m) + sizeof(WAVEFORMATEX),
                          m.wfx.cbSize, sizeof(m)))
                return false;
            out.push_back(full);
        } else if (tag == WAVE_FORMAT_MPEGLAYER3) {
            // Likewise Wine's MP3 decoder wants the layer-3 wave format.
            CMediaType full = mt;
            if (!SetMpegLayer3Type(full, w.nChannels, w.nSamplesPerSec, w.nAvgBytesPerSec))
                return false;
            out.push_back(full);
        }
        return true;
    }
    if (id == "A_VORBIS") {
        std::vector<Bytes> headers;
        if (!SplitXiphLaced(cp, headers))
            return false;
        const WAVEFORMATEX w = CommonWave(t, 0);
        // Only a split into exactly three packets yields the type that carries the headers. The
        // simpler type further down is added in either case, after it.
        if (headers.size() == 3) {
            size_t total = 24 + headers[0].size() + headers[1].size() + headers[2].size();
            CMediaType mt;
            InitAudio(mt, kVorbisHeadersSubtype, kVorbisHeadersFormat);
            BYTE* f = mt.AllocFormatBuffer(ULONG(total));
            if (!f)
                return false;
            // Six DWORDs make the 24-byte prefix: channels, rate, bit depth and the three header
            // sizes. A reader needs those sizes to find the borders between the headers, which
            // follow without separators.
            DWORD fields[6] = {w.nChannels,
                               w.nSamplesPerSec,
                               w.wBitsPerSample,
                               DWORD(headers[0].size()),
                               DWORD(headers[1].size()),
                               DWORD(headers[2].size())};
            memcpy(f, fields, 24);
            size_t at = 24;
            for (const Bytes& h : headers) {
                if (!h.empty())
                    memcpy(f + at, h.data(), h.size());
                at += h.size();
            }
            out.push_back(mt);
        }
        CMediaType mt;
        InitAudio(mt, kVorbisSubtype, kVorbisFormat);
        BYTE* f = mt.AllocFormatBuffer(24);
        if (!f)
            return false;
        // Fields are placed by explicit offset: channels at 0, two bytes of padding, the rate at
        // 4, then three values of -1 at 8, 12 and 16. The last four bytes stay zero.
        memset(f, 0, 24);
        WORD channels = w.nChannels;
        DWORD rate = w.nSamplesPerSec;
        LONG unset = -1;
        memcpy(f, &channels, 2);
        memcpy(f + 4, &rate, 4);
        for (int at : {8, 12, 16})
            memcpy(f + at, &unset, 4);
        out.push_back(mt);
        return true;
    }
    if (id == "A_MS/ACM") {
        // CodecPrivate is itself the wave format and is used unchanged, so it must hold at least a
        // whole WAVEFORMATEX. The tag in its first two bytes decides the subtype.
        if (cp.size() < sizeof(WAVEFORMATEX))
            return false;
        WORD tag;
        memcpy(&tag, cp.data(), 2);
        CMediaType mt;
        InitAudio(mt, FOURCCMap(tag), FORMAT_WaveFormatEx);
        if (!mt.SetFormat(cp.data(), ULONG(cp.size())))
            return false;
        out.push_back(mt);
        return true;
    }
    if (StartsWith(id, "A_AAC/")) {
        // The order of the tests matters: "A_AAC/MPEG4/LC/SBR" contains both "/SBR" and "/LC", and
        // must be recognised as SBR. The value -1 also marks that case for the doubled rate below.
        int profile;
        if (id.find("/MAIN") != std::string::npos)
            profile = 0;
        else if (id.find("/SBR") != std::string::npos)
            profile = -1;
        else if (id.find("/LC") != std::string::npos)
            profile = 1;
        else if (id.find("/SSR") != std::string::npos)
            profile = 2;
        else if (id.find("/LTP") != std::string::npos)
            profile = 3;
        else
            return false;
        WAVEFORMATEX w = CommonWave(t, 0xFF);
        w.cbSize = 2;
        BYTE config[5] = {};
        BuildAacDecoderConfig(config, profile, int(w.nSamplesPerSec), w.nChannels);
        CMediaType mt;
        if (!WaveType(mt, FOURCCMap(0xFF), w, config, 5, 23))
            return false;
        // For SBR, a type with twice the sampling rate is offered first, for example 48000 Hz for
        // a 24000 Hz track, followed by the type with the track's own rate. Both hold the same
        // five config bytes; cbSize announces all five in the doubled type and only the first two
        // in the other.
        if (profile < 0) {
            WAVEFORMATEX d = w;
            d.nSamplesPerSec *= 2;
            d.nAvgBytesPerSec *= 2;
            d.cbSize = 5;
            CMediaType doubled;
            if (!WaveType(doubled, FOURCCMap(0xFF), d, config, 5, 23))
                return false;
            out.push_back(doubled);
        }
        out.push_back(mt);
        return true;
    }
    // The code follows the seven characters of "A_REAL/", so 11 characters are needed:
    // "A_REAL/COOK" gives "COOK".
    if (StartsWith(id, "A_REAL/") && id.size() >= 11) {
        DWORD fourcc = Fourcc(id.c_str() + 7);
        WAVEFORMATEX w = CommonWave(t, 0);
        CMediaType mt;
        if (!WaveType(mt, FOURCCMap(fourcc), w, cp.data(), cp.size(), sizeof(WAVEFORMATEX) + cp.size()))
            return false;
        mt.bTemporalCompression = TRUE;
        out.push_back(mt);
        return true;
    }
    return false;
}

bool BuildSubtitle(const TrackEntry& t, const Bytes& cp, std::vector<CMediaType>& out)
{
    const std::string id = t.CodecId();
    CMediaType mt;
    mt.bFixedSizeSamples = TRUE;
    mt.lSampleSize = 1;
    // This codec needs no format block, so CodecPrivate, language and track name are not passed
    // on.
    if (id == "S_TEXT/ASCII") {
        mt.majortype = MEDIATYPE_Text;
        mt.subtype = GUID_NULL;
        mt.formattype = FORMAT_None;
        out.push_back(mt);
        return true;
    }
    static const struct {
        const char* a;
        const char* b;
        const GUID* subtype;
    } kSubtypes[] = {{"S_TEXT/UTF8", nullptr, &PlainTextSubtype}, {"S_TEXT/SSA", "S_SSA", &SsaSubtype},
                     {"S_TEXT/ASS", "S_ASS", &AssSubtype},   {"S_TEXT/SSF", "S_SSF", &SsfSubtype},
                     {"S_TEXT/USF", "S_USF", &UsfSubtype},   {"S_VOBSUB", nullptr, &VobSubSubtype}};
    const GUID* subtype = nullptr;
    // Some formats have two accepted CodecIDs. The null test on b must come first, because
    // comparing a std::string with a null pointer is undefined.
    for (const auto& s : kSubtypes)
        if (id == s.a || (s.b && id == s.b))
            subtype = s.subtype;
    if (!subtype)
        return false;
    mt.majortype = SubtitleMajorType;
    mt.subtype = *subtype;
    mt.formattype = SubtitleInfoFormat;
    // The fixed part takes 520 bytes: a 4-byte offset, 4 bytes for the language and 256 WCHARs for
    // the name. CodecPrivate follows, and the offset field tells the reader where it starts.
    BYTE* f = mt.AllocFormatBuffer(ULONG(520 + cp.size()));
    if (!f)
        return false;
    memset(f, 0, 520);
    DWORD offset = 520;
    memcpy(f, &offset, 4);
    // At most 3 of the 4 language bytes and 255 of the 256 name characters are filled, so the
    // zeroed block always leaves a terminator after each. Longer values are cut.
    memcpy(f + 4, t.language.data(), std::min<size_t>(3, t.language.size()));
    std::wstring name(static_cast<LPCWSTR>(t.name));
    memcpy(f + 8, name.data(), std::min<size_t>(255, name.size()) * sizeof(WCHAR));
    if (!cp.empty())
        memcpy(f + 520, cp.data(), cp.size());
    out.push_back(mt);
    return true;
}
}  // namespace

// Splits Xiph lacing: the first byte is the packet count minus one, then come the sizes of all
// packets but the last, then the packets. On failure packets is left empty, as it is cleared first
// and filled only after the checks have passed.
bool SplitXiphLaced(const Bytes& data, std::vector<Bytes>& packets)
{
    packets.clear();
    if (data.empty())
        return false;
    size_t count = size_t(data[0]) + 1, pos = 1;
    std::vector<size_t> sizes;
    size_t sum = 0;
    for (size_t i = 0; i + 1 < count; i++) {
        size_t size = 0;
        BYTE b = 255;
        // A size is a sum of bytes that ends with the first one below 255: 255, 45 means 300, and
        // an exact 255 is written as 255, 0.
        while (b == 255) {
            if (pos >= data.size())
                return false;
            b = data[pos++];
            size += b;
        }
        sizes.push_back(size);
        sum += size;
    }
    // This check also keeps the subtraction below from wrapping around. The last packet has no
    // stored size and takes whatever remains, which may be nothing.
    if (pos + sum > data.size())
        return false;
    sizes.push_back(data.size() - pos - sum);
    for (size_t s : sizes) {
        packets.emplace_back(data.begin() + ptrdiff_t(pos), data.begin() + ptrdiff_t(pos + s));
        pos += s;
    }
    return true;
}

std::vector<CMediaType> BuildTrackTypes(const TrackEntry& t, const Bytes& cp)
{
    std::vector<CMediaType> out;
    bool ok = false;
    // These are Matroska track type numbers: 1 is video, 2 audio and 17 subtitles. Other types
    // leave ok false and return an empty list.
    switch (t.type.Value()) {
    case 1: ok = BuildVideo(t, cp, out); break;
    case 2: ok = BuildAudio(t, cp, out); break;
    case 17: ok = BuildSubtitle(t, cp, out); break;
    }
    // A builder can fail after it has already appended a type, for example when a later allocation
    // fails, so the partial result is dropped here.
    if (!ok)
        out.clear();
    return out;
}

}  // namespace MatroskaTypes
