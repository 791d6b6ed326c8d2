/*
 * Exercises the decoder filter at three depths: bare, by calling its methods without a graph; in a
 * graph with a renderer that has no DXVA; and in graphs whose DXVA 1 or 2 driver side records what
 * it is sent. In the recording tests a fixture stream is split into pictures, fed in halves and
 * compared at two ends: the submitted buffers, which come in decoding order, and the shown
 * pictures, which come in display order. Those tests connect first, then pause, then feed, because
 * the surfaces and the decoder must exist before data arrives.
 */
#include "player/filters/video/dxva_decoder_filter.h"

#include <dvdmedia.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dshow/testkit/graph_runner.h"
#include "player/filters/video/h264_headers.h"
#include "player/filters/video/mpeg2_headers.h"
#include "player/filters/video/testing/decoder_graph.h"
#include "player/filters/video/testing/recording_dxva.h"
#include "player/filters/video/testing/video_decoder_fixtures.h"

using namespace vaz::video::testing;
using vaz::dshow::testkit::ComScope;
using vaz::dshow::testkit::Graph;

namespace {

// In units of 100 ns, so one frame lasts 40 ms and the rate is 10000000 / 400000 = 25 frames per
// second.
constexpr REFERENCE_TIME kFrame = 400000;
const GUID kModeMpeg2Vld = {0xEE27417F, 0x5E28, 0x4E65, {0xBE, 0xEA, 0x1D, 0x26, 0xB5, 0x08, 0xAD, 0xC9}};
const GUID kModeVc1D = {0x1B81BEA3, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}};

// Reads exactly four characters and keeps their case, so "avc2" and "AVC2" give different
// subtypes.
GUID Fourcc(const char* s)
{
    return FOURCCMap(MAKEFOURCC(s[0], s[1], s[2], s[3]));
}

TEST(DxvaDecoderFilter, InputTypesAreExactlyTheTable)
{
    // Declared before the filter and therefore destroyed after it, so the filter is gone before
    // the COM scope ends. The other tests keep the same order.
    ComScope com;
    FilterRef filter;
    for (int i = 0; i < kVideoFormatCount; i++) {
        CMediaType mt(&MEDIATYPE_Video);
        mt.subtype = *VideoFormatTable()[i].subtype;
        EXPECT_EQ(filter->CheckInputType(&mt), S_OK) << i;
        // Only the major type changes, so the refusal can have no other cause than that.
        mt.majortype = MEDIATYPE_Audio;
        EXPECT_EQ(filter->CheckInputType(&mt), VFW_E_TYPE_NOT_ACCEPTED) << i;
    }
    for (const GUID& s :
         {Fourcc("WMV3"), Fourcc("XVID"), Fourcc("avc2"), MEDIASUBTYPE_MPEG1Payload, MEDIASUBTYPE_YV12}) {
        CMediaType mt(&MEDIATYPE_Video);
        mt.subtype = s;
        EXPECT_EQ(filter->CheckInputType(&mt), VFW_E_TYPE_NOT_ACCEPTED);
    }
}

TEST(DxvaDecoderFilter, SettingsDefaultsAndDecoderInfo)
{
    ComScope com;
    FilterRef filter;
    IVideoDecoderSettings* s = nullptr;
    ASSERT_EQ(filter->NonDelegatingQueryInterface(__uuidof(IVideoDecoderSettings), reinterpret_cast<void**>(&s)), S_OK);
    EXPECT_EQ(s->GetThreadCount(), 1);
    EXPECT_EQ(s->GetLoopFilterSkip(), 0);
    EXPECT_EQ(s->GetErrorDetection(), 1);
    EXPECT_EQ(s->GetIdctAlgorithm(), 0);
    EXPECT_EQ(s->GetCodecMask(), 0x1800);
    EXPECT_EQ(s->GetAspectRatioMode(), 1);
    EXPECT_EQ(s->CommitSettings(), S_OK);
    EXPECT_EQ(s->SetThreadCount(4), S_OK);
    EXPECT_EQ(s->SetCodecMask(3), S_OK);
    EXPECT_EQ(s->SetAspectRatioMode(0), S_OK);
    EXPECT_EQ(s->GetThreadCount(), 4);
    EXPECT_EQ(s->GetCodecMask(), 3);
    EXPECT_EQ(s->GetAspectRatioMode(), 0);
    EXPECT_EQ(s->GetDxvaModeGuid(), nullptr);  // in no graph

    // Nothing asked: nothing written, S_OK.
    EXPECT_EQ(s->GetDecoderInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
    // -7 is a marker that no field would report. An entry that still holds it after the call was
    // not written, which is how v[1] shows that a null pointer is skipped without shifting the
    // other results.
    int v[8];
    for (int& x : v)
        x = -7;
    EXPECT_EQ(s->GetDecoderInfo(&v[0], nullptr, &v[2], nullptr, nullptr, nullptr, &v[6], nullptr), S_OK);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], -7);
    EXPECT_EQ(v[2], 0);  // no codec yet
    EXPECT_EQ(v[6], int(MAKEFOURCC('D', 'X', 'V', 'A')));

    const std::vector<BYTE> stream = ReadFixture(L"video_decoder\\mpeg2_clip.m2v");
    ASSERT_FALSE(stream.empty());
    CMediaType mt = Mpeg2Type(stream, 400000);
    ASSERT_EQ(filter->SetMediaType(PINDIR_INPUT, &mt), S_OK);
    // Everything is asked for this time, so the old markers and zeros must be replaced by values
    // from the connection format. The measured rate stays 0 because no sample has passed yet.
    EXPECT_EQ(s->GetDecoderInfo(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]), S_OK);
    EXPECT_EQ(v[0], 176);
    EXPECT_EQ(v[1], 144);
    EXPECT_EQ(v[2], int(MAKEFOURCC('m', 'p', '2', 'v')));
    EXPECT_EQ(v[3], 25000);
    EXPECT_EQ(v[4], 176);
    EXPECT_EQ(v[5], 144);
    EXPECT_EQ(v[7], 0);

    // A format without a frame duration reports no nominal rate.
    reinterpret_cast<MPEG2VIDEOINFO*>(mt.pbFormat)->hdr.AvgTimePerFrame = 0;
    // Closes the codec opened for the first format, so the second SetMediaType starts from a
    // disconnected input.
    filter->BreakConnect(PINDIR_INPUT);
    ASSERT_EQ(filter->SetMediaType(PINDIR_INPUT, &mt), S_OK);
    // v[3] still holds 25000 from the earlier call, so reading 0 proves that the filter wrote it.
    EXPECT_EQ(s->GetDecoderInfo(nullptr, nullptr, nullptr, &v[3], nullptr, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(v[3], 0);
    s->Release();
}

TEST(DxvaDecoderFilter, AdapterIdentityFromDirect3D)
{
    ComScope com;
    // Wine's Direct3D 9 under Xvfb names an adapter.
    const AdapterIdentity real = IdentifyAdapter();
    ASSERT_FALSE(real.description.empty());
    // The description must end with the vendor number in decimal: a vendorId of 0x10DE would give
    // " (4318)".
    const std::wstring suffix = L" (" + std::to_wstring(int(real.vendorId)) + L")";
    // Without this check a description shorter than the suffix would make the unsigned subtraction
    // below wrap, and substr would throw.
    ASSERT_GE(real.description.size(), suffix.size());
    EXPECT_EQ(real.description.substr(real.description.size() - suffix.size()), suffix);
    {
        FilterRef filter;
        EXPECT_EQ(std::wstring(filter->GetAdapterDescription()), real.description);
    }
    // Without the entry point the identity stays empty.
    const Direct3DCreate9Fn old = SetDirect3DCreate9Entry([](UINT) -> IDirect3D9* { return nullptr; });
    {
        // Built while the replacement entry is installed, since a new filter already carries its
        // adapter identity.
        FilterRef filter;
        EXPECT_EQ(filter->Adapter().vendorId, 0u);
        EXPECT_EQ(filter->Adapter().driverVersion, 0u);
        EXPECT_STREQ(filter->GetAdapterDescription(), L"");
    }
    // The entry outlives this test, so it has to be put back or later filters would see an empty
    // adapter. Only EXPECT checks stand between the swap and this line, because a failed ASSERT
    // would return and skip it.
    SetDirect3DCreate9Entry(old);
}

// An advanced-profile VC-1 sequence header with the INTERLACE bit as given.
std::vector<BYTE> Vc1SequenceHeader(bool interlace)
{
    // PROFILE 3, LEVEL 1, COLORDIFF 1, FRMRTQ 0, BITRTQ 0, POSTPROC 0,
    // MAX_CODED_WIDTH (352/2 - 1), MAX_CODED_HEIGHT (288/2 - 1), PULLDOWN 0, INTERLACE.
    uint64_t bits = 0;
    int n = 0;
    // Appends the low w bits of v behind what is already there, most significant bit first. v must
    // fit in w bits, or it would spill into the fields written before it.
    auto put = [&](uint64_t v, int w) {
        bits = bits << w | v;
        n += w;
    };
    // The comma operator fixes the order from left to right, which the bit layout depends on. The
    // first eight bits come out as 11 001 01 0, or 0xCA, and the interlace flag is the 42nd bit,
    // so it shows up as 0x40 in the sixth byte.
    put(3, 2), put(1, 3), put(1, 2), put(0, 3), put(0, 5), put(0, 1), put(175, 12), put(143, 12), put(0, 1),
        put(interlace ? 1 : 0, 1);
    // The fields take 42 bits, so 22 zero bits follow. They move the header to the top of the
    // 64-bit word, and the loop below can then write it out from the highest byte down.
    put(0, 64 - n);
    std::vector<BYTE> h = {0x00, 0x00, 0x01, 0x0F};
    for (int i = 7; i >= 0; i--)
        h.push_back(BYTE(bits >> (i * 8)));
    // An entry-point header with every flag clear.
    for (BYTE b : {0x00, 0x00, 0x01, 0x0E, 0x00, 0x00, 0x80})
        h.push_back(b);
    return h;
}

TEST(DxvaDecoderFilter, InterlacedVc1OffersNoDxvaOutput)
{
    ComScope com;
    // The two headers differ in a single bit, so the different outcomes can only come from the
    // interlace flag.
    for (bool interlace : {false, true}) {
        FilterRef filter;
        CMediaType mt =
            Vih2Type(Fourcc("WVC1"), MAKEFOURCC('W', 'V', 'C', '1'), 352, 288, Vc1SequenceHeader(interlace), 400000);
        ASSERT_EQ(filter->SetMediaType(PINDIR_INPUT, &mt), S_OK);
        // Starting from -1 shows that a count of 0 was really written by the filter.
        int count = -1;
        const OutputFormatEntry* formats = nullptr;
        filter->ListOutputFormats(count, formats);
        if (interlace) {
            EXPECT_FALSE(filter->DxvaAllowed());
            EXPECT_EQ(count, 0);
        } else {
            // The order is part of the check: the mode GUID comes first, then NV12 twice. Those
            // two share a subtype and differ only in the case of the compression code.
            ASSERT_EQ(count, 3);
            EXPECT_EQ(*formats[0].subtype, kModeVc1D);
            EXPECT_EQ(*formats[1].subtype, MEDIASUBTYPE_NV12);
            EXPECT_EQ(formats[1].compression, DWORD(MAKEFOURCC('n', 'v', '1', '2')));
            EXPECT_EQ(formats[2].compression, DWORD(MAKEFOURCC('N', 'V', '1', '2')));
        }
    }
}

TEST(DxvaDecoderFilter, H264ReferenceFramesAgainstTheAdapter)
{
    ComScope com;
    const std::vector<BYTE> stream = ReadFixture(L"video_decoder\\h264_refs16_1080.h264");
    ASSERT_FALSE(stream.empty());
    // The parameter sets: everything before the first slice.
    size_t end = 0;
    // Looks for the start code 00 00 01 followed by a NAL unit whose low five bits are 5 (a slice
    // of an IDR picture) or 1 (a slice of another picture). The bound keeps i + 3 inside the
    // stream. If no slice is found, end stays 0 and the assertion after the loop stops the test.
    for (size_t i = 0; i + 4 < stream.size(); i++)
        if (stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1 &&
            ((stream[i + 3] & 0x1F) == 5 || (stream[i + 3] & 0x1F) == 1)) {
            end = i;
            break;
        }
    ASSERT_GT(end, 0u);
    const std::vector<BYTE> extra(stream.begin(), stream.begin() + ptrdiff_t(end));
    // A precondition for the cases below: with fewer reference frames the driver version might not
    // matter, and the refusals would prove nothing.
    ASSERT_EQ(H264SpsRefFrames(extra.data(), extra.size()), 16);
    struct Case {
        uint64_t driver;
        int mode;
        bool allowed;
    };
    // The first two cases sit on both sides of the limit: build 7800 is accepted and 7799 is not.
    // The rest keep the older driver and vary the mode: 1 still refuses, while 2 and 3 let the
    // stream through.
    for (const Case& c : {Case{DriverVersion(7, 15, 11, 7800), 0, true}, Case{DriverVersion(7, 15, 11, 7799), 0, false},
                          Case{DriverVersion(7, 15, 11, 7799), 1, false}, Case{DriverVersion(7, 15, 11, 7799), 2, true},
                          Case{DriverVersion(7, 15, 11, 7799), 3, true}}) {
        FilterRef filter;
        AdapterIdentity id;
        id.vendorId = 0x10DE;
        id.driverVersion = c.driver;
        // Identity and mode go in before SetMediaType, and the verdict is read after it. The
        // filter starts with the identity of the real adapter, which would make the result depend
        // on the machine.
        filter->SetAdapterIdentity(id);
        filter->SetCompatibilityCheckMode(c.mode);
        CMediaType mt = Vih2Type(Fourcc("H264"), MAKEFOURCC('H', '2', '6', '4'), 1920, 1080, extra, 400000);
        ASSERT_EQ(filter->SetMediaType(PINDIR_INPUT, &mt), S_OK);
        EXPECT_EQ(filter->DxvaAllowed(), c.allowed) << std::hex << c.driver << " mode " << c.mode;
    }
}

RecordingDxva2::Options Mpeg2Driver()
{
    return RecordingDxva2::Options::OneMode(kModeMpeg2Vld, 1);
}

// Feeds each picture in two halves, the time on the first; then ends the stream.
void FeedMpeg2(SampleFeeder* feeder, const std::vector<BYTE>& s, const std::vector<Mpeg2Unit>& units)
{
    feeder->NewSegment();
    for (const Mpeg2Unit& u : units) {
        // The second part takes size - half, so an odd size loses nothing: 101 bytes go out as 50
        // and 51.
        const size_t half = u.size / 2;
        // A failed ASSERT leaves only this helper, not the test that called it. The remaining
        // pictures and the end of stream are then skipped, and the frame counts in the caller fail
        // as well.
        ASSERT_TRUE(SUCCEEDED(feeder->Feed(&s[u.offset], long(half), u.start, u.start + kFrame)));
        // INT64_MIN on both times marks a sample without timestamps, so the picture must keep the
        // time that came with its first half.
        ASSERT_TRUE(SUCCEEDED(feeder->Feed(&s[u.offset + half], long(u.size - half), INT64_MIN, INT64_MIN)));
    }
    // No start code follows the last picture to mark its end, and reordering can hold pictures
    // back, so the counts in the tests rely on this call.
    feeder->EndOfStream();
}

TEST(DxvaDecoderFilter, NoDxvaDeviceLeavesTheOutputUnconnected)
{
    ComScope com;
    Graph graph;
    ASSERT_EQ(graph.Create(), S_OK);
    const std::vector<BYTE> stream = ReadFixture(L"video_decoder\\mpeg2_clip.m2v");
    ASSERT_FALSE(stream.empty());
    CMediaType mt = Mpeg2Type(stream, kFrame);
    SampleFeeder* feeder = SampleFeeder::Create(mt, 1 << 20);
    FilterRef decoder;
    IBaseFilter* renderer = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&renderer)),
              S_OK);
    graph.Add(feeder, L"feeder");
    graph.Add(decoder.f, L"MORVA Video Filter (DXVA)");
    graph.Add(renderer, L"renderer");
    ASSERT_EQ(graph.ConnectDirect(feeder, decoder.f, &mt), S_OK);
    // Wine's renderer has no DXVA: neither the mode types nor NV12 connect,
    // and nothing else is offered, so graph building moves on to another decoder.
    EXPECT_TRUE(FAILED(graph.ConnectDirect(decoder.f, renderer)));
    CMediaType rgb(&MEDIATYPE_Video);
    rgb.subtype = MEDIASUBTYPE_RGB32;
    // Asks the filter directly, which shows that the refusal of RGB is its own and not the
    // renderer's.
    EXPECT_EQ(decoder->CheckTransform(&decoder->InputPin()->CurrentMediaType(), &rgb), VFW_E_TYPE_NOT_ACCEPTED);
    EXPECT_EQ(decoder->DxvaMode(), 0);
    // The decoder is declared after the graph and so is destroyed before it. Taking the filters
    // out first leaves the graph with nothing to reach during its own teardown.
    graph.Builder()->RemoveFilter(renderer);
    graph.Builder()->RemoveFilter(decoder.f);
    graph.Builder()->RemoveFilter(feeder);
    renderer->Release();
    feeder->Release();
}

TEST(DxvaDecoderFilter, Mpeg2PicturesThroughDxva2)
{
    const std::vector<BYTE> stream = ReadFixture(L"video_decoder\\mpeg2_clip.m2v");
    ASSERT_FALSE(stream.empty());
    const std::vector<Mpeg2Unit> units = SplitMpeg2(stream, kFrame);
    ASSERT_EQ(units.size(), 36u);
    DxvaGraph g(Mpeg2Type(stream, kFrame), Mpeg2Driver());
    ASSERT_EQ(g.connectIn, S_OK);
    ASSERT_EQ(g.connectOut, S_OK);
    EXPECT_EQ(g.renderer->ConnectedSubtype(), kModeMpeg2Vld);
    EXPECT_EQ(g.decoder->DxvaMode(), 2);
    EXPECT_EQ(g.dxva->OpenHandles(), 1);
    ASSERT_NE(g.decoder->GetDxvaModeGuid(), nullptr);
    EXPECT_EQ(*g.decoder->GetDxvaModeGuid(), kModeMpeg2Vld);
    // Pausing commits the allocators, and with the surfaces in place the decoder can be created.
    // For that reason the created mode and the surface count are read only after this call.
    ASSERT_EQ(g.graph.Pause(), S_OK);
    EXPECT_EQ(g.dxva->CreatedMode(), kModeMpeg2Vld);
    EXPECT_EQ(g.dxva->CreatedSurfaces(), 9u);
    FeedMpeg2(g.feeder, stream, units);

    const std::vector<SubmittedFrame> frames = g.dxva->Record().Frames();
    ASSERT_EQ(frames.size(), 36u);
    for (const SubmittedFrame& f : frames) {
        ASSERT_TRUE(f.ended);
        // One execute per picture, although each picture arrived in two samples, shows that the
        // halves were joined before submission.
        ASSERT_EQ(f.executes.size(), 1u);
        ASSERT_EQ(f.executes[0].size(), 4u);
        EXPECT_EQ(f.executes[0][0].type, DWORD(kDxvaPictureParameters));
        EXPECT_EQ(f.executes[0][1].type, DWORD(kDxvaInverseQuantMatrix));
        EXPECT_EQ(f.executes[0][2].type, DWORD(kDxvaSliceControl));
        EXPECT_EQ(f.executes[0][3].type, DWORD(kDxvaBitstream));
        EXPECT_EQ(f.executes[0][0].macroblocks, 0u);
        // 176 / 16 = 11 columns. An interlaced sequence rounds its height up to a multiple of 32,
        // so 144 becomes 160 and gives 10 rows where plain division gives 9.
        EXPECT_EQ(f.executes[0][2].macroblocks, 110u);  // 11 x 10 (interlaced sequence rows)
    }

    // Picture 0 (I), 1 (P, displayed 4th), 2 (B between them), field by field.
    struct Expect {
        int codingType;
        WORD fcodes, pce;
    };
    const Expect expect[3] = {{1, 0xFFFF, 0x31C0}, {2, 0x11FF, 0x31C0}, {3, 0x1144, 0x31C0}};
    DXVA_PictureParameters pp[3];
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        pp[i] = Read<DXVA_PictureParameters>(frames[size_t(i)].Find(kDxvaPictureParameters));
        EXPECT_EQ(pp[i].wDecodedPictureIndex, frames[size_t(i)].surface);
        // Sizes are stored minus one: 11 columns become 10, and 10 rows become 9.
        EXPECT_EQ(pp[i].wPicWidthInMBminus1, 10);
        EXPECT_EQ(pp[i].wPicHeightInMBminus1, 9);
        EXPECT_EQ(pp[i].bMacroblockWidthMinus1, 15);
        EXPECT_EQ(pp[i].bMacroblockHeightMinus1, 15);
        EXPECT_EQ(pp[i].bBlockWidthMinus1, 7);
        EXPECT_EQ(pp[i].bBlockHeightMinus1, 7);
        EXPECT_EQ(pp[i].bBPPminus1, 7);
        EXPECT_EQ(pp[i].bPicStructure, 3);
        EXPECT_EQ(pp[i].bChromaFormat, 1);
        EXPECT_EQ(pp[i].bPicIntra, expect[i].codingType == 1);
        EXPECT_EQ(pp[i].bPicBackwardPrediction, expect[i].codingType == 3);
        EXPECT_EQ(pp[i].wBitstreamFcodes, expect[i].fcodes);
        EXPECT_EQ(pp[i].wBitstreamPCEelements, expect[i].pce);
        EXPECT_EQ(pp[i].bPicScanFixed, 1);
        EXPECT_EQ(pp[i].bPicScanMethod, 1);  // alternate scan
        EXPECT_EQ(pp[i].bPicSpatialResid8, 0);
    }
    EXPECT_EQ(pp[0].wForwardRefPictureIndex, 0xFFFF);
    EXPECT_EQ(pp[0].wBackwardRefPictureIndex, 0xFFFF);
    EXPECT_EQ(pp[1].wForwardRefPictureIndex, pp[0].wDecodedPictureIndex);
    EXPECT_EQ(pp[1].wBackwardRefPictureIndex, 0xFFFF);
    EXPECT_EQ(pp[2].wForwardRefPictureIndex, pp[0].wDecodedPictureIndex);
    EXPECT_EQ(pp[2].wBackwardRefPictureIndex, pp[1].wDecodedPictureIndex);
    EXPECT_NE(pp[0].wDecodedPictureIndex, pp[1].wDecodedPictureIndex);

    // The default matrices, in zig-zag order.
    const DXVA_QmatrixData qm = Read<DXVA_QmatrixData>(frames[0].Find(kDxvaInverseQuantMatrix));
    // Index 2 tells the orders apart: zig-zag has 16 there, while raster or alternate-scan order
    // would have 19. The matrices stay in zig-zag order even though these pictures use the
    // alternate scan.
    const WORD intraStart[8] = {8, 16, 16, 19, 16, 19, 22, 22};
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(qm.Qmatrix[0][i], intraStart[i]);
        EXPECT_EQ(qm.Qmatrix[2][i], intraStart[i]);
    }
    EXPECT_EQ(qm.Qmatrix[0][63], 83);
    for (int i = 0; i < 64; i++)
        EXPECT_EQ(qm.Qmatrix[1][i], 16);
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(qm.bNewQmatrix[k], 1);

    // Slices of picture 0 against the bitstream submitted with it.
    const SubmittedBuffer* sc = frames[0].Find(kDxvaSliceControl);
    const SubmittedBuffer* bs = frames[0].Find(kDxvaBitstream);
    ASSERT_EQ(sc->bytes.size(), 10 * sizeof(DXVA_SliceInfo));
    // Running byte offset of the next slice. Comparing it with every slice location, and with the
    // buffer size at the end, proves that the slices lie back to back with no gap and no tail.
    size_t location = 0;
    for (int n = 0; n < 10; n++) {
        SCOPED_TRACE(n);
        DXVA_SliceInfo si;
        memcpy(&si, &sc->bytes[size_t(n) * sizeof(si)], sizeof(si));
        EXPECT_EQ(si.wHorizontalPosition, 0);
        EXPECT_EQ(si.wVerticalPosition, n);
        EXPECT_EQ(si.dwSliceDataLocation, location);
        ASSERT_LE(si.dwSliceDataLocation + 4, bs->bytes.size());
        const BYTE* at = &bs->bytes[si.dwSliceDataLocation];
        EXPECT_EQ(at[0], 0);
        EXPECT_EQ(at[1], 0);
        EXPECT_EQ(at[2], 1);
        // The start code counts rows from 1, whereas wVerticalPosition counts from 0.
        EXPECT_EQ(at[3], n + 1);
        // The five-bit scale code fills the top of the byte after the start code, so shifting by 3
        // drops the bits that follow it.
        EXPECT_EQ(si.wQuantizerScaleCode, at[4] >> 3);
        EXPECT_EQ(si.wMBbitOffset, 38);  // start code, 5-bit scale code, extra_bit_slice
        EXPECT_EQ(si.wNumberMBsInSlice, 11);
        EXPECT_EQ(si.dwSliceBitsInBuffer % 8, 0u);
        location += si.dwSliceBitsInBuffer / 8;
    }
    EXPECT_EQ(location, bs->bytes.size());

    // Every picture shown once, in display order, with the splitter's times.
    const std::vector<ShownPicture> shown = g.renderer->Shown();
    ASSERT_EQ(shown.size(), 36u);
    for (size_t i = 0; i < shown.size(); i++) {
        SCOPED_TRACE(i);
        // The clip was fed in decoding order, so rising times without gaps show that the
        // reordering worked: picture 3 must start at 1200000.
        EXPECT_EQ(shown[i].start, REFERENCE_TIME(i) * kFrame);
        EXPECT_EQ(shown[i].stop, REFERENCE_TIME(i + 1) * kFrame);
        EXPECT_EQ(shown[i].typeFlags & 0x08, 0x08u);  // frame picture
    }
    EXPECT_EQ(shown[0].typeFlags & 0x30, 0u);     // I
    EXPECT_EQ(shown[1].typeFlags & 0x30, 0x20u);  // B
    EXPECT_EQ(shown[3].typeFlags & 0x30, 0x10u);  // P
    EXPECT_EQ(shown[0].surface, frames[0].surface);
}

// The stream's own aspect code reaches the output: a stream whose sequence
// headers say 16:9 (while its connection format says otherwise) is announced
// downstream as 16:9, unless the aspect-ratio mode is off.
TEST(DxvaDecoderFilter, Mpeg2DisplayAspectReachesTheOutput)
{
    std::vector<BYTE> stream = ReadFixture(L"video_decoder\\mpeg2_clip.m2v");
    ASSERT_FALSE(stream.empty());
    const CMediaType type = Mpeg2Type(stream, kFrame);
    // Patches every sequence header in the copy. The byte at i + 7 follows 24 bits of width and
    // height; its high half is the aspect code and its low half the frame rate code, which must
    // survive, so 0x13 would become 0x33. The connection type was built before this loop and
    // therefore keeps the old aspect.
    for (size_t i = 0; i + 8 < stream.size(); i++)
        if (stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1 && stream[i + 3] == 0xB3)
            stream[i + 7] = BYTE((stream[i + 7] & 0x0F) | 0x30);  // aspect code 3
    const std::vector<Mpeg2Unit> units = SplitMpeg2(stream, kFrame);
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        DxvaGraph g(type, Mpeg2Driver());
        ASSERT_EQ(g.connectOut, S_OK);
        // Set after the pins have connected, so the check covers what the filter does with the
        // aspect during streaming and not what it offered at connection.
        g.decoder->SetAspectRatioMode(mode);
        ASSERT_EQ(g.graph.Pause(), S_OK);
        FeedMpeg2(g.feeder, stream, units);
        CMediaType out;
        ASSERT_EQ(g.decoder->GetPin(1)->ConnectionMediaType(&out), S_OK);
        ASSERT_EQ(out.formattype, FORMAT_VideoInfo2);
        // Points into the format block owned by out, so it is valid only while out lives.
        const auto* vih = reinterpret_cast<const VIDEOINFOHEADER2*>(out.pbFormat);
        const bool wide = vih->dwPictAspectRatioX == 16 && vih->dwPictAspectRatioY == 9;
        EXPECT_EQ(wide, mode == 1) << vih->dwPictAspectRatioX << ":" << vih->dwPictAspectRatioY;
    }
}

TEST(DxvaDecoderFilter, DamagedMpeg2KeepsDecoding)
{
    std::vector<BYTE> stream = ReadFixture(L"video_decoder\\mpeg2_clip.m2v");
    ASSERT_FALSE(stream.empty());
    const std::vector<Mpeg2Unit> units = SplitMpeg2(stream, kFrame);
    ASSERT_EQ(units.size(), 36u);
    // Calls fn with the position of each start code it finds in one unit. The callbacks change
    // bytes in place and keep the length, so the offsets in units stay right.
    auto startCodes = [&](size_t unit, auto&& fn) {
        const Mpeg2Unit& u = units[unit];
        for (size_t i = u.offset; i + 5 < u.offset + u.size; i++)
            if (stream[i] == 0 && stream[i + 1] == 0 && stream[i + 2] == 1)
                fn(i);
    };
    // Picture 2 (a B picture): its slices claim rows far below the picture.
    ASSERT_EQ(units[2].codingType, 3);
    // Slice start codes run from 0x01 to 0xAF. 0xA0 claims row 159 counted from 0, while the
    // picture has 10 rows, so no slice of this picture can be used.
    startCodes(2, [&](size_t i) {
        if (stream[i + 3] >= 1 && stream[i + 3] <= 0xAF)
            stream[i + 3] = 0xA0;
    });
    // Picture 14 (a P picture of the second GOP): its picture structure is the forbidden 0.
    ASSERT_EQ(units[14].codingType, 2);
    // 0xB5 with a high half of 8 marks the picture coding extension. Four id bits, sixteen f_code
    // bits and two precision bits come before the picture structure, which puts it in the low two
    // bits of the byte at i + 6; the mask 0xFC clears just those.
    startCodes(14, [&](size_t i) {
        if (stream[i + 3] == 0xB5 && (stream[i + 4] >> 4) == 8)
            stream[i + 6] &= 0xFC;
    });
    // Picture 31: cut right after its picture header, no extension and no slices left.
    std::vector<Mpeg2Unit> cut = units;
    const size_t p31 = cut[31].offset;
    ASSERT_EQ(stream[p31 + 3], 0x00);
    // Searching from p31 + 4 skips the picture's own start code, so the unit now ends where the
    // next one begins and only the picture header is fed.
    cut[31].size = FindStartCode(stream.data(), stream.size(), p31 + 4) - p31;
    ASSERT_LT(cut[31].size, 16u);
    DxvaGraph g(Mpeg2Type(stream, kFrame), Mpeg2Driver());
    ASSERT_EQ(g.connectOut, S_OK);
    ASSERT_EQ(g.graph.Pause(), S_OK);
    FeedMpeg2(g.feeder, stream, cut);

    // The B picture goes alone; the P picture takes the rest of its GOP with
    // it (14 to 19); the cut picture goes to the driver without slices.
    const std::vector<SubmittedFrame> frames = g.dxva->Record().Frames();
    // 36 pictures less the B picture and the six from 14 to 19 leaves 29.
    ASSERT_EQ(frames.size(), 29u);
    int empty = 0;
    for (const SubmittedFrame& f : frames) {
        const SubmittedBuffer* sc = f.Find(kDxvaSliceControl);
        const SubmittedBuffer* bs = f.Find(kDxvaBitstream);
        ASSERT_NE(sc, nullptr);
        ASSERT_NE(bs, nullptr);
        if (sc->bytes.empty() && bs->bytes.empty())
            empty++;
        // Checks that even in a damaged stream the driver gets only slices whose bytes lie inside
        // the submitted buffer and whose row is below 10.
        for (size_t off = 0; off + sizeof(DXVA_SliceInfo) <= sc->bytes.size(); off += sizeof(DXVA_SliceInfo)) {
            DXVA_SliceInfo si;
            memcpy(&si, &sc->bytes[off], sizeof(si));
            EXPECT_LE(size_t(si.dwSliceDataLocation) + si.dwSliceBitsInBuffer / 8, bs->bytes.size());
            EXPECT_LT(si.wVerticalPosition, 10);
        }
    }
    EXPECT_EQ(empty, 1);
    // The later GOPs play to the end; what is shown stays in order.
    const std::vector<ShownPicture> shown = g.renderer->Shown();
    // The same number as was submitted, so the picture without slices is shown too and only the
    // dropped ones are absent.
    ASSERT_EQ(shown.size(), 29u);
    EXPECT_EQ(shown.back().start, 35 * kFrame);
    for (size_t i = 1; i < shown.size(); i++)
        EXPECT_GT(shown[i].start, shown[i - 1].start) << i;
}

}  // namespace

namespace {

TEST(DxvaDecoderFilter, Mpeg2ThroughDxva1)
{
    const std::vector<BYTE> stream = ReadFixture(L"video_decoder\\mpeg2_clip.m2v");
    ASSERT_FALSE(stream.empty());
    const std::vector<Mpeg2Unit> units = SplitMpeg2(stream, kFrame);
    // NV12 comes second in the renderer's list, so the filter has to look past a format it cannot
    // use.
    Dxva1Graph g(Mpeg2Type(stream, kFrame),
                 {FourccFormat(MAKEFOURCC('Y', 'U', 'Y', '2')), FourccFormat(MAKEFOURCC('N', 'V', '1', '2'))});
    ASSERT_EQ(g.connectIn, S_OK);
    ASSERT_EQ(g.connectOut, S_OK);
    Dxva1Renderer* renderer = g.renderer;
    RecordingAccelerator* accel = g.accel;
    FilterRef& decoder = g.decoder;
    EXPECT_EQ(renderer->NotifyResult(), S_OK);
    EXPECT_EQ(renderer->ConnectMode().guidMode, kModeMpeg2Vld);
    EXPECT_EQ(renderer->ConnectMode().wRestrictedMode, 0xFFFF);
    EXPECT_EQ(decoder->DxvaMode(), 1);
    // The configuration was probed, then locked.
    const std::vector<DWORD> queries = accel->ConfigFunctions();
    // Later queries are allowed; only the first two and their order are fixed.
    ASSERT_GE(queries.size(), 2u);
    EXPECT_EQ(queries[0], kDxva1ProbeQuery);
    EXPECT_EQ(queries[1], kDxva1LockQuery);
    ASSERT_NE(decoder->CodecDecoder(), nullptr);
    EXPECT_EQ(decoder->CodecDecoder()->Dxva1Config().bConfigBitstreamRaw, 1);  // the driver's answer
    ASSERT_EQ(g.graph.Pause(), S_OK);
    FeedMpeg2(g.feeder, stream, units);

    const std::vector<SubmittedFrame> frames = accel->Record().Frames();
    ASSERT_EQ(frames.size(), 36u);
    for (const SubmittedFrame& f : frames) {
        ASSERT_EQ(f.executes.size(), 1u);
        ASSERT_EQ(f.executes[0].size(), 4u);
        // DXVA 1 numbering: picture parameters 1, matrices 5, slices 6, bitstream 7.
        EXPECT_EQ(f.executes[0][0].type, 1u);
        EXPECT_EQ(f.executes[0][1].type, 5u);
        EXPECT_EQ(f.executes[0][2].type, 6u);
        EXPECT_EQ(f.executes[0][3].type, 7u);
        EXPECT_EQ(f.executes[0][0].bytes.size(), sizeof(DXVA_PictureParameters));
        // Here the macroblock count is checked on the bitstream buffer, while the DXVA 2 test
        // looks at the slice control buffer.
        EXPECT_EQ(f.executes[0][3].macroblocks, 110u);
    }
    // The surfaces are reused in age order; pictures are displayed in order.
    const std::vector<REFERENCE_TIME> times = accel->DisplayedTimes();
    ASSERT_EQ(times.size(), 36u);
    for (size_t i = 0; i < times.size(); i++)
        EXPECT_EQ(times[i], REFERENCE_TIME(i) * kFrame) << i;
    const auto pp = Read<DXVA_PictureParameters>(frames[2].Find(1));
    EXPECT_EQ(pp.wForwardRefPictureIndex, frames[0].surface);
    EXPECT_EQ(pp.wBackwardRefPictureIndex, frames[1].surface);
}

TEST(DxvaDecoderFilter, Dxva1RendererWithoutNv12IsRefused)
{
    const std::vector<BYTE> stream = ReadFixture(L"video_decoder\\mpeg2_clip.m2v");
    // The same stream as in the test before, with NV12 taken out of the renderer's list, so the
    // missing format is the only reason left for a refusal.
    Dxva1Graph g(Mpeg2Type(stream, kFrame), {FourccFormat(MAKEFOURCC('Y', 'U', 'Y', '2'))});
    ASSERT_EQ(g.connectIn, S_OK);
    // The input side connects as usual, and the refusal comes while the output connects, before
    // any data flows, so graph building can still pick another decoder.
    EXPECT_TRUE(FAILED(g.connectOut));
    EXPECT_EQ(g.renderer->NotifyResult(), E_FAIL);
}

}  // namespace
