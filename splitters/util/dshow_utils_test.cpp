/*
 * Checks the helpers on short hand-built inputs: the MPEG-2 type builder, the AAC config writer,
 * text conversion and stream names, plus the list splitting and GUID parsing that come in through
 * the header. The tests share no state, but the steps of the MPEG-2 test reuse and edit the same
 * buffers.
 */
#include "splitters/util/dshow_utils.h"

#include <dvdmedia.h>
#include <gtest/gtest.h>

TEST(Mpeg2VideoType, BuildsFromSequenceHeader)
{
    // 12 bytes: start code, size/aspect/rate, bit rate, no matrices.
    std::vector<BYTE> seq = {0x00, 0x00, 0x01, 0xB3, 0x2D, 0x02, 0x40, 0x33, 0x24, 0x9F, 0x23, 0x80};
    CMediaType mt;
    ASSERT_TRUE(BuildMpeg2VideoType(mt, seq.data(), static_cast<int>(seq.size()), 720, 576));
    EXPECT_EQ(mt.majortype, MEDIATYPE_Video);
    EXPECT_EQ(mt.subtype, MEDIASUBTYPE_MPEG2_VIDEO);
    EXPECT_EQ(mt.formattype, FORMAT_MPEG2Video);
    // 132 bytes of structure before the sequence header field, plus the 12 header bytes.
    ASSERT_EQ(mt.cbFormat, 144u);
    auto* vi = reinterpret_cast<MPEG2VIDEOINFO*>(mt.pbFormat);
    EXPECT_EQ(vi->cbSequenceHeader, 12u);
    EXPECT_EQ(vi->hdr.bmiHeader.biWidth, 720);
    EXPECT_EQ(vi->dwProfile, 0u);
    EXPECT_EQ(memcmp(vi->dwSequenceHeader, seq.data(), 12), 0);

    // Sequence extension: profile Main (index 4), level Main (index 8).
    std::vector<BYTE> withExt = seq;
    // 0x14 holds extension id 1 and profile code 4, and the high half of 0x8A is level code 8; the
    // tables turn both into 2.
    for (BYTE b : {0x00, 0x00, 0x01, 0xB5, 0x14, 0x8A, 0x00, 0x01, 0x00, 0x00})
        withExt.push_back(b);
    ASSERT_TRUE(BuildMpeg2VideoType(mt, withExt.data(), static_cast<int>(withExt.size()), 720, 576));
    vi = reinterpret_cast<MPEG2VIDEOINFO*>(mt.pbFormat);
    EXPECT_EQ(vi->cbSequenceHeader, 22u);
    EXPECT_EQ(vi->dwProfile, 2u);
    EXPECT_EQ(vi->dwLevel, 2u);
    // 0x24 keeps the profile bits at 4, so the zero expected below comes from the id check alone.
    withExt[16] = 0x24;  // an extension id other than 1: no profile or level
    ASSERT_TRUE(BuildMpeg2VideoType(mt, withExt.data(), static_cast<int>(withExt.size()), 720, 576));
    EXPECT_EQ(reinterpret_cast<MPEG2VIDEOINFO*>(mt.pbFormat)->dwProfile, 0u);

    // Intra matrix flagged but the buffer ends inside it; a wrong start code.
    std::vector<BYTE> cut = seq;
    // The flag moves the expected end from byte 11 to 75, past the 40 bytes given.
    cut[11] = 0x02;
    cut.resize(40);
    CMediaType untouched;
    untouched.majortype = MEDIATYPE_Audio;
    EXPECT_FALSE(BuildMpeg2VideoType(untouched, cut.data(), 40, 720, 576));
    EXPECT_EQ(untouched.majortype, MEDIATYPE_Audio);
    seq[3] = 0xB8;
    EXPECT_FALSE(BuildMpeg2VideoType(untouched, seq.data(), 12, 720, 576));
}

TEST(AacDecoderConfig, PlainAndSbr)
{
    BYTE out[5] = {};
    ASSERT_EQ(BuildAacDecoderConfig(out, 1, 44100, 2), 2);
    EXPECT_EQ(out[0], 0x12);
    EXPECT_EQ(out[1], 0x10);
    // 24000 has rate index 6, split over the first two bytes as 3 and 0.
    ASSERT_EQ(BuildAacDecoderConfig(out, -1, 24000, 2), 5);
    const BYTE expect[5] = {0x13, 0x10, 0x56, 0xE5, 0x98};
    EXPECT_EQ(memcmp(out, expect, 5), 0);
}

TEST(TextAndNames, ConversionsAndStreamTypes)
{
    EXPECT_EQ(Utf8ToWide("\xED\x95\x9C\xEA\xB8\x80"), L"\uD55C\uAE00");
    EXPECT_EQ(WideToUtf8(L"\uD55C"), CStringA("\xED\x95\x9C"));
    EXPECT_EQ(Utf8ToWide(""), L"");
    EXPECT_EQ(Utf8ToWide(nullptr), L"");
    EXPECT_STREQ(GetStreamTypeName(27), L"H264");
    EXPECT_STREQ(GetStreamTypeName(3), L"MPEG");
    EXPECT_STREQ(GetStreamTypeName(234), L"VC1 Video");
    for (int unknown : {0, 5, 255})
        EXPECT_EQ(GetStreamTypeName(unknown), nullptr);

    std::vector<CStringW> parts;
    // The limit of 3 leaves the rest, comma included, in the last part, trimmed only at its ends.
    EXPECT_EQ(SplitString(L" a , b ,c, d ", parts, L',', 3), L"a");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[2], L"c, d");
    SplitString(L"x", parts, L',');
    // One part, not four: the call replaces what the vector held.
    EXPECT_EQ(parts.size(), 1u);
    EXPECT_EQ(GuidFromString(L"{E436EB83-524F-11CE-9F53-0020AF0BA770}"), MEDIATYPE_Stream);
    EXPECT_EQ(GuidFromString(nullptr), GUID_NULL);
}
