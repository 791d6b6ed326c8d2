// Text subtitle streams of the media: what a sample shows, and a Matroska
// text track through the transform's subtitle input in a real graph.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ovavf/ovavf_interfaces.h"
#include "platform/ovavf/subtitle_track.h"
#include "platform/ovavf/testing/transform_rig.h"

using namespace ovavf;
using namespace ovavf::testing;

TEST(SubtitleSampleText, EachKindReadsToTheShownText)
{
    struct Case {
        EmbeddedText kind;
        const char* sample;
        const wchar_t* shown;
    } const cases[] = {
        {EmbeddedText::kPlain, "Two\r\nrows\r\n", L"Two\nrows"},
        {EmbeddedText::kPlain, "caf\xC3\xA9", L"caf\u00E9"},
        {EmbeddedText::kSsaEvent, "3,0,Default,,0,0,0,,{\\i1}Hello{\\i0}, you\\Nthere", L"Hello, you\nthere"},
        {EmbeddedText::kSsaEvent, "3,0,Default,,0,0,0", L""},
        // MP4 timed text: one field more, and the box behind the text is a drawing.
        {EmbeddedText::kStyledEvent, "0,0,Text,,0000,0000,0000,0000,,Line", L"Line"},
        {EmbeddedText::kStyledEvent, "0,-1,Text,,0,0,0,0,,{\\an7\\pos(0,0)}{\\p1}m 0 0 l 10 0 l 10 10 {\\p0}", L""},
        {EmbeddedText::kStyledEvent, "0,0,Text,,0000,0000,0000,0000,,{\\p1}m 0 0{\\p0}A\\hB", L"A B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        EXPECT_EQ(TextOfSample(c.kind, reinterpret_cast<const BYTE*>(c.sample), long(strlen(c.sample))), c.shown);
    }
}

TEST(SubtitleSampleText, ARepeatedLineIsKeptOnce)
{
    SubtitleTrack track;
    track.BeginStream(L"eng");
    EXPECT_TRUE(track.AddLine({20, 30, L"B"}));
    EXPECT_TRUE(track.AddLine({10, 20, L"A"}));
    EXPECT_FALSE(track.AddLine({20, 30, L"B"}));  // delivered again after a seek
    ASSERT_EQ(track.Lines().size(), 2u);
    EXPECT_EQ(track.LineAt(15), 0);
    EXPECT_EQ(track.LineAt(25), 1);
    EXPECT_TRUE(track.FromStream());
    EXPECT_TRUE(track.Path().empty());
}

namespace {

constexpr int kW = 128, kH = 96;
constexpr size_t kYv12Bytes = kW * kH * 3 / 2;
constexpr REFERENCE_TIME kFrameTime = 400000;
constexpr GUID kSubtitleMajor = {0xE487EB08, 0x6B26, 0x4BE9, {0x9D, 0xD3, 0x99, 0x34, 0x34, 0xD3, 0x13, 0xFD}};

ComPtr<IPin> PinWhere(IBaseFilter* filter, PIN_DIRECTION direction, const std::function<bool(IPin*)>& wanted)
{
    ComPtr<IEnumPins> pins;
    filter->EnumPins(pins.GetAddressOf());
    for (ComPtr<IPin> pin; pins && pins->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK;) {
        PIN_DIRECTION d;
        if (SUCCEEDED(pin->QueryDirection(&d)) && d == direction && wanted(pin.Get()))
            return pin;
    }
    return {};
}

bool CarriesSubtitles(IPin* pin)
{
    ComPtr<IEnumMediaTypes> types;
    AM_MEDIA_TYPE* mt = nullptr;
    if (FAILED(pin->EnumMediaTypes(types.GetAddressOf())) || types->Next(1, &mt, nullptr) != S_OK || !mt)
        return false;
    const bool subtitles = mt->majortype == kSubtitleMajor;
    if (mt->cbFormat)
        CoTaskMemFree(mt->pbFormat);
    if (mt->pUnk)
        mt->pUnk->Release();
    CoTaskMemFree(mt);
    return subtitles;
}

int ChangedInUpperLeft(const BYTE* out, const BYTE* native)
{
    int changed = 0;
    for (int y = 0; y < kH / 2; ++y)
        for (int x = 0; x < kW / 2; ++x)
            changed += std::abs(out[y * kW + x] - native[size_t(y) * kW + x]) > 24;
    return changed;
}

}  // namespace

// Our Matroska source's ASS track on the subtitle input: the transform lists
// it as its one language (no file behind it) and draws its line into the
// frames of its time only.
TEST(VideoTransformSubtitles, ATextTrackOfTheFilmShowsAtItsTime)
{
    const auto native = NativeFrames(L"v_mpeg4.avi");
    TransformRun run;
    run.configure = [](IBaseFilter* f) {
        auto s = Query<ISubtitleControl>(f, IID_ISubtitleControl);
        EXPECT_EQ(s->PutPlacement(TRUE, 25, 40), S_OK);
        EXPECT_EQ(s->SetSubtitleOutputMode(1), S_OK);
    };
    ASSERT_EQ(run.BuildOvs(L"{E3FA1AAF-BBF5-4241-9426-B4A9A1BD0EB3}", L"t_text.mkv", CLSID_VideoTransform,
                           MEDIASUBTYPE_YV12),
              S_OK);
    ComPtr<IPin> text = PinWhere(run.source.Get(), PINDIR_OUTPUT, CarriesSubtitles);
    ASSERT_TRUE(text);
    ComPtr<IPin> input = PinWhere(run.transform.Get(), PINDIR_INPUT, [](IPin* pin) {
        ComPtr<IPin> peer;
        return FAILED(pin->ConnectedTo(peer.GetAddressOf()));
    });
    ASSERT_TRUE(input);
    ASSERT_EQ(run.graph.Builder()->ConnectDirect(text.Get(), input.Get(), nullptr), S_OK);

    auto s = Query<ISubtitleControl>(run.transform.Get(), IID_ISubtitleControl);
    int languages = 0;
    EXPECT_EQ(s->GetLanguageCount(&languages), S_OK);
    EXPECT_EQ(languages, 1);
    wchar_t file[MAX_PATH] = L"x";
    EXPECT_EQ(s->GetFileName(file), E_FAIL);
    EXPECT_STREQ(file, L"");

    ASSERT_EQ(run.Run(), S_OK);
    const auto frames = run.Frames();
    ASSERT_GE(frames.size(), 8u);
    // Without a clock the picture may run ahead of the text's own thread: the
    // line shows in its time (once it has arrived), and never after it.
    int drawn = 0;
    for (const auto& frame : frames) {
        const size_t index = size_t(frame.start / kFrameTime);
        if (frame.start < 0 || index * kYv12Bytes >= native.size())
            continue;
        const int changed = ChangedInUpperLeft(frame.bytes.data(), native.data() + index * kYv12Bytes);
        if (frame.start < 2000000)
            drawn += changed > 20;
        else
            EXPECT_LE(changed, 8) << "frame " << index;
    }
    EXPECT_GT(drawn, 0);
}
