#include <gtest/gtest.h>

#include "platform/dshow/mtype.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_codec_util.h"

namespace {
GUID Fcc(const char* s)
{
    return FOURCCMap(MAKEFOURCC(s[0], s[1], s[2], s[3]));
}
}  // namespace

TEST(CodecIdentification, MediaTypesMapToCodecAndOption)
{
    const GUID kMkv = {0x1AC0BEBD, 0x4D2B, 0x45AD, {0xBC, 0xEB, 0xF2, 0xC4, 0x1C, 0x5E, 0x37, 0x88}};
    const GUID kOgg = {0xD2855FA9, 0x61A7, 0x4DB0, {0xB9, 0x79, 0x71, 0xF2, 0x97, 0xC1, 0x7A, 0x04}};
    const GUID kMp4 = {0x08E22ADA, 0xB715, 0x45ED, {0x9D, 0x20, 0x7B, 0x87, 0x75, 0x03, 0x01, 0xD4}};
    struct Case {
        GUID major, sub;
        bool alternate;
        int kind, id, option;
    } cases[] = {
        {MEDIATYPE_Video, Fcc("avc1"), false, 1, 0x1006, 0x20007},
        {MEDIATYPE_Video, Fcc("h264"), false, 1, 0x1007, 0x20006},
        {MEDIATYPE_Video, Fcc("xvid"), false, 1, 0x1003, 0x20003},
        {MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_TRANSPORT, false, 1, 0x1002, 0x20002},
        {MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_TRANSPORT, false, 4, 0x3007, 0x10007},
        {MEDIATYPE_Stream, MEDIASUBTYPE_Avi, false, 4, 0x3001, 0x10001},
        {MEDIATYPE_Stream, MEDIASUBTYPE_Avi, true, 4, 0x3001, 0x10002},
        {MEDIATYPE_Stream, MEDIASUBTYPE_Asf, true, 4, 0x3002, 0x10004},
        {MEDIATYPE_Stream, kMkv, true, 4, 0x3005, 0x10005},
        {MEDIATYPE_Stream, kOgg, false, 4, 0x3009, 0x10009},
        {MEDIATYPE_Stream, kMp4, false, 4, 0x3004, 0x10008},
        {MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_PROGRAM, false, 4, 0x3006, 0x10006},
        {MEDIATYPE_Audio, FOURCCMap(0x00FF), false, 2, 0x2006, 0x30007},
        {MEDIATYPE_Audio, MEDIASUBTYPE_MPEG1Packet, false, 2, 0x2001, 0x30002},
        {MEDIATYPE_MPEG2_PES, MEDIASUBTYPE_DOLBY_AC3, false, 2, 0x2004, 0x30004},  // video map first, then audio
        {GUID_NULL, MEDIASUBTYPE_Avi, false, 0, -1, 0},
        {MEDIATYPE_Video, Fcc("ZZZZ"), false, 1, -1, 0},
    };
    FilterCodecUtil util;
    for (const Case& c : cases) {
        int kind = 9, id = 9;
        EXPECT_EQ(util.MapMediaType(kind, id, c.major, c.sub, c.alternate), c.option) << std::hex << c.option;
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(id, c.id);
    }
    EXPECT_EQ(FilterCodecUtil::GetMajorTypeKinds(MEDIATYPE_MPEG2_PACK), 3);
    std::vector<int> f = {7};
    EXPECT_EQ(util.GetTransformFeatures(0x1004, f), 3);
    EXPECT_EQ(f, (std::vector<int>{1002, 1004, 1003}));
    EXPECT_EQ(util.GetTransformFeatures(0x3001, f), 0);
}

TEST(CodecIdentification, ConfiguredFilterComesFromThePool)
{
    FilterCodecPool* pool = GetFilterCodecPool();
    pool->RegisterInternalFilters();
    FilterCodecUtil* util = GetFilterCodecUtil();
    int kind = 0, id = 0;
    FilterOverride* e = util->FindConfiguredFilter(kind, id, MEDIATYPE_Video, Fcc("XVID"), false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->DisplayName, L"##VAZ_VIDEO_FILTER##");
    EXPECT_EQ(e->Type, 2);
    e = util->FindConfiguredFilter(kind, id, MEDIATYPE_Stream, MEDIASUBTYPE_Avi, true);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->DisplayName, L"##VAZ_AVI_SOURCE_SPLITTER##");
    const GUID kNoDefault = {0xF2FAC0F1, 0x3852, 0x4670, {0xAA, 0xC0, 0x90, 0x51, 0xD4, 0x00, 0xAC, 0x54}};
    EXPECT_EQ(util->FindConfiguredFilter(kind, id, MEDIATYPE_Stream, kNoDefault, false), nullptr);

    std::vector<FilterOverride*> out;
    EXPECT_EQ(util->CountEntriesForCodec(out, 0, 0x1003), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(util->CountEntriesForCodec(out, 1, 0x1003), 2);  // the two video choices
    pool->GetEntryAt(1)->Disabled = true;
    out.clear();
    EXPECT_EQ(util->CountEntriesForCodec(out, 1, 0x1003), 1);
    pool->GetEntryAt(1)->Disabled = false;
}
