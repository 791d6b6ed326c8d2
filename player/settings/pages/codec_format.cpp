#include "player/settings/pages/codec_format.h"

#include <uuids.h>

#include <cstring>
#include <map>

#include "platform/dshow/mtype.h"

namespace OvMMPlayer::Option {

namespace {

const wchar_t* const kSplitterNames[] = {L"AVI",        L"FLV",         L"Matroska",  L"MP4/MOV",
                                         L"MPEG Audio", L"MPEG PS/PVA", L"MPEG TS",   L"SHOUTcast",
                                         L"Ogg",        L"MPEG1",       L"Real Media"};
const wchar_t* const kAudioNames[] = {L"MPEG1",  L"MPEG2", L"MP3",         L"AC3", L"AAC",  L"DTS",
                                      L"Vorbis", L"LPCM",  L"MPEG4 Audio", L"PCM", L"ADPCM"};
const wchar_t* const kVideoNames[] = {L"MPEG1", L"MPEG2", L"XVID", L"DIVX", L"VC1",   L"AVC1", L"H264",
                                      L"WMV1",  L"WMV2",  L"WMV3", L"FLV",  L"VP5",   L"VP6",  L"MPEG-4",
                                      L"AMV",   L"SVQ3",  L"SVQ1", L"H263", L"THEORA"};

constexpr int kSplitterCount = 11;
constexpr int kAudioCount = 11;
constexpr int kVideoCount = 19;

// A key is a braced GUID or a list of FourCC codes separated by spaces.
struct MapRow {
    const wchar_t* keys;
    CodecFormatId id;
};

const MapRow kSplitterRows[] = {
    {L"{E436EB88-524F-11CE-9F53-0020AF0BA770}", 0x10000000}, {L"{F2FAC0F1-3852-4670-AAC0-9051D400AC54}", 0x10000001},
    {L"{1AC0BEBD-4D2B-45AD-BCEB-F2C41C5E3788}", 0x10000002}, {L"{08E22ADA-B715-45ED-9D20-7B87750301D4}", 0x10000003},
    {L"{E436EB87-524F-11CE-9F53-0020AF0BA770}", 0x10000004}, {L"{E06D8022-DB46-11CF-B4D1-00805F6CBBEA}", 0x10000005},
    {L"{E06D8023-DB46-11CF-B4D1-00805F6CBBEA}", 0x10000005}, {L"{0E3A2342-F6E2-4C91-BDAE-87C71EAD0D63}", 0x10000005},
    {L"{F4AEB342-0329-4FDD-A8FD-4AFF4926C978}", 0x10000006}, {L"{D2855FA9-61A7-4DB0-B979-71F297C17A04}", 0x10000008},
    {L"{E436EB84-524F-11CE-9F53-0020AF0BA770}", 0x10000009}, {L"{E436EB85-524F-11CE-9F53-0020AF0BA770}", 0x10000009},
    {L"{57428EC6-C2B2-44A2-AA9C-28F0B6A5C48E}", 0x1000000A},
};

const MapRow kAudioRows[] = {
    {L"{00000050-0000-0010-8000-00AA00389B71}", 0x40000000},
    {L"{E436EB81-524F-11CE-9F53-0020AF0BA770}", 0x40000000},
    {L"{E436EB80-524F-11CE-9F53-0020AF0BA770}", 0x40000000},
    {L"{E06D802B-DB46-11CF-B4D1-00805F6CBBEA}", 0x40000001},
    {L"{00000055-0000-0010-8000-00AA00389B71}", 0x40000002},
    {L"{E06D802C-DB46-11CF-B4D1-00805F6CBBEA}", 0x40000003},
    {L"{00002000-0000-0010-8000-00AA00389B71}", 0x40000003},
    {L"{000000FF-0000-0010-8000-00AA00389B71}", 0x40000004},
    {L"{E06D8033-DB46-11CF-B4D1-00805F6CBBEA}", 0x40000005},
    {L"{00002001-0000-0010-8000-00AA00389B71}", 0x40000005},
    {L"{CDDCA2D5-6D75-4F98-840E-737BEDD5C63B}", 0x40000006},
    {L"{8D2FD10B-5841-4A6B-8905-588FEC1ADED9}", 0x40000006},
    {L"{E06D8032-DB46-11CF-B4D1-00805F6CBBEA}", 0x40000007},
    {L"{949F97FD-56F6-4527-B4AE-DDEB375AB80F}", 0x40000007},
    {L"MP4A mp4a", 0x40000008},
    {L"{0000F521-0000-0010-8000-00AA00389B71}", 0x40000009},
    {L"{0000F522-0000-0010-8000-00AA00389B71}", 0x4000000A},
};

const MapRow kVideoRows[] = {
    {L"{E436EB80-524F-11CE-9F53-0020AF0BA770}", 0x20000000},
    {L"{E436EB81-524F-11CE-9F53-0020AF0BA770}", 0x20000000},
    {L"{E436EB85-524F-11CE-9F53-0020AF0BA770}", 0x20000000},
    {L"{E436EB86-524F-11CE-9F53-0020AF0BA770}", 0x20000000},
    {L"{E06D8026-DB46-11CF-B4D1-00805F6CBBEA}", 0x20000001},
    {L"{E06D8023-DB46-11CF-B4D1-00805F6CBBEA}", 0x20000001},
    {L"XVID xvid XVIX xvix", 0x20000002},
    {L"DX50 dx50 DIVX divx DIV3 div3", 0x20000003},
    {L"WVC1 wvc1", 0x20000004},
    {L"AVC1 avc1", 0x20000005},
    {L"H264 h264 X264 x264 VSSH vssh DAVC davc PAVC pavc", 0x20000006},
    {L"WMV1 wmv1", 0x20000007},
    {L"WMV2 wmv2", 0x20000008},
    {L"WMV3 wmv3", 0x20000009},
    {L"FLV1 flv1", 0x2000000A},
    {L"VP50 vp50", 0x2000000B},
    {L"VP60 vp60 VP61 vp61 VP62 vp62 FLV4 flv4 VP6F vp6f VP6A vp6a", 0x2000000C},
    {L"DIV4 div4 DIV5 div5 DIV6 div6 AP41 ap41 COL1 col1 DVX3 dvx3 MPG3 mpg3 MP4V mp4v m4s2 MP4S mp4s 3IV1 3iv1 "
     L"3IV2 3iv2 3IVX 3ivx BLZ0 blz0 DM4V dm4v FFDS ffds FVFW fvfw DXGM dxgm FMP4 fmp4 HDX4 hdx4 LMP4 lmp4 NDIG ndig "
     L"RMP4 rmp4 SMP4 smp4 SEDG sedg UMP4 ump4 WV1F wv1f MP43 mp43 DIV2 div2 MP42 mp42 MPG4 mpg4 DIV1 div1 MP41 mp41",
     0x2000000D},
    {L"AMVV", 0x2000000E},
    {L"SVQ3", 0x2000000F},
    {L"SVQ1", 0x20000010},
    {L"H263 h263", 0x20000011},
    {L"THEO theo", 0x20000012},
};

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};
using SubtypeMap = std::map<GUID, CodecFormatId, GuidLess>;

// Filled on first use; a later insert of the same key replaces its id.
template <size_t N>
void Build(SubtypeMap& map, const MapRow (&rows)[N])
{
    if (!map.empty())
        return;
    for (const MapRow& row : rows) {
        if (row.keys[0] == L'{') {
            GUID guid;
            if (SUCCEEDED(CLSIDFromString(row.keys, &guid)))
                map[guid] = row.id;
            continue;
        }
        for (const wchar_t* p = row.keys; *p;) {
            const DWORD code = static_cast<BYTE>(p[0]) | static_cast<BYTE>(p[1]) << 8 | static_cast<BYTE>(p[2]) << 16 |
                               static_cast<DWORD>(static_cast<BYTE>(p[3])) << 24;
            map[FOURCCMap(code)] = row.id;
            p += 4;
            while (*p == L' ')
                ++p;
        }
    }
}

SubtypeMap& MapOf(int kind)
{
    static SubtypeMap splitter, audio, video;
    switch (kind) {
    case kKindSplitter: Build(splitter, kSplitterRows); return splitter;
    case kKindAudio: Build(audio, kAudioRows); return audio;
    default: Build(video, kVideoRows); return video;
    }
}

const wchar_t* NameIn(CodecFormatId id, CodecFormatId base, const wchar_t* const* names, int count)
{
    const int n = id - base;
    return id >= base && n < count ? names[n] : nullptr;
}

const GUID& KindMajorType(int kind)
{
    return kind == kKindSplitter ? MEDIATYPE_Stream : (kind == kKindAudio ? MEDIATYPE_Audio : MEDIATYPE_Video);
}

}  // namespace

int CodecFormatKind(CodecFormatId id)
{
    if (id >= kSplitterFormatBase && id < kSplitterFormatBase + kSplitterCount)
        return kKindSplitter;
    if (id >= kVideoCodecBase && id < kVideoCodecBase + kVideoCount)
        return kKindVideo;
    if (id >= kAudioCodecBase && id < kAudioCodecBase + kAudioCount)
        return kKindAudio;
    return kKindNone;
}

bool IsCodecFormatId(CodecFormatId id)
{
    return CodecFormatKind(id) != kKindNone;
}

const wchar_t* CodecFormatKindName(int kind)
{
    switch (kind) {
    case kKindSplitter: return L"Source/Splitter";
    case kKindAudio: return L"Audio Codec";
    case kKindVideo: return L"Video Codec";
    default: return nullptr;
    }
}

const wchar_t* SplitterFormatName(CodecFormatId id)
{
    return NameIn(id, kSplitterFormatBase, kSplitterNames, kSplitterCount);
}

const wchar_t* AudioCodecName(CodecFormatId id)
{
    return NameIn(id, kAudioCodecBase, kAudioNames, kAudioCount);
}

const wchar_t* VideoCodecName(CodecFormatId id)
{
    return NameIn(id, kVideoCodecBase, kVideoNames, kVideoCount);
}

const wchar_t* CodecFormatName(CodecFormatId id)
{
    switch (CodecFormatKind(id)) {
    case kKindSplitter: return SplitterFormatName(id);
    case kKindAudio: return AudioCodecName(id);
    case kKindVideo: return VideoCodecName(id);
    default: return nullptr;
    }
}

CodecFormatId LookupSubtypeFormat(int kind, const GUID& subtype)
{
    if (kind < kKindSplitter || kind > kKindVideo)
        return 0;
    const SubtypeMap& map = MapOf(kind);
    auto it = map.find(subtype);
    return it == map.end() ? 0 : it->second;
}

bool MediaTypeMatchesCodecFormat(const MediaTypePair& pair, CodecFormatId id)
{
    const int kind = CodecFormatKind(id);
    if (kind == kKindNone || !IsEqualGUID(pair.majorType, KindMajorType(kind)))
        return false;
    return LookupSubtypeFormat(kind, pair.subType) == id;
}

bool MediaTypesMatchCodecFormat(const MediaTypePairList& pairs, CodecFormatId id)
{
    for (const MediaTypePair& pair : pairs)
        if (MediaTypeMatchesCodecFormat(pair, id))
            return true;
    return false;
}

bool MajorTypeMatchesCodecFormat(const MediaTypePair& pair, CodecFormatId id)
{
    const int kind = CodecFormatKind(id);
    if (kind == kKindNone)
        return false;
    const GUID& major = pair.majorType;
    if (kind == kKindSplitter)
        return IsEqualGUID(major, MEDIATYPE_Stream);
    return IsEqualGUID(major, KindMajorType(kind)) || IsEqualGUID(major, MEDIATYPE_MPEG2_PES) ||
           IsEqualGUID(major, MEDIATYPE_MPEG2_PACK) || IsEqualGUID(major, MEDIATYPE_DVD_ENCRYPTED_PACK) ||
           IsEqualGUID(major, GUID_NULL);
}

}  // namespace OvMMPlayer::Option
