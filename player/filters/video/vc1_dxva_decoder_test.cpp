/*
 * Runs the VC-1 decoder inside a playback graph: hand-built sequence, entry-point and picture
 * headers are fed as samples, a recording device keeps the submitted DXVA buffers and a renderer
 * keeps the pictures shown. The builders write header fields in the order the parser reads them
 * for the flags chosen here, so a change to one side has to be matched on the other. Each test
 * connects and pauses the graph, feeds samples in decode order, ends the stream and only then
 * inspects the records. Progressive frames, interlaced frames and fields, and damaged field pairs
 * are covered in turn.
 */
#include "player/filters/video/vc1_dxva_decoder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/dshow/testkit/bit_writer.h"
#include "player/filters/video/testing/decoder_graph.h"
#include "player/filters/video/testing/video_decoder_fixtures.h"

using namespace vaz::video::testing;
using vaz::dshow::testkit::BitWriter;

namespace {

// Reference times count units of 100 ns, so one frame lasts 40 ms.
constexpr REFERENCE_TIME kFrame = 400000;
const GUID kModeVc1D = {0x1B81BEA3, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}};

// Advanced profile, 176x144, LOOPFILTER and VSTRANSFORM on, closed entry.
// Interlaced: also PULLDOWN (so frames say which field is first), REFDIST_FLAG,
// EXTENDED_MV and EXTENDED_DMV.
std::vector<BYTE> Vc1Headers(bool interlaced = false)
{
    // Written directly into one-bit flags, so both header variants share a layout up to the extra
    // EXTENDED_DMV bit.
    const uint32_t i = interlaced;
    BitWriter seq;
    seq.Put(3, 2), seq.Put(1, 3), seq.Put(1, 2), seq.Put(0, 3), seq.Put(0, 5), seq.Put(0, 1);
    // Sizes are coded as half the size minus one: 87 * 2 + 2 = 176 and 71 * 2 + 2 = 144.
    seq.Put(87, 12), seq.Put(71, 12);
    // In order: PULLDOWN, INTERLACE, TFCNTRFLAG, FINTERPFLAG, a reserved bit, PSF, then the
    // display-extension and HRD flags. With TFCNTRFLAG and FINTERPFLAG at 0, the frame builders
    // have no frame counter or INTERPFRM bit to write.
    seq.Put(i, 1), seq.Put(i, 1), seq.Put(0, 1), seq.Put(0, 1), seq.Put(1, 1), seq.Put(0, 1), seq.Put(0, 1),
        seq.Put(0, 1);
    seq.Put(1, 1);  // stop bit
    BitWriter entry;
    entry.Put(0, 1), entry.Put(1, 1), entry.Put(0, 1), entry.Put(i, 1), entry.Put(1, 1), entry.Put(0, 1),
        entry.Put(i, 1);
    // DQUANT, VSTRANSFORM, OVERLAP, QUANTIZER and CODED_SIZE_FLAG. QUANTIZER 0 selects the
    // implicit table, where PQINDEX 4 gives PQUANT 4, and it means that no PQUANTIZER bit follows
    // HALFQP in a picture.
    entry.Put(0, 2), entry.Put(1, 1), entry.Put(0, 1), entry.Put(0, 2), entry.Put(0, 1);
    if (interlaced)
        entry.Put(1, 1);  // EXTENDED_DMV
    entry.Put(1, 1);
    std::vector<BYTE> h = {0, 0, 1, 0x0F};
    h.insert(h.end(), seq.bytes.begin(), seq.bytes.end());
    // The entry point has to follow the sequence header, because its parser refuses to run until
    // the sequence is valid.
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
    // The type is a unary code whose ones are counted: 0 is P, 10 is B, 110 is I. No FCM bits come
    // before it, since these frames belong to a progressive sequence.
    if (f.type == 'P')
        w.Put(0, 1);
    else if (f.type == 'B')
        w.Put(2, 2);
    else
        w.Put(6, 3);
    w.Put(uint32_t(f.rnd), 1);
    if (f.type == 'B')
        w.Put(0, 3);  // BFRACTION 1/2
    // An index of 8 or less is followed by HALFQP. PQUANT 4 is also not above 12, so the MVMODE
    // codes below are those of the high-rate table.
    w.Put(4, 5);      // PQINDEX 4
    w.Put(0, 1);      // HALFQP
    if (f.type == 'P') {
        if (f.ic) {
            w.Put(1, 4);  // MVMODE: intensity compensation
            // Three zeros are the whole code here: the second MVMODE cannot signal intensity
            // compensation again, so the parser does not read a fourth bit.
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
    // The total includes the start code. The filler contains neither 0 nor 1 bytes, so it cannot
    // form a start code.
    while (out.size() < total)
        out.push_back(0x5A);
    return out;
}

TEST(Vc1DxvaDecoder, FramesThroughDxva2InDisplayOrder)
{
    DxvaGraph g(Vih2Type(FOURCCMap(MAKEFOURCC('W', 'V', 'C', '1')), MAKEFOURCC('W', 'V', 'C', '1'), 176, 144,
                         Vc1Headers(), kFrame),
                RecordingDxva2::Options::OneMode(kModeVc1D, 1, 1));
    ASSERT_EQ(g.connectIn, S_OK);
    ASSERT_EQ(g.connectOut, S_OK);
    EXPECT_EQ(g.renderer->ConnectedSubtype(), kModeVc1D);
    ASSERT_EQ(g.graph.Pause(), S_OK);
    EXPECT_EQ(g.dxva->CreatedSurfaces(), 14u);

    // Decode order I0 P3 B1 B2 P6 B4 B5 (display index); the times come in decode order.
    const Frame frames[7] = {{'I'}, {'P'}, {'B'}, {'B'}, {'P', 1, true, 40, 5}, {'B'}, {'B'}};
    // Indexed by decode position: the P picture decoded second is shown fourth, after the two B
    // pictures decoded behind it.
    const int display[7] = {0, 3, 1, 2, 6, 4, 5};
    g.feeder->NewSegment();
    for (int i = 0; i < 7; i++) {
        // The first frame comes without a start code: 124 bytes.
        const std::vector<BYTE> s = Vc1Frame(frames[i], i != 0, i == 0 ? 124 : 300 + 10 * size_t(i));
        // Sample i carries time slot i whatever its display position. The P picture shown at index
        // 3 arrives with slot 1, so the ordered times checked at the end depend on times being
        // reassigned on output.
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
        // Here these fields hold pixels minus one, 176 - 1 and 144 - 1, not the macroblock counts
        // that their names suggest.
        EXPECT_EQ(pp.wPicWidthInMBminus1, 175);
        EXPECT_EQ(pp.wPicHeightInMBminus1, 143);
        EXPECT_EQ(pp.bPicIntra, frames[i].type == 'I');
        EXPECT_EQ(pp.bPicBackwardPrediction, frames[i].type == 'B');
        EXPECT_EQ(pp.bPicStructure, 3);
        EXPECT_EQ(pp.bPicExtrapolation, 1);
        EXPECT_EQ(pp.bPicDeblocked, 2);
        EXPECT_EQ(pp.bPicSpatialResid8, 0x21);  // LOOPFILTER, VSTRANSFORM
        // A counter that starts at 1 and advances with each submitted picture.
        EXPECT_EQ(pp.bPicScanMethod, i + 1);
        EXPECT_EQ(pp.bBidirectionalAveragingMode & 0xE8, 0x80 | 0x20 | 0x08);  // resid-diff accelerator, advanced
        EXPECT_EQ(pp.bPic4MVallowed, frames[i].type != 'B');
        EXPECT_EQ((pp.bPicDeblockConfined & 0x04) != 0, frames[i].type != 'B');
        const auto si = Read<DXVA_SliceInfo>(&e[2]);
        EXPECT_EQ(si.wQuantizerScaleCode, 1);
        EXPECT_EQ(e[1].bytes.size() % 128, 0u);
        EXPECT_LE(si.dwSliceBitsInBuffer / 8, e[1].bytes.size());
        // Holds for the first frame too, although its sample had no start code.
        EXPECT_EQ(e[1].bytes[3], 0x0D);
    }
    // 124 bytes without a start code: 00 00 01 0D in front, then 128 zero bytes.
    EXPECT_EQ(sub[0].executes[0][1].bytes.size(), 256u);
    // The slice length covers the added start code but not the padding: 124 + 4 = 128 bytes. That
    // is already a multiple of 128, so the padding is a whole extra block, not nothing.
    EXPECT_EQ(Read<DXVA_SliceInfo>(&sub[0].executes[0][2]).dwSliceBitsInBuffer, 128u * 8);
    // The P picture with intensity compensation.
    const auto ic = Read<DXVA_PictureParameters>(&sub[4].executes[0][0]);
    EXPECT_EQ(ic.bBidirectionalAveragingMode & 0x10, 0x10);
    EXPECT_EQ(ic.wBitstreamFcodes, 40);
    EXPECT_EQ(ic.wBitstreamPCEelements, 5);
    EXPECT_EQ(ic.bRcontrol, 1);
    // The half-pel bilinear mode of this picture adds 8 to the 4 expected for the plain 1-MV
    // picture below.
    EXPECT_EQ(ic.bMVprecisionAndChromaRelation, 12);
    const auto p = Read<DXVA_PictureParameters>(&sub[1].executes[0][0]);
    EXPECT_EQ(p.bMVprecisionAndChromaRelation, 4);
    // Without compensation the parser's defaults go through: scale 32, shift 0.
    EXPECT_EQ(p.wBitstreamFcodes, 32);
    EXPECT_EQ(p.wForwardRefPictureIndex, sub[0].surface);
    const auto b = Read<DXVA_PictureParameters>(&sub[2].executes[0][0]);
    // The first B picture lies between I0 and P3 in display order, so it refers to both, and both
    // were submitted before it.
    EXPECT_EQ(b.wForwardRefPictureIndex, sub[0].surface);
    EXPECT_EQ(b.wBackwardRefPictureIndex, sub[1].surface);

    const std::vector<ShownPicture> shown = g.renderer->Shown();
    ASSERT_EQ(shown.size(), 7u);
    for (int k = 0; k < 7; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shown[size_t(k)].start, k * kFrame);
        int d = 0;
        // Finds the decode position of display index k. Every index from 0 to 6 occurs once, so
        // the search ends; for k = 1 it stops at d = 2.
        while (display[d] != k)
            d++;
        EXPECT_EQ(shown[size_t(k)].surface, sub[size_t(d)].surface);
    }
}

// An interlaced frame: field-interlaced (two fields, the second after its
// own start code) or frame-interlaced; headers, then filler.
struct InterlacedFrame {
    int fcm;          // 1 frame-interlace, 2 field-interlace
    // Index into the type tables of the frame builder; a frame-interlaced picture uses the type
    // member instead.
    int fptype;       // field-interlace: the two field types
    char type = 'I';  // frame-interlace
    int tff = 1, rnd = 0;
    bool ic = false;  // intensity compensation in the (first field's) header
    int lumscale = 32, lumshift = 0;
};

// Mirrors the parser's field-level part, which both fields and frame-interlaced pictures share. It
// assumes EXTENDED_MV and EXTENDED_DMV are on, as in the interlaced headers; otherwise the two
// range bits would be read as something else.
void FieldHeader(BitWriter& w, char type, const InterlacedFrame& f, bool ic)
{
    w.Put(4, 5), w.Put(0, 1);  // PQINDEX 4, HALFQP
    if (type != 'P')
        return;
    // A 1 here also means that no REFFIELD bit follows.
    if (f.fcm == 2)
        w.Put(1, 1);           // NUMREF: two reference fields
    w.Put(0, 1), w.Put(0, 1);  // MVRANGE, DMVRANGE
    // A frame-interlaced P picture signals compensation with a flag of its own and has no MVMODE
    // code.
    if (f.fcm == 1) {
        w.Put(0, 1), w.Put(ic, 1);  // 4MVSWITCH, INTCOMP
        if (ic)
            w.Put(uint32_t(f.lumscale), 6), w.Put(uint32_t(f.lumshift), 6);
        return;
    }
    if (!ic) {
        w.Put(1, 1);  // MVMODE 1-MV
        return;
    }
    w.Put(1, 4), w.Put(0, 3);  // MVMODE intensity compensation, MVMODE2 1-MV half-pel bilinear
    w.Put(1, 1);               // INTCOMPFIELD: both fields
    // Both fields compensated means two scale and shift pairs. The parser keeps the first and
    // skips the second, so a test sees 36 and 2, not 32 and 0.
    w.Put(uint32_t(f.lumscale), 6), w.Put(uint32_t(f.lumshift), 6), w.Put(32, 6), w.Put(0, 6);
}

std::vector<BYTE> Vc1InterlacedFrame(const InterlacedFrame& f)
{
    static const char kFirst[8] = {'I', 'I', 'P', 'P', 'B', 'B', 'b', 'b'};
    static const char kSecond[8] = {'I', 'P', 'I', 'P', 'B', 'b', 'B', 'b'};  // b: BI
    BitWriter w;
    // Written as 11 for field-interlace and 10 for frame-interlace; a single 0 would mean
    // progressive.
    w.Put(f.fcm == 2 ? 3 : 2, 2);  // FCM
    if (f.fcm == 2)
        w.Put(uint32_t(f.fptype), 3);
    else
        f.type == 'P' ? w.Put(0, 1) : f.type == 'B' ? w.Put(2, 2) : w.Put(6, 3);
    w.Put(uint32_t(f.tff), 1), w.Put(0, 1);  // TFF, RFF
    w.Put(uint32_t(f.rnd), 1), w.Put(0, 1);  // RNDCTRL, UVSAMP
    // FPTYPE 0 to 3 are the I/P pairs and 4 to 7 the B/BI pairs. Neither value written is the
    // escape (3 or 7) that would bring further bits.
    if (f.fcm == 2)
        f.fptype < 4 ? w.Put(1, 2) : w.Put(0, 3);  // REFDIST 1 or BFRACTION 1/2
    FieldHeader(w, f.fcm == 2 ? kFirst[f.fptype] : f.type, f, f.ic);
    std::vector<BYTE> out = {0, 0, 1, 0x0D};
    out.insert(out.end(), w.bytes.begin(), w.bytes.end());
    out.insert(out.end(), 40, 0x5A);
    if (f.fcm == 2) {
        BitWriter second;
        // The second header starts at PQINDEX, since type, TFF and RNDCTRL come from the frame. It
        // gets no compensation, so a test can tell the values of the two fields apart.
        FieldHeader(second, kSecond[f.fptype], f, false);
        out.insert(out.end(), {0, 0, 1, 0x0C});
        out.insert(out.end(), second.bytes.begin(), second.bytes.end());
        out.insert(out.end(), 30, 0x5A);
    }
    return out;
}

bool HasStartCode(const std::vector<BYTE>& b, BYTE code)
{
    // Adding to i instead of subtracting from the size keeps the unsigned arithmetic from wrapping
    // on buffers shorter than four bytes.
    for (size_t i = 0; i + 3 < b.size(); i++)
        if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1 && b[i + 3] == code)
            return true;
    return false;
}

struct Vc1Graph : DxvaGraph {
    Vc1Graph() : DxvaGraph(WvcType(), RecordingDxva2::Options::OneMode(kModeVc1D, 1)) {}
    // The format's sequence is progressive; the interlaced one comes in the stream.
    static CMediaType WvcType()
    {
        return Vih2Type(FOURCCMap(MAKEFOURCC('W', 'V', 'C', '1')), MAKEFOURCC('W', 'V', 'C', '1'), 176, 144,
                        Vc1Headers(), kFrame);
    }
    // Returns void because ASSERT_TRUE needs it. A failed assertion leaves this function only,
    // before EndOfStream, and the calling test continues.
    void FeedAll(const std::vector<std::vector<BYTE>>& samples)
    {
        feeder->NewSegment();
        for (size_t i = 0; i < samples.size(); i++)
            ASSERT_TRUE(SUCCEEDED(feeder->Feed(samples[i].data(), long(samples[i].size()), REFERENCE_TIME(i) * kFrame,
                                               REFERENCE_TIME(i + 1) * kFrame)));
        feeder->EndOfStream();
    }
};

TEST(Vc1DxvaDecoder, InterlacedFieldsGoInOneAtATimeAndFramesAsFrames)
{
    Vc1Graph g;
    ASSERT_EQ(g.connectOut, S_OK);
    ASSERT_EQ(g.graph.Pause(), S_OK);
    // Decode order: I/P fields, a frame-interlaced P, B/B fields (bottom first), P/P fields.
    const InterlacedFrame frames[4] = {
        {2, 1},
        {1, 0, 'P', 0, 1, true, 40, 5},
        {2, 4, 'I', 0},
        {2, 3, 'I', 1, 0, true, 36, 2},
    };
    std::vector<std::vector<BYTE>> samples;
    for (int i = 0; i < 4; i++)
        samples.push_back(Vc1InterlacedFrame(frames[i]));
    std::vector<BYTE> first = Vc1Headers(true);
    // Switches the decoder from the format's progressive sequence to the interlaced one. Without
    // it, the FCM bits would be read as a picture type.
    samples[0].insert(samples[0].begin(), first.begin(), first.end());
    g.FeedAll(samples);

    const std::vector<SubmittedFrame> sub = g.dxva->Record().Frames();
    // One submission per field or whole frame: 2 + 1 + 2 + 2.
    ASSERT_EQ(sub.size(), 7u);
    // The first submission of each of the four frames; a frame's second field has to reuse the
    // same surface.
    const int s0 = sub[0].surface, s1 = sub[2].surface, s2 = sub[3].surface, s3 = sub[5].surface;
    const int none = 0xFFFF;
    struct Want {
        // Structure is 1 for the top field, 2 for the bottom field and 3 for a whole frame.
        int surface, structure, second, intra, backward, forward, backwardRef, fourMv, mvPrecision, ic;
        int lumscale, lumshift, rnd, mbs;
        BYTE startCode;
    };
    // A frame has 176 / 16 = 11 columns and 144 / 16 = 9 rows, 99 macroblocks. A field has 72
    // lines, 4.5 rows rounded up to 5, so 55. The P field of the first frame has no earlier
    // reference frame, hence none as its forward index.
    const Want want[7] = {
        {s0, 1, 0, 1, 0, none, none, 0, 4, 0, 32, 0, 0, 55, 0x0D},
        {s0, 2, 1, 0, 0, none, none, 0, 4, 0, 32, 0, 0, 55, 0x0C},
        {s1, 3, 0, 0, 0, s0, none, 1, 4, 1, 40, 5, 1, 99, 0x0D},
        {s2, 2, 0, 0, 1, s0, s1, 0, 4, 0, 32, 0, 0, 55, 0x0D},
        {s2, 1, 1, 0, 1, s0, s1, 0, 4, 0, 32, 0, 0, 55, 0x0C},
        {s3, 1, 0, 0, 0, s1, none, 0, 12, 1, 36, 2, 0, 55, 0x0D},
        {s3, 2, 1, 0, 0, s1, none, 0, 4, 0, 32, 0, 0, 55, 0x0C},
    };
    for (int i = 0; i < 7; i++) {
        SCOPED_TRACE(i);
        const Want& w = want[i];
        ASSERT_EQ(sub[size_t(i)].executes.size(), 1u);
        const auto& e = sub[size_t(i)].executes[0];
        ASSERT_EQ(e.size(), 3u);
        EXPECT_EQ(sub[size_t(i)].surface, w.surface);
        const auto pp = Read<DXVA_PictureParameters>(&e[0]);
        EXPECT_EQ(pp.wDecodedPictureIndex, w.surface);
        EXPECT_EQ(pp.bPicStructure, w.structure);
        EXPECT_EQ(pp.bSecondField, w.second);
        EXPECT_EQ(pp.bPicIntra, w.intra);
        EXPECT_EQ(pp.bPicBackwardPrediction, w.backward);
        EXPECT_EQ(pp.wForwardRefPictureIndex, w.forward);
        EXPECT_EQ(pp.wBackwardRefPictureIndex, w.backwardRef);
        EXPECT_EQ(pp.bPic4MVallowed, w.fourMv);
        EXPECT_EQ(pp.bPicExtrapolation, 2);
        EXPECT_EQ(pp.bMVprecisionAndChromaRelation, w.mvPrecision);
        EXPECT_EQ((pp.bBidirectionalAveragingMode & 0x10) != 0, w.ic != 0);
        EXPECT_EQ(pp.wBitstreamFcodes, w.lumscale);
        EXPECT_EQ(pp.wBitstreamPCEelements, w.lumshift);
        EXPECT_EQ(pp.bRcontrol, w.rnd);
        EXPECT_EQ(pp.bPicScanMethod, i + 1);
        EXPECT_EQ(pp.bPicSpatialResid8, 0x69);  // REFDIST_FLAG, LOOPFILTER, EXTENDED_MV, VSTRANSFORM
        // PULLDOWN, INTERLACE, EXTENDED_DMV; bit 2 without a backward reference.
        EXPECT_EQ(pp.bPicDeblockConfined, 0x61 | (w.backwardRef == none ? 0x04 : 0));
        EXPECT_EQ(e[1].bytes[3], w.startCode);
        // A first field stops at the second field's start code.
        EXPECT_FALSE(HasStartCode(e[1].bytes, w.startCode == 0x0D ? 0x0C : 0x0D));
        const auto si = Read<DXVA_SliceInfo>(&e[2]);
        EXPECT_EQ(si.wNumberMBsInSlice, w.mbs);
        EXPECT_EQ(e[2].macroblocks, UINT(w.mbs));
        EXPECT_LE(si.dwSliceBitsInBuffer / 8, e[1].bytes.size());
        EXPECT_EQ(e[1].bytes.size() % 128, 0u);
    }
    // The first field's bytes: from its start code up to the first byte of the next one.
    const std::vector<BYTE>& f0 = samples[0];
    // Every start code other than 0D lands in to, including those of the sequence and entry-point
    // headers in front. The last match wins, which is the 0C of the second field.
    size_t from = 0, to = 0;
    for (size_t i = 0; i + 3 < f0.size(); i++)
        if (f0[i] == 0 && f0[i + 1] == 0 && f0[i + 2] == 1)
            (f0[i + 3] == 0x0D ? from : to) = i;
    EXPECT_EQ(Read<DXVA_SliceInfo>(&sub[0].executes[0][2]).dwSliceBitsInBuffer, (to + 1 - from) * 8);
    EXPECT_EQ(Read<DXVA_SliceInfo>(&sub[1].executes[0][2]).dwSliceBitsInBuffer, (f0.size() - to) * 8);

    // Display order 0, 2, 1, 3 with the times sorted; the field order in the flags.
    const std::vector<ShownPicture> shown = g.renderer->Shown();
    ASSERT_EQ(shown.size(), 4u);
    const int display[4] = {s0, s2, s1, s3};
    // 0x04 is AM_VIDEO_FLAG_FIELD1FIRST and 0x08 is AM_VIDEO_FLAG_WEAVE. The bottom-first B pair
    // has neither, and the frame-interlaced picture is marked as weave.
    const DWORD order[4] = {0x04, 0x00, 0x08, 0x04};
    for (int k = 0; k < 4; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shown[size_t(k)].surface, display[k]);
        EXPECT_EQ(shown[size_t(k)].start, k * kFrame);
        EXPECT_EQ(shown[size_t(k)].typeFlags & 0x0C, order[k]);
    }
}

TEST(Vc1DxvaDecoder, DamagedInterlacedFramesAreDroppedAndDecodingGoesOn)
{
    Vc1Graph g;
    ASSERT_EQ(g.connectOut, S_OK);
    ASSERT_EQ(g.graph.Pause(), S_OK);
    const std::vector<BYTE> good = Vc1InterlacedFrame({2, 0});
    std::vector<BYTE> noSecond = good;  // the second field's start code lost
    // Starts behind the frame's own start code, so that only the second field's is destroyed.
    for (size_t i = 4; i + 3 < noSecond.size(); i++)
        if (noSecond[i] == 0 && noSecond[i + 1] == 0 && noSecond[i + 2] == 1)
            noSecond[i + 2] = 2;
    std::vector<BYTE> zeroQuant = good;  // PQINDEX 0 in the second field
    zeroQuant[zeroQuant.size() - 30 - 1] = 0;
    std::vector<BYTE> cutAfterCode = good;  // nothing after the second field's start code
    // Removes that header byte and the 30 filler bytes, leaving the start code as the last four
    // bytes.
    cutAfterCode.resize(good.size() - 31);
    // 0xE0 is 11 100 0 0 0: field-interlace, FPTYPE 4, TFF, RFF and RNDCTRL. The data ends before
    // UVSAMP and PQINDEX.
    const std::vector<BYTE> cutHeader = {0, 0, 1, 0x0D, 0xE0};  // field-interlace, header cut short
    std::vector<BYTE> first = Vc1Headers(true);
    first.insert(first.end(), good.begin(), good.end());
    g.FeedAll({first, noSecond, zeroQuant, cutAfterCode, cutHeader, Vc1InterlacedFrame({2, 1})});

    const std::vector<SubmittedFrame> sub = g.dxva->Record().Frames();
    // Two fields each from the first and the last sample. A damaged second field also keeps its
    // intact first field from being submitted.
    ASSERT_EQ(sub.size(), 4u);
    for (const SubmittedFrame& s : sub) {
        const auto& e = s.executes[0];
        EXPECT_LE(Read<DXVA_SliceInfo>(&e[2]).dwSliceBitsInBuffer / 8, e[1].bytes.size());
    }
    EXPECT_EQ(g.renderer->Shown().size(), 2u);
}

}  // namespace
