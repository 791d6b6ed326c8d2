// The audio switcher in real graphs: blocks from a PCM source through the
// switcher into a recording sink, compared sample by sample.
#include "player/filters/audio/audio_switcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "framework/dshow/graph_utils.h"
#include "framework/dshow/module_cache.h"
#include "platform/dshow/testkit/async_sources.h"
#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "player/filters/audio/testing/pcm_source.h"
#include "framework/dshow/ovs_class_ids.h"

using namespace vaz::dshow::testkit;
using namespace vaz::filters::testing;

namespace {

// MakeSink gives this class id to its sink. SwitcherPinsAndStreamSelection shows the other side: a
// recording sink without it is refused by the switcher's output.
constexpr CLSID kAcceptedSink = {0xAEFA5024, 0x215A, 0x4FC7, {0x97, 0xA4, 0x10, 0x43, 0xC8, 0x6F, 0xD0, 0xB8}};
using Matrix = DWORD[kMaxAudioChannels][kMaxAudioChannels];

// What one run leaves behind. A failed connection returns early, so the fields after connect then
// keep these defaults and tests assert connect first.
struct Outcome {
    HRESULT connect = E_FAIL;
    std::vector<SinkEvent> samples;
    CMediaType outType;
    // Event code and first parameter. The parameters have already been freed when the pair is
    // stored, so the second value may be compared as a number but not followed as a pointer.
    std::vector<std::pair<long, LONG_PTR>> events;
    double peak = 0;
    bool pitched = false;
    float pitchFactor = 0;
};

ComPtr<CAudioSwitcherFilter> MakeSwitcher()
{
    HRESULT hr = S_OK;
    ComPtr<CAudioSwitcherFilter> sw;
    sw = ComPtr<CAudioSwitcherFilter>(new CAudioSwitcherFilter(nullptr, &hr));
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // that returns void.
    EXPECT_EQ(hr, S_OK);
    return sw;
}

// The class id has to be set before the sink is connected, since the switcher checks its peer at
// that moment. The bytes are kept because the tests compare the payload of the samples and not
// just their times.
ComPtr<RecordingSink> MakeSink()
{
    ComPtr<RecordingSink> sink;
    sink = Adopt(RecordingSink::Create());
    sink->SetClassId(kAcceptedSink);
    sink->SetKeepBytes(true);
    return sink;
}

// Runs the blocks through a new switcher set up by `setup`, to the end.
Outcome RunBlocks(const CMediaType& type, std::vector<PcmBlock> blocks,
                  const std::function<void(CAudioSwitcherFilter*)>& setup = {}, double segmentRate = 1.0)
{
    Outcome o;
    ComPtr<PcmSource> source;
    source = Adopt(PcmSource::Create(type, std::move(blocks), segmentRate));
    ComPtr<CAudioSwitcherFilter> sw = MakeSwitcher();
    ComPtr<RecordingSink> sink = MakeSink();
    Graph g;
    EXPECT_EQ(g.Create(), S_OK);
    g.Add(source.Get(), L"PCM");
    g.Add(sw.Get(), L"Audio Relay");
    g.Add(sink.Get(), L"Sink");
    // Settings go in after the filter has joined the graph but before a pin is connected or a
    // block flows, so they hold from the first block on.
    if (setup)
        setup(sw.Get());
    // After both links connect holds the result of the second; if the first fails, its error stays
    // and the second is not tried.
    o.connect = g.ConnectDirect(source.Get(), sw.Get());
    if (SUCCEEDED(o.connect))
        o.connect = g.ConnectDirect(sw.Get(), sink.Get());
    if (FAILED(o.connect))
        return o;
    // Run may return S_FALSE while the graph is still on its way to the running state, so success
    // is tested rather than S_OK.
    EXPECT_EQ(SUCCEEDED(g.Run()), true);
    // Only polls that bring no event count towards the limit: 100 empty polls of 100 ms give up
    // after ten seconds of silence, however long the run has lasted. Running out of time is not
    // reported here; the caller sees it as missing samples.
    for (DWORD waited = 0; waited < 10000;) {
        long code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        if (g.Events()->GetEvent(&code, &p1, &p2, 100) != S_OK) {
            waited += 100;
            continue;
        }
        g.Events()->FreeEventParams(code, p1, p2);
        o.events.push_back({code, p1});
        if (code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT)
            break;
    }
    // Stopping comes before the results are read, so that no streaming thread is still adding
    // samples or changing the switcher's last values. The pins stay connected, which keeps the
    // output's media type readable.
    g.Stop();
    o.samples = sink->Samples();
    o.outType = sw->GetOutputPin()->CurrentMediaType();
    o.peak = sw->SamplePeak();
    o.pitched = sw->LastBlockPitchCorrected();
    o.pitchFactor = sw->LastPitchFactor();
    return o;
}

// The reference points into the media type's own format block, so it lives no longer than mt. A
// WAVEFORMATEXTENSIBLE begins with the same structure, so this also serves extensible types.
const WAVEFORMATEX& Wave(const CMediaType& mt)
{
    return *reinterpret_cast<const WAVEFORMATEX*>(mt.pbFormat);
}

// Samples are laid out frame by frame: with two channels, frame 3 of channel 1 lands at index 3 *
// 2 + 1 = 7.
std::vector<int16_t> Interleave(int channels, int frames, const std::function<int16_t(int frame, int ch)>& f)
{
    std::vector<int16_t> s(static_cast<size_t>(channels) * frames);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[static_cast<size_t>(i) * channels + c] = f(i, c);
    return s;
}

class AudioSwitcherTest : public ::testing::Test {
protected:
    // A fixture member is built before the test body and destroyed after it, so this outlasts the
    // COM pointers local to a test.
    ComScope com_;
};

TEST_F(AudioSwitcherTest, PlainStereoIsCopiedByteForByte)
{
    // The value changes with both frame and channel, so swapped channels or shifted frames would
    // show. The remainder keeps it below 30000, within 16 bits.
    auto samples = Interleave(2, 4410, [](int i, int c) { return static_cast<int16_t>((i * 37 + c * 1000) % 30000); });
    Outcome o = RunBlocks(MakeWaveType(1, 2, 44100, 16), {{Pcm16(samples)}, {Pcm16(samples)}});
    ASSERT_EQ(o.connect, S_OK);
    ASSERT_EQ(o.samples.size(), 2u);
    EXPECT_EQ(o.samples[0].bytes, Pcm16(samples));
    EXPECT_EQ(o.samples[1].bytes, Pcm16(samples));
    EXPECT_EQ(o.samples[0].start, 0);
    // Times are in units of 100 ns: 4410 frames at 44100 Hz last 0.1 s, which is 1000000 units, so
    // the second block starts where the first ends.
    EXPECT_EQ(o.samples[1].start, 1000000);
}

TEST_F(AudioSwitcherTest, ChannelMatrixRoutesAndSaturates)
{
    // Speaker 0 sums inputs 0, 2, 4; speaker 1 sums 1, 3, 5.
    const int16_t in[6] = {20000, 100, 20000, 200, 1000, -50};
    auto samples = Interleave(6, 480, [&](int, int c) { return in[c]; });
    Outcome o = RunBlocks(MakeWaveType(1, 6, 48000, 16, 0x3F), {{Pcm16(samples)}}, [](CAudioSwitcherFilter* sw) {
        Matrix m = {};
        // The row is the input's channel count less one, the column is the output speaker, and
        // each bit names an input. 0x15 has bits 0, 2 and 4 set; 0x2A has bits 1, 3 and 5.
        m[5][0] = 0x15;
        m[5][1] = 0x2A;
        sw->SetChannelMatrix(true, &m);
    });
    ASSERT_EQ(o.connect, S_OK);
    const auto* ex = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(o.outType.pbFormat);
    // The channel mask lies beyond the plain WAVEFORMATEX, so the tag has to be confirmed before
    // it is read.
    ASSERT_EQ(ex->Format.wFormatTag, WAVE_FORMAT_EXTENSIBLE);
    EXPECT_EQ(ex->Format.nChannels, 2);
    EXPECT_EQ(ex->dwChannelMask, 0x3u);
    EXPECT_EQ(ex->Format.nBlockAlign, 4);
    ASSERT_EQ(o.samples.size(), 1u);
    auto out = ToPcm16(o.samples[0].bytes);
    ASSERT_EQ(out.size(), 960u);
    // Speaker 0 gets 20000 + 20000 + 1000 = 41000, which is clipped to 32767; speaker 1 gets 100 +
    // 200 - 50 = 250. The last frame, at 958 and 959, is checked too, to show that the whole block
    // was routed.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 250);
    EXPECT_EQ(out[958], 32767);
    EXPECT_EQ(out[959], 250);
    // The output type change reaches the graph as event 0x8200 with the new tag.
    bool seen = false;
    for (auto& [code, p1] : o.events)
        if (code == EC_AUDIO_OUTPUT_TYPE_CHANGED && p1 == WAVE_FORMAT_EXTENSIBLE)
            seen = true;
    EXPECT_TRUE(seen);
}

TEST_F(AudioSwitcherTest, EmptyMatrixRowGivesSilenceInTheInputLayout)
{
    auto samples = Interleave(2, 441, [](int i, int) { return static_cast<int16_t>(i * 50); });
    Outcome o = RunBlocks(MakeWaveType(1, 2, 44100, 16), {{Pcm16(samples)}}, [](CAudioSwitcherFilter* sw) {
        // A stereo input looks at row 1, which stays zero here. The matrix is on but routes
        // nothing, so the expected result is a block of the same size and channel count filled
        // with zeros.
        Matrix m = {};
        m[5][0] = 0x3F;  // a row for another channel count only
        sw->SetChannelMatrix(true, &m);
    });
    ASSERT_EQ(o.connect, S_OK);
    EXPECT_EQ(Wave(o.outType).nChannels, 2);
    ASSERT_EQ(o.samples.size(), 1u);
    EXPECT_EQ(o.samples[0].bytes, std::vector<BYTE>(samples.size() * 2, 0));
}

TEST_F(AudioSwitcherTest, DownSamplingTo44100)
{
    // The 24-bit case states that the switch to 44100 Hz leaves such input alone: its rate and its
    // block size stay as they came.
    struct Case {
        int bits;
        DWORD expectRate;
    };
    for (Case c : {Case{16, 44100}, Case{24, 48000}}) {
        SCOPED_TRACE(c.bits);
        std::vector<PcmBlock> blocks;
        for (int b = 0; b < 10; ++b) {
            std::vector<BYTE> block(4800 * 2 * (c.bits / 8));
            // A steady level: the low-pass keeps it once its history fills.
            for (size_t i = 0; i + 1 < block.size(); i += c.bits / 8) {
                // The little-endian bytes E8 03 make 0x03E8, which is 1000. The 24-bit blocks stay
                // all zero, because only their size and rate are checked.
                if (c.bits == 16) {
                    block[i] = 0xE8;
                    block[i + 1] = 0x03;  // 1000
                }
            }
            blocks.push_back({block});
        }
        Outcome o = RunBlocks(MakeWaveType(1, 2, 48000, c.bits), blocks,
                              [](CAudioSwitcherFilter* sw) { sw->SetResampleTo44100(true); });
        ASSERT_EQ(o.connect, S_OK);
        EXPECT_EQ(Wave(o.outType).nSamplesPerSec, c.expectRate);
        ASSERT_EQ(o.samples.size(), 10u);
        if (c.bits == 16) {
            // 4800 frames at 48000 Hz last 0.1 s, which is 4410 frames at 44100 Hz, with four
            // bytes to a stereo frame.
            EXPECT_EQ(o.samples[0].size, 4410 * 4);
            // By the sixth block the silence that first filled the filter's history is long gone.
            // The tolerance of 2 leaves room for filter taps whose sum is not exactly one.
            auto out = ToPcm16(o.samples[5].bytes);
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_NEAR(out[i], 1000, 2) << i;
        } else {
            EXPECT_EQ(o.samples[0].size, 4800 * 6);
        }
    }
}

TEST_F(AudioSwitcherTest, MatrixThenDownSamplingIsEachRoutedChannelResampled)
{
    // Speaker 0 sums inputs 0 and 1 (saturating), speaker 1 takes input 5.
    std::mt19937 rng(3);
    // Full-range levels push the sum of two inputs well past 16 bits in both directions, so
    // saturation is really exercised. The fixed seed keeps the run repeatable.
    std::uniform_int_distribution<int> level(-32768, 32767);
    std::vector<PcmBlock> blocks;
    std::vector<std::vector<int16_t>> routed(2);
    for (int b = 0; b < 3; ++b) {
        auto samples = Interleave(6, 4800, [&](int, int) { return static_cast<int16_t>(level(rng)); });
        for (size_t f = 0; f < 4800; ++f) {
            // The two samples are promoted to int before they are added, so the clamp sees the
            // true sum: 30000 + 10000 is 40000 and becomes 32767.
            routed[0].push_back(static_cast<int16_t>(std::clamp(samples[f * 6] + samples[f * 6 + 1], -32768, 32767)));
            routed[1].push_back(samples[f * 6 + 5]);
        }
        blocks.push_back({Pcm16(samples)});
    }
    Outcome o = RunBlocks(MakeWaveType(1, 6, 48000, 16, 0x3F), blocks, [](CAudioSwitcherFilter* sw) {
        Matrix m = {};
        m[5][0] = 0x03;
        m[5][1] = 0x20;
        sw->SetChannelMatrix(true, &m);
        sw->SetResampleTo44100(true);
    });
    ASSERT_EQ(o.connect, S_OK);
    EXPECT_EQ(Wave(o.outType).nChannels, 2);
    EXPECT_EQ(Wave(o.outType).nSamplesPerSec, 44100u);
    ASSERT_EQ(o.samples.size(), 3u);
    for (int c = 0; c < 2; ++c) {
        // One resampler serves one channel across the three blocks. Its history and position carry
        // over from block to block, so making it anew inside the inner loop would give other
        // samples at the joins.
        OvMMPlayer::ChannelResampler r(2, 48000, 44100, true);
        for (int b = 0; b < 3; ++b) {
            std::vector<int16_t> want(4410);
            // The count can fall short of 4410. In the first block, 4 samples of initial silence
            // and 4800 new ones feed eight taps for 4408 outputs, which leaves two to be padded.
            const int n = r.Convert(reinterpret_cast<const BYTE*>(routed[c].data() + b * 4800), 4800,
                                    reinterpret_cast<BYTE*>(want.data()), 4410);
            std::fill(want.begin() + n, want.end(), want[0]);  // a short block is padded with its first sample
            const auto got = ToPcm16(o.samples[b].bytes);
            ASSERT_EQ(got.size(), 2u * 4410);
            for (int f = 0; f < 4410; ++f)
                ASSERT_EQ(got[f * 2 + c], want[f]) << c << ":" << b << ":" << f;
        }
    }
}

TEST_F(AudioSwitcherTest, GainStage)
{
    // One second of a quiet signal with a single 0.5 peak, then a quiet second.
    auto loud = Interleave(1, 44100, [](int i, int) { return static_cast<int16_t>(i == 10 ? 16384 : 1000); });
    auto quiet = Interleave(1, 44100, [](int, int) { return static_cast<int16_t>(1000); });
    // gain1 and gain2 are the factors expected on the first sample of each block, and peak is what
    // the switcher reports after the run.
    struct Case {
        const char* name;
        bool normalize, recover;
        float boost;
        double gain1, gain2, peak;
    };
    // A peak of 16384 out of 32767 is about 0.5, so normalising doubles the level. Without
    // recovery the quiet block keeps that gain. With it, the block's first sample is scaled by 1 /
    // 0.45, about 2.22, and the reported peak ends near 0.4. Boost is not a plain multiplier: 10
    // gives a gain of 2, and 1 leaves the samples alone. With normalising off, the reported peak
    // is 0.1 whatever the signal.
    const Case cases[] = {
        {"normalise", true, false, 1.0f, 2.0, 2.0, 16384 / 32767.0},
        {"recover", true, true, 1.0f, 2.0, 1 / (16384 / 32767.0 - 0.05), 16384 / 32767.0 - 0.1},
        {"boost 10", false, false, 10.0f, 2.0, 2.0, 0.1},
        {"boost 1", false, false, 1.0f, 1.0, 1.0, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o = RunBlocks(MakeWaveType(1, 1, 44100, 16), {{Pcm16(loud)}, {Pcm16(quiet)}},
                              [&](CAudioSwitcherFilter* sw) { sw->SetLevelSettings(c.normalize, c.recover, c.boost); });
        ASSERT_EQ(o.connect, S_OK);
        ASSERT_EQ(o.samples.size(), 2u);
        auto a = ToPcm16(o.samples[0].bytes), b = ToPcm16(o.samples[1].bytes);
        // The peak sits at sample 10, yet sample 0 is already expected at 2000. The gain must
        // therefore come from the whole block before it is applied to the first sample.
        EXPECT_NEAR(a[0], 1000 * c.gain1, 2);
        EXPECT_NEAR(b[0], 1000 * c.gain2, 2);
        EXPECT_NEAR(o.peak, c.peak, 1e-3);
    }
}

TEST_F(AudioSwitcherTest, PitchCorrectionFollowsTheRate)
{
    // Both channels carry the same tone; the loop below takes the left one to fill as many
    // channels as a case needs.
    auto tone = Interleave(2, 4410, [](int i, int) { return static_cast<int16_t>(8000 * std::sin(i * 0.1)); });
    struct Case {
        int channels;
        float rate;
        bool pitched;
    };
    // A rate within 0.00005 of one counts as normal speed, and nine channels are passed on
    // uncorrected even at 1.5.
    for (Case c : {Case{2, 1.00005f, false}, Case{2, 1.5f, true}, Case{9, 1.5f, false}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch at " << c.rate);
        auto samples = Interleave(c.channels, 4410, [&](int i, int ch) { return tone[i * 2]; });
        // The rate goes both to the source's segment and to the switcher, as the two have to agree
        // on the playback speed.
        Outcome o = RunBlocks(
            MakeWaveType(1, c.channels, 44100, 16), {{Pcm16(samples)}, {Pcm16(samples)}},
            [&](CAudioSwitcherFilter* sw) { sw->SetPlaybackRate(c.rate); }, c.rate);
        ASSERT_EQ(o.connect, S_OK);
        ASSERT_EQ(o.samples.size(), 2u);
        EXPECT_EQ(o.pitched, c.pitched);
        if (c.pitched) {
            // The pitch is scaled by the inverse of the rate, 1 / 1.5, to undo the rise that
            // faster playback brings.
            EXPECT_NEAR(o.pitchFactor, 0.6667f, 1e-4);
            // The shifter's delay: the first 256 frames are silent.
            auto out = ToPcm16(o.samples[0].bytes);
            for (int i = 0; i < 256 * c.channels; ++i)
                ASSERT_EQ(out[i], 0) << i;
            EXPECT_NE(o.samples[1].bytes, Pcm16(samples));
        } else {
            EXPECT_EQ(o.samples[1].bytes, Pcm16(samples));
        }
    }
}

TEST_F(AudioSwitcherTest, TimeShiftAndRescaledStamps)
{
    // Segments at rate 2; one-second blocks, the last without times.
    auto block = Pcm16(std::vector<int16_t>(44100 * 2, 5));
    struct Case {
        bool rescaled;
        REFERENCE_TIME starts[3];
    };
    // The shift is half a second. Unscaled, the one-second blocks start at 0.5, 1.5 and 2.5 s.
    // Rescaled, their times are halved for rate 2 but the shift is not, which gives 0.5, 1.0 and
    // 1.5 s. The third block has no times of its own, so its start has to follow from the end of
    // the second.
    for (Case c : {Case{false, {5000000, 15000000, 25000000}}, Case{true, {5000000, 10000000, 15000000}}}) {
        SCOPED_TRACE(c.rescaled);
        Outcome o = RunBlocks(
            MakeWaveType(1, 2, 44100, 16), {{block}, {block}, {block, false}},
            [&](CAudioSwitcherFilter* sw) {
                sw->SetTimeShift(5000000);
                sw->SetRescaledTimestamps(c.rescaled);
                // Pitch correction would alter the samples at rate 2, and the last block is
                // compared byte for byte.
                sw->SetPitchCorrection(false);
            },
            2.0);
        ASSERT_EQ(o.connect, S_OK);
        ASSERT_EQ(o.samples.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(o.samples[i].start, c.starts[i]) << i;
        EXPECT_EQ(o.samples[2].bytes, block);
    }
}

// The view asks before a seek to hear of the new segment that follows it.
TEST_F(AudioSwitcherTest, ANewSegmentIsToldToTheWindowThatAsked)
{
    constexpr UINT kNotice = 0x3900;
    // A message-only window is never shown but still has a queue. It belongs to this thread, so
    // the test can fetch its messages without a message loop.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Counting also removes the notices, so the second pass starts from an empty queue. The filter
    // range leaves other messages untouched.
    auto notices = [&] {
        int n = 0;
        for (MSG m; PeekMessageW(&m, window, kNotice, kNotice, PM_REMOVE);)
            ++n;
        return n;
    };
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        Outcome o = RunBlocks(MakeWaveType(1, 2, 44100, 16), {{Pcm16(std::vector<int16_t>(4410 * 2, 7))}},
                              [&](CAudioSwitcherFilter* sw) {
                                  if (asked)
                                      sw->SetNotifyWindow(window, kNotice);
                              });
        ASSERT_EQ(o.connect, S_OK);
        // A run has one segment, so a window that asked hears exactly once, and the first pass
        // shows that nothing is sent unasked.
        EXPECT_EQ(notices(), asked ? 1 : 0);
    }
    DestroyWindow(window);
}

TEST_F(AudioSwitcherTest, SwitcherPinsAndStreamSelection)
{
    ComPtr<CAudioSwitcherFilter> sw = MakeSwitcher();
    ComPtr<IAMStreamSelect> select;
    ASSERT_EQ(sw->QueryInterface(IID_IAMStreamSelect, reinterpret_cast<void**>(select.GetAddressOf())), S_OK);
    // A value other than zero, so that the check proves Count really wrote its result.
    DWORD count = 99;
    EXPECT_EQ(select->Count(&count), S_OK);
    EXPECT_EQ(count, 0u);
    // With no input connected there are no streams, so even index 0 is out of range.
    EXPECT_EQ(select->Info(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(select->Enable(0, 0), E_NOTIMPL);
    ComPtr<IMediaSeeking> seeking;
    ASSERT_EQ(sw->GetOutputPin()->QueryInterface(IID_PPV_ARGS(&seeking)), S_OK);
    EXPECT_EQ(seeking->SetRate(0), E_INVALIDARG);
    ComPtr<IMediaPosition> position;
    ASSERT_EQ(sw->GetOutputPin()->QueryInterface(IID_IMediaPosition, reinterpret_cast<void**>(position.GetAddressOf())),
              S_OK);
    EXPECT_EQ(position->put_Rate(0), E_INVALIDARG);
    // With nothing connected a valid rate gives E_NOTIMPL, while zero gave E_INVALIDARG above, so
    // the two failures can be told apart.
    EXPECT_EQ(seeking->SetRate(1.0), E_NOTIMPL);

    // The output only feeds audio renderers and the known sink.
    ComPtr<PcmSource> source;
    source = Adopt(PcmSource::Create(MakeWaveType(1, 2, 44100, 16), {}));
    // This sink is left without the accepted class id on purpose.
    ComPtr<RecordingSink> plain;
    plain = Adopt(RecordingSink::Create());
    Graph g;
    ASSERT_EQ(g.Create(), S_OK);
    g.Add(source.Get(), L"PCM");
    g.Add(sw.Get(), L"Audio Relay");
    g.Add(plain.Get(), L"Plain");
    ASSERT_EQ(g.ConnectDirect(source.Get(), sw.Get()), S_OK);
    EXPECT_TRUE(FAILED(g.ConnectDirect(sw.Get(), plain.Get())));

    // Connecting the only free input makes the switcher add a spare one. The spare is reached
    // through GetInput but is neither shown as a pin nor counted as a stream: two pins are one
    // input and the output.
    EXPECT_EQ(sw->CountInputs(), 2);
    EXPECT_STREQ(sw->GetInput(1)->PinName(), L"Channel 2");
    EXPECT_EQ(sw->GetPinCount(), 2);
    EXPECT_EQ(select->Count(&count), S_OK);
    EXPECT_EQ(count, 1u);
    DWORD flags = 0;
    WCHAR* name = nullptr;
    // Unwanted results are passed as null. The name is allocated for the caller, who has to free
    // it with CoTaskMemFree.
    ASSERT_EQ(select->Info(0, nullptr, &flags, nullptr, nullptr, &name, nullptr, nullptr), S_OK);
    EXPECT_EQ(flags, static_cast<DWORD>(AMSTREAMSELECTINFO_EXCLUSIVE));
    CoTaskMemFree(name);
    EXPECT_EQ(sw->GetInputChannelCount(), 2);
}

// A sender at an inactive input waits there until an input is chosen (waking, it
// goes through when its own input is the one, else it is refused: which of the two
// depends on the threads' timing); stopping releases any sender.
TEST_F(AudioSwitcherTest, InactiveInputHoldsItsSenderUntilChosen)
{
    // Three blocks of 441 stereo frames, all at one level, so the level of a sample in the sink
    // tells which source sent it.
    const auto blocks = [](int16_t level) {
        return std::vector<PcmBlock>(3, PcmBlock{Pcm16(std::vector<int16_t>(441 * 2, level))});
    };
    ComPtr<PcmSource> first, second;
    first = Adopt(PcmSource::Create(MakeWaveType(1, 2, 44100, 16), blocks(1)));
    second = Adopt(PcmSource::Create(MakeWaveType(1, 2, 44100, 16), blocks(2)));
    ComPtr<CAudioSwitcherFilter> sw = MakeSwitcher();
    ComPtr<RecordingSink> sink = MakeSink();
    Graph g;
    ASSERT_EQ(g.Create(), S_OK);
    g.Add(first.Get(), L"First");
    g.Add(second.Get(), L"Second");
    g.Add(sw.Get(), L"Audio Relay");
    g.Add(sink.Get(), L"Sink");
    ASSERT_EQ(g.ConnectDirect(first.Get(), sw.Get()), S_OK);
    // The switcher shows only its first input; the second is connected by pin.
    ComPtr<IEnumPins> pins;
    ComPtr<IPin> out;
    ASSERT_EQ(second->EnumPins(pins.GetAddressOf()), S_OK);
    ASSERT_EQ(pins->Next(1, out.GetAddressOf(), nullptr), S_OK);
    // Input 1 exists only because the first source has been connected, so this link has to come
    // after that one.
    ASSERT_EQ(g.Builder()->ConnectDirect(out.Get(), sw->GetInput(1), nullptr), S_OK);
    ASSERT_EQ(g.ConnectDirect(sw.Get(), sink.Get()), S_OK);
    ASSERT_TRUE(sw->GetInput(1)->CanBlock());

    long code = 0;
    ASSERT_EQ(SUCCEEDED(g.Run()), true);
    // Completion is awaited first, so that the active input's blocks are through before the extra
    // sample is sent.
    ASSERT_EQ(g.WaitForCompletion(10000, &code), S_OK);
    // A sample of our own sent to the inactive input from a thread of ours.
    IMediaSample* held = nullptr;
    // The sample comes from the pin's own allocator, so its buffer suits the connection. It is
    // released again before the graph is stopped, as an allocator cannot finish decommitting while
    // a buffer is out.
    ASSERT_EQ(sw->GetInput(1)->CurrentAllocator()->GetBuffer(&held, nullptr, nullptr, 0), S_OK);
    BYTE* bits = nullptr;
    held->GetPointer(&bits);
    memset(bits, 0, 441 * 4);  // silence: level 0
    held->SetActualDataLength(441 * 4);
    // Manual reset, initially unset: it stays signalled once Receive has returned, whenever the
    // test comes to look.
    HANDLE returned = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    struct Send {
        CStreamSwitcherInputPin* pin;
        IMediaSample* sample;
        HANDLE done;
    } send{sw->GetInput(1), held, returned};
    // The result of Receive is ignored, because the sample may be accepted or refused once it is
    // woken; only its return matters.
    HANDLE sender = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* s = static_cast<Send*>(p);
            s->pin->Receive(s->sample);
            SetEvent(s->done);
            return 0;
        },
        &send, 0, nullptr);
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(WaitForSingleObject(returned, 300), WAIT_TIMEOUT);  // held
    ComPtr<IAMStreamSelect> select;
    ASSERT_EQ(sw->QueryInterface(IID_IAMStreamSelect, reinterpret_cast<void**>(select.GetAddressOf())), S_OK);
    ASSERT_EQ(select->Enable(1, AMSTREAMSELECTENABLE_ENABLE), S_OK);
    EXPECT_EQ(WaitForSingleObject(returned, 5000), WAIT_OBJECT_0);  // released by the choice
    // The event is set shortly before the thread ends, so the thread itself is awaited before the
    // handles and the sample are let go.
    WaitForSingleObject(sender, INFINITE);
    CloseHandle(sender);
    CloseHandle(returned);
    held->Release();
    std::vector<int16_t> levels;
    for (const SinkEvent& e : sink->Samples())
        levels.push_back(ToPcm16(e.bytes).front());
    // The first source was active throughout its run, so all three of its blocks must arrive. How
    // many of the second source's get through depends on timing, hence only an upper bound.
    EXPECT_EQ(std::count(levels.begin(), levels.end(), 1), 3);
    EXPECT_LE(std::count(levels.begin(), levels.end(), 2), 3);
    // A sender still waiting at an input must not hold up Stop. The unsigned difference stays
    // right even if the tick count wraps.
    const DWORD before = GetTickCount();
    EXPECT_EQ(g.Stop(), S_OK);
    EXPECT_LT(GetTickCount() - before, 5000u);
}

TEST_F(AudioSwitcherTest, InputTypesAccepted)
{
    ComPtr<CAudioSwitcherFilter> sw = MakeSwitcher();
    struct Case {
        CMediaType type;
        HRESULT expect;
    };
    CMediaType stereoFloat = MakeWaveType(3, 2, 48000, 32);
    CMediaType sixPlain = MakeWaveType(1, 2, 48000, 16);
    // Only the channel count is changed, so the rest of the header still describes two channels.
    // This case is refused with a code of its own, unlike the unsupported formats.
    reinterpret_cast<WAVEFORMATEX*>(sixPlain.pbFormat)->nChannels = 6;
    CMediaType twelveBit = MakeWaveType(1, 2, 48000, 12);
    CMediaType video = MakeWaveType(1, 2, 48000, 16);
    // The format block remains that of acceptable PCM, so the major type alone has to cause the
    // refusal.
    video.SetType(&MEDIATYPE_Video);
    const Case cases[] = {
        {MakeWaveType(1, 2, 44100, 16), S_OK},
        {stereoFloat, S_OK},
        {MakeWaveType(1, 6, 48000, 24), S_OK},
        {sixPlain, VFW_E_INVALIDMEDIATYPE},
        {twelveBit, VFW_E_TYPE_NOT_ACCEPTED},
        {video, VFW_E_TYPE_NOT_ACCEPTED},
        {MakeWaveType(0x55, 2, 44100, 16), VFW_E_TYPE_NOT_ACCEPTED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sw->CheckInputType(&c.type), c.expect);
}

// Pin names behind our AVI splitter with two audio streams.
TEST_F(AudioSwitcherTest, InputNamedAfterSourceFileAndSplitterPin)
{
    const std::wstring path = FixturePath(L"two_audio.avi");
    ASSERT_FALSE(path.empty());
    ComPtr<FileAsyncSource> file;
    file = Adopt(FileAsyncSource::Create());
    ASSERT_EQ(file->Load(path.c_str(), nullptr), S_OK);
    ComPtr<IBaseFilter> splitter;
    ASSERT_EQ(LoadFilterFromModule(L"ovs.dll", CLSID_MorvaAviSplitter, &splitter), S_OK);
    ComPtr<CAudioSwitcherFilter> sw = MakeSwitcher();
    Graph g;
    ASSERT_EQ(g.Create(), S_OK);
    g.Add(file.Get(), L"File");
    g.Add(splitter.Get(), L"Splitter");
    g.Add(sw.Get(), L"Audio Relay");
    ASSERT_EQ(g.ConnectDirect(file.Get(), splitter.Get()), S_OK);
    ASSERT_TRUE(IsSplitterFilter(splitter.Get(), false));

    std::vector<ComPtr<IPin>> outs;
    ComPtr<IEnumPins> pins;
    splitter->EnumPins(&pins);
    // The enumeration also yields the splitter's input, which is skipped. The order of the outputs
    // decides which stream goes to which input of the switcher.
    for (ComPtr<IPin> p; pins->Next(1, &p, nullptr) == S_OK; p.Reset()) {
        PIN_DIRECTION d;
        p->QueryDirection(&d);
        if (d == PINDIR_OUTPUT)
            outs.push_back(p);
    }
    ASSERT_EQ(outs.size(), 2u);
    // Input 0 goes first, since connecting it is what creates input 1.
    ASSERT_EQ(g.Builder()->ConnectDirect(outs[0].Get(), sw->GetInput(0), nullptr), S_OK);
    ASSERT_EQ(g.Builder()->ConnectDirect(outs[1].Get(), sw->GetInput(1), nullptr), S_OK);
    EXPECT_EQ(std::wstring(sw->GetInput(0)->PinName()), L"two_audio.avi / " + QueryPinName(outs[0].Get()));
    EXPECT_EQ(std::wstring(sw->GetInput(1)->PinName()), L"two_audio.avi / " + QueryPinName(outs[1].Get()));
    // Without this, the name checks above would also pass if both pin names were empty.
    EXPECT_FALSE(QueryPinName(outs[0].Get()).empty());
    EXPECT_FALSE(sw->GetInput(0)->CanBlock());  // forked upstream, not a known blocking splitter
    // Two connected inputs and the spare one; the stream count below leaves the spare out.
    EXPECT_EQ(sw->CountInputs(), 3);

    ComPtr<IAMStreamSelect> select;
    ASSERT_EQ(sw->QueryInterface(IID_IAMStreamSelect, reinterpret_cast<void**>(select.GetAddressOf())), S_OK);
    DWORD count = 0;
    select->Count(&count);
    EXPECT_EQ(count, 2u);
    // The choice is checked twice: through the flags reported for stream 1 and through the input
    // pin itself.
    ASSERT_EQ(select->Enable(1, AMSTREAMSELECTENABLE_ENABLE), S_OK);
    DWORD flags = 0;
    WCHAR* name = nullptr;
    ASSERT_EQ(select->Info(1, nullptr, &flags, nullptr, nullptr, &name, nullptr, nullptr), S_OK);
    EXPECT_EQ(flags, static_cast<DWORD>(AMSTREAMSELECTINFO_EXCLUSIVE));
    EXPECT_EQ(std::wstring(name), std::wstring(sw->GetInput(1)->PinName()));
    CoTaskMemFree(name);
    EXPECT_TRUE(sw->GetInput(1)->IsActiveInput());
}

// Beside a renderer we did not write: Wine's DirectSound renderer.
TEST_F(AudioSwitcherTest, FeedsTheSystemAudioRenderer)
{
    ComPtr<IBaseFilter> renderer;
    // A machine without the renderer or a sound device skips the test here or at the two later
    // steps, instead of failing it.
    if (FAILED(CoCreateInstance(CLSID_DSoundRender, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&renderer))))
        GTEST_SKIP() << "no DirectSound renderer";
    ComPtr<PcmSource> source;
    std::vector<PcmBlock> blocks(5, PcmBlock{Pcm16(std::vector<int16_t>(4410 * 6, 100))});
    source = Adopt(PcmSource::Create(MakeWaveType(1, 6, 48000, 16, 0x3F), blocks));
    ComPtr<CAudioSwitcherFilter> sw = MakeSwitcher();
    Matrix m = {};
    m[5][0] = 0x15;
    m[5][1] = 0x2A;
    // The same routing as in ChannelMatrixRoutesAndSaturates, so the output again turns extensible
    // and the type event is due.
    sw->SetChannelMatrix(true, &m);
    Graph g;
    ASSERT_EQ(g.Create(), S_OK);
    g.Add(source.Get(), L"PCM");
    g.Add(sw.Get(), L"Audio Relay");
    g.Add(renderer.Get(), L"Renderer");
    ASSERT_EQ(g.ConnectDirect(source.Get(), sw.Get()), S_OK);
    if (FAILED(g.ConnectDirect(sw.Get(), renderer.Get())))
        GTEST_SKIP() << "the renderer has no device here";
    if (FAILED(g.Run()))
        GTEST_SKIP() << "the renderer cannot run here";
    bool typeEvent = false;
    // At most 100 polls of up to 100 ms each. Unlike in RunBlocks, other events use up polls too,
    // and the loop ends at the type event without waiting for completion.
    for (int i = 0; i < 100 && !typeEvent; ++i) {
        long code = 0;
        LONG_PTR p1 = 0, p2 = 0;
        if (g.Events()->GetEvent(&code, &p1, &p2, 100) != S_OK)
            continue;
        g.Events()->FreeEventParams(code, p1, p2);
        typeEvent = code == EC_AUDIO_OUTPUT_TYPE_CHANGED && p1 == WAVE_FORMAT_EXTENSIBLE;
    }
    g.Stop();
    EXPECT_TRUE(typeEvent);
}

}  // namespace
