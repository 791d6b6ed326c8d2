/*
 * Pins the format table, the DXVA parameter blocks and the adapter check to literal expected
 * values. The table test compares each row with a separately written list and then looks its
 * subtype up again, so order, tags and search are checked together. The compatibility tests feed
 * pairs of values on either side of each limit, so a limit that shifts by one frame or one driver
 * build shows up as a failure.
 */
#include "player/filters/video/video_format_table.h"

#include <gtest/gtest.h>
#include <uuids.h>

#include "platform/dshow/streams.h"

namespace {

// Built with MAKEFOURCC rather than the table's own packing helper, which is local to its source
// file, so an error in that helper cannot hide itself here.
GUID Fourcc(const char* s)
{
    return FOURCCMap(MAKEFOURCC(s[0], s[1], s[2], s[3]));
}

TEST(VideoFormatTable, RowsInOrderWithCodecAndTag)
{
    struct Row {
        GUID subtype;
        VideoCodec codec;
        const char* tag;
    };
    const GUID mpeg2 = {0xE06D8026, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
    // The position in this list is the expected row index. The last two H.264 rows have different
    // subtypes but share the tag "avc1".
    const Row rows[kVideoFormatCount] = {
        {mpeg2, VideoCodec::Mpeg2, "mp2v"},         {Fourcc("H264"), VideoCodec::H264, "H264"},
        {Fourcc("h264"), VideoCodec::H264, "h264"}, {Fourcc("X264"), VideoCodec::H264, "X264"},
        {Fourcc("x264"), VideoCodec::H264, "x264"}, {Fourcc("VSSH"), VideoCodec::H264, "VSSH"},
        {Fourcc("vssh"), VideoCodec::H264, "vssh"}, {Fourcc("DAVC"), VideoCodec::H264, "DAVC"},
        {Fourcc("davc"), VideoCodec::H264, "davc"}, {Fourcc("PAVC"), VideoCodec::H264, "PAVC"},
        {Fourcc("pavc"), VideoCodec::H264, "pavc"}, {Fourcc("AVC1"), VideoCodec::H264, "AVC1"},
        {Fourcc("avc1"), VideoCodec::H264, "avc1"}, {MEDIASUBTYPE_AVC1_Alt, VideoCodec::H264, "avc1"},
        {Fourcc("WVC1"), VideoCodec::Vc1, "WVC1"},  {Fourcc("wvc1"), VideoCodec::Vc1, "wvc1"},
    };
    const VideoFormatEntry* table = VideoFormatTable();
    for (int i = 0; i < kVideoFormatCount; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(*table[i].subtype, rows[i].subtype);
        EXPECT_EQ(table[i].codec, rows[i].codec);
        EXPECT_EQ(table[i].fourcc, DWORD(MAKEFOURCC(rows[i].tag[0], rows[i].tag[1], rows[i].tag[2], rows[i].tag[3])));
        // The search returns the first match, so getting i back also proves that no earlier row
        // has the same subtype.
        EXPECT_EQ(FindVideoFormat(rows[i].subtype), i);
    }
    // Subtypes outside the table must give -1, even FourCC codes built the same way as the
    // accepted ones.
    for (const GUID& other : {MEDIASUBTYPE_MPEG1Payload, Fourcc("WMV3"), Fourcc("XVID"), MEDIASUBTYPE_NV12})
        EXPECT_EQ(FindVideoFormat(other), -1);
}

TEST(VideoFormatTable, ParameterBlocks)
{
    EXPECT_EQ(kMpeg2Dxva.surfaceCount, 9);
    EXPECT_EQ(kMpeg2Dxva.preferredBitstreamRaw, 1u);
    EXPECT_EQ(kMpeg2Dxva.restrictedModes[0], 0xFFFF);
    EXPECT_EQ(kH264DxvaNt5.surfaceCount, 16);
    EXPECT_EQ(kH264DxvaNt6.surfaceCount, 22);
    EXPECT_EQ(kH264DxvaNt6.preferredBitstreamRaw, 2u);
    EXPECT_EQ(kVc1Dxva.surfaceCount, 14);
    EXPECT_EQ(kVc1Dxva.restrictedModes[0], 0xA3);
    EXPECT_EQ(RestrictedModeOf(kH264DxvaNt6, *kH264DxvaNt6.modes[0]), 0x68);
    // 0 is a real entry for a listed mode, unlike the 0xFFFF that a mode from another block gets
    // on the next line.
    EXPECT_EQ(RestrictedModeOf(kH264DxvaNt6, DXVA_ModeH264_Vendor), 0);
    EXPECT_EQ(RestrictedModeOf(kH264DxvaNt6, *kMpeg2Dxva.modes[0]), 0xFFFF);
    // 5 and 6 sit on either side of the version test. The addresses are compared because the two
    // blocks hold the same modes.
    EXPECT_EQ(H264DxvaFor(5), &kH264DxvaNt5);
    EXPECT_EQ(H264DxvaFor(6), &kH264DxvaNt6);
}

TEST(VideoFormatTable, DxvaOutputTypes)
{
    AM_MEDIA_TYPE mt = {};
    // kH264DxvaNt6 lists the same modes as the NT 5 block, so it is left out. The inner loop
    // relies on the null that ends each list.
    for (const DxvaModeParams* b : {&kMpeg2Dxva, &kH264DxvaNt5, &kVc1Dxva})
        for (int i = 0; b->modes[i]; i++) {
            mt.subtype = *b->modes[i];
            EXPECT_TRUE(IsDxvaModeSupported(&mt));
        }
    mt.subtype = MEDIASUBTYPE_NV12;
    EXPECT_FALSE(IsDxvaModeSupported(&mt));
    mt.subtype = DXVA_ModeVC1_Vendor;  // decodable, but never offered as an output type
    EXPECT_FALSE(IsDxvaModeSupported(&mt));
    EXPECT_FALSE(IsDxvaModeSupported(nullptr));
}

TEST(H264DxvaCompatibility, ReferenceFrameLimits)
{
    // One call and its answer; expected holds the H264DxvaCheck value, 0 for compatible and 2 for
    // too many reference frames.
    struct Case {
        UINT vendor;
        uint64_t driver;
        bool nt6;
        int width, height, refs;
        int expected;
    };
    // One build below the threshold is enough to move the same adapter from the fixed limits to
    // the size rule.
    const uint64_t newNt6 = DriverVersion(7, 15, 11, 7800), oldNt6 = DriverVersion(7, 15, 11, 7799);
    const uint64_t newNt5 = DriverVersion(6, 14, 11, 7800);
    const Case cases[] = {
        {0x10DE, newNt6, true, 1920, 1088, 16, 0},  // limit 17 at 1280 and wider
        {0x10DE, newNt6, true, 1920, 1088, 17, 2},
        {0x10DE, newNt6, true, 720, 576, 11, 0},  // limit 12 below 1280
        {0x10DE, newNt6, true, 720, 576, 12, 2},
        {0x10DE, newNt5, false, 720, 576, 14, 0},  // limit 15 before NT 6
        {0x10DE, newNt5, false, 720, 576, 15, 2},
        {0x10DE, newNt6, false, 720, 576, 15, 2},  // 7.15 is newer than 6.14 as well
        {0x5333, 0, true, 1920, 1088, 16, 0},      // any driver
        {0x10DE, oldNt6, true, 1920, 1088, 4, 0},  // 12582912 / (1920 x 1088 x 1.5) = 4.02
        {0x10DE, oldNt6, true, 1920, 1088, 5, 2},
        {0x1002, newNt6, true, 1920, 1088, 16, 2},  // other vendors: the size rule
        {0x1002, 0, true, 720, 576, 11, 0},         // min(11, 20.2)
        {0x1002, 0, true, 720, 576, 12, 2},
        {0x8086, 0, true, 1280, 720, 9, 0},  // 9.1
        {0x8086, 0, true, 1280, 720, 10, 2},
        {0x8086, 0, true, 1280, 720, -1, 0},  // no sequence parameter set yet
    };
    for (const Case& c : cases) {
        // The vendor is printed in hex to match the table, then the stream goes back to decimal
        // for the sizes.
        SCOPED_TRACE(testing::Message() << std::hex << c.vendor << std::dec << " " << c.width << "x" << c.height
                                        << " refs " << c.refs);
        EXPECT_EQ(CheckH264DxvaCompatibility(c.width, c.height, c.refs, c.vendor, c.driver, c.nt6), c.expected);
    }
}

TEST(H264DxvaCompatibility, CheckModes)
{
    // Result 1 does not come from CheckH264DxvaCompatibility, so it is passed in by hand to cover
    // mode 2.
    EXPECT_FALSE(CompatibilityClearsDxva(0, 0));
    EXPECT_TRUE(CompatibilityClearsDxva(0, 2));
    EXPECT_TRUE(CompatibilityClearsDxva(1, 2));
    EXPECT_FALSE(CompatibilityClearsDxva(2, 2));
    EXPECT_TRUE(CompatibilityClearsDxva(2, 1));
    EXPECT_FALSE(CompatibilityClearsDxva(3, 2));
}

}  // namespace
