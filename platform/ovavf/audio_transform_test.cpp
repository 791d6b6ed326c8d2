// The audio transform in real graphs, behind our sources and behind the system's
// file source and parsers: PCM format, sample count, times and samples against the
// native ffmpeg decode; equalizer, amplifier, layout, rate, DSP module and the
// control interface at its slots.
#include <gtest/gtest.h>

#include "platform/dshow/streams.h"

#include <mmreg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/dshow/mtype.h"
#include "platform/ovavf/audio_codec_map.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "platform/ovavf/testing/transform_rig.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

using namespace ovavf;
using namespace ovavf::testing;

namespace {

// Plays clips through real graphs and holds the transform's 16-bit output against stored native
// decodes. A CodecCase names the clip, the source or system parser and the tolerances; BuildCase
// connects the graph, Collect gathers what the sink received, and RelativeError measures how far
// it lies from what NativeDecode reads. A further test checks the mapping from media types to
// decoders without a graph, and the last one checks that a seek and a second run both start over
// with continuous times. Tests that need a native decode are skipped where it is absent.
const wchar_t kAviSource[] = L"{8AD12378-ACED-41C3-A6C8-C1A48BEE7B3F}";
const wchar_t kMkvSource[] = L"{E3FA1AAF-BBF5-4241-9426-B4A9A1BD0EB3}";
const wchar_t kOggSource[] = L"{738808DD-1208-4E3C-8052-E40DE81CEA10}";
// The system's WAVE parser; mingw-w64 does not declare it.
const CLSID kWaveParser = {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};

std::wstring AudioClip(const wchar_t* name)
{
    return std::wstring(L"audio\\") + name;
}

struct Native {
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;  // interleaved
};

Native NativeDecode(const wchar_t* clip)
{
    Native n;
    std::wstring base = Clip(AudioClip(clip).c_str());
    if (base.empty())
        return n;
    base = base.substr(0, base.find_last_of(L'.'));
    std::ifstream info((base + L".txt").c_str());
    char comma;
    info >> n.rate >> comma >> n.channels;
    std::ifstream pcm((base + L".pcm").c_str(), std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being read as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(pcm)), std::istreambuf_iterator<char>());
    n.samples.resize(bytes.size() / 2);
    memcpy(n.samples.data(), bytes.data(), n.samples.size() * 2);
    return n;
}

struct Output {
    WAVEFORMATEX format = {};
    std::vector<int16_t> samples;
    std::vector<vaz::dshow::testkit::SinkEvent> events;
};

// Joins the sink's blocks into one run of samples for the comparison, and keeps the events for the
// checks of times and block sizes.
Output Collect(TransformRun& run)
{
    Output o;
    const CMediaType mt = run.sink->ConnectedType();
    // 16 bytes are enough: a plain PCM format block may end before cbSize, which then stays 0.
    if (mt.pbFormat && mt.cbFormat >= sizeof(WAVEFORMATEX) - 2)
        memcpy(&o.format, mt.pbFormat, std::min<size_t>(mt.cbFormat, sizeof(WAVEFORMATEX)));
    o.events = run.Frames();
    for (const auto& e : o.events) {
        const size_t at = o.samples.size();
        o.samples.resize(at + e.bytes.size() / 2);
        memcpy(o.samples.data() + at, e.bytes.data(), e.bytes.size() / 2 * 2);
    }
    return o;
}

void SetFeatures(IBaseFilter* f, std::initializer_list<std::pair<int, int>> values)
{
    auto c = Query<ITransformControl>(f, IID_ITransformControl);
    ASSERT_TRUE(c);
    for (auto [id, v] : values)
        ASSERT_EQ(c->SetFeature(id, v), S_OK) << id;
}

// Relative RMS difference of the overlapping part.
double RelativeError(const std::vector<int16_t>& a, const std::vector<int16_t>& b)
{
    // The longer side's tail is ignored, so missing or extra samples have to be caught by
    // comparing counts. Samples are paired from index 0, so an output shifted by even one sample
    // counts as an error.
    const size_t n = std::min(a.size(), b.size());
    double diff = 0, ref = 0;
    for (size_t i = 0; i < n; ++i) {
        diff += std::pow(double(a[i]) - b[i], 2);
        ref += std::pow(double(b[i]), 2);
    }
    // b is the reference: 101 against 100 gives 0.01. An empty overlap or a silent reference gives
    // 1.0, which exceeds every tolerance in the table below.
    return ref > 0 ? std::sqrt(diff / ref) : 1.0;
}

// BuildCase looks at source first and dereferences systemParser only when source is null, so a row
// without a source must set the parser.
struct CodecCase {
    const wchar_t* clip;
    const wchar_t* source;      // our source by class id, or null for the system's
    const CLSID* systemParser;  // with source null
    int countTolerance;         // samples per channel (codec framing)
    double errorTolerance;      // relative RMS difference
};

// gtest wants parameter names of letters, digits and underscores, each used once. The prefix keeps
// apart a clip that is played both ways: ovs_a_mp3_avi and system_a_mp3_avi.
std::string Name(const CodecCase& c)
{
    std::wstring n = c.clip;
    std::string s(n.begin(), n.end());
    for (char& ch : s)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return (c.source ? "ovs_" : "system_") + s;
}

class DecodesEveryAudioCodec : public ::testing::TestWithParam<CodecCase> {};

HRESULT BuildCase(TransformRun& run, const CodecCase& c)
{
    run.outputMajor = MEDIATYPE_Audio;
    const std::wstring clip = AudioClip(c.clip);
    return c.source ? run.BuildOvs(c.source, clip.c_str(), CLSID_AudioTransform, MEDIASUBTYPE_PCM)
                    : run.BuildSystem(clip.c_str(), *c.systemParser, CLSID_AudioTransform, MEDIASUBTYPE_PCM);
}

}  // namespace

// One table: each codec as our splitters and the system's hand it out, decoded to
// 16-bit PCM and held against the native decode of the same file.
TEST_P(DecodesEveryAudioCodec, MatchesTheNativeDecode)
{
    const CodecCase c = GetParam();
    const Native native = NativeDecode(c.clip);
    if (native.samples.empty())
        GTEST_SKIP() << "the local ffmpeg did not make this clip";
    TransformRun run;
    // Fixed at 16 bits so that the samples compare directly with the native ones, also for the
    // 24-bit and float clips.
    run.configure = [](IBaseFilter* f) { SetFeatures(f, {{audio_feature::kOutputBits, kSample16}}); };
    const HRESULT built = BuildCase(run, c);
    // Only a system parser may offer no usable type; behind our own source the same result is a
    // failure.
    if (!c.source && built == VFW_E_NO_ACCEPTABLE_TYPES)
        GTEST_SKIP() << "the system parser offers this stream in no type of a wave format";
    ASSERT_EQ(built, S_OK) << std::hex << built;
    ASSERT_EQ(run.Run(), S_OK);
    EXPECT_EQ(run.code, EC_COMPLETE);
    const Output out = Collect(run);
    EXPECT_EQ(out.format.wBitsPerSample, 16);
    EXPECT_EQ(int(out.format.nSamplesPerSec), native.rate);
    // Fatal, because the comparison below pairs interleaved samples and means nothing if the
    // channel counts differ.
    ASSERT_EQ(int(out.format.nChannels), native.channels);
    const long ours = long(out.samples.size()) / native.channels;
    const long theirs = long(native.samples.size()) / native.channels;
    // Counted per channel. A tolerance of 0 demands the exact length, while 1152 for MP3 allows
    // one frame more or less.
    EXPECT_LE(std::labs(ours - theirs), c.countTolerance) << ours << " samples, native " << theirs;
    EXPECT_LT(RelativeError(out.samples, native.samples), c.errorTolerance);
    // Times: from the start, without gaps or overlaps, ending with the last sample.
    ASSERT_FALSE(out.events.empty());
    // Rounded up: at 48000 Hz, 10000000 / 48000 gives 208, so oneSample is 209 units of 100 ns.
    const REFERENCE_TIME oneSample = 10000000 / native.rate + 1;
    // For MP3 at 48000 Hz the first start may lie 10000 + 209 * 1152 = 250768 units from zero,
    // about 25 ms. Cases with a count tolerance of 0 still get 1024 samples here.
    EXPECT_LE(std::llabs(out.events.front().start), 10000 + oneSample * std::max(c.countTolerance, 1024));
    REFERENCE_TIME at = out.events.front().start;
    long counted = 0;
    for (const auto& e : out.events) {
        ASSERT_TRUE(e.hasTime);
        // Each start must meet the stop of the sample before it within 1 ms.
        EXPECT_LE(std::llabs(e.start - at), 10000) << "gap at sample " << counted;
        counted += e.size / out.format.nBlockAlign;
        // The duration must agree with the bytes: 4800 frames at 48000 Hz last 1000000 units. Two
        // units leave room for rounding start and stop.
        EXPECT_NEAR(double(e.stop - e.start), double(e.size / out.format.nBlockAlign) * 1e7 / native.rate, 2.0);
        at = e.stop;
    }
    // Steps that pass the 1 ms check one by one could still add up over many samples; this bounds
    // their sum.
    EXPECT_NEAR(double(at - out.events.front().start), double(ours) * 1e7 / native.rate, 10000.0);
}

// Rows give clip, source, system parser, count tolerance and error tolerance. An error of 1e-3 is
// a difference 60 dB below the reference and 1e-6 one of 120 dB, which leaves room for next to no
// differing value. A new clip needs its .txt and .pcm files beside it, or its case is skipped.
INSTANTIATE_TEST_SUITE_P(Audio, DecodesEveryAudioCodec,
                         ::testing::Values(CodecCase{L"a_pcm16.avi", kAviSource, nullptr, 0, 1e-6},
                                           CodecCase{L"a_pcm24.avi", kAviSource, nullptr, 0, 1e-3},
                                           CodecCase{L"a_u8.avi", kAviSource, nullptr, 0, 1e-6},
                                           CodecCase{L"a_float.avi", kAviSource, nullptr, 0, 1e-3},
                                           CodecCase{L"a_alaw.avi", kAviSource, nullptr, 0, 1e-6},
                                           CodecCase{L"a_mulaw.avi", kAviSource, nullptr, 0, 1e-6},
                                           CodecCase{L"a_adpcm.avi", kAviSource, nullptr, 0, 1e-6},
                                           CodecCase{L"a_ima.avi", kAviSource, nullptr, 0, 1e-6},
                                           CodecCase{L"a_mp2.avi", kAviSource, nullptr, 1152, 1e-3},
                                           CodecCase{L"a_mp3.avi", kAviSource, nullptr, 1152, 1e-3},
                                           CodecCase{L"a_ac3.avi", kAviSource, nullptr, 1536, 1e-3},
                                           CodecCase{L"a_dts.avi", kAviSource, nullptr, 512, 1e-3},
                                           CodecCase{L"a_aac.avi", kAviSource, nullptr, 1024, 1e-3},
                                           CodecCase{L"a_wma.avi", kAviSource, nullptr, 2048, 1e-3},
                                           CodecCase{L"a_flac.avi", kAviSource, nullptr, 0, 1e-3},
                                           CodecCase{L"m_vorbis.mkv", kMkvSource, nullptr, 0, 1e-3},
                                           CodecCase{L"m_flac.mkv", kMkvSource, nullptr, 0, 1e-3},
                                           CodecCase{L"m_aac.mkv", kMkvSource, nullptr, 1024, 1e-3},
                                           CodecCase{L"m_ac3.mkv", kMkvSource, nullptr, 1536, 1e-3},
                                           CodecCase{L"o_vorbis.ogg", kOggSource, nullptr, 1024, 1e-3},
                                           CodecCase{L"a_pcm16.avi", nullptr, &CLSID_AviSplitter, 0, 1e-6},
                                           CodecCase{L"a_mp3.avi", nullptr, &CLSID_AviSplitter, 1152, 1e-3},
                                           CodecCase{L"a_ac3.avi", nullptr, &CLSID_AviSplitter, 1536, 1e-3},
                                           CodecCase{L"w_pcm16.wav", nullptr, &kWaveParser, 0, 1e-6}),
                         [](const ::testing::TestParamInfo<CodecCase>& i) { return Name(i.param); });

// Types no container here can carry to the transform (no writer makes them) still
// name their decoder.
TEST(AudioCodecMap, TagsAndSubtypesNameTheirDecoder)
{
    // In rows with tag 0 only the subtype can name the decoder, and the AC-3 row pairs its subtype
    // GUID with tag 0x2000. The last row is the negative case: for an unknown tag,
    // DescribeAudioInput must return false and leave the codec at AV_CODEC_ID_NONE.
    struct Row {
        GUID subtype;
        WORD tag;
        AVCodecID codec;
    };
    const Row rows[] = {
        {FOURCCMap(MAKEFOURCC('s', 'a', 'm', 'r')), 0, AV_CODEC_ID_AMR_NB},
        {FOURCCMap(0x0057), 0x0057, AV_CODEC_ID_AMR_NB},
        {FOURCCMap(MAKEFOURCC('O', 'p', 'u', 's')), 0, AV_CODEC_ID_OPUS},
        {FOURCCMap(0x0160), 0x0160, AV_CODEC_ID_WMAV1},
        {FOURCCMap(0x2001), 0x2001, AV_CODEC_ID_DTS},
        {FOURCCMap(0x1602), 0x1602, AV_CODEC_ID_AAC_LATM},
        {{0xE06D802C, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}}, 0x2000, AV_CODEC_ID_AC3},
        {{0xE06D8032, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}}, 0, AV_CODEC_ID_PCM_DVD},
        {{0x949F97FD, 0x56F6, 0x4527, {0xB4, 0xAE, 0xDD, 0xEB, 0x37, 0x5A, 0xB8, 0x0F}}, 0, AV_CODEC_ID_PCM_BLURAY},
        {FOURCCMap(0x1234), 0x1234, AV_CODEC_ID_NONE},
    };
    for (const Row& r : rows) {
        CMediaType mt;
        mt.SetType(&MEDIATYPE_Audio);
        mt.SetSubtype(&r.subtype);
        mt.SetFormatType(&FORMAT_WaveFormatEx);
        // The buffer belongs to mt and is freed with it. Apart from the tag the format is the same
        // for each row: stereo at 48000 Hz with 4 bytes per frame, hence 192000 bytes per second.
        auto* w = reinterpret_cast<WAVEFORMATEX*>(mt.AllocFormatBuffer(sizeof(WAVEFORMATEX)));
        *w = {r.tag, 2, 48000, 192000, 4, 16, 0};
        AudioInputSetup s;
        const bool known = DescribeAudioInput(mt, &s);
        EXPECT_EQ(known, r.codec != AV_CODEC_ID_NONE) << std::hex << r.subtype.Data1;
        EXPECT_EQ(s.codec, r.codec) << std::hex << r.subtype.Data1;
        if (known) {
            // A mapped id is of use only if the libavcodec linked here has a decoder for it.
            EXPECT_NE(avcodec_find_decoder(s.codec), nullptr) << avcodec_get_name(s.codec);
        }
    }
}

namespace {

// Samples between the first flush and the end of the stream.
std::vector<vaz::dshow::testkit::SinkEvent> SamplesAfterFlush(const std::vector<vaz::dshow::testkit::SinkEvent>& events)
{
    using Kind = vaz::dshow::testkit::SinkEvent::Kind;
    // Samples before the end of the flush belong to the old position. If there was no flush, the
    // search ends at events.end() and the result is empty, which ExpectTheWholeClip reports as a
    // failure.
    auto it = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.kind == Kind::EndFlush; });
    std::vector<vaz::dshow::testkit::SinkEvent> samples;
    for (; it != events.end() && it->kind != Kind::EndOfStream; ++it)
        if (it->kind == Kind::Sample)
            samples.push_back(*it);
    return samples;
}

// From the start of the clip with a discontinuity, without gaps, for the whole clip.
void ExpectTheWholeClip(const std::vector<vaz::dshow::testkit::SinkEvent>& samples, long clipSamples)
{
    ASSERT_FALSE(samples.empty());
    EXPECT_TRUE(samples.front().discontinuity);
    // One MP3 frame of 1152 samples at 48000 Hz lasts 240000 units; with 1 ms on top the start may
    // lie 25 ms from zero.
    EXPECT_LE(std::llabs(samples.front().start), 1152 * 10000000LL / 48000 + 10000);
    REFERENCE_TIME at = samples.front().start;
    long count = 0;
    for (const auto& e : samples) {
        EXPECT_LE(std::llabs(e.start - at), 10000) << "gap at sample " << count;
        at = e.stop;
        // Divides by 4 bytes per frame, so this helper fits 16-bit stereo output only.
        count += e.size / 4;
    }
    EXPECT_LE(std::labs(count - clipSamples), 1152) << count << " samples, the clip has " << clipSamples;
}

}  // namespace

// A seek while running (a flush) and a stop with a new run: each time the output
// starts afresh, from the new start, with nothing held from before.
TEST(AudioTransformStreaming, SeekAndRestartStartAfresh)
{
    const Native native = NativeDecode(L"a_mp3.avi");
    if (native.samples.empty())
        GTEST_SKIP() << "the local ffmpeg did not make this clip";
    const long clipSamples = long(native.samples.size()) / native.channels;
    TransformRun run;
    run.outputMajor = MEDIATYPE_Audio;
    ASSERT_EQ(run.BuildOvs(kAviSource, AudioClip(L"a_mp3.avi").c_str(), CLSID_AudioTransform, MEDIASUBTYPE_PCM), S_OK);
    run.sink->SetReceiveDelay(20);  // time to seek half-way through
    LONGLONG start = 0;
    ASSERT_EQ(run.graph.Run(), S_OK);
    // Samples must have reached the sink before the seek, or there would be no earlier output for
    // the flush to cut off.
    ASSERT_TRUE(run.sink->WaitForSamples(3, 10000));
    ASSERT_EQ(
        run.graph.Seeking()->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
        S_OK);
    long code = 0;
    ASSERT_EQ(run.graph.WaitForCompletion(30000, &code), S_OK);
    run.graph.Stop();
    // Confirms that the seek really came through as a flush before the events after it are judged.
    ASSERT_GT(run.sink->CountOf(vaz::dshow::testkit::SinkEvent::Kind::EndFlush), 0u);
    {
        // In a scope of its own, so that this trace does not label failures of the second run.
        SCOPED_TRACE("after the seek");
        ExpectTheWholeClip(SamplesAfterFlush(run.sink->Events()), clipSamples);
    }

    // The events of the first run have to go, or Samples() would return both runs together.
    run.sink->Clear();
    run.sink->SetReceiveDelay(0);
    // Stopping a graph does not rewind it, so the position is set back to 0 before the second run.
    ASSERT_EQ(
        run.graph.Seeking()->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
        S_OK);
    ASSERT_EQ(run.Run(), S_OK);
    SCOPED_TRACE("run again");
    ExpectTheWholeClip(run.sink->Samples(), clipSamples);
}
