#include "player/filters/video/vc1_dxva_decoder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "player/filters/video/testing/bit_writer.h"
#include "player/filters/video/testing/decoder_graph.h"
#include "player/filters/video/testing/video_decoder_fixtures.h"

using namespace vaz::video::testing;

namespace {

constexpr REFERENCE_TIME kFrame = 400000;
const GUID kModeVc1D = {0x1B81BEA3, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}};

// Advanced profile, 176x144, LOOPFILTER and VSTRANSFORM on, closed entry.
std::vector<BYTE> Vc1Headers()
{
    BitWriter seq;
    seq.Put(3, 2), seq.Put(1, 3), seq.Put(1, 2), seq.Put(0, 3), seq.Put(0, 5), seq.Put(0, 1);
    seq.Put(87, 12), seq.Put(71, 12);
    seq.Put(0, 1), seq.Put(0, 1), seq.Put(0, 1), seq.Put(0, 1), seq.Put(1, 1), seq.Put(0, 1), seq.Put(0, 1),
        seq.Put(0, 1);
    seq.Put(1, 1);  // stop bit
    BitWriter entry;
    entry.Put(0, 1), entry.Put(1, 1), entry.Put(0, 1), entry.Put(0, 1), entry.Put(1, 1), entry.Put(0, 1),
        entry.Put(0, 1);
    entry.Put(0, 2), entry.Put(1, 1), entry.Put(0, 1), entry.Put(0, 2), entry.Put(0, 1);
    entry.Put(1, 1);
    std::vector<BYTE> h = {0, 0, 1, 0x0F};
    h.insert(h.end(), seq.bytes.begin(), seq.bytes.end());
    h.insert(h.end(), {0, 0, 1, 0x0E});
    h.insert(h.end(), entry.bytes.begin(), entry.bytes.end());
    return h;
}

struct Frame {
    char type;  // 'I', 'P', 'B'
    int rnd = 0;
    bool ic = false;
    int lumscale = 32, lumshift = 0;
};

// A frame header and filler bytes standing in for the macroblock layer.
std::vector<BYTE> Vc1Frame(const Frame& f, bool startCode, size_t total)
{
    BitWriter w;
    if (f.type == 'P')
        w.Put(0, 1);
    else if (f.type == 'B')
        w.Put(2, 2);
    else
        w.Put(6, 3);
    w.Put(uint32_t(f.rnd), 1);
    if (f.type == 'B')
        w.Put(0, 3);  // BFRACTION 1/2
    w.Put(4, 5);      // PQINDEX 4
    w.Put(0, 1);      // HALFQP
    if (f.type == 'P') {
        if (f.ic) {
            w.Put(1, 4);  // MVMODE: intensity compensation
            w.Put(0, 3);  // MVMODE2: 1-MV half-pel bilinear
            w.Put(uint32_t(f.lumscale), 6);
            w.Put(uint32_t(f.lumshift), 6);
        } else {
            w.Put(1, 1);  // 1-MV
        }
    }
    std::vector<BYTE> out;
    if (startCode)
        out = {0, 0, 1, 0x0D};
    out.insert(out.end(), w.bytes.begin(), w.bytes.end());
    while (out.size() < total)
        out.push_back(0x5A);
    return out;
}

template <typename T>
T Read(const SubmittedBuffer* b)
{
    T v = {};
    if (b && b->bytes.size() >= sizeof(T))
        memcpy(&v, b->bytes.data(), sizeof(T));
    return v;
}

TEST(Vc1DxvaDecoder, FramesThroughDxva2InDisplayOrder)
{
    RecordingDxva2::Options o;
    o.deviceGuids = {kModeVc1D};
    DXVA2_ConfigPictureDecode c = {};
    c.ConfigBitstreamRaw = 1;
    c.ConfigResidDiffAccelerator = 1;
    o.configs = {c};
    DxvaGraph g(Vih2Type(FOURCCMap(MAKEFOURCC('W', 'V', 'C', '1')), MAKEFOURCC('W', 'V', 'C', '1'), 176, 144,
                         Vc1Headers(), kFrame),
                o);
    ASSERT_EQ(g.connectIn, S_OK);
    ASSERT_EQ(g.connectOut, S_OK);
    EXPECT_EQ(g.renderer->ConnectedSubtype(), kModeVc1D);
    ASSERT_EQ(g.graph.Pause(), S_OK);
    EXPECT_EQ(g.dxva->CreatedSurfaces(), 14u);

    // Decode order I0 P3 B1 B2 P6 B4 B5 (display index); the times come in decode order.
    const Frame frames[7] = {{'I'}, {'P'}, {'B'}, {'B'}, {'P', 1, true, 40, 5}, {'B'}, {'B'}};
    const int display[7] = {0, 3, 1, 2, 6, 4, 5};
    g.feeder->NewSegment();
    for (int i = 0; i < 7; i++) {
        // The first frame comes without a start code: 124 bytes.
        const std::vector<BYTE> s = Vc1Frame(frames[i], i != 0, i == 0 ? 124 : 300 + 10 * size_t(i));
        ASSERT_TRUE(SUCCEEDED(g.feeder->Feed(s.data(), long(s.size()), i * kFrame, (i + 1) * kFrame)));
    }
    g.feeder->EndOfStream();

    const std::vector<SubmittedFrame> sub = g.dxva->Record().Frames();
    ASSERT_EQ(sub.size(), 7u);
    for (int i = 0; i < 7; i++) {
        SCOPED_TRACE(i);
        ASSERT_EQ(sub[size_t(i)].executes.size(), 1u);
        const auto& e = sub[size_t(i)].executes[0];
        ASSERT_EQ(e.size(), 3u);
        EXPECT_EQ(e[0].type, DWORD(kDxvaPictureParameters));
        EXPECT_EQ(e[1].type, DWORD(kDxvaBitstream));
        EXPECT_EQ(e[2].type, DWORD(kDxvaSliceControl));
        const auto pp = Read<DXVA_PictureParameters>(&e[0]);
        EXPECT_EQ(pp.wDecodedPictureIndex, sub[size_t(i)].surface);
        EXPECT_EQ(pp.wDeblockedPictureIndex, sub[size_t(i)].surface);
        EXPECT_EQ(pp.wPicWidthInMBminus1, 175);
        EXPECT_EQ(pp.wPicHeightInMBminus1, 143);
        EXPECT_EQ(pp.bPicIntra, frames[i].type == 'I');
        EXPECT_EQ(pp.bPicBackwardPrediction, frames[i].type == 'B');
        EXPECT_EQ(pp.bPicStructure, 3);
        EXPECT_EQ(pp.bPicExtrapolation, 1);
        EXPECT_EQ(pp.bPicDeblocked, 2);
        EXPECT_EQ(pp.bPicSpatialResid8, 0x21);  // LOOPFILTER, VSTRANSFORM
        EXPECT_EQ(pp.bPicScanMethod, i + 1);
        EXPECT_EQ(pp.bBidirectionalAveragingMode & 0xE8, 0x80 | 0x20 | 0x08);  // resid-diff accelerator, advanced
        EXPECT_EQ(pp.bPic4MVallowed, frames[i].type != 'B');
        EXPECT_EQ((pp.bPicDeblockConfined & 0x04) != 0, frames[i].type != 'B');
        const auto si = Read<DXVA_SliceInfo>(&e[2]);
        EXPECT_EQ(si.wQuantizerScaleCode, 1);
        EXPECT_EQ(e[1].bytes.size() % 128, 0u);
        EXPECT_LE(si.dwSliceBitsInBuffer / 8, e[1].bytes.size());
        EXPECT_EQ(e[1].bytes[3], 0x0D);
    }
    // 124 bytes without a start code: 00 00 01 0D in front, then 128 zero bytes.
    EXPECT_EQ(sub[0].executes[0][1].bytes.size(), 256u);
    EXPECT_EQ(Read<DXVA_SliceInfo>(&sub[0].executes[0][2]).dwSliceBitsInBuffer, 128u * 8);
    // The P picture with intensity compensation.
    const auto ic = Read<DXVA_PictureParameters>(&sub[4].executes[0][0]);
    EXPECT_EQ(ic.bBidirectionalAveragingMode & 0x10, 0x10);
    EXPECT_EQ(ic.wBitstreamFcodes, 40);
    EXPECT_EQ(ic.wBitstreamPCEelements, 5);
    EXPECT_EQ(ic.bRcontrol, 1);
    EXPECT_EQ(ic.bMVprecisionAndChromaRelation, 12);
    const auto p = Read<DXVA_PictureParameters>(&sub[1].executes[0][0]);
    EXPECT_EQ(p.bMVprecisionAndChromaRelation, 4);
    EXPECT_EQ(p.wBitstreamFcodes, 32);
    EXPECT_EQ(p.wForwardRefPictureIndex, sub[0].surface);
    const auto b = Read<DXVA_PictureParameters>(&sub[2].executes[0][0]);
    EXPECT_EQ(b.wForwardRefPictureIndex, sub[0].surface);
    EXPECT_EQ(b.wBackwardRefPictureIndex, sub[1].surface);

    const std::vector<ShownPicture> shown = g.renderer->Shown();
    ASSERT_EQ(shown.size(), 7u);
    for (int k = 0; k < 7; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shown[size_t(k)].start, k * kFrame);
        int d = 0;
        while (display[d] != k)
            d++;
        EXPECT_EQ(shown[size_t(k)].surface, sub[size_t(d)].surface);
    }
}

}  // namespace
