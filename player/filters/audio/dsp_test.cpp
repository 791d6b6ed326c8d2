// FFT, pitch shifter and resampler on plain buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

extern "C" {
#include <libavcodec/avfft.h>
}

#include "player/filters/audio/channel_resampler.h"
#include "player/filters/audio/fft.h"
#include "player/filters/audio/pitch_shifter.h"

using namespace OvMMPlayer;

namespace {

std::vector<float> RandomSignal(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v)
        x = d(rng);
    return v;
}

// Dominant frequency from the zero crossings of a steady stretch.
double ZeroCrossingFrequency(const float* x, size_t n, double rate)
{
    int crossings = 0;
    for (size_t i = 1; i < n; ++i)
        if ((x[i - 1] < 0) != (x[i] < 0))
            ++crossings;
    return crossings / 2.0 * rate / n;
}

// FFmpeg's transforms are set up before any test starts threads: its one-time
// table set-up can stall under Wine when other threads come and go.
struct FfmpegFft {
    FFTContext* forward = av_fft_init(10, 0);
    FFTContext* inverse = av_fft_init(10, 1);
    ~FfmpegFft()
    {
        av_fft_end(forward);
        av_fft_end(inverse);
    }
};
const FfmpegFft g_ffmpegFft;

TEST(FftTest, MatchesFfmpegBothWays)
{
    for (int inverse = 0; inverse <= 1; ++inverse) {
        SCOPED_TRACE(inverse);
        std::vector<float> ours = RandomSignal(2048, 7 + inverse);
        // FFmpeg's vector code wants 32-byte aligned data.
        alignas(32) static float theirs[2048];
        std::copy(ours.begin(), ours.end(), theirs);
        ComplexFft(ours.data(), 1024, inverse ? +1 : -1);
        FFTContext* ctx = inverse ? g_ffmpegFft.inverse : g_ffmpegFft.forward;
        ASSERT_NE(ctx, nullptr);
        av_fft_permute(ctx, reinterpret_cast<FFTComplex*>(theirs));
        av_fft_calc(ctx, reinterpret_cast<FFTComplex*>(theirs));
        double err = 0, ref = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            err = std::max(err, static_cast<double>(std::fabs(ours[i] - theirs[i])));
            ref = std::max(ref, static_cast<double>(std::fabs(theirs[i])));
        }
        EXPECT_LT(err / ref, 1e-5);
    }
}

TEST(FftTest, RoundTripAndOtherSizes)
{
    for (int n : {2, 8, 1024, 16384}) {
        SCOPED_TRACE(n);
        std::vector<float> x = RandomSignal(2 * n, n), y = x;
        ComplexFft(y.data(), n, -1);
        ComplexFft(y.data(), n, +1);
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(y[i] / n, x[i], 2e-4) << i;
    }
    float c = 0, s = 0;
    EXPECT_TRUE(FftTwiddle(8, &c, &s));
    EXPECT_NEAR(c, std::cos(2 * 3.14159265 / 8), 1e-6);
    EXPECT_FALSE(FftTwiddle(12, &c, &s));
    EXPECT_FALSE(FftTwiddle(16384, &c, &s));
}

TEST(PitchShifterTest, DelayAndLimits)
{
    PitchShifter ps;
    // The codec library's transform when ovcodec.dll is beside the program, else our own.
    HMODULE codec = LoadLibraryW(L"ovcodec.dll");
    EXPECT_EQ(codec != nullptr, ps.UsesCodecLibraryFft());
    if (codec)
        FreeLibrary(codec);
    std::vector<float> in(1024), out(1024, 9.0f);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<float>(0.5 * std::sin(i * 0.2));
    ps.ProcessChannel(1.0f, 1024, 1024, 4, 44100, in.data(), out.data(), 0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    // Over 1024 samples nothing happens at all.
    std::vector<float> big(1025, 1.0f), bigOut(1025, 3.0f);
    ps.ProcessChannel(1.0f, 1025, 1024, 4, 44100, big.data(), bigOut.data(), 1);
    EXPECT_EQ(bigOut[0], 3.0f);
    EXPECT_EQ(bigOut[1024], 3.0f);
}

TEST(PitchShifterTest, FactorScalesTheTone)
{
    const double rate = 44100;
    const size_t n = 1024 * 24;
    std::vector<float> tone(n);
    for (size_t i = 0; i < n; ++i)
        tone[i] = static_cast<float>(0.5 * std::sin(2 * 3.14159265358979 * 1000.0 * i / rate));
    for (float factor : {1.0f, 0.5f, 1.5f}) {
        SCOPED_TRACE(factor);
        PitchShifter ps;
        std::vector<float> out = tone;
        for (size_t i = 0; i < n; i += 1000)  // odd chunk sizes, in place
            ps.ProcessChannel(factor, static_cast<long>(std::min<size_t>(1000, n - i)), 1024, 4,
                              static_cast<float>(rate), out.data() + i, out.data() + i, 3);
        const float* steady = out.data() + 8192;
        EXPECT_NEAR(ZeroCrossingFrequency(steady, 8192, rate), 1000.0 * factor, 25.0 * factor);
    }
}

TEST(ChannelResamplerTest, Construction)
{
    ChannelResampler down(2, 48000, 44100, true);
    EXPECT_EQ(down.Width(), 8);
    EXPECT_EQ(down.Holdover(), 4);
    EXPECT_EQ(down.Step(), MulDiv(48000, 0x80000, 44100));
    for (int row = 0; row < 256; ++row) {
        int sum = 0;
        for (int t = 0; t < 8; ++t)
            sum += down.Taps()[row * 8 + t];
        ASSERT_NEAR(sum, 16384, 8) << row;
    }
    ChannelResampler same(2, 44100, 44100, true);
    EXPECT_EQ(same.Step(), 0x80000);
    EXPECT_EQ(same.Width(), 1);
    EXPECT_EQ(same.Taps(), nullptr);
    ChannelResampler none(0, 48000, 44100, true);
    EXPECT_FALSE(none.IsUsable());
    BYTE b[4] = {};
    EXPECT_EQ(none.Convert(b, 2, b, 2), 0);
}

TEST(ChannelResamplerTest, CountsLevelsAndSaturation)
{
    // 16-bit, 48000 -> 44100: at most 441 of 480, about 441 per 480 over time,
    // and a steady level passes unchanged.
    ChannelResampler r(2, 48000, 44100, true);
    std::vector<int16_t> in(480, 1200), out(441);
    long total = 0;
    for (int block = 0; block < 100; ++block) {
        const int got = r.Convert(reinterpret_cast<BYTE*>(in.data()), 480, reinterpret_cast<BYTE*>(out.data()), 441);
        ASSERT_LE(got, 441);
        total += got;
        if (block > 2) {
            for (int i = 0; i < got; ++i)
                ASSERT_NEAR(out[i], 1200, 2) << block << ":" << i;
        }
    }
    EXPECT_NEAR(total, 44100, 10);

    // Equal rates copy the samples.
    ChannelResampler copy(2, 44100, 44100, true);
    std::vector<int16_t> ramp(300), back(300);
    for (int i = 0; i < 300; ++i)
        ramp[i] = static_cast<int16_t>(i * 100 - 15000);
    EXPECT_EQ(copy.Convert(reinterpret_cast<BYTE*>(ramp.data()), 300, reinterpret_cast<BYTE*>(back.data()), 300), 300);
    EXPECT_EQ(back, ramp);

    // 8-bit: full scale stays inside 0..255 at both ends.
    for (BYTE level : {BYTE{0}, BYTE{255}}) {
        ChannelResampler r8(1, 96000, 44100, true);
        std::vector<BYTE> in8(2000, level), out8(900);
        int got = r8.Convert(in8.data(), 2000, out8.data(), 900);
        ASSERT_GT(got, 800);
        for (int i = 100; i < got; ++i)
            ASSERT_EQ(out8[i], level) << i;
    }
}

}  // namespace

// Hours of playback must not wear the tone down: the running synthesis phase
// of a high bin grows by hundreds of radians per frame, so it has to stay
// bounded or single precision loses it within minutes.
TEST(PitchShifterTest, HighToneStaysCleanAfterMinutes)
{
    const double rate = 48000, freq = 12000;
    const long chunk = 1000;
    const size_t total = static_cast<size_t>(rate * 240);  // four minutes
    PitchShifter ps;
    std::vector<float> buf(chunk);
    std::vector<float> early, late;
    size_t done = 0;
    while (done < total) {
        for (long i = 0; i < chunk; ++i)
            buf[i] = static_cast<float>(
                0.5 * std::sin(2 * 3.14159265358979 * freq / rate * static_cast<double>((done + i) % 48000)));
        ps.ProcessChannel(0.5f, chunk, 1024, 4, static_cast<float>(rate), buf.data(), buf.data(), 0);
        if (done >= 20000 && early.size() < 8192)
            early.insert(early.end(), buf.begin(), buf.end());
        if (done >= total - 9000 && late.size() < 8192)
            late.insert(late.end(), buf.begin(), buf.end());
        done += chunk;
    }
    auto rms = [](const std::vector<float>& v) {
        double s = 0;
        for (float x : v)
            s += static_cast<double>(x) * x;
        return std::sqrt(s / static_cast<double>(v.size()));
    };
    ASSERT_GT(rms(early), 0.05);
    EXPECT_NEAR(rms(late) / rms(early), 1.0, 0.1);
    EXPECT_NEAR(ZeroCrossingFrequency(late.data(), late.size(), rate), freq * 0.5, 100.0);
}
