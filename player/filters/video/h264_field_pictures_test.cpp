// Field pictures (frame_mbs_only_flag 0, field_pic_flag 1) through the H.264
// DXVA decoder. The stream is written here: I fields of I_PCM macroblocks, P
// and B fields of skipped macroblocks, so that libavcodec decodes it too.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>

#include "player/filters/video/h264_dxva_decoder.h"
#include "platform/dshow/testkit/bit_writer.h"
#include "player/filters/video/testing/decoder_graph.h"
#include "player/filters/video/testing/video_decoder_fixtures.h"

using namespace vaz::video::testing;
using vaz::dshow::testkit::BitWriter;
using vaz::dshow::testkit::NalUnit;

namespace {

constexpr REFERENCE_TIME kFrame = 400000;
constexpr int kWidthMbs = 3;  // 48x32: a field is 3x1 macroblocks
constexpr int kFieldMbs = kWidthMbs;
const GUID kModeH264E = {0x1B81BE68, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}};

// Main profile, 48x32 coded as fields, two reference frames, POC type 0 with 6 bits;
// with picture timing, a VUI that says pictures carry pic_struct.
std::vector<BYTE> Sps(bool pictureTiming = false)
{
    BitWriter w;
    w.Put(77, 8), w.Put(0, 8), w.Put(30, 8);
    w.Ue(0);               // seq_parameter_set_id
    w.Ue(0);               // log2_max_frame_num_minus4
    w.Ue(0), w.Ue(2);      // pic_order_cnt_type 0, log2_max_pic_order_cnt_lsb_minus4
    w.Ue(2), w.Put(0, 1);  // max_num_ref_frames, gaps
    w.Ue(kWidthMbs - 1), w.Ue(0);
    w.Put(0, 1);  // frame_mbs_only_flag
    w.Put(0, 1);  // mb_adaptive_frame_field_flag
    w.Put(1, 1);  // direct_8x8_inference_flag
    w.Put(0, 1), w.Put(pictureTiming, 1);
    if (pictureTiming) {
        w.Put(0, 5);  // no aspect ratio, overscan, signal type, chroma location, timing
        w.Put(0, 2);  // no HRD
        w.Put(1, 1);  // pic_struct_present_flag
        w.Put(0, 1);
    }
    w.Trailing();
    return NalUnit(3, 7, w.bytes);
}

std::vector<BYTE> Pps()
{
    BitWriter w;
    w.Ue(0), w.Ue(0);
    w.Put(0, 1), w.Put(0, 1);  // CAVLC, no bottom-field order count in the header
    w.Ue(0);                   // one slice group
    w.Ue(0), w.Ue(0);          // one reference in each list unless a slice says more
    w.Put(0, 1), w.Put(0, 2);
    w.Se(0), w.Se(0), w.Se(0);
    w.Put(1, 1), w.Put(0, 1), w.Put(0, 1);
    w.Trailing();
    return NalUnit(3, 8, w.bytes);
}

struct Field {
    int nalType, refIdc;
    char type;  // 'I', 'P', 'B'
    int frameNum;
    bool bottom;
    int poc;
    int l0 = 0, l1 = 0;  // num_ref_idx_lX_active_minus1
    BYTE luma = 0;       // I fields: every luma sample
    int firstMb = 0;
    std::vector<int> unmark;  // adaptive marking: difference_of_pic_nums_minus1 of each field let go
};

std::vector<BYTE> FieldSlice(const Field& f)
{
    BitWriter w;
    w.Ue(uint32_t(f.firstMb));
    w.Ue(f.type == 'P' ? 5 : f.type == 'B' ? 6 : 7);
    w.Ue(0);
    w.Put(uint32_t(f.frameNum), 4);
    w.Put(1, 1), w.Put(f.bottom, 1);
    if (f.nalType == 5)
        w.Ue(0);
    w.Put(uint32_t(f.poc), 6);
    if (f.type == 'B')
        w.Put(1, 1);  // spatial direct
    if (f.type != 'I') {
        w.Put(1, 1);
        w.Ue(uint32_t(f.l0));
        if (f.type == 'B')
            w.Ue(uint32_t(f.l1));
        w.Put(0, 1);  // no list modification
        if (f.type == 'B')
            w.Put(0, 1);
    }
    if (f.refIdc) {
        if (f.nalType == 5)
            w.Put(0, 1), w.Put(0, 1);
        else
            w.Put(!f.unmark.empty(), 1);  // sliding window unless fields are let go
        for (int d : f.unmark)
            w.Ue(1), w.Ue(uint32_t(d));
        if (!f.unmark.empty())
            w.Ue(0);
    }
    w.Se(0);  // slice_qp_delta
    w.Ue(1);  // no deblocking
    if (f.type == 'I') {
        for (int mb = f.firstMb; mb < kFieldMbs; mb++) {
            w.Ue(25);  // I_PCM
            w.Align();
            for (int i = 0; i < 256; i++)
                w.Put(f.luma, 8);
            for (int i = 0; i < 128; i++)
                w.Put(128, 8);
        }
    } else {
        w.Ue(uint32_t(kFieldMbs - f.firstMb));  // every macroblock skipped
    }
    w.Trailing();
    return NalUnit(f.refIdc, f.nalType, w.bytes);
}

// Decode order; display order A B1 C D E (order counts 0, 4, 8, 12, 16).
const Field kFields[10] = {
    {5, 3, 'I', 0, false, 0, 0, 0, 100},                                   // A
    {1, 2, 'I', 0, true, 1, 0, 0, 50},   {1, 2, 'P', 1, false, 8, 1},      // C
    {1, 2, 'P', 1, true, 9, 2},          {1, 0, 'B', 2, false, 4, 3, 1},   // B1
    {1, 0, 'B', 2, true, 5, 3, 1},       {1, 2, 'P', 2, false, 16, 3},     // E
    {1, 2, 'P', 2, true, 17, 2},         {1, 0, 'B', 3, false, 12, 3, 1},  // D
    {1, 0, 'B', 3, true, 13, 3, 1},
};

// A picture timing message with pic_struct and no clock time stamps.
std::vector<BYTE> PictureTiming(int picStruct)
{
    static const int kTimestamps[9] = {1, 1, 1, 2, 2, 3, 3, 2, 3};
    BitWriter payload;
    payload.Put(uint32_t(picStruct), 4);
    payload.Put(0, kTimestamps[picStruct]);
    if (payload.bits % 8) {
        payload.Put(1, 1);
        payload.Align();
    }
    BitWriter w;
    w.Put(1, 8), w.Put(uint32_t(payload.bytes.size()), 8);
    for (BYTE b : payload.bytes)
        w.Put(b, 8);
    w.Trailing();
    return NalUnit(0, 6, w.bytes);
}

std::vector<BYTE> Concat(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

RecordingDxva2::Options LongSliceDriver()
{
    return RecordingDxva2::Options::OneMode(kModeH264E, 1);
}

CMediaType H264Type()
{
    return Vih2Type(FOURCCMap(MAKEFOURCC('H', '2', '6', '4')), MAKEFOURCC('H', '2', '6', '4'), 16 * kWidthMbs, 32, {},
                    kFrame);
}

// libavcodec's pictures of the stream, in display order, as the luma of each
// picture's first two lines (top field, bottom field).
std::vector<std::pair<int, int>> DecodeWithLibavcodec(const std::vector<std::vector<BYTE>>& packets)
{
    std::vector<std::pair<int, int>> out;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!codec)
        return out;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->err_recognition = AV_EF_EXPLODE;
    AVFrame* frame = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    if (avcodec_open2(ctx, codec, nullptr) == 0) {
        auto drain = [&] {
            while (avcodec_receive_frame(ctx, frame) == 0) {
                out.push_back({frame->data[0][0], frame->data[0][frame->linesize[0]]});
                av_frame_unref(frame);
            }
        };
        for (const auto& p : packets) {
            av_new_packet(pkt, int(p.size()));
            memcpy(pkt->data, p.data(), p.size());
            if (avcodec_send_packet(ctx, pkt) < 0)
                out.push_back({-1, -1});
            av_packet_unref(pkt);
            drain();
        }
        avcodec_send_packet(ctx, nullptr);
        drain();
    }
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    return out;
}

TEST(H264FieldPictures, FieldPairsGoIntoOneSurfaceWithFieldListsAndPictureOrder)
{
    // A and C come as field pairs in one sample, the rest one field a sample.
    const std::vector<BYTE> headers = Concat({Sps(), Pps()});
    std::vector<std::vector<BYTE>> samples = {Concat({headers, FieldSlice(kFields[0]), FieldSlice(kFields[1])}),
                                              Concat({FieldSlice(kFields[2]), FieldSlice(kFields[3])})};
    for (int i = 4; i < 10; i++)
        samples.push_back(FieldSlice(kFields[i]));

    // The stream is valid: libavcodec shows A, B1, C, D, E, each predicted
    // field a copy of its list's first entry (A's top 100, bottom 50).
    std::vector<std::vector<BYTE>> frames = {samples[0], samples[1]};
    for (int i = 2; i < 8; i += 2)
        frames.push_back(Concat({samples[size_t(i)], samples[size_t(i + 1)]}));
    const auto reference = DecodeWithLibavcodec(frames);
    ASSERT_EQ(reference.size(), 5u);
    for (const auto& lines : reference) {
        EXPECT_EQ(lines.first, 100);
        EXPECT_EQ(lines.second, 50);
    }

    DxvaGraph g(H264Type(), LongSliceDriver());
    ASSERT_EQ(g.connectOut, S_OK);
    ASSERT_EQ(g.graph.Pause(), S_OK);
    g.feeder->NewSegment();
    // Times in decode order, one a frame; a second field's sample repeats its first field's.
    const int frameOfSample[8] = {0, 1, 2, 2, 3, 3, 4, 4};
    for (size_t i = 0; i < samples.size(); i++) {
        const REFERENCE_TIME t = frameOfSample[i] * kFrame;
        ASSERT_TRUE(SUCCEEDED(g.feeder->Feed(samples[i].data(), long(samples[i].size()), t, t + kFrame)));
    }
    g.feeder->EndOfStream();

    const std::vector<SubmittedFrame> sub = g.dxva->Record().Frames();
    ASSERT_EQ(sub.size(), 10u);
    // Surfaces of A, C, B1, E, D: the two fields of a frame share one.
    int surface[5];
    for (int k = 0; k < 5; k++) {
        surface[k] = sub[size_t(2 * k)].surface;
        EXPECT_EQ(sub[size_t(2 * k + 1)].surface, surface[k]) << k;
    }
    const int A = surface[0], C = surface[1], B1 = surface[2], E = surface[3], D = surface[4];
    const int bot = 0x80;
    struct Expected {
        std::vector<int> l0, l1;
        std::vector<int> refFrames;  // RefFrameList surfaces
        UINT usedFlags;
    };
    const Expected want[10] = {
        {{}, {}, {}, 0x0},
        {{}, {}, {A}, 0x1},
        {{A, A | bot}, {}, {A}, 0x3},
        {{A | bot, C, A}, {}, {A, C}, 0x7},
        {{A, A | bot, C, C | bot}, {C, C | bot}, {A, C}, 0xF},
        {{A | bot, A, C | bot, C}, {C | bot, C}, {A, C}, 0xF},
        {{C, C | bot, A, A | bot}, {}, {A, C}, 0xF},
        {{C | bot, E, C}, {}, {C, E}, 0x7},
        {{C, C | bot, E, E | bot}, {E, E | bot}, {C, E}, 0xF},
        {{C | bot, C, E | bot, E}, {E | bot, E}, {C, E}, 0xF},
    };
    for (int i = 0; i < 10; i++) {
        SCOPED_TRACE(i);
        const Field& f = kFields[i];
        const SubmittedFrame& s = sub[size_t(i)];
        const auto pp = Read<DXVA_PicParams_H264>(s.Find(kDxvaPictureParameters));
        EXPECT_EQ(pp.field_pic_flag, 1);
        EXPECT_EQ(pp.frame_mbs_only_flag, 0);
        EXPECT_EQ(pp.MbaffFrameFlag, 0);
        EXPECT_EQ(pp.wFrameWidthInMbsMinus1, kWidthMbs - 1);
        EXPECT_EQ(pp.wFrameHeightInMbsMinus1, 1);
        EXPECT_EQ(pp.CurrPic.Index7Bits, s.surface);
        EXPECT_EQ(pp.CurrPic.AssociatedFlag, f.bottom);
        EXPECT_EQ(pp.CurrFieldOrderCnt[0], f.bottom ? 0 : f.poc);
        EXPECT_EQ(pp.CurrFieldOrderCnt[1], f.bottom ? f.poc : 0);
        EXPECT_EQ(pp.RefPicFlag, f.refIdc != 0);
        EXPECT_EQ(pp.IntraPicFlag, f.type == 'I');
        EXPECT_EQ(pp.frame_num, f.frameNum);
        EXPECT_EQ(pp.UsedForReferenceFlags, want[i].usedFlags);
        for (size_t r = 0; r < 16; r++) {
            if (r < want[i].refFrames.size())
                EXPECT_EQ(pp.RefFrameList[r].Index7Bits, want[i].refFrames[r]) << r;
            else
                EXPECT_EQ(pp.RefFrameList[r].bPicEntry, 0xFF) << r;
        }
        const auto ls = Read<DXVA_Slice_H264_Long>(s.Find(kDxvaSliceControl));
        EXPECT_EQ(ls.NumMbsForSlice, kFieldMbs);
        EXPECT_EQ(ls.num_ref_idx_l0_active_minus1, f.l0);
        EXPECT_EQ(ls.num_ref_idx_l1_active_minus1, f.type == 'B' ? f.l1 : 0);
        for (int l = 0; l < 2; l++) {
            const std::vector<int>& list = l == 0 ? want[i].l0 : want[i].l1;
            for (size_t r = 0; r < 32; r++) {
                const int entry = ls.RefPicList[l][r].bPicEntry;
                EXPECT_EQ(entry, r < list.size() ? list[r] : 0xFF) << "list " << l << " entry " << r;
            }
        }
    }
    // The order counts of a reference pair: E's bottom field sees C whole and E's top.
    const auto eb = Read<DXVA_PicParams_H264>(sub[7].Find(kDxvaPictureParameters));
    EXPECT_EQ(eb.FieldOrderCntList[0][0], 8);
    EXPECT_EQ(eb.FieldOrderCntList[0][1], 9);
    EXPECT_EQ(eb.FieldOrderCntList[1][0], 16);
    EXPECT_EQ(eb.FieldOrderCntList[1][1], 0);
    EXPECT_EQ(eb.FrameNumList[1], 2);

    // Shown once a frame, in display order, with the times sorted; top field first.
    const std::vector<ShownPicture> shown = g.renderer->Shown();
    ASSERT_EQ(shown.size(), 5u);
    const int display[5] = {A, B1, C, D, E};
    for (int k = 0; k < 5; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shown[size_t(k)].surface, display[k]);
        EXPECT_EQ(shown[size_t(k)].start, k * kFrame);
        EXPECT_EQ(shown[size_t(k)].typeFlags & 0x0C, 0x04u);
    }
}

TEST(H264FieldPictures, DamagedFieldsAreDroppedAndALoneFieldIsShown)
{
    const Field idrTop = {5, 3, 'I', 0, false, 0, 0, 0, 100};
    const Field idrBottom = {1, 2, 'I', 0, true, 1, 0, 0, 50};
    // A slice that starts past the field's last macroblock.
    Field outside = idrBottom;
    outside.firstMb = kFieldMbs;
    std::vector<BYTE> cut = FieldSlice(kFields[3]);
    cut.resize(7);
    const std::vector<std::vector<BYTE>> samples = {
        Concat({Sps(), Pps(), FieldSlice(idrTop), FieldSlice(idrBottom)}),  // shown
        FieldSlice(kFields[2]),                                             // C top: shown alone
        cut,                                                                // C bottom cut short
        FieldSlice(kFields[4]),                                             // B: waits for an IDR
        FieldSlice(idrTop),                                                 // shown alone
        Concat({FieldSlice(idrBottom), FieldSlice(outside)}),
        Concat({FieldSlice(idrTop), FieldSlice(idrBottom)}),  // shown
    };
    DxvaGraph g(H264Type(), LongSliceDriver());
    ASSERT_EQ(g.connectOut, S_OK);
    ASSERT_EQ(g.graph.Pause(), S_OK);
    g.feeder->NewSegment();
    for (size_t i = 0; i < samples.size(); i++)
        ASSERT_TRUE(SUCCEEDED(g.feeder->Feed(samples[i].data(), long(samples[i].size()), REFERENCE_TIME(i) * kFrame,
                                             REFERENCE_TIME(i + 1) * kFrame)));
    g.feeder->EndOfStream();

    const std::vector<SubmittedFrame> sub = g.dxva->Record().Frames();
    ASSERT_EQ(sub.size(), 6u);  // 2 + 1 + 1 + 2 fields
    for (const SubmittedFrame& s : sub) {
        const SubmittedBuffer* bs = s.Find(kDxvaBitstream);
        const auto ls = Read<DXVA_Slice_H264_Long>(s.Find(kDxvaSliceControl));
        ASSERT_NE(bs, nullptr);
        EXPECT_LE(ls.BSNALunitDataLocation + ls.SliceBytesInBuffer, bs->bytes.size());
    }
    const std::vector<ShownPicture> shown = g.renderer->Shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].surface, sub[2].surface);
    EXPECT_EQ(shown[2].surface, sub[3].surface);
    for (size_t k = 1; k < shown.size(); k++)
        EXPECT_GT(shown[k].start, shown[k - 1].start);
}

// DXVA 1 surfaces come without samples: the first field waits in its surface alone.
TEST(H264FieldPictures, FieldPairsThroughDxva1)
{
    Dxva1Graph g(H264Type(), {FourccFormat(MAKEFOURCC('N', 'V', '1', '2'))});
    ASSERT_EQ(g.connectIn, S_OK);
    ASSERT_EQ(g.connectOut, S_OK);
    EXPECT_EQ(g.decoder->DxvaMode(), 1);
    ASSERT_EQ(g.graph.Pause(), S_OK);
    g.feeder->NewSegment();
    const std::vector<BYTE> headers = Concat({Sps(), Pps()});
    for (int i = 0; i < 10; i += 2) {
        const std::vector<BYTE> s =
            Concat({i == 0 ? headers : std::vector<BYTE>(), FieldSlice(kFields[i]), FieldSlice(kFields[i + 1])});
        ASSERT_TRUE(SUCCEEDED(g.feeder->Feed(s.data(), long(s.size()), i / 2 * kFrame, (i / 2 + 1) * kFrame)));
    }
    g.feeder->EndOfStream();
    const std::vector<SubmittedFrame> sub = g.accel->Record().Frames();
    ASSERT_EQ(sub.size(), 10u);
    for (int i = 0; i < 10; i += 2)
        EXPECT_EQ(sub[size_t(i)].surface, sub[size_t(i + 1)].surface) << i;
    // Pairs in decode order A C B1 E D, shown as A B1 C D E.
    const std::vector<DWORD> shown = g.accel->DisplayedSurfaces();
    ASSERT_EQ(shown.size(), 5u);
    const int order[5] = {0, 2, 1, 4, 3};
    for (int k = 0; k < 5; k++)
        EXPECT_EQ(int(shown[size_t(k)]), sub[size_t(2 * order[k])].surface) << k;
}

// Picture timing names the structure: bottom field first (4), top first (3),
// a frame (0); without it the first field's parity counts.
TEST(H264FieldPictures, PictureTimingGivesTheFieldOrderShown)
{
    DxvaGraph g(H264Type(), LongSliceDriver());
    ASSERT_EQ(g.connectOut, S_OK);
    ASSERT_EQ(g.graph.Pause(), S_OK);
    g.feeder->NewSegment();
    const int picStruct[4] = {4, 3, 0, -1};
    for (int i = 0; i < 4; i++) {
        const std::vector<BYTE> headers = i == 0 ? Concat({Sps(true), Pps()}) : std::vector<BYTE>();
        const std::vector<BYTE> timing = picStruct[i] >= 0 ? PictureTiming(picStruct[i]) : std::vector<BYTE>();
        const std::vector<BYTE> s = Concat({headers, timing, FieldSlice(kFields[0]), FieldSlice(kFields[1])});
        ASSERT_TRUE(SUCCEEDED(g.feeder->Feed(s.data(), long(s.size()), i * kFrame, (i + 1) * kFrame)));
    }
    g.feeder->EndOfStream();
    EXPECT_EQ(g.dxva->Record().Frames().size(), 8u);
    const std::vector<ShownPicture> shown = g.renderer->Shown();
    ASSERT_EQ(shown.size(), 4u);
    const DWORD flags[4] = {0x00, 0x04, 0x08, 0x04};
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(shown[size_t(k)].typeFlags & 0x0C, flags[k]) << k;
}

// E's top field lets C go field by field (picture numbers 3 and 2 from its own 5)
// instead of the sliding window's A: A stays, in E's bottom field and in D.
TEST(H264FieldPictures, AdaptiveMarkingLetsSingleFieldsGo)
{
    Field fields[10];
    std::copy(std::begin(kFields), std::end(kFields), fields);
    fields[6].unmark = {1, 2};
    std::vector<std::vector<BYTE>> frames = {Concat({Sps(), Pps(), FieldSlice(fields[0]), FieldSlice(fields[1])})};
    for (int i = 2; i < 10; i += 2)
        frames.push_back(Concat({FieldSlice(fields[i]), FieldSlice(fields[i + 1])}));
    EXPECT_EQ(DecodeWithLibavcodec(frames).size(), 5u);  // a valid stream

    DxvaGraph g(H264Type(), LongSliceDriver());
    ASSERT_EQ(g.connectOut, S_OK);
    ASSERT_EQ(g.graph.Pause(), S_OK);
    g.feeder->NewSegment();
    for (size_t i = 0; i < frames.size(); i++)
        ASSERT_TRUE(SUCCEEDED(g.feeder->Feed(frames[i].data(), long(frames[i].size()), REFERENCE_TIME(i) * kFrame,
                                             REFERENCE_TIME(i + 1) * kFrame)));
    g.feeder->EndOfStream();
    const std::vector<SubmittedFrame> sub = g.dxva->Record().Frames();
    ASSERT_EQ(sub.size(), 10u);
    const int A = sub[0].surface, E = sub[6].surface, bot = 0x80;
    const std::vector<int> want[3] = {
        {A | bot, E, A},           // E bottom: list 0
        {A, A | bot, E, E | bot},  // D top: list 0
        {E, E | bot, A, A | bot},  // D top: list 1
    };
    const auto eb = Read<DXVA_Slice_H264_Long>(sub[7].Find(kDxvaSliceControl));
    const auto dt = Read<DXVA_Slice_H264_Long>(sub[8].Find(kDxvaSliceControl));
    for (size_t r = 0; r < 4; r++) {
        EXPECT_EQ(eb.RefPicList[0][r].bPicEntry, r < 3 ? want[0][r] : 0xFF) << r;
        EXPECT_EQ(dt.RefPicList[0][r].bPicEntry, want[1][r]) << r;
        if (r < 2) {
            EXPECT_EQ(dt.RefPicList[1][r].bPicEntry, want[2][r]) << r;
        }
    }
    const auto pp = Read<DXVA_PicParams_H264>(sub[7].Find(kDxvaPictureParameters));
    EXPECT_EQ(pp.RefFrameList[0].Index7Bits, A);
    EXPECT_EQ(pp.RefFrameList[1].Index7Bits, E);
    EXPECT_EQ(pp.UsedForReferenceFlags, 0x7u);
    EXPECT_EQ(g.renderer->Shown().size(), 5u);
}

}  // namespace
