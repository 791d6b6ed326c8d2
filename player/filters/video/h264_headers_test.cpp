// What the sequence parameter set's VUI gives the decoder: the sample aspect
// ratio and the reordering depth.
#include "player/filters/video/h264_headers.h"

#include <gtest/gtest.h>

#include "platform/dshow/testkit/bit_writer.h"

using vaz::dshow::testkit::BitWriter;

namespace {

struct Vui {
    int aspectIdc = -1;  // -1: no aspect ratio
    int sarWidth = 0, sarHeight = 0;
    int reorder = -1;  // -1: no bitstream restriction
    bool cutAfterPicStruct = false;
};

// A main-profile 64 x 48 set with the given VUI, as its RBSP.
std::vector<BYTE> SpsRbsp(const Vui& v)
{
    BitWriter w;
    w.Put(77, 8), w.Put(0, 8), w.Put(30, 8);
    w.Ue(0), w.Ue(0), w.Ue(0), w.Ue(2), w.Ue(2), w.Put(0, 1);
    w.Ue(3), w.Ue(2);
    w.Put(1, 1), w.Put(1, 1), w.Put(0, 1);  // frame_mbs_only, direct_8x8, no cropping
    w.Put(1, 1);                            // VUI
    w.Put(v.aspectIdc >= 0, 1);
    if (v.aspectIdc >= 0) {
        w.Put(uint64_t(v.aspectIdc), 8);
        if (v.aspectIdc == 255)
            w.Put(uint64_t(v.sarWidth), 16), w.Put(uint64_t(v.sarHeight), 16);
    }
    w.Put(0, 4);  // overscan, signal type, chroma location, timing
    w.Put(0, 2);  // no HRD
    w.Put(0, 1);  // pic_struct_present_flag
    if (!v.cutAfterPicStruct) {
        w.Put(v.reorder >= 0, 1);
        if (v.reorder >= 0) {
            w.Put(1, 1);
            w.Ue(0), w.Ue(0), w.Ue(16), w.Ue(16);
            w.Ue(uint64_t(v.reorder)), w.Ue(4);
        }
        w.Trailing();
    }
    return w.bytes;
}

TEST(H264Headers, VuiAspectAndReorderingDepth)
{
    struct Case {
        Vui vui;
        int num, den, reorder;
    } cases[] = {
        {{}, 0, 0, -1},
        {{2}, 12, 11, -1},
        {{14, 0, 0, 2}, 4, 3, 2},
        {{255, 40, 33, 0}, 40, 33, 0},
        {{17}, 0, 0, -1},  // reserved
        {{1, 0, 0, -1, true}, 1, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vui.aspectIdc);
        const std::vector<BYTE> rbsp = SpsRbsp(c.vui);
        H264Sps sps;
        ASSERT_TRUE(ParseH264Sps(rbsp.data(), rbsp.size(), sps));
        EXPECT_EQ(sps.sarNum, c.num);
        EXPECT_EQ(sps.sarDen, c.den);
        EXPECT_EQ(sps.reorderFrames, c.reorder);
        EXPECT_EQ(sps.picWidthInMbs, 4);
    }
}

}  // namespace
