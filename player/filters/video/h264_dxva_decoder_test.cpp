/*
 * Plays a recorded 30-picture H.264 clip through a decoder graph whose DXVA driver records what is
 * submitted, then checks the buffers and the pictures shown. H264Clip cuts the stream into access
 * units in decode order and takes each unit's place on screen from a second fixture. The tests
 * feed the units in decode order, end the stream, and only then compare the driver's and
 * renderer's records with the clip's own indices. Between them they cover short and long slice
 * control, length-prefixed and start-code input, and damaged samples.
 */
#include "player/filters/video/h264_dxva_decoder.h"

#include <dvdmedia.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "framework/dshow/nal_unit_reader.h"
#include "platform/dshow/testkit/fixtures.h"
#include "player/filters/video/testing/decoder_graph.h"
#include "player/filters/video/testing/video_decoder_fixtures.h"

using namespace vaz::video::testing;

namespace {

// 40 ms in the 100 ns units of REFERENCE_TIME, so 25 pictures a second.
constexpr REFERENCE_TIME kFrame = 400000;
const GUID kModeH264E = {0x1B81BE68, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}};

// A byte range of H264Clip::stream. display stays -1 until a position in the order file falls
// inside the range.
struct AccessUnit {
    size_t offset = 0, size = 0;
    int display = -1;
};

struct H264Clip {
    std::vector<BYTE> stream;
    std::vector<AccessUnit> units;  // decode order
    std::vector<BYTE> sps, pps;

    // Splits the stream first, because the order file's positions can only be matched once each
    // unit's offset and size are known.
    bool Load()
    {
        stream = ReadFixture(L"video_decoder\\h264_clip.h264");
        if (stream.empty())
            return false;
        NalUnitReader r;
        r.Init(stream.data(), stream.size(), 0);
        bool sawSlice = false;
        while (r.ReadNext()) {
            const int type = r.UnitType();
            // first_mb_in_slice opens the slice header as an Exp-Golomb code, where 0 is the
            // single bit 1. A set top bit after the NAL header byte therefore means macroblock 0,
            // the start of a new picture. The bounds test keeps a unit of one byte from being read
            // past its end.
            const bool firstSlice =
                (type == 1 || type == 5) && r.DataPos() + 1 < r.DataEnd() && (stream[r.DataPos() + 1] & 0x80);
            // Only the first set of each kind is kept, from its header byte on and without the
            // start code, as Avc1Type needs it.
            if (type == 7 && sps.empty())
                sps.assign(stream.begin() + ptrdiff_t(r.DataPos()), stream.begin() + ptrdiff_t(r.DataEnd()));
            if (type == 8 && pps.empty())
                pps.assign(stream.begin() + ptrdiff_t(r.DataPos()), stream.begin() + ptrdiff_t(r.DataEnd()));
            // A new access unit opens only once the current one holds a slice. Parameter sets (7,
            // 8), SEI (6) and a delimiter (9) ahead of a slice thus stay with it, and a further
            // slice with a nonzero first macroblock stays with its picture.
            if (units.empty() || (sawSlice && (firstSlice || type == 7 || type == 8 || type == 6 || type == 9))) {
                if (!units.empty())
                    units.back().size = r.UnitStart() - units.back().offset;
                units.push_back({r.UnitStart(), 0, -1});
                sawSlice = false;
            }
            // Updated after the split test: set earlier, a picture's first slice would be cut off
            // from the parameter sets in front of it.
            sawSlice = sawSlice || type == 1 || type == 5;
        }
        // The last unit has no successor to close it, so it runs to the end of the stream.
        units.back().size = stream.size() - units.back().offset;
        // The order file names where each unit starts, counting the leading
        // zero of a 4-byte start code, which the reader leaves to the unit before.
        size_t pos = 0;
        // Display index: the file lists positions in the order shown, so its k-th number marks the
        // unit shown k-th.
        int k = 0;
        std::wstring w = vaz::dshow::testkit::FixturePath(L"video_decoder\\h264_clip.order");
        std::ifstream in(std::string(w.begin(), w.end()));
        while (in >> pos) {
            for (AccessUnit& u : units)
                if (pos + 1 >= u.offset && pos + 1 < u.offset + u.size)
                    u.display = k;
            k++;
        }
        // Fails when the file does not list exactly as many positions as the splitter found units.
        return k == int(units.size());
    }

    // Length-prefixed (4 bytes) form of one unit.
    std::vector<BYTE> Prefixed(const AccessUnit& u) const
    {
        std::vector<BYTE> out;
        NalUnitReader r;
        // The reader runs on this unit alone, so its positions are relative to u.offset, which is
        // added back when copying.
        r.Init(&stream[u.offset], u.size, 0);
        while (r.ReadNext()) {
            const size_t n = r.DataEnd() - r.DataPos();
            // Big-endian length without the start code: 300 bytes give 00 00 01 2C.
            for (int s = 24; s >= 0; s -= 8)
                out.push_back(BYTE(n >> s));
            out.insert(out.end(), &stream[u.offset + r.DataPos()], &stream[u.offset + r.DataEnd()]);
        }
        return out;
    }
};

// The tests expect short slice control with bitstreamRaw 2 and long with 1.
RecordingDxva2::Options H264Driver(UINT bitstreamRaw)
{
    return RecordingDxva2::Options::OneMode(kModeH264E, bitstreamRaw);
}

// "avc1" in MPEG2VIDEOINFO: 4-byte prefixes, parameter sets with 2-byte lengths, times not reordered.
CMediaType Avc1Type(const H264Clip& clip)
{
    std::vector<BYTE> seq;
    for (const auto* set : {&clip.sps, &clip.pps}) {
        seq.push_back(BYTE(set->size() >> 8));
        seq.push_back(BYTE(set->size()));
        seq.insert(seq.end(), set->begin(), set->end());
    }
    CMediaType mt;
    mt.majortype = MEDIATYPE_Video;
    mt.subtype = FOURCCMap(MAKEFOURCC('a', 'v', 'c', '1'));
    mt.formattype = FORMAT_MPEG2Video;
    // Counted from offsetof because dwSequenceHeader is a one-element array at the end of the
    // structure, and the parameter sets overrun it.
    const ULONG len = ULONG(offsetof(MPEG2VIDEOINFO, dwSequenceHeader) + seq.size());
    auto* mvi = reinterpret_cast<MPEG2VIDEOINFO*>(mt.AllocFormatBuffer(len));
    memset(mvi, 0, len);
    mvi->hdr.AvgTimePerFrame = kFrame;
    mvi->hdr.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    mvi->hdr.bmiHeader.biWidth = 176;
    mvi->hdr.bmiHeader.biHeight = 144;
    mvi->hdr.bmiHeader.biCompression = MAKEFOURCC('a', 'v', 'c', '1');
    // Size of the NAL length prefix; it must agree with the 4 bytes that Prefixed writes.
    mvi->dwFlags = 4;
    mvi->cbSequenceHeader = DWORD(seq.size());
    memcpy(mvi->dwSequenceHeader, seq.data(), seq.size());
    return mt;
}

// Order counts restart at every IDR picture, 12 pictures apart here, so the picture shown at 13 is
// expected to have count 2 * (13 % 12) = 2.
TEST(H264DxvaDecoder, PicturesInDisplayOrderWithTheirOwnTimes)
{
    H264Clip clip;
    ASSERT_TRUE(clip.Load());
    ASSERT_EQ(clip.units.size(), 30u);
    DxvaGraph g(Avc1Type(clip), H264Driver(2));
    ASSERT_EQ(g.connectIn, S_OK);
    AdapterIdentity intel;
    intel.vendorId = 0x8086;
    g.decoder->SetAdapterIdentity(intel);
    ASSERT_EQ(g.connectOut, S_OK);
    ASSERT_EQ(g.graph.Pause(), S_OK);
    // The DXVA version in use, not the codec mode.
    EXPECT_EQ(g.decoder->DxvaMode(), 2);
    EXPECT_EQ(g.dxva->CreatedSurfaces(), 22u);
    ASSERT_NE(g.decoder->CodecDecoder(), nullptr);
    g.feeder->NewSegment();
    for (const AccessUnit& u : clip.units) {
        const std::vector<BYTE> s = clip.Prefixed(u);
        // Each sample carries its display time, so times jump in decode order: unit 1, shown
        // fourth, is fed with 1200000 before unit 2 with 400000.
        const REFERENCE_TIME t = u.display * kFrame;
        ASSERT_TRUE(SUCCEEDED(g.feeder->Feed(s.data(), long(s.size()), t, t + kFrame)));
    }
    EXPECT_EQ(g.decoder->CodecDecoder()->MaxWaitingPictures(), 3);  // num_ref_frames 3
    g.feeder->EndOfStream();

    const std::vector<SubmittedFrame> frames = g.dxva->Record().Frames();
    ASSERT_EQ(frames.size(), 30u);
    for (size_t i = 0; i < frames.size(); i++) {
        SCOPED_TRACE(i);
        const SubmittedFrame& f = frames[i];
        ASSERT_EQ(f.executes.size(), 1u);
        const auto pp = Read<DXVA_PicParams_H264>(f.Find(kDxvaPictureParameters));
        EXPECT_EQ(pp.Reserved16Bits, 0x534C);
        // Feedback numbers count submitted pictures from 1, not 0.
        EXPECT_EQ(pp.StatusReportFeedbackNumber, UINT(i + 1));
        EXPECT_EQ(pp.CurrPic.Index7Bits, f.surface);
        // 176 / 16 - 1 = 10, and for the height 144 / 16 - 1 = 8.
        EXPECT_EQ(pp.wFrameWidthInMbsMinus1, 10);
        EXPECT_EQ(pp.wFrameHeightInMbsMinus1, 8);
        EXPECT_EQ(pp.num_ref_frames, 3);
        EXPECT_EQ(pp.frame_mbs_only_flag, 1);
        EXPECT_EQ(pp.MbsConsecutiveFlag, 1);
        EXPECT_EQ(pp.ContinuationFlag, 1);
        EXPECT_EQ(pp.entropy_coding_mode_flag, 0);  // the fast preset codes CAVLC
        // x264 counts two per frame: the order count is twice the display index.
        EXPECT_EQ(pp.CurrFieldOrderCnt[0], 2 * (clip.units[i].display % 12));
        const SubmittedBuffer* bs = f.Find(kDxvaBitstream);
        const SubmittedBuffer* sc = f.Find(kDxvaSliceControl);
        ASSERT_NE(bs, nullptr);
        ASSERT_NE(sc, nullptr);
        EXPECT_EQ(bs->bytes.size() % 128, 0u);
        // Exactly one entry, so each picture of the clip is a single slice.
        ASSERT_EQ(sc->bytes.size(), sizeof(DXVA_Slice_H264_Short));
        const auto ss = Read<DXVA_Slice_H264_Short>(sc);
        EXPECT_EQ(ss.BSNALunitDataLocation, 0u);
        // The slice's byte count takes in the start code and the padding up to a multiple of 128,
        // so the only slice spans the whole buffer.
        EXPECT_EQ(ss.SliceBytesInBuffer, bs->bytes.size());
        // The start code 00 00 01 stands where the sample had its 4-byte length.
        EXPECT_EQ(bs->bytes[0], 0);
        EXPECT_EQ(bs->bytes[1], 0);
        EXPECT_EQ(bs->bytes[2], 1);
        EXPECT_EQ(f.Find(kDxvaInverseQuantMatrix)->bytes.size(), sizeof(DXVA_Qmatrix_H264));
    }
    // IDR, then the P picture shown fourth, then the B picture between them.
    const auto idr = Read<DXVA_PicParams_H264>(frames[0].Find(kDxvaPictureParameters));
    const auto p = Read<DXVA_PicParams_H264>(frames[1].Find(kDxvaPictureParameters));
    const auto b = Read<DXVA_PicParams_H264>(frames[2].Find(kDxvaPictureParameters));
    // 0x65 is nal_ref_idc 3 with unit type 5, an IDR slice.
    EXPECT_EQ(frames[0].Find(kDxvaBitstream)->bytes[3], 0x65);
    EXPECT_EQ(idr.IntraPicFlag, 1);
    EXPECT_EQ(idr.RefPicFlag, 1);
    EXPECT_EQ(idr.UsedForReferenceFlags, 0u);
    // 0xFF marks an unused entry.
    EXPECT_EQ(idr.RefFrameList[0].bPicEntry, 0xFF);
    EXPECT_EQ(clip.units[1].display, 3);
    EXPECT_EQ(p.IntraPicFlag, 0);
    EXPECT_EQ(p.RefPicFlag, 1);
    EXPECT_EQ(p.frame_num, 1);
    EXPECT_EQ(p.RefFrameList[0].Index7Bits, frames[0].surface);
    EXPECT_EQ(p.RefFrameList[0].AssociatedFlag, 0);
    EXPECT_EQ(p.FrameNumList[0], 0);
    // Two bits an entry, one for each field: 0x3 is entry 0 with both fields, and 0xF below is
    // entries 0 and 1.
    EXPECT_EQ(p.UsedForReferenceFlags, 0x3u);
    EXPECT_EQ(p.RefFrameList[1].bPicEntry, 0xFF);
    EXPECT_EQ(clip.units[2].display, 1);
    EXPECT_EQ(b.RefPicFlag, 0);
    // The B picture follows a reference picture with frame_num 1, so its own is one higher
    // although it is no reference itself.
    EXPECT_EQ(b.frame_num, 2);
    EXPECT_EQ(b.UsedForReferenceFlags, 0xFu);
    EXPECT_EQ(b.RefFrameList[0].Index7Bits, frames[0].surface);
    EXPECT_EQ(b.RefFrameList[1].Index7Bits, frames[1].surface);
    // The P picture is shown at index 3, hence order count 6.
    EXPECT_EQ(b.FieldOrderCntList[1][0], 6);
    EXPECT_EQ(b.FrameNumList[1], 1);
    EXPECT_EQ(frames[2].Find(kDxvaBitstream)->bytes[3] & 0x1F, 1);

    // Display order: the k-th picture shown is the one the stream shows k-th.
    const std::vector<ShownPicture> shown = g.renderer->Shown();
    ASSERT_EQ(shown.size(), 30u);
    for (size_t k = 0; k < shown.size(); k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shown[k].start, REFERENCE_TIME(k) * kFrame);
        EXPECT_EQ(shown[k].stop, REFERENCE_TIME(k + 1) * kFrame);
        size_t d = 0;
        // Finds the decode index of the picture shown k-th, which is also its index in frames: for
        // k = 1 that is d = 2.
        while (d < clip.units.size() && clip.units[d].display != int(k))
            d++;
        ASSERT_LT(d, clip.units.size());
        EXPECT_EQ(shown[k].surface, frames[d].surface);
    }
}

TEST(H264DxvaDecoder, LongSlicesCarryReferenceLists)
{
    H264Clip clip;
    ASSERT_TRUE(clip.Load());
    // "H264" with the parameter sets in the stream, start codes, times in decode order.
    DxvaGraph g(
        Vih2Type(FOURCCMap(MAKEFOURCC('H', '2', '6', '4')), MAKEFOURCC('H', '2', '6', '4'), 176, 144, {}, kFrame),
        H264Driver(1));
    ASSERT_EQ(g.connectOut, S_OK);
    ASSERT_EQ(g.graph.Pause(), S_OK);
    g.feeder->NewSegment();
    for (size_t i = 0; i < clip.units.size(); i++) {
        const AccessUnit& u = clip.units[i];
        ASSERT_TRUE(SUCCEEDED(g.feeder->Feed(&clip.stream[u.offset], long(u.size), REFERENCE_TIME(i) * kFrame,
                                             REFERENCE_TIME(i + 1) * kFrame)));
    }
    g.feeder->EndOfStream();
    const std::vector<SubmittedFrame> frames = g.dxva->Record().Frames();
    ASSERT_EQ(frames.size(), 30u);
    const auto ls = Read<DXVA_Slice_H264_Long>(frames[2].Find(kDxvaSliceControl));
    const auto pp = Read<DXVA_PicParams_H264>(frames[2].Find(kDxvaPictureParameters));
    EXPECT_EQ(frames[2].Find(kDxvaSliceControl)->bytes.size(), sizeof(DXVA_Slice_H264_Long));
    EXPECT_EQ(ls.BSNALunitDataLocation, 0u);
    EXPECT_EQ(ls.first_mb_in_slice, 0);
    // The single slice covers the picture: 11 * 9 macroblocks.
    EXPECT_EQ(ls.NumMbsForSlice, 99);
    // Slice types 5 to 9 repeat 0 to 4 for pictures whose slices are all alike, so both 1 and 6
    // mean B.
    EXPECT_EQ(ls.slice_type % 5, 1);
    EXPECT_GT(ls.BitOffsetToSliceData, 8);
    EXPECT_EQ(ls.slice_qp_delta + pp.pic_init_qp_minus26 + 26 >= 0, true);
    // List 0 holds the earlier picture, list 1 the later one.
    EXPECT_EQ(ls.RefPicList[0][0].Index7Bits, frames[0].surface);
    EXPECT_EQ(ls.RefPicList[1][0].Index7Bits, frames[1].surface);
    // The first entry past the active ones must be marked unused.
    EXPECT_EQ(ls.RefPicList[0][ls.num_ref_idx_l0_active_minus1 + 1].bPicEntry, 0xFF);
    const auto lp = Read<DXVA_Slice_H264_Long>(frames[1].Find(kDxvaSliceControl));
    EXPECT_EQ(lp.RefPicList[0][0].Index7Bits, frames[0].surface);
    // A P slice has no list 1, yet a minus1 field of 0 would read as one entry; only the 0xFF
    // entry shows that the list is empty.
    EXPECT_EQ(lp.num_ref_idx_l1_active_minus1, 0);
    EXPECT_EQ(lp.RefPicList[1][0].bPicEntry, 0xFF);
    const auto li = Read<DXVA_Slice_H264_Long>(frames[0].Find(kDxvaSliceControl));
    EXPECT_EQ(li.num_ref_idx_l0_active_minus1, 0);
    EXPECT_EQ(li.RefPicList[0][0].bPicEntry, 0xFF);

    // Times came in decode order; they leave sorted with the pictures in display order.
    const std::vector<ShownPicture> shown = g.renderer->Shown();
    ASSERT_EQ(shown.size(), 30u);
    for (size_t k = 0; k < shown.size(); k++)
        EXPECT_EQ(shown[k].start, REFERENCE_TIME(k) * kFrame) << k;
}

TEST(H264DxvaDecoder, DamagedPicturesAreDroppedAndDecodingGoesOn)
{
    H264Clip clip;
    ASSERT_TRUE(clip.Load());
    DxvaGraph g(
        Vih2Type(FOURCCMap(MAKEFOURCC('H', '2', '6', '4')), MAKEFOURCC('H', '2', '6', '4'), 176, 144, {}, kFrame),
        H264Driver(2));
    ASSERT_EQ(g.connectOut, S_OK);
    ASSERT_EQ(g.graph.Pause(), S_OK);
    g.feeder->NewSegment();
    for (size_t i = 0; i < clip.units.size(); i++) {
        std::vector<BYTE> s(clip.stream.begin() + ptrdiff_t(clip.units[i].offset),
                            clip.stream.begin() + ptrdiff_t(clip.units[i].offset + clip.units[i].size));
        if (i == 4) {
            // A P picture whose slice names a parameter set that does not exist.
            for (size_t k = 0; k + 5 < s.size(); k++)
                if (s[k] == 0 && s[k + 1] == 0 && s[k + 2] == 1 && (s[k + 3] & 0x1F) == 1) {
                    s[k + 4] = 0x9F;  // first_mb 0, slice_type 0, pic_parameter_set_id beyond 255
                    s[k + 5] = 0xFF;
                    break;
                }
        }
        if (i == 7)
            s.resize(6);  // a start code and a header byte
        // Damaged samples must be accepted too: an error returned here would fail the test.
        ASSERT_TRUE(SUCCEEDED(
            g.feeder->Feed(s.data(), long(s.size()), REFERENCE_TIME(i) * kFrame, REFERENCE_TIME(i + 1) * kFrame)));
    }
    g.feeder->EndOfStream();
    // Picture 4 is lost with everything up to the next IDR (12); the cut one (7) lies in between.
    const std::vector<SubmittedFrame> frames = g.dxva->Record().Frames();
    // Units 4 to 11 are the eight that are lost.
    EXPECT_EQ(frames.size(), 30u - 8u);
    const std::vector<ShownPicture> shown = g.renderer->Shown();
    EXPECT_EQ(shown.size(), frames.size());
    // Only rising times are asked for, since the lost pictures leave no fixed time for each index.
    for (size_t k = 1; k < shown.size(); k++)
        EXPECT_GT(shown[k].start, shown[k - 1].start);
}

}  // namespace
