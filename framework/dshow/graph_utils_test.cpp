/*
 * Checks the graph, pin and format-block helpers and the text conversions against known answers.
 * The GraphUtils tests take graph_ and Add from their fixture, connect or render something, and
 * then ask the helpers about the result. The FormatBlocks and GraphText tests need no graph: they
 * fill format blocks or strings by hand and compare what comes back. Filters and pins are mostly
 * held as borrowed raw pointers, which stay good because the graph keeps its filters for the
 * length of a test.
 */
#include "framework/dshow/graph_text.h"
#include "framework/dshow/graph_utils.h"
#include "framework/dshow/test_graph.h"
#include "framework/dshow/test_graph_filters.h"

#include "platform/atl/atlbase.h"
#include "platform/dshow/testkit/fixtures.h"

#include <gtest/gtest.h>

#include <amvideo.h>
#include <dvdmedia.h>
#include <uuids.h>

#include <cstring>

namespace {

using dshow_test::TestFilter;

// The two class ids differ only in their last byte, so a lookup that compared less than the whole
// GUID would find the wrong filter.
constexpr GUID kSourceClsid = {0x5a8f3e14, 0x2b7c, 0x4d61, {0x9e, 0x44, 0x1c, 0x7a, 0x30, 0x52, 0x6d, 0x01}};
constexpr GUID kSinkClsid = {0x5a8f3e14, 0x2b7c, 0x4d61, {0x9e, 0x44, 0x1c, 0x7a, 0x30, 0x52, 0x6d, 0x02}};

using GraphUtils = dshow_test::GraphTest;

// The n-th pin of a filter in its own order; the filter keeps it alive.
IPin* PinAt(IBaseFilter* filter, int n)
{
    CComPtr<IEnumPins> pins;
    filter->EnumPins(&pins);
    CComPtr<IPin> pin;
    // The pin of the previous turn is released first, because Next writes over the pointer and
    // would lose the reference it held.
    for (int i = 0; i <= n; ++i) {
        pin.Release();
        pins->Next(1, &pin, nullptr);
    }
    // The raw pointer is taken before the local reference goes, so the caller gets a borrowed pin
    // and must not release it.
    return pin;
}

TEST_F(GraphUtils, PinsAndNeighboursOfOurFilters)
{
    // The numbers are input pins, then output pins: the source has none and two, the sink two and
    // none.
    auto source = Add(TestFilter::Create(kSourceClsid, 0, 2), L"source");
    auto sink = Add(TestFilter::Create(kSinkClsid, 2, 0), L"sink");
    // The second output to the second input.
    IPin* out1 = PinAt(source, 1);
    IPin* in1 = PinAt(sink, 1);
    ASSERT_HRESULT_SUCCEEDED(graph_->ConnectDirect(out1, in1, nullptr));

    FilterPinCounts c;
    EXPECT_EQ(CountFilterPins(source, &c), 2);
    EXPECT_EQ(c.outputs, 2);
    EXPECT_EQ(c.connectedOutputs, 1);
    EXPECT_EQ(CountFilterPins(sink, &c), 2);
    EXPECT_EQ(c.connectedInputs, 1);
    EXPECT_EQ(CountFilterPins(nullptr, &c), 0);
    // One of the two outputs is connected, so the same filter counts as a splitter by all its
    // outputs but not by its connected ones.
    EXPECT_TRUE(IsSplitterFilter(source, false));
    EXPECT_FALSE(IsSplitterFilter(source, true));
    EXPECT_TRUE(HasNoOutputPins(sink));
    EXPECT_FALSE(HasNoOutputPins(source));

    EXPECT_EQ(FindUpstreamPin(sink), out1);  // the first connected input is the second
    EXPECT_EQ(FindUpstreamPin(sink, in1), out1);
    EXPECT_EQ(FindUpstreamFilter(sink), source.p);
    EXPECT_EQ(FindUpstreamPin(source), nullptr);
    // The pins at index 1 are taken by the connection, so the first free pin on each side is the
    // one at index 0.
    EXPECT_EQ(QueryPinName(FindFirstFreePin(source, PINDIR_OUTPUT)), L"Out0");
    EXPECT_EQ(QueryPinName(FindFirstFreePin(sink, PINDIR_INPUT)), L"In0");
    EXPECT_EQ(FindFirstFreePin(sink, PINDIR_OUTPUT), nullptr);
    EXPECT_EQ(QueryPinName(FindFirstPin(source, PINDIR_OUTPUT)), L"Out0");
    EXPECT_EQ(GetPinOwner(in1), sink.p);
    EXPECT_TRUE(IsEqualCLSID(GetPinFilterClsid(out1), kSourceClsid));
    EXPECT_TRUE(IsEqualCLSID(GetFilterClsid(nullptr), GUID_NULL));
    EXPECT_EQ(QueryFilterName(sink), L"sink");
    EXPECT_EQ(FindFilterByClsid(kSinkClsid, graph_), sink.p);
    // The text spells kSourceClsid. The next one does not convert, so the search runs for
    // GUID_NULL, which neither filter has as its class.
    EXPECT_EQ(FindFilterByClsidString(L"{5A8F3E14-2B7C-4D61-9E44-1C7A30526D01}", graph_), source.p);
    EXPECT_EQ(FindFilterByClsidString(L"not a guid", graph_), nullptr);
    EXPECT_FALSE(IsAudioRenderer(sink));  // no audio interface, no known class
    EXPECT_FALSE(IsAudioRenderer(nullptr));

    // The vector starts with an old entry: a size of exactly 2, one pair, shows that the call
    // replaces the contents and does not append.
    std::vector<GUID> pairs = {GUID_NULL};
    ExtractMediaTypePairs(out1, pairs);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], MEDIATYPE_Video);
    EXPECT_EQ(pairs[1], dshow_test::kTestSubtype);
}

// Wine's own file source, wave parser and audio renderer.
TEST_F(GraphUtils, RecognisesWinesAudioRendererInARenderedGraph)
{
    const std::wstring wav = vaz::dshow::testkit::FixturePath(L"clip.wav");
    ASSERT_FALSE(wav.empty());
    // Whatever makes RenderFile fail is taken as a missing renderer and skips the test, while a
    // missing clip has already failed it above.
    if (FAILED(graph_->RenderFile(wav.c_str(), nullptr)))
        GTEST_SKIP() << "no audio renderer in this prefix";
    CComPtr<IEnumFilters> filters;
    graph_->EnumFilters(&filters);
    // Both pointers are borrowed: f drops its reference at each step, and the graph goes on
    // holding the filters.
    IBaseFilter* renderer = nullptr;
    IBaseFilter* parser = nullptr;
    for (CComPtr<IBaseFilter> f; filters->Next(1, &f, nullptr) == S_OK; f.Release()) {
        FilterPinCounts c;
        CountFilterPins(f, &c);
        // The parser is recognised by its shape, one input and one output, which the file source
        // lacks because it has no input.
        if (IsAudioRenderer(f))
            renderer = f;
        else if (c.inputs == 1 && c.outputs == 1)
            parser = f;
    }
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(HasNoOutputPins(renderer));
    EXPECT_EQ(FindUpstreamFilter(renderer), parser);
    EXPECT_FALSE(IsSplitterFilter(parser, false));
    EXPECT_FALSE(IsAudioRenderer(parser));
}

// Wine's Video Renderer is asked its size only once its input is connected:
// before that it reads a format it does not have.
TEST_F(GraphUtils, TheVideoSizeOfARendererAndItsGraphWaitsForTheRenderersInput)
{
    CComPtr<IBaseFilter> renderer;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                              reinterpret_cast<void**>(&renderer)));
    ASSERT_HRESULT_SUCCEEDED(graph_->AddFilter(renderer, L"renderer"));
    long w = 0, h = 0;
    EXPECT_EQ(GetConnectedVideoSize(renderer, &w, &h), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(GetConnectedVideoSize(graph_, &w, &h), VFW_E_NOT_CONNECTED);
    // The renderer is still unconnected here, so E_POINTER shows that the null width is refused
    // before the connection is looked at.
    EXPECT_EQ(GetConnectedVideoSize(graph_, nullptr, &h), E_POINTER);

    // Wine's AVI splitter feeds it the 64 x 48 picture of an uncompressed clip.
    const std::wstring clip = vaz::dshow::testkit::FixturePath(L"clip_raw.avi");
    ASSERT_FALSE(clip.empty());
    // RenderFile tries filters already in the graph before adding others, which is how the
    // renderer added above gets the clip's video.
    ASSERT_HRESULT_SUCCEEDED(graph_->RenderFile(clip.c_str(), nullptr));
    // Renderer and graph must give the same answer. The sizes are zeroed on each turn so that
    // values left by the first call cannot pass for an answer to the second.
    for (IUnknown* asked : {static_cast<IUnknown*>(renderer.p), static_cast<IUnknown*>(graph_.p)}) {
        w = h = 0;
        EXPECT_HRESULT_SUCCEEDED(GetConnectedVideoSize(asked, &w, &h));
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 48);
    }
    EXPECT_EQ(GetConnectedVideoSize(nullptr, &w, &h), E_NOINTERFACE);
}

// The block is zeroed, so fields a test does not set read as 0. The size may be smaller than the
// structure the format names, which the short-block cases below rely on.
CMediaType VideoType(const GUID& format, size_t size)
{
    CMediaType mt;
    mt.SetType(&MEDIATYPE_Video);
    mt.SetFormatType(&format);
    mt.AllocFormatBuffer(static_cast<ULONG>(size));
    std::memset(mt.Format(), 0, size);
    return mt;
}

TEST(FormatBlocks, BitmapHeaderAndDimensions)
{
    CMediaType v2 = VideoType(FORMAT_VideoInfo2, sizeof(VIDEOINFOHEADER2));
    auto* vih2 = reinterpret_cast<VIDEOINFOHEADER2*>(v2.Format());
    vih2->bmiHeader.biWidth = 720;
    // A negative height marks a top-down picture; the dimensions are expected to come back as a
    // positive 576.
    vih2->bmiHeader.biHeight = -576;
    vih2->dwPictAspectRatioX = 16;
    vih2->dwPictAspectRatioY = 9;
    int w, h, ax, ay;
    ASSERT_TRUE(GetVideoDimensions(&v2, w, h, ax, ay));
    EXPECT_EQ(std::vector<int>({w, h, ax, ay}), std::vector<int>({720, 576, 16, 9}));
    // Without an aspect ratio in the block the picture size gives it: 720:576 divided by 144 is
    // 5:4.
    vih2->dwPictAspectRatioX = vih2->dwPictAspectRatioY = 0;
    ASSERT_TRUE(GetVideoDimensions(&v2, w, h, ax, ay));
    EXPECT_EQ(std::vector<int>({w, h, ax, ay}), std::vector<int>({720, 576, 5, 4}));
    BITMAPINFOHEADER bih;
    ASSERT_TRUE(GetBitmapInfoHeader(&v2, &bih));
    EXPECT_EQ(bih.biWidth, 720);

    // Pixel densities give the aspect of VIDEOINFOHEADER.
    CMediaType v1 = VideoType(FORMAT_VideoInfo, sizeof(VIDEOINFOHEADER));
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(v1.Format());
    vih->bmiHeader.biWidth = 640;
    vih->bmiHeader.biHeight = 480;
    // Equal densities mean square pixels, so the ratio is that of the size: 640:480 divided by 160
    // is 4:3.
    vih->bmiHeader.biXPelsPerMeter = 1000;
    vih->bmiHeader.biYPelsPerMeter = 1000;
    ASSERT_TRUE(GetVideoDimensions(&v1, w, h, ax, ay));
    EXPECT_EQ(std::vector<int>({w, h, ax, ay}), std::vector<int>({640, 480, 4, 3}));

    // An MPEG-2 sequence header overrides the size; code 3 is 16:9.
    const BYTE seq[] = {0, 0, 1, 0xB3, 0x2D, 0x02, 0x40, 0x33, 0, 0, 0, 0};
    // After the four start bytes come 12 bits of width, 12 of height and 4 of aspect code: 0x2D0
    // is 720, 0x240 is 576, then 3. The block ends right behind these 12 bytes.
    CMediaType m2 = VideoType(FORMAT_MPEG2Video, offsetof(MPEG2VIDEOINFO, dwSequenceHeader) + sizeof(seq));
    auto* info = reinterpret_cast<MPEG2VIDEOINFO*>(m2.Format());
    info->cbSequenceHeader = sizeof(seq);
    std::memcpy(info->dwSequenceHeader, seq, sizeof(seq));
    ASSERT_TRUE(GetVideoDimensions(&m2, w, h, ax, ay));
    EXPECT_EQ(std::vector<int>({w, h, ax, ay}), std::vector<int>({720, 576, 16, 9}));
    // A header length that runs past the block is not read.
    info->cbSequenceHeader = 200;
    ASSERT_TRUE(GetVideoDimensions(&m2, w, h, ax, ay));
    EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({0, 0}));

    // Short blocks and other formats give nothing.
    struct Short {
        GUID format;
        size_t size;
    } shorts[] = {{FORMAT_VideoInfo, sizeof(VIDEOINFOHEADER) - 1},
                  {FORMAT_VideoInfo2, sizeof(VIDEOINFOHEADER2) - 1},
                  {FORMAT_MPEG2Video, 100},
                  {FORMAT_WaveFormatEx, 200}};
    // One byte less than the structure is enough to be refused. The 100 bytes for MPEG-2 end
    // inside its leading VIDEOINFOHEADER2, and the last block is long enough but holds an audio
    // format.
    for (const Short& s : shorts) {
        CMediaType mt = VideoType(s.format, s.size);
        EXPECT_FALSE(GetVideoDimensions(&mt, w, h, ax, ay));
        EXPECT_FALSE(GetBitmapInfoHeader(&mt, &bih));
    }
    EXPECT_FALSE(GetBitmapInfoHeader(nullptr, &bih));
}

TEST(GraphText, ConversionsAndTables)
{
    const CStringW text = L"{E436EB83-524F-11CE-9F53-0020AF0BA770}";
    EXPECT_EQ(GuidFromString(text), MEDIATYPE_Stream);
    EXPECT_EQ(GuidToString(MEDIATYPE_Stream), text);
    EXPECT_EQ(GuidFromString(L"nonsense"), GUID_NULL);
    // The variable starts with another value, so GUID_NULL afterwards shows that a failed
    // conversion overwrites it.
    GUID g = MEDIATYPE_Video;
    EXPECT_TRUE(FAILED(TryGuidFromString(L"nonsense", &g)));
    EXPECT_EQ(g, GUID_NULL);

    // A pair that is not hexadecimal turns itself and all later pairs into 0 but keeps the count:
    // 1G spoils 2B too. Outer blanks are dropped, and so is an odd last digit.
    struct Hex {
        const wchar_t* text;
        std::vector<BYTE> bytes;
    } hex[] = {{L"0a1B", {0x0A, 0x1B}}, {L"0A1G2B", {0x0A, 0x00, 0x00}}, {L"  abc ", {0xAB}}, {L"", {}}};
    for (const Hex& c : hex) {
        std::vector<BYTE> out = {9, 9, 9, 9};
        HexStringToBytes(c.text, out);
        EXPECT_EQ(out, c.bytes) << c.text;
    }

    std::vector<CStringW> parts;
    // The last argument limits the number of parts: with 2, the second keeps the rest unsplit, and
    // with 1 nothing is split. Empty text still gives one empty part.
    EXPECT_EQ(SplitString(L"a, b ,c", parts, L',', 2), L"a");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1], L"b ,c");
    SplitString(L"", parts, L',');
    EXPECT_EQ(parts, std::vector<CStringW>{L""});
    SplitString(L"a,b", parts, L',', 1);
    EXPECT_EQ(parts, std::vector<CStringW>{L"a,b"});

    struct Iso {
        const char* two;
        const wchar_t* three;
    } iso[] = {{"de", L"ger"},      {"fr", L"fre"}, {"hr", L"scr"}, {"EN", L"eng"},
               {"english", L"eng"}, {"zz", L""},    {"", L""},      {nullptr, L""}};
    // The message prints a word for the null row, since streaming a null char pointer is
    // undefined.
    for (const Iso& c : iso)
        EXPECT_EQ(GetIso6392Code(c.two), c.three) << (c.two ? c.two : "null");

    EXPECT_EQ(GetDxvaModeDescription(GUID_NULL), L"Not using DXVA");
    EXPECT_EQ(GetDxvaModeDescription({0x1B81BE94, 0xA0C7, 0x11D3, {0xB9, 0x84, 0x00, 0xC0, 0x4F, 0x2E, 0x73, 0xC5}}),
              L"WMV9 IDCT");
    // A GUID that is no decoder mode gives a text too, different from the one for GUID_NULL.
    EXPECT_EQ(GetDxvaModeDescription(MEDIATYPE_Video), L"Unknown");
    EXPECT_EQ(AbsInt(-5), 5);
}

}  // namespace
