// What the audio transform does beyond decoding: equalizer bands on a tone's
// spectrum, amplifier, speaker layout, rate, the DSP module's life and blocks,
// the time shift, and every slot of its control interface called by number.
#include <gtest/gtest.h>

#include "platform/dshow/streams.h"

#include <mmreg.h>

#include <cmath>
#include <vector>

#include "platform/ovavf/ovavf_interfaces.h"
#include "platform/ovavf/testing/transform_rig.h"

using namespace ovavf;
using namespace ovavf::testing;

namespace {

// Runs clips through a source, the audio transform and a collecting sink, and compares the PCM of
// a run with changed features against that of a plain run. AudioRun builds the graph, with a setup
// callback that sets features or the DSP module before the pins connect, and Play then gathers the
// sink's samples, so Build must come first. ToneDb turns those samples into the level of one
// frequency, and TestBridge records how the transform drives a DSP module. The slot tests call the
// control interfaces by table position instead of by name.
const wchar_t kAviSource[] = L"{8AD12378-ACED-41C3-A6C8-C1A48BEE7B3F}";

// Calls a method by its position in the interface's function table: the first pointer in the
// object leads to the table, and the object itself is passed as the first argument. The calls
// spell out their argument types because these shape the call: a plain 5000000 would be deduced as
// int where the slot takes a LONGLONG. Slots count from 0, so QueryInterface, AddRef and Release
// take the first three.
template <class R, class... A>
R CallSlot(void* itf, int slot, A... args)
{
    auto fn = reinterpret_cast<R(STDMETHODCALLTYPE*)(void*, A...)>((*static_cast<void***>(itf))[slot]);
    return fn(itf, args...);
}

struct AudioRun {
    TransformRun run;
    WAVEFORMATEX format = {};
    std::vector<int16_t> samples;
    std::vector<vaz::dshow::testkit::SinkEvent> events;

    // Builds our AVI source -> transform -> sink, with setup applied before connection.
    HRESULT Build(const wchar_t* clip, std::function<void(IBaseFilter*)> setup = {})
    {
        run.outputMajor = MEDIATYPE_Audio;
        // Channel layout and rate have to be set by the time the pins connect, because the output
        // type agreed there already carries them.
        run.configure = setup;
        const std::wstring path = std::wstring(L"audio\\") + clip;
        return run.BuildOvs(kAviSource, path.c_str(), CLSID_AudioTransform, MEDIASUBTYPE_PCM);
    }
    // Runs to the end and appends the sink's samples in order of arrival, so a second Play on the
    // same AudioRun would add to the samples of the first.
    HRESULT Play()
    {
        const HRESULT hr = run.Run();
        const CMediaType mt = run.sink->ConnectedType();
        // Two bytes less than WAVEFORMATEX leave out cbSize, which a plain PCM format block may
        // lack; format.cbSize then stays 0.
        if (mt.pbFormat)
            memcpy(&format, mt.pbFormat, sizeof(WAVEFORMATEX) - 2);
        events = run.Frames();
        for (const auto& e : events) {
            const size_t at = samples.size();
            // An odd trailing byte is dropped: a block of 5 bytes adds 2 samples.
            samples.resize(at + e.bytes.size() / 2);
            memcpy(samples.data() + at, e.bytes.data(), e.bytes.size() / 2 * 2);
        }
        return hr;
    }
    // Samples per channel: 88200 values in stereo are 44100 frames. Before Play the channel count
    // is 0, and so is the result.
    int Frames() const { return format.nChannels ? int(samples.size()) / format.nChannels : 0; }
};

// Requires S_OK, so a value that the transform keeps without effect (S_FALSE) fails here too. A
// fatal assertion leaves only this helper, not the test that called it.
void Set(IBaseFilter* f, int id, int value)
{
    auto c = Query<ITransformControl>(f, IID_ITransformControl);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->SetFeature(id, value), S_OK) << id;
}

// Correlates the first channel with a cosine and a sine at hz over half a second, starting a
// quarter into the clip. The result is relative to full scale: a sine of amplitude 32768 gives
// about 0 dB, one of 16384 about -6.02 dB.
double ToneDb(const std::vector<int16_t>& s, int channels, int rate, double hz)
{
    const size_t frames = s.size() / size_t(channels);
    const size_t from = frames / 4, count = size_t(rate) / 2;
    // At 44100 Hz the window is 22050 frames, so a clip needs at least 29400 frames (7350 skipped,
    // 22050 measured). Shorter ones return -200 instead of reading past the end.
    if (from + count > frames)
        return -200;
    const double w = 2 * 3.14159265358979323846 * hz / rate;
    double re = 0, im = 0;
    for (size_t i = 0; i < count; ++i) {
        const double v = s[(from + i) * size_t(channels)] / 32768.0;
        re += v * std::cos(w * double(i));
        im -= v * std::sin(w * double(i));
    }
    // The factor 2 restores the amplitude, as a sine of amplitude 1 correlates to count / 2. The
    // added 1e-12 puts silence at -240 dB instead of taking the logarithm of zero.
    return 20 * std::log10(2 * std::hypot(re, im) / double(count) + 1e-12);
}

// A DSP module as the player hands it over: counts its calls, halves the samples
// and, when asked, doubles the block (every frame twice).
class TestBridge : public OvMMPlayer::IWinamp2dspBridge {
public:
    bool Start() override
    {
        ++starts;
        started = true;
        return true;
    }
    void Configure(HWND) override {}
    // Works in place on interleaved samples and returns the frame count of the block it leaves
    // behind. When doubling, it writes twice the frames into the same buffer, so the caller has to
    // provide that room.
    int ProcessSamples(short* samples, int frames, int bits, int channels, int rate) override
    {
        ++blocks;
        // A block outside the span between Start and Stop, or one that is not 16-bit, counts as
        // misuse; the counter lets the test report it after the run.
        if (!started || bits != 16)
            ++misuse;
        lastRate = rate;
        lastChannels = channels;
        for (int i = 0; i < frames * channels; ++i)
            samples[i] = short(samples[i] / 2);
        if (!doubling)
            return frames;
        // Goes from the last frame down, so that no frame is overwritten before it is read: with 2
        // frames, frame 1 is copied to 3 and 2, then frame 0 to 1 and 0.
        for (int i = frames - 1; i >= 0; --i)
            for (int c = 0; c < channels; ++c)
                samples[(2 * i + 1) * channels + c] = samples[(2 * i) * channels + c] = samples[i * channels + c];
        return frames * 2;
    }
    void Stop() override
    {
        ++stops;
        started = false;
    }
    int starts = 0, stops = 0, blocks = 0, misuse = 0, lastRate = 0, lastChannels = 0;
    bool started = false, doubling = false;
};

}  // namespace

TEST(AudioTransformEqualizer, BandsChangeTheSpectrumOfATone)
{
    // 125 Hz and 4 kHz at the same level: band 2 up, band 7 down.
    AudioRun flat, off, eq;
    ASSERT_EQ(flat.Build(L"t_tones.avi"), S_OK);
    ASSERT_EQ(flat.Play(), S_OK);
    // The two ends of the band range 0 to 1000, expected below as +12 dB and -12 dB.
    const auto bands = [](IBaseFilter* f) {
        Set(f, EqualizerBandFeature(2), 1000);
        Set(f, EqualizerBandFeature(7), 0);
    };
    ASSERT_EQ(off.Build(L"t_tones.avi", bands), S_OK);  // bands set, equalizer switched off
    ASSERT_EQ(off.Play(), S_OK);
    ASSERT_EQ(eq.Build(L"t_tones.avi",
                       [&](IBaseFilter* f) {
                           bands(f);
                           Set(f, audio_feature::kEqualizer, 1);
                       }),
              S_OK);
    ASSERT_EQ(eq.Play(), S_OK);
    ASSERT_EQ(flat.format.nSamplesPerSec, 44100u);
    const int rate = 44100, ch = flat.format.nChannels;
    EXPECT_NEAR(ToneDb(off.samples, ch, rate, 125), ToneDb(flat.samples, ch, rate, 125), 0.05);
    EXPECT_NEAR(ToneDb(off.samples, ch, rate, 4000), ToneDb(flat.samples, ch, rate, 4000), 0.05);
    // Measured as differences from the flat run, so the tones' own level in the clip does not
    // matter.
    EXPECT_NEAR(ToneDb(eq.samples, ch, rate, 125) - ToneDb(flat.samples, ch, rate, 125), 12.0, 1.5);
    EXPECT_NEAR(ToneDb(eq.samples, ch, rate, 4000) - ToneDb(flat.samples, ch, rate, 4000), -12.0, 1.5);
    // The equalizer must neither add nor swallow samples, for instance at the end of the stream.
    EXPECT_EQ(eq.Frames(), flat.Frames());
}

TEST(AudioTransformFeatures, AmplifierLayoutAndRate)
{
    AudioRun plain, loud;
    ASSERT_EQ(plain.Build(L"t_tones.avi"), S_OK);
    ASSERT_EQ(plain.Play(), S_OK);
    ASSERT_EQ(loud.Build(L"t_tones.avi",
                         [](IBaseFilter* f) {
                             Set(f, audio_feature::kAmplify, 1);
                             // A level of 200 is expected to double the amplitude: 20 * log10(2) =
                             // 6.02 dB.
                             Set(f, audio_feature::kAmplifyLevel, 200);
                         }),
              S_OK);
    ASSERT_EQ(loud.Play(), S_OK);
    EXPECT_NEAR(ToneDb(loud.samples, 2, 44100, 125) - ToneDb(plain.samples, 2, 44100, 125), 6.02, 0.1);

    // 5.1 AC-3: kept, or mixed down to stereo.
    AudioRun six, two;
    ASSERT_EQ(six.Build(L"a_ac3_51.avi"), S_OK);
    ASSERT_EQ(six.Play(), S_OK);
    EXPECT_EQ(six.format.nChannels, 6);
    ASSERT_EQ(two.Build(L"a_ac3_51.avi", [](IBaseFilter* f) { Set(f, audio_feature::kChannelLayout, 1); }), S_OK);
    ASSERT_EQ(two.Play(), S_OK);
    EXPECT_EQ(two.format.nChannels, 2);
    // Frames counts per channel, so mixing six channels down to two must leave it unchanged.
    EXPECT_EQ(two.Frames(), six.Frames());

    // 48 kHz MP3 to 44.1 kHz: the same length of sound.
    AudioRun native, resampled;
    ASSERT_EQ(native.Build(L"a_mp3.avi"), S_OK);
    ASSERT_EQ(native.Play(), S_OK);
    ASSERT_EQ(resampled.Build(L"a_mp3.avi",
                              [](IBaseFilter* f) {
                                  Set(f, audio_feature::kResample, 1);
                                  Set(f, audio_feature::kResampleRate, 44100);
                              }),
              S_OK);
    ASSERT_EQ(resampled.Play(), S_OK);
    EXPECT_EQ(resampled.format.nSamplesPerSec, 44100u);
    // One second goes from 48000 to 44100 frames. The 64 frames of tolerance are about 1.5 ms.
    EXPECT_NEAR(resampled.Frames(), native.Frames() * 44100.0 / 48000.0, 64);
    // The tone must keep its pitch: samples merely relabelled as 44100 Hz would put 440 Hz at 440
    // * 44100 / 48000, about 404 Hz.
    EXPECT_GT(ToneDb(resampled.samples, 2, 44100, 440), -10.0);
}

TEST(AudioTransformDsp, ModuleStartsProcessesEveryBlockAndStops)
{
    // Declared before the runs and therefore destroyed after them, because the transform holds no
    // more than a bare pointer to the module.
    TestBridge bridge;
    AudioRun plain, dsp;
    ASSERT_EQ(plain.Build(L"t_tones.avi"), S_OK);
    ASSERT_EQ(plain.Play(), S_OK);
    ASSERT_EQ(dsp.Build(L"t_tones.avi",
                        [&](IBaseFilter* f) {
                            auto c = Query<IAudioTransformControl>(f, IID_IAudioTransformControl);
                            ASSERT_TRUE(c);
                            ASSERT_EQ(c->SetDspModule(&bridge), S_OK);
                            Set(f, audio_feature::kDsp, 1);
                        }),
              S_OK);
    EXPECT_EQ(bridge.starts, 0);  // not before streaming
    ASSERT_EQ(dsp.Play(), S_OK);
    // Ends streaming, so that the module's Stop has been called before it is counted.
    dsp.run.graph.Stop();
    EXPECT_EQ(bridge.starts, 1);
    EXPECT_EQ(bridge.stops, 1);
    EXPECT_GT(bridge.blocks, 0);
    EXPECT_EQ(bridge.misuse, 0);
    EXPECT_EQ(bridge.lastRate, 44100);
    EXPECT_EQ(bridge.lastChannels, 2);
    ASSERT_EQ(dsp.Frames(), plain.Frames());
    // Halved samples lie at 20 * log10(0.5) = -6.02 dB.
    EXPECT_NEAR(ToneDb(dsp.samples, 2, 44100, 125) - ToneDb(plain.samples, 2, 44100, 125), -6.02, 0.1);

    // A module that lengthens its blocks gets all of them delivered.
    TestBridge doubler;
    doubler.doubling = true;
    AudioRun longer;
    ASSERT_EQ(longer.Build(L"t_tones.avi",
                           [&](IBaseFilter* f) {
                               Query<IAudioTransformControl>(f, IID_IAudioTransformControl)->SetDspModule(&doubler);
                               Set(f, audio_feature::kDsp, 1);
                           }),
              S_OK);
    ASSERT_EQ(longer.Play(), S_OK);
    // Each frame comes out twice, so the count must be exactly double; delivery sized by the input
    // block would lose half of it.
    EXPECT_EQ(longer.Frames(), 2 * plain.Frames());

    // Switched off, or the module detached: blocks pass untouched.
    TestBridge idle;
    AudioRun detached;
    ASSERT_EQ(detached.Build(L"t_tones.avi",
                             [&](IBaseFilter* f) {
                                 auto c = Query<IAudioTransformControl>(f, IID_IAudioTransformControl);
                                 c->SetDspModule(&idle);
                                 c->SetDspModule(nullptr);
                                 Set(f, audio_feature::kDsp, 1);
                             }),
              S_OK);
    ASSERT_EQ(detached.Play(), S_OK);
    EXPECT_EQ(idle.blocks, 0);
    // The module was attached and detached before streaming, so no Start may be left without its
    // Stop.
    EXPECT_EQ(idle.starts, idle.stops);
    // Compared value by value: the kDsp feature without a module must not alter a single sample.
    EXPECT_EQ(detached.samples, plain.samples);
}

// Runs on a graph that is connected but not yet started, since the stream info needs both sides
// connected. The slot numbers are a binary contract: a method inserted or moved in an interface
// fails here even where calls by name still work.
TEST(AudioTransformSlots, EverySlotByNumber)
{
    AudioRun r;
    ASSERT_EQ(r.Build(L"a_mp3.avi"), S_OK);
    IBaseFilter* f = r.run.transform.Get();
    void* a = nullptr;
    ASSERT_EQ(f->QueryInterface(IID_IAudioTransformControl, &a), S_OK);
    void* t = nullptr;
    ASSERT_EQ(f->QueryInterface(IID_ITransformControl, &t), S_OK);

    AudioStreamInfo in = {}, out = {};
    ASSERT_EQ((CallSlot<HRESULT, AudioStreamInfo*, int>(a, 5, &in, 1)), S_OK);
    EXPECT_EQ(in.sampleRate, 48000);
    // Read by byte offset, so a changed layout of AudioStreamInfo shows up: channels must start at
    // byte 12 and formatName at byte 60.
    EXPECT_EQ(*reinterpret_cast<int*>(reinterpret_cast<BYTE*>(&in) + 12), 2);  // channels at byte 12
    EXPECT_STREQ(reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(&in) + 60), L"MP3");
    ASSERT_EQ((CallSlot<HRESULT, AudioStreamInfo*, int>(a, 5, &out, 0)), S_OK);
    EXPECT_EQ(out.sampleFormat, kSample16);
    EXPECT_STREQ(out.formatName, L"PCM");
    wchar_t text[256];
    ASSERT_EQ((CallSlot<HRESULT, wchar_t*, int>(t, 58, text, 256)), S_OK);
    EXPECT_STREQ(text, L"PCM 48000 Hz 2 ch 16 bit");

    EXPECT_EQ((CallSlot<UINT>(a, 18)), 1u);
    wchar_t name[512] = {};
    EXPECT_EQ((CallSlot<HRESULT, int, wchar_t*, int>(a, 19, 0, name, 512)), S_OK);
    EXPECT_NE(name[0], 0);
    EXPECT_EQ((CallSlot<HRESULT, int, wchar_t*, int>(a, 19, 1, name, 512)), E_INVALIDARG);
    EXPECT_EQ((CallSlot<int>(a, 20)), 0);
    EXPECT_EQ((CallSlot<HRESULT, int>(a, 21, 0)), S_OK);
    EXPECT_EQ((CallSlot<HRESULT, int>(a, 21, 1)), E_INVALIDARG);

    // Band features report the range the player scales its percent into.
    FeatureInfo info = {};
    ASSERT_EQ((CallSlot<HRESULT, int, FeatureInfo*>(t, 63, EqualizerBandFeature(9), &info)), S_OK);
    EXPECT_EQ(info.minimum, 0);
    EXPECT_EQ(info.maximum, 1000);
    // A value one above the maximum of 1000 is refused, not clamped.
    EXPECT_EQ((CallSlot<HRESULT, int, int>(t, 6, 2435, 1001)), E_INVALIDARG);
    EXPECT_EQ((CallSlot<HRESULT, int, int>(t, 6, 2462, 30)), S_FALSE);  // kept without effect
    EXPECT_EQ((CallSlot<int, int>(t, 5, 2462)), 30);
    EXPECT_NE((CallSlot<HRESULT, int, FeatureInfo*>(t, 63, 2462, &info)), S_OK);
    EXPECT_EQ((CallSlot<HRESULT, int>(t, 71, 2462)), S_OK);
    // The call to slot 71 has put the stored 30 back to 0.
    EXPECT_EQ((CallSlot<int, int>(t, 5, 2462)), 0);

    // Time shift: half a second later.
    EXPECT_EQ((CallSlot<HRESULT, LONGLONG>(a, 33, 5000000)), S_OK);
    // DSP module slot: null is accepted at any time.
    EXPECT_EQ((CallSlot<HRESULT, void*>(a, 8, nullptr)), S_OK);
    // Both references came from QueryInterface and are given back here; the rig's own pointer
    // keeps the filter alive for the run.
    static_cast<IUnknown*>(a)->Release();
    static_cast<IUnknown*>(t)->Release();
    ASSERT_EQ(r.Play(), S_OK);
    ASSERT_FALSE(r.events.empty());
    // The shift is 5000000 units of 100 ns, and the first sample may miss it by 1 ms.
    EXPECT_NEAR(double(r.events.front().start), 5000000.0, 10000.0);
}

TEST(AudioTransformSlots, UnconnectedSidesAreReportedAsSuch)
{
    // Constructed first and so destroyed last: the interface pointers below have to be released
    // while COM is still up.
    vaz::dshow::testkit::ComScope com;
    ComPtr<IBaseFilter> f = LoadFilter(L"ovavf.dll", CLSID_AudioTransform);
    ASSERT_TRUE(f);
    auto a = Query<IAudioTransformControl>(f.Get(), IID_IAudioTransformControl);
    ASSERT_TRUE(a);
    AudioStreamInfo info;
    EXPECT_EQ(a->GetStreamInfo(&info, 1), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(a->GetStreamInfo(&info, 0), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(a->GetStreamCount(), 0u);
    // Index 0 is valid only while an input is connected, because SelectStream asks GetStreamCount.
    EXPECT_EQ(a->SelectStream(0), E_INVALIDARG);
    EXPECT_FALSE(Query<ISubtitleControl>(f.Get(), IID_ISubtitleControl));
}

// The system's null renderer behind the transform, as a sink that is not ours.
TEST(AudioTransformWithSystemFilters, PlaysIntoTheSystemNullRenderer)
{
    vaz::dshow::testkit::ComScope com;
    vaz::dshow::testkit::Graph graph;
    ASSERT_EQ(graph.Create(), S_OK);
    CLSID aviSource = {}, nullRenderer = {};
    CLSIDFromString(kAviSource, &aviSource);
    CLSIDFromString(L"{C1F400A4-3F08-11D3-9F0B-006008039E37}", &nullRenderer);
    ComPtr<IBaseFilter> source = LoadFilter(L"ovs.dll", aviSource);
    ComPtr<IBaseFilter> transform = LoadFilter(L"ovavf.dll", CLSID_AudioTransform);
    ComPtr<IBaseFilter> sink;
    ASSERT_EQ(CoCreateInstance(nullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(sink.GetAddressOf())),
              S_OK);
    ASSERT_TRUE(source && transform);
    const std::wstring path = Clip(L"audio\\a_aac.avi");
    ASSERT_EQ(Query<IFileSourceFilter>(source.Get(), IID_IFileSourceFilter)->Load(path.c_str(), nullptr), S_OK);
    graph.Add(source.Get(), L"Source");
    graph.Add(transform.Get(), L"Transform");
    graph.Add(sink.Get(), L"Null");
    ASSERT_EQ(graph.ConnectDirect(source.Get(), transform.Get()), S_OK);
    ASSERT_EQ(graph.ConnectDirect(transform.Get(), sink.Get()), S_OK);
    ComPtr<IMediaFilter> mf;
    graph.Builder()->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(mf.GetAddressOf()));
    // Without a reference clock the renderer does not wait for sample times, so the clip runs as
    // fast as it can be decoded.
    mf->SetSyncSource(nullptr);
    long code = 0;
    EXPECT_EQ(graph.RunToCompletion(30000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
}
