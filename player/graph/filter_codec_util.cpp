#include "player/graph/filter_codec_util.h"

#include "framework/threading/singleton.h"
#include "platform/dshow/mtype.h"
#include "player/graph/filter_codec_pool.h"

namespace {

GUID Guid(unsigned long a, unsigned short b, unsigned short c, std::initializer_list<unsigned char> d)
{
    GUID g = {a, b, c, {}};
    int i = 0;
    for (unsigned char x : d)
        g.Data4[i++] = x;
    return g;
}

GUID Wave(unsigned short tag)
{
    return FOURCCMap(tag);
}

const int kVideoOptions[] = {0x20001, 0x20002, 0x20003, 0x20004, 0x20005, 0x20007,
                             0x20006, 0x20008, 0x20009, 0x2000A, 0x2000B};
const int kAudioOptions[] = {0x30002, 0x30003, 0x30001, 0x30004, 0x30005, 0x30007, 0x30006, 0x30008};
const int kStreamOptions[] = {0x10001, 0x10003, 0x1000B, 0x10008, 0x10005, 0x10006, 0x10007, 0x1000C, 0x10009, 0x1000D};

}  // namespace

FilterCodecUtil::FilterCodecUtil() : m_video(17), m_audio(17), m_stream(17)
{
    auto fourccs = [this](int id, const char* list) {
        for (const char* p = list; *p; p += 4) {
            char up[4], low[4];
            for (int i = 0; i < 4; ++i) {
                up[i] = static_cast<char>(toupper(static_cast<unsigned char>(p[i])));
                low[i] = static_cast<char>(tolower(static_cast<unsigned char>(p[i])));
            }
            Add(1, FOURCCMap(MAKEFOURCC(up[0], up[1], up[2], up[3])), id);
            Add(1, FOURCCMap(MAKEFOURCC(low[0], low[1], low[2], low[3])), id);
        }
    };
    for (const GUID& g :
         {MEDIASUBTYPE_MPEG1VideoCD, MEDIASUBTYPE_MPEG1Packet, MEDIASUBTYPE_MPEG1Payload, MEDIASUBTYPE_MPEG1Video})
        Add(1, g, 0x1001);
    Add(1, MEDIASUBTYPE_MPEG2_VIDEO, 0x1002);
    Add(1, MEDIASUBTYPE_MPEG2_TRANSPORT, 0x1002);
    fourccs(0x1003, "XVIDXVIX");
    fourccs(0x1004, "DIV3DIV4DIV5DIV6AP41COL1DVX3MPG3DIVXDX50");
    fourccs(0x1005, "MP41MPG4DIV1MP42DIV2MP43MP4V3IV13IV2MP4SM4S2RMP4DM4VWV1FFMP4HDX4SMP4LMP4NDIGSEDGBLZ0DXGM");
    fourccs(0x1006, "AVC1");
    fourccs(0x1007, "H264X264VSSHDAVCPAVC");
    fourccs(0x1008, "WVC1");
    fourccs(0x1009, "WMV1");
    fourccs(0x100A, "WMV2");
    fourccs(0x100B, "WMV3");

    Add(2, Wave(0x0050), 0x2001);
    Add(2, MEDIASUBTYPE_MPEG1Payload, 0x2001);
    Add(2, MEDIASUBTYPE_MPEG1Packet, 0x2001);
    Add(2, MEDIASUBTYPE_MPEG2_AUDIO, 0x2002);
    Add(2, Wave(0x0055), 0x2003);
    Add(2, MEDIASUBTYPE_DOLBY_AC3, 0x2004);
    Add(2, Wave(0x2000), 0x2004);
    Add(2, MEDIASUBTYPE_DTS, 0x2005);
    Add(2, Wave(0x2001), 0x2005);
    Add(2, Wave(0x00FF), 0x2006);
    Add(2, MEDIASUBTYPE_DVD_LPCM_AUDIO, 0x2007);
    Add(2, Guid(0x949F97FD, 0x56F6, 0x4527, {0xB4, 0xAE, 0xDD, 0xEB, 0x37, 0x5A, 0xB8, 0x0F}), 0x2007);
    Add(2, Guid(0xCDDCA2D5, 0x6D75, 0x4F98, {0x84, 0x0E, 0x73, 0x7B, 0xED, 0xD5, 0xC6, 0x3B}), 0x2008);
    Add(2, Guid(0x8D2FD10B, 0x5841, 0x4A6B, {0x89, 0x05, 0x58, 0x8F, 0xEC, 0x1A, 0xDE, 0xD9}), 0x2008);

    Add(4, MEDIASUBTYPE_Avi, 0x3001);
    Add(4, MEDIASUBTYPE_Asf, 0x3002);
    Add(4, Guid(0xF2FAC0F1, 0x3852, 0x4670, {0xAA, 0xC0, 0x90, 0x51, 0xD4, 0x00, 0xAC, 0x54}), 0x3003);
    Add(4, Guid(0x08E22ADA, 0xB715, 0x45ED, {0x9D, 0x20, 0x7B, 0x87, 0x75, 0x03, 0x01, 0xD4}), 0x3004);
    Add(4, MEDIASUBTYPE_QTMovie, 0x3004);
    Add(4, Guid(0x1AC0BEBD, 0x4D2B, 0x45AD, {0xBC, 0xEB, 0xF2, 0xC4, 0x1C, 0x5E, 0x37, 0x88}), 0x3005);
    Add(4, MEDIASUBTYPE_MPEG2_PROGRAM, 0x3006);
    Add(4, Guid(0x0E3A2342, 0xF6E2, 0x4C91, {0xBD, 0xAE, 0x87, 0xC7, 0x1E, 0xAD, 0x0D, 0x63}), 0x3006);
    Add(4, MEDIASUBTYPE_MPEG2_TRANSPORT, 0x3007);
    Add(4, Guid(0xF4AEB342, 0x0329, 0x4FDD, {0xA8, 0xFD, 0x4A, 0xFF, 0x49, 0x26, 0xC9, 0x78}), 0x3007);
    Add(4, Guid(0xD2855FA9, 0x61A7, 0x4DB0, {0xB9, 0x79, 0x71, 0xF2, 0x97, 0xC1, 0x7A, 0x04}), 0x3009);
    Add(4, Guid(0x57428EC6, 0xC2B2, 0x44A2, {0xAA, 0x9C, 0x28, 0xF0, 0xB6, 0xA5, 0xC4, 0x8E}), 0x300A);

    m_features = {{0x1001, {1012}}, {0x1002, {1013}}, {0x1003, {1001, 1003}}, {0x1004, {1002, 1004, 1003}},
                  {0x1005, {1003}}, {0x1006, {1047}}, {0x1007, {1047}},       {0x1008, {1090}},
                  {0x1009, {1011}}, {0x100A, {1017}}, {0x100B, {1042}},       {0x2001, {1030}},
                  {0x2002, {1030}}, {0x2003, {1031}}, {0x2004, {1032}},       {0x2005, {1057}},
                  {0x2006, {1033}}, {0x2007, {1056}}, {0x2008, {1058}}};
}

bool FilterCodecUtil::MajorTypeIsKind(int kind, const GUID& m)
{
    if (IsEqualGUID(m, GUID_NULL))
        return false;
    bool pack = IsEqualGUID(m, MEDIATYPE_MPEG2_PES) || IsEqualGUID(m, MEDIATYPE_MPEG2_PACK) ||
                IsEqualGUID(m, MEDIATYPE_DVD_ENCRYPTED_PACK);
    switch (kind) {
    case 1: return pack || IsEqualGUID(m, MEDIATYPE_Video);
    case 2: return pack || IsEqualGUID(m, MEDIATYPE_Audio);
    case 4: return IsEqualGUID(m, MEDIATYPE_Stream);
    default: return false;
    }
}

int FilterCodecUtil::GetMajorTypeKinds(const GUID& m)
{
    return (MajorTypeIsKind(1, m) ? 1 : 0) | (MajorTypeIsKind(2, m) ? 2 : 0) | (MajorTypeIsKind(4, m) ? 4 : 0);
}

int FilterCodecUtil::Lookup(const Map& map, const GUID& subtype)
{
    auto it = map.find(subtype);
    return it == map.end() ? -1 : it->second;
}

void FilterCodecUtil::Add(int kind, const GUID& subtype, int codecId)
{
    Map& map = kind == 1 ? m_video : kind == 2 ? m_audio : m_stream;
    if (map.find(subtype) == map.end())
        m_order[kind == 1 ? 0 : kind == 2 ? 1 : 2].emplace_back(subtype, codecId);
    map[subtype] = codecId;
}

bool FilterCodecUtil::FirstSubtypeOf(int kind, int codecId, GUID& subtype) const
{
    const Map* map = MapOfKind(kind);
    if (!map)
        return false;
    for (const auto& [guid, id] : m_order[kind == 1 ? 0 : kind == 2 ? 1 : 2]) {
        if (id == codecId && Lookup(*map, guid) == codecId) {
            subtype = guid;
            return true;
        }
    }
    return false;
}

const FilterCodecUtil::Map* FilterCodecUtil::MapOfKind(int kind) const
{
    return kind == 1 ? &m_video : kind == 2 ? &m_audio : kind == 4 ? &m_stream : nullptr;
}

bool FilterCodecUtil::SubtypeHasCodecId(int id, const GUID& subtype) const
{
    int kind = id >= 0x1001 && id <= 0x100B   ? 1
               : id >= 0x2001 && id <= 0x2008 ? 2
               : id >= 0x3001 && id <= 0x300A ? 4
                                              : 0;
    const Map* map = MapOfKind(kind);
    return map && Lookup(*map, subtype) == id;
}

int FilterCodecUtil::GetTransformFeatures(int codecId, std::vector<int>& features) const
{
    features.clear();
    auto it = m_features.find(codecId);
    if (it != m_features.end())
        features = it->second;
    return static_cast<int>(features.size());
}

int FilterCodecUtil::MapMediaType(int& kind, int& codecId, const GUID& majorType, const GUID& subtype,
                                  bool alternate) const
{
    int kinds = GetMajorTypeKinds(majorType);
    kind = 0;
    codecId = -1;
    int option = 0;
    if (kinds & 1) {
        kind = 1;
        codecId = GetVideoCodecId(subtype);
        if (codecId != -1)
            return kVideoOptions[codecId - 0x1001];
    }
    if (kinds & 2) {
        kind = 2;
        codecId = GetAudioCodecId(subtype);
        if (codecId != -1)
            return kAudioOptions[codecId - 0x2001];
    }
    if (kinds & 4) {
        kind = 4;
        codecId = GetStreamCodecId(subtype);
        if (codecId >= 0x3001 && codecId <= 0x300A) {
            option = kStreamOptions[codecId - 0x3001];
            if (alternate && codecId == 0x3001)
                option = 0x10002;
            if (alternate && codecId == 0x3002)
                option = 0x10004;
        }
    }
    return option;
}

FilterOverride* FilterCodecUtil::FindConfiguredFilter(int& kind, int& codecId, const GUID& majorType,
                                                      const GUID& subtype, bool alternate) const
{
    int k, id;
    int option = MapMediaType(k, id, majorType, subtype, alternate);
    if (!option)
        return nullptr;
    FilterCodecPool* pool = GetFilterCodecPool();
    FilterConf* conf = pool ? pool->FindConf(k) : nullptr;
    if (!conf)
        return nullptr;
    kind = k;
    codecId = id;
    return pool->FindEntryByDisplayName(conf->GetValue(option));
}

int FilterCodecUtil::CountEntriesForCodec(std::vector<FilterOverride*>& out, int kindMask, int codecId) const
{
    FilterCodecPool* pool = GetFilterCodecPool();
    if (!pool)
        return 0;
    int count = 0;
    for (int kind : {1, 2, 4}) {
        if (!(kindMask & kind))
            continue;
        for (int i = 0; i < pool->GetEntryCount(); ++i) {
            FilterOverride* e = pool->GetEntryAt(i);
            if (e->Disabled)
                continue;
            for (size_t t = 0; t + 1 < e->Types.size(); t += 2) {
                if (MajorTypeIsKind(kind, e->Types[t]) && SubtypeHasCodecId(codecId, e->Types[t + 1])) {
                    out.push_back(e);
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

FilterCodecUtil* GetFilterCodecUtil()
{
    return Singleton<FilterCodecUtil>::Instance();
}
