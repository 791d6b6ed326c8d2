/*
 * Turns a DirectShow media type into text, either one line for display or a full dump.
 * GetMediaTypeDescription gathers kind, codec, size, rate and duration and joins the parts that
 * are known. DumpMediaType starts with that line, then lists the AM_MEDIA_TYPE fields, the
 * structure that formattype names and the raw format bytes. ReadBlock copies a structure out of
 * the format block and refuses a block that is too short, so a truncated type yields fewer parts
 * or lines. The name tables are built on first use and then only read.
 */
#include "player/graph/media_type_description.h"

#include "framework/dshow/graph_text.h"
#include "framework/dshow/graph_utils.h"
#include "platform/atl/atlbase.h"
#include "platform/dshow/mtype.h"
#include "platform/dshow/subtitle_media_types.h"

#include <amvideo.h>
#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

#include <cstring>
#include <map>
#include <unordered_map>

namespace {

// Orders GUIDs by their raw bytes. The order has no meaning of its own; a map needs just a
// consistent one, and GUID has no padding that could make equal values differ.
struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

// Built once, on the first call, and shared by later ones. Keys are packed with the first letter
// in the lowest byte, as in biCompression, so "WMV1" is 0x31564D57. Only upper-case codes are
// listed, because DescribeVideoCodec folds its argument before the search.
const std::unordered_map<DWORD, const wchar_t*>& VideoCodecNames()
{
    static const std::unordered_map<DWORD, const wchar_t*> names = [] {
        const std::pair<const char*, const wchar_t*> rows[] = {
            {"WMV1", L"Windows Media Video 7"},
            {"WMV2", L"Windows Media Video 8"},
            {"WMV3", L"Windows Media Video 9"},
            {"DIV3", L"DivX 3"},
            {"MP43", L"MSMPEG4v3"},
            {"MP42", L"MSMPEG4v2"},
            {"MP41", L"MSMPEG4v1"},
            {"DX50", L"DivX 5"},
            {"DIVX", L"DivX 6"},
            {"XVID", L"Xvid"},
            {"MP4V", L"MPEG4 Video"},
            {"AVC1", L"MPEG4 Video (H264)"},
            {"H264", L"MPEG4 Video (H264)"},
            {"RV10", L"RealVideo 1"},
            {"RV20", L"RealVideo 2"},
            {"RV30", L"RealVideo 3"},
            {"RV40", L"RealVideo 4"},
            {"FLV1", L"Flash Video 1"},
            {"FLV4", L"Flash Video 4"},
            {"VP50", L"On2 VP5"},
            {"VP60", L"On2 VP6"},
            {"SVQ3", L"SVQ3"},
            {"SVQ1", L"SVQ1"},
            {"H263", L"H263"},
        };
        std::unordered_map<DWORD, const wchar_t*> m;
        for (const auto& [code, name] : rows)
            m[DWORD(BYTE(code[0])) | DWORD(BYTE(code[1])) << 8 | DWORD(BYTE(code[2])) << 16 |
              DWORD(BYTE(code[3])) << 24] = name;
        return m;
    }();
    return names;
}

// Maps a wave format tag to its name. A tag may be listed twice; 0x0011 ends up as "IMA ADPCM".
const std::unordered_map<WORD, const wchar_t*>& AudioCodecNames()
{
    static const std::unordered_map<WORD, const wchar_t*> names = [] {
        const std::pair<WORD, const wchar_t*> rows[] = {
            {0x0001, L"PCM"},
            {0xFFFE, L"WAVE_FORMAT_EXTENSIBLE"},
            {0x0003, L"IEEE Float"},
            {0x0002, L"MS ADPCM"},
            {0x0006, L"aLaw"},
            {0x0007, L"muLaw"},
            {0x0009, L"DRM"},
            {0x0010, L"OKI ADPCM"},
            {0x0011, L"DVI ADPCM"},
            {0x0011, L"IMA ADPCM"},
            {0x0012, L"Mediaspace ADPCM"},
            {0x0013, L"Sierra ADPCM"},
            {0x0014, L"G723 ADPCM"},
            {0x0017, L"Dialogic OKI ADPCM"},
            {0x0018, L"Media Vision ADPCM"},
            {0x0020, L"Yamaha ADPCM"},
            {0x0022, L"DSP Group Truespeech"},
            {0x0030, L"Dolby AC2"},
            {0x0031, L"GSM610"},
            {0x0032, L"MSN Audio"},
            {0x0033, L"Antex ADPCME"},
            {0x0039, L"Crystal Semiconductor IMA ADPCM"},
            {0x003B, L"Rockwell ADPCM"},
            {0x003C, L"Rockwell Digitalk"},
            {0x0040, L"G721"},
            {0x0041, L"G728"},
            {0x0042, L"MSG723"},
            {0x0050, L"MPEG Audio"},
            {0x0055, L"MPEG Audio Layer 3"},
            {0x0059, L"Lucent G723"},
            {0x0062, L"Voxware"},
            {0x0064, L"G726"},
            {0x0065, L"G722"},
            {0x0083, L"G729A"},
            {0x0093, L"MediaSonic G723"},
            {0x0097, L"ZyXEL ADPCM"},
            {0x0100, L"Rhetorex ADPCM"},
            {0x0111, L"Vivo G723"},
            {0x0112, L"Vivo Siren"},
            {0x0123, L"Digital G723"},
            {0x0125, L"Sanyo LD ADPCM"},
            {0x0200, L"Creative ADPCM"},
            {0x0202, L"Creative Fastspeech 8"},
            {0x0203, L"Creative Fastspeech 10"},
            {0x0210, L"UHER ADPCM"},
            {0x2000, L"Dolby AC3"},
            {0x2001, L"DTS"},
            {0x00FF, L"AAC"},
            {0xF1AC, L"FLAC"},
            {0x77A1, L"TTA"},
            {0x2002, L"RealAudio 14.4"},
            {0x2003, L"RealAudio 28.8"},
            {0x0270, L"RealAudio ATRC"},
            {0x2004, L"RealAudio COOK"},
            {0x2005, L"RealAudio DNET"},
            {0x2006, L"RealAudio RAAC"},
            {0x2007, L"RealAudio RACP"},
            {0x0130, L"RealAudio SIPR"},
            {0xF521, L"PS2 PCM"},
            {0xF522, L"PS2 ADPCM"},
            {0x0160, L"Windows Media Audio"},
            {0x0161, L"Windows Media Audio"},
            {0x0162, L"Windows Media Audio"},
            {0x0163, L"Windows Media Audio"},
        };
        std::unordered_map<WORD, const wchar_t*> m;
        for (const auto& [tag, name] : rows)
            m[tag] = name;  // a later row replaces an earlier one
        return m;
    }();
    return names;
}

const std::map<GUID, const wchar_t*, GuidLess>& SubtitleTypeNames()
{
    static const std::map<GUID, const wchar_t*, GuidLess> names = {
        {PlainTextSubtype, L"UTF-8"},
        {SsaSubtype, L"SubStation Alpha"},
        {AssSubtype, L"Advanced SubStation Alpha"},
        {StyledTextSubtype, L"Advanced SubStation Alpha"},
        {SsfSubtype, L"Stuctured Subtitle Format"},
        {UsfSubtype, L"Universal Subtitle Format"},
        {VobSubSubtype, L"VobSub"},
    };
    return names;
}

constexpr GUID kDiracSubtype = FOURCCMap(MAKEFOURCC('v', 'c', 'r', 'd'));
constexpr GUID kVorbisSubtype1 = {0xCDDCA2D5, 0x6D75, 0x4F98, {0x84, 0x0E, 0x73, 0x7B, 0xED, 0xD5, 0xC6, 0x3B}};
constexpr GUID kVorbisSubtype2 = {0x8D2FD10B, 0x5841, 0x4A6B, {0x89, 0x05, 0x58, 0x8F, 0xEC, 0x1A, 0xDE, 0xD9}};
constexpr GUID kMp4aSubtype = FOURCCMap(MAKEFOURCC('M', 'P', '4', 'A'));
constexpr GUID kFramedFlacSubtype = {0x1541C5C0, 0xCDDF, 0x477D, {0xBC, 0x0A, 0x86, 0xF8, 0xAE, 0x7F, 0x83, 0x54}};
constexpr GUID kAc3Subtype = {0xE06D802C, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
constexpr GUID kDtsSubtype = {0xE06D8033, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
constexpr GUID kDvdSubpicture = {0xE06D802D, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};

#pragma pack(push, 1)
// The packed layouts must match the blocks byte for byte, since ReadBlock copies raw memory into
// them.
struct VorbisFormat {  // the first Vorbis block
    WORD nChannels;
    WORD pad;
    DWORD nSamplesPerSec, nMinBitsPerSec, nAvgBitsPerSec, nMaxBitsPerSec;
    float fQuality;
};
struct VorbisFormat2 {
    DWORD Channels, SamplesPerSec, BitsPerSample, HeaderSize[3];
};
// Packing matters here: 18 bytes of WAVEFORMATEX plus 5 make 23, and that 5 is the cbSize DumpWave
// asks for.
struct DolbyAc3WaveFormat {
    WAVEFORMATEX wfx;
    BYTE bBigEndian, bsid, lfeon, copyrightb, nAuxBitsCode;
};
// TrackName need not be terminated in the block, so a reader has to add the null itself. The sizes
// are 4 + 4 + 512 = 520.
struct SubtitleInfo {
    DWORD dwOffset;
    CHAR IsoLang[4];
    WCHAR TrackName[256];
};
#pragma pack(pop)
static_assert(sizeof(VorbisFormat) == 24 && sizeof(VorbisFormat2) == 24);
static_assert(sizeof(DolbyAc3WaveFormat) == 23 && sizeof(SubtitleInfo) == 520);

// A copy of the structure at the start of the format block, or false when
// the block is shorter than the structure: blocks come from parsers of
// untrusted files.
template <class T>
bool ReadBlock(const AM_MEDIA_TYPE* mt, T& out)
{
    // out is left untouched on failure, so callers may read it only after true. Copying also frees
    // them from the alignment of pbFormat.
    if (!mt->pbFormat || mt->cbFormat < sizeof(T))
        return false;
    std::memcpy(&out, mt->pbFormat, sizeof(T));
    return true;
}

// Takes the lowest byte first, the reverse of the packing in VideoCodecNames: 0x31564D57 reads
// "WMV1".
CStringW FourccText(DWORD fourcc)
{
    CStringW text;
    for (int i = 0; i < 4; ++i)
        text.AppendChar(wchar_t(BYTE(fourcc >> (8 * i))));
    return text;
}

// Counts other than 1 and 2, zero included, are written as a number: "48000Hz 6ch".
CStringW Channels(const CStringW& rate, int channels)
{
    CStringW s;
    if (channels == 1)
        s.Format(L"%s mono", rate.GetString());
    else if (channels == 2)
        s.Format(L"%s stereo", rate.GetString());
    else
        s.Format(L"%s %dch", rate.GetString(), channels);
    return s;
}

CStringW SampleText(DWORD samplesPerSec, int channels)
{
    CStringW rate;
    rate.Format(L"%dHz", int(samplesPerSec));
    return Channels(rate, channels);
}

// Formats printf-style into a new string. The arguments are not converted to fit the format, so a
// CStringW is passed through GetString() and a 64-bit value needs %I64d.
CStringW Line(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    CStringW s;
    s.FormatV(format, args);
    va_end(args);
    return s;
}

CStringW GuidName(const GUID& guid)
{
    // GUID_NULL is answered before the GuidNames lookup; CStringW widens the narrow name.
    return CStringW(guid == GUID_NULL ? "GUID_NULL" : GuidNames[guid]);
}

// Appends the dump of the four video formats that DumpMediaType sends here: the common header, the
// version 2 header, the MPEG part, then the bitmap header that sits inside the first or the
// second. Lines already appended stay when a later section finds the block too short.
void DumpVideo(const AM_MEDIA_TYPE* mt, std::vector<CStringW>& out)
{
    const bool v2 = mt->formattype == FORMAT_VideoInfo2 || mt->formattype == FORMAT_MPEG2Video;
    VIDEOINFOHEADER vih;
    // VIDEOINFOHEADER2 starts with the same five fields, rcSource to AvgTimePerFrame, so these
    // lines hold for version 2 blocks as well. The fields after them differ, which is why
    // vih.bmiHeader is not used for such blocks.
    if (!ReadBlock(mt, vih))
        return;
    out.push_back(L"VIDEOINFOHEADER:");
    out.push_back(Line(L"rcSource: (%d,%d)-(%d,%d)", vih.rcSource.left, vih.rcSource.top, vih.rcSource.right,
                       vih.rcSource.bottom));
    out.push_back(Line(L"rcTarget: (%d,%d)-(%d,%d)", vih.rcTarget.left, vih.rcTarget.top, vih.rcTarget.right,
                       vih.rcTarget.bottom));
    out.push_back(Line(L"dwBitRate: %d", vih.dwBitRate));
    out.push_back(Line(L"dwBitErrorRate: %d", vih.dwBitErrorRate));
    out.push_back(Line(L"AvgTimePerFrame: %I64d", vih.AvgTimePerFrame));
    out.push_back(L"");

    VIDEOINFOHEADER2 vih2;
    if (v2) {
        // Returning here also guarantees that vih2 is filled whenever v2 is true, which the choice
        // of bih below relies on.
        if (!ReadBlock(mt, vih2))
            return;
        out.push_back(L"VIDEOINFOHEADER2:");
        out.push_back(Line(L"dwInterlaceFlags: 0x%08x", vih2.dwInterlaceFlags));
        out.push_back(Line(L"dwCopyProtectFlags: 0x%08x", vih2.dwCopyProtectFlags));
        out.push_back(Line(L"dwPictAspectRatioX: %d", vih2.dwPictAspectRatioX));
        out.push_back(Line(L"dwPictAspectRatioY: %d", vih2.dwPictAspectRatioY));
        out.push_back(Line(L"dwControlFlags: 0x%08x", vih2.dwControlFlags));
        out.push_back(Line(L"dwReserved2: 0x%08x", vih2.dwReserved2));
        out.push_back(L"");
    }
    if (mt->formattype == FORMAT_MPEGVideo) {
        MPEG1VIDEOINFO m1;
        // The sequence header at the end has variable length, so the test and the copy stop at its
        // offset. Comparing with sizeof would refuse blocks that carry little or none of it.
        // Fields of m1 from that offset on stay unset.
        if (mt->cbFormat >= offsetof(MPEG1VIDEOINFO, bSequenceHeader)) {
            std::memcpy(&m1, mt->pbFormat, offsetof(MPEG1VIDEOINFO, bSequenceHeader));
            out.push_back(L"MPEG1VIDEOINFO:");
            out.push_back(Line(L"dwStartTimeCode: %d", m1.dwStartTimeCode));
            out.push_back(Line(L"cbSequenceHeader: %d", m1.cbSequenceHeader));
            out.push_back(L"");
        }
    } else if (mt->formattype == FORMAT_MPEG2Video) {
        MPEG2VIDEOINFO m2;
        if (mt->cbFormat >= offsetof(MPEG2VIDEOINFO, dwSequenceHeader)) {
            std::memcpy(&m2, mt->pbFormat, offsetof(MPEG2VIDEOINFO, dwSequenceHeader));
            out.push_back(L"MPEG2VIDEOINFO:");
            out.push_back(Line(L"dwStartTimeCode: %d", m2.dwStartTimeCode));
            out.push_back(Line(L"cbSequenceHeader: %d", m2.cbSequenceHeader));
            out.push_back(Line(L"dwProfile: 0x%08x", m2.dwProfile));
            out.push_back(Line(L"dwLevel: 0x%08x", m2.dwLevel));
            out.push_back(Line(L"dwFlags: 0x%08x", m2.dwFlags));
            out.push_back(L"");
        }
    }
    const BITMAPINFOHEADER& bih = v2 ? vih2.bmiHeader : vih.bmiHeader;
    out.push_back(L"BITMAPINFOHEADER:");
    out.push_back(Line(L"biSize: %d", bih.biSize));
    out.push_back(Line(L"biWidth: %d", bih.biWidth));
    out.push_back(Line(L"biHeight: %d", bih.biHeight));
    out.push_back(Line(L"biPlanes: %d", bih.biPlanes));
    out.push_back(Line(L"biBitCount: %d", bih.biBitCount));
    // Small values are numeric constants such as BI_RGB (0) or BI_BITFIELDS (3); from 256 up the
    // value is taken as four characters.
    if (bih.biCompression >= 256)
        out.push_back(L"biCompression: " + FourccText(bih.biCompression));
    else
        out.push_back(Line(L"biCompression: %d", bih.biCompression));
    out.push_back(Line(L"biSizeImage: %d", bih.biSizeImage));
    out.push_back(Line(L"biXPelsPerMeter: %d", bih.biXPelsPerMeter));
    out.push_back(Line(L"biYPelsPerMeter: %d", bih.biYPelsPerMeter));
    out.push_back(Line(L"biClrUsed: %d", bih.biClrUsed));
    out.push_back(Line(L"biClrImportant: %d", bih.biClrImportant));
    out.push_back(L"");
}

// Returns the size of the structure shown (for the hex view's marker).
size_t DumpWave(const AM_MEDIA_TYPE* mt, std::vector<CStringW>& out)
{
    WAVEFORMATEX wfx;
    if (!ReadBlock(mt, wfx))
        return 0;
    size_t known = sizeof(WAVEFORMATEX);
    out.push_back(L"WAVEFORMATEX:");
    out.push_back(Line(L"wFormatTag: 0x%04x", wfx.wFormatTag));
    out.push_back(Line(L"nChannels: %d", wfx.nChannels));
    out.push_back(Line(L"nSamplesPerSec: %d", wfx.nSamplesPerSec));
    out.push_back(Line(L"nAvgBytesPerSec: %d", wfx.nAvgBytesPerSec));
    out.push_back(Line(L"nBlockAlign: %d", wfx.nBlockAlign));
    out.push_back(Line(L"wBitsPerSample: %d", wfx.wBitsPerSample));
    out.push_back(Line(L"cbSize: %d (extra bytes)", wfx.cbSize));
    out.push_back(L"");
    // Plain PCM and tags without extra bytes have nothing beyond the base structure, so the marker
    // belongs at index 18.
    if (wfx.wFormatTag == WAVE_FORMAT_PCM || wfx.cbSize == 0)
        return known;
    WAVEFORMATEXTENSIBLE ext;
    DolbyAc3WaveFormat ac3;
    // cbSize must be 22, the 40 bytes of WAVEFORMATEXTENSIBLE less the 18 of WAVEFORMATEX. It is
    // merely what the block claims, so ReadBlock still compares the real length.
    if (wfx.wFormatTag == WAVE_FORMAT_EXTENSIBLE && wfx.cbSize == 22 && ReadBlock(mt, ext)) {
        known = sizeof(WAVEFORMATEXTENSIBLE);
        out.push_back(L"WAVEFORMATEXTENSIBLE:");
        // Samples is a union and wBitsPerSample tells which member applies: zero stands for a
        // compressed format counted in samples per block.
        if (wfx.wBitsPerSample)
            out.push_back(Line(L"wValidBitsPerSample: %d", ext.Samples.wValidBitsPerSample));
        else
            out.push_back(Line(L"wSamplesPerBlock: %d", ext.Samples.wSamplesPerBlock));
        out.push_back(Line(L"dwChannelMask: 0x%08x", ext.dwChannelMask));
        out.push_back(L"SubFormat: " + GuidToString(ext.SubFormat));
        out.push_back(L"");
    } else if (wfx.wFormatTag == 0x2000 && wfx.cbSize == 5 && ReadBlock(mt, ac3)) {
        known = sizeof(DolbyAc3WaveFormat);
        out.push_back(L"DOLBYAC3WAVEFORMAT:");
        out.push_back(Line(L"bBigEndian: %d", ac3.bBigEndian));
        out.push_back(Line(L"bsid: %d", ac3.bsid));
        out.push_back(Line(L"lfeon: %d", ac3.lfeon));
        out.push_back(Line(L"copyrightb: %d", ac3.copyrightb));
        out.push_back(Line(L"nAuxBitsCode: %d", ac3.nAuxBitsCode));
        out.push_back(L"");
    }
    return known;
}

// Writes 16 bytes a row: offset, hex values, then characters. A bar instead of a space precedes
// the byte at index known, the first one past the structure shown above. With known 0, or known at
// or beyond cbFormat, no bar appears. The caller has to make sure that pbFormat is not null.
void DumpHex(const AM_MEDIA_TYPE* mt, size_t known, std::vector<CStringW>& out)
{
    out.push_back(L"pbFormat:");
    for (size_t row = 0; row < mt->cbFormat; row += 16) {
        CStringW line = Line(L"%04x:", unsigned(row));
        CStringW chars;
        for (size_t i = row; i < row + 16; ++i) {
            if (i >= mt->cbFormat) {
                // Three blanks match the width of one hex entry, so the characters of a short last
                // row stay in their column.
                line += L"   ";
                continue;
            }
            const BYTE b = mt->pbFormat[i];
            line += Line(L"%c%02x", (known && i == known) ? L'|' : L' ', b);
            // Control codes would upset the line and become dots; bytes from 32 up are widened as
            // they are.
            chars.AppendChar(b < 32 ? L'.' : wchar_t(b));
        }
        out.push_back(line + L" " + chars);
    }
    out.push_back(L"");
}

}  // namespace

// Looks for the code in the table first, then for the Dirac subtype, and ends with the code
// itself, as letters or as a number. Zero gives an empty string, which sends
// GetMediaTypeDescription on to its choice by formattype.
CStringW DescribeVideoCodec(const GUID& subtype, DWORD fourcc)
{
    if (fourcc == 0)
        return CStringW();
    DWORD upper = 0;
    // Upper-casing the bytes lets "xvid" and "XVID" share a table row. The BYTE cast keeps toupper
    // within its valid argument range.
    for (int i = 0; i < 4; ++i)
        upper |= DWORD(toupper(BYTE(fourcc >> (8 * i)))) << (8 * i);
    const auto& names = VideoCodecNames();
    if (auto it = names.find(upper); it != names.end())
        return it->second;
    if (subtype == kDiracSubtype)
        return L"Dirac Video";
    if (fourcc >= 256)
        return FourccText(upper);
    return Line(L"%d", int(fourcc));
}

// The format tag decides first, and the subtype is consulted only when the tag is not in the
// table. The Vorbis formats carry no tag, so their caller passes 0 and gets the name from the
// subtype. If both are unknown the tag is shown in hex, for example "0x1234".
CStringW DescribeAudioCodec(const GUID& subtype, WORD formatTag)
{
    CStringW name;
    const auto& names = AudioCodecNames();
    if (auto it = names.find(formatTag); it != names.end())
        name = it->second;
    else if (subtype == kVorbisSubtype1)
        name = L"Vorbis (deprecated)";
    else if (subtype == kVorbisSubtype2)
        name = L"Vorbis";
    else if (subtype == kMp4aSubtype)
        name = L"MPEG4 Audio";
    else if (subtype == kFramedFlacSubtype)
        name = L"FLAC (framed)";
    else if (subtype == kAc3Subtype)
        name = L"Dolby AC3";
    else if (subtype == kDtsSubtype)
        name = L"DTS";
    else
        name = Line(L"0x%04x", formatTag);
    // PCM is in the table, so a matching subtype did not get its turn above. It is added here,
    // giving "PCM (AC3)" for AC3 under a PCM tag.
    if (formatTag == WAVE_FORMAT_PCM) {
        if (subtype == kAc3Subtype)
            name += L" (AC3)";
        else if (subtype == kDtsSubtype)
            name += L" (DTS)";
    }
    return name;
}

CStringW DescribeSubtitleType(const GUID& subtype)
{
    const auto& names = SubtitleTypeNames();
    const auto it = names.find(subtype);
    return it == names.end() ? CStringW() : CStringW(it->second);
}

// Collects the parts separately and joins them at the end, so a part that cannot be determined
// simply stays empty. object may be null; it serves only to ask for the duration. A null mt gives
// an empty string.
CStringW GetMediaTypeDescription(const AM_MEDIA_TYPE* mt, IUnknown* object)
{
    if (!mt)
        return CStringW();
    CStringW kind, codec, size, rate, duration;
    if (mt->majortype == MEDIATYPE_Video) {
        kind = L"Video";
        BITMAPINFOHEADER bih;
        // Compression 0 is uncompressed RGB and names no codec, so it is left to the fallback on
        // formattype.
        if (GetBitmapInfoHeader(mt, &bih) && bih.biCompression != 0)
            codec = DescribeVideoCodec(mt->subtype, bih.biCompression);
        if (codec.IsEmpty()) {
            if (mt->formattype == FORMAT_MPEGVideo)
                codec = L"MPEG1 Video";
            else if (mt->formattype == FORMAT_MPEG2Video)
                codec = L"MPEG2 Video";
            else if (mt->formattype == FORMAT_DiracVideoInfo)
                codec = L"Dirac Video";
        }
        int w, h, ax, ay;
        if (GetVideoDimensions(mt, w, h, ax, ay)) {
            size = Line(L"%dx%d", w, h);
            // The aspect ratio is shown when it differs from the frame's own. Cross-multiplying
            // avoids a division: 1920x1080 at 16:9 gives 17280 on both sides and no suffix, while
            // 720x576 at 16:9 gives 6480 against 9216 and becomes "720x576 (16:9)". The products
            // are 64-bit so that they cannot overflow.
            if (int64_t(w) * ay != int64_t(h) * ax)
                size = Line(L"%s (%d:%d)", size.GetString(), ax, ay);
        }
        REFERENCE_TIME perFrame = 0;
        DWORD bitRate = 0;
        VIDEOINFOHEADER vih;
        VIDEOINFOHEADER2 vih2;
        if (mt->formattype == FORMAT_VideoInfo || mt->formattype == FORMAT_MPEGVideo) {
            if (ReadBlock(mt, vih))
                perFrame = vih.AvgTimePerFrame, bitRate = vih.dwBitRate;
        } else if (mt->formattype == FORMAT_VideoInfo2 || mt->formattype == FORMAT_MPEG2Video ||
                   mt->formattype == FORMAT_DiracVideoInfo) {
            if (ReadBlock(mt, vih2))
                perFrame = vih2.AvgTimePerFrame, bitRate = vih2.dwBitRate;
        }
        // AvgTimePerFrame counts 100 ns units, so 400000 gives 25.00fps. Zero means unknown and
        // must not be divided by.
        if (perFrame)
            rate = Line(L"%0.2ffps ", 10000000.0 / double(perFrame));
        if (bitRate)
            rate = Line(L"%s%dKbps", rate.GetString(), int(bitRate / 1000));
        rate.Trim();
        // A DVD subpicture arrives under the video major type, so kind and codec are replaced
        // here, after the video branch has set them.
        if (mt->subtype == kDvdSubpicture) {
            kind = L"Subtitle";
            codec = L"DVD Subpicture";
        }
    } else if (mt->majortype == MEDIATYPE_Audio) {
        kind = L"Audio";
        WAVEFORMATEX wfx;
        VorbisFormat vorbis;
        VorbisFormat2 vorbis2;
        if (mt->formattype == FORMAT_WaveFormatEx && ReadBlock(mt, wfx)) {
            // A zero tag with a null subtype identifies nothing, and then size and rate are left
            // out too.
            if (wfx.wFormatTag != 0 || mt->subtype != GUID_NULL) {
                codec = DescribeAudioCodec(mt->subtype, wfx.wFormatTag);
                size = SampleText(wfx.nSamplesPerSec, wfx.nChannels);
                // Bytes per second times 8 over 1000 is a division by 125: 16000 gives 128Kbps.
                // The mask keeps the low 29 bits.
                if (wfx.nAvgBytesPerSec)
                    rate = Line(L"%dKbps", int((wfx.nAvgBytesPerSec & 0x1FFFFFFF) / 125));
            }
        } else if (mt->formattype == FORMAT_VorbisFormat && ReadBlock(mt, vorbis)) {
            codec = DescribeAudioCodec(mt->subtype, 0);
            size = SampleText(vorbis.nSamplesPerSec, vorbis.nChannels);
            if (vorbis.nAvgBitsPerSec)
                rate = Line(L"%dKbps", int(vorbis.nAvgBitsPerSec / 1000));
        } else if (mt->formattype == FORMAT_VorbisFormat2 && ReadBlock(mt, vorbis2)) {
            codec = DescribeAudioCodec(mt->subtype, 0);
            size = SampleText(vorbis2.SamplesPerSec, int(vorbis2.Channels));
        }
    } else if (mt->majortype == MEDIATYPE_Text) {
        kind = L"Text";
    } else if (mt->majortype == SubtitleMajorType) {
        kind = L"Subtitle";
        codec = DescribeSubtitleType(mt->subtype);
    } else {
        kind = L"Unknown";
    }

    CComPtr<IMediaSeeking> seeking;
    REFERENCE_TIME length = 0;
    // An object without IMediaSeeking, a failed call or a zero length leaves the duration empty.
    // The smart pointer releases the interface when the function ends.
    if (object && SUCCEEDED(object->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking))) && seeking &&
        SUCCEEDED(seeking->GetDuration(&length)) && length) {
        // length is taken in 100 ns units: 36610000000 is 3661 seconds and prints "1:01:01". 90
        // seconds print "01:30", 5 print "5s", and less than one second prints nothing.
        const int64_t s = length / 10000000;
        const int hours = int(s / 3600), minutes = int(s / 60 % 60), seconds = int(s % 60);
        if (hours)
            duration = Line(L"%d:%02d:%02d", hours, minutes, seconds);
        else if (minutes)
            duration = Line(L"%02d:%02d", minutes, seconds);
        else if (seconds)
            duration = Line(L"%ds", seconds);
    }

    CStringW joined;
    // Empty parts add no blank, so the line has no gaps: "Video: Xvid 640x480 25.00fps".
    for (const CStringW* piece : {&codec, &size, &rate, &duration})
        if (!piece->IsEmpty())
            joined += *piece + L" ";
    joined.Trim(L" ,");
    return joined.IsEmpty() ? kind : kind + L": " + joined;
}

// Replaces the contents of lines; a null mt leaves it empty. A known structure is shown if its
// block is long enough, while the hex view follows for a non-empty block of whatever format, so a
// truncated or unknown one can still be examined.
void DumpMediaType(const AM_MEDIA_TYPE* mt, std::vector<CStringW>& lines)
{
    lines.clear();
    if (!mt)
        return;
    lines.push_back(GetMediaTypeDescription(mt) + L"\n");
    lines.push_back(L"AM_MEDIA_TYPE: ");
    lines.push_back(
        Line(L"majortype: %s %s", GuidName(mt->majortype).GetString(), GuidToString(mt->majortype).GetString()));
    lines.push_back(Line(L"subtype: %s %s", GuidName(mt->subtype).GetString(), GuidToString(mt->subtype).GetString()));
    lines.push_back(
        Line(L"formattype: %s %s", GuidName(mt->formattype).GetString(), GuidToString(mt->formattype).GetString()));
    lines.push_back(Line(L"bFixedSizeSamples: %d", mt->bFixedSizeSamples));
    lines.push_back(Line(L"bTemporalCompression: %d", mt->bTemporalCompression));
    lines.push_back(Line(L"lSampleSize: %d", mt->lSampleSize));
    lines.push_back(Line(L"cbFormat: %d", mt->cbFormat));
    lines.push_back(L"");

    // Index used solely for the bar in DumpHex; 0 means that no structure is known for this
    // format.
    size_t known = 0;
    const GUID& f = mt->formattype;
    if (f == FORMAT_VideoInfo || f == FORMAT_VideoInfo2 || f == FORMAT_MPEGVideo || f == FORMAT_MPEG2Video) {
        known = f == FORMAT_VideoInfo ? 88 : f == FORMAT_VideoInfo2 ? 112 : f == FORMAT_MPEGVideo ? 103 : 132;
        DumpVideo(mt, lines);
    } else if (f == FORMAT_WaveFormatEx) {
        known = DumpWave(mt, lines);
        // Zero means that no full WAVEFORMATEX could be read. A block under 18 bytes has no index
        // 18, so DumpHex draws no bar.
        if (!known)
            known = sizeof(WAVEFORMATEX);
    } else if (f == FORMAT_VorbisFormat) {
        known = 24;
        VorbisFormat v;
        if (ReadBlock(mt, v)) {
            lines.push_back(L"VORBISFORMAT:");
            lines.push_back(Line(L"nChannels: %d", v.nChannels));
            lines.push_back(Line(L"nSamplesPerSec: %d", v.nSamplesPerSec));
            lines.push_back(Line(L"nMinBitsPerSec: %d", v.nMinBitsPerSec));
            lines.push_back(Line(L"nAvgBitsPerSec: %d", v.nAvgBitsPerSec));
            lines.push_back(Line(L"nMaxBitsPerSec: %d", v.nMaxBitsPerSec));
            lines.push_back(Line(L"fQuality: %.3f", double(v.fQuality)));
            lines.push_back(L"");
        }
    } else if (f == FORMAT_VorbisFormat2) {
        known = 24;
        VorbisFormat2 v;
        if (ReadBlock(mt, v)) {
            lines.push_back(L"VORBISFORMAT:");
            lines.push_back(Line(L"Channels: %d", v.Channels));
            lines.push_back(Line(L"SamplesPerSec: %d", v.SamplesPerSec));
            lines.push_back(Line(L"BitsPerSample: %d", v.BitsPerSample));
            lines.push_back(Line(L"HeaderSize: {%d, %d, %d}", v.HeaderSize[0], v.HeaderSize[1], v.HeaderSize[2]));
            lines.push_back(L"");
        }
    } else if (f == SubtitleInfoFormat) {
        known = 520;
        SubtitleInfo s;
        if (ReadBlock(mt, s)) {
            // The name may fill all 256 characters; the forced null keeps %s inside the array at
            // the cost of the last one.
            s.TrackName[255] = 0;
            lines.push_back(L"SUBTITLEINFO:");
            lines.push_back(Line(L"dwOffset: %d", s.dwOffset));
            // At most three letters are taken, so the code need not be terminated.
            lines.push_back(L"IsoLang: " + CStringW(CStringA(s.IsoLang, int(strnlen(s.IsoLang, 3)))));
            lines.push_back(Line(L"TrackName: %s", s.TrackName));
            lines.push_back(L"");
        }
    }
    // cbFormat can be set while pbFormat is null, and DumpHex reads through the pointer without a
    // test of its own.
    if (mt->cbFormat && mt->pbFormat)
        DumpHex(mt, known, lines);
}
