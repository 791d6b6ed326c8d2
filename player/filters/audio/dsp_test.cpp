// FFT, pitch shifter and resampler on plain buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <vector>

extern "C" {
#include <libavcodec/avfft.h>
}

#include "player/filters/audio/channel_resampler.h"
#include "player/filters/audio/fft.h"
#include "player/filters/audio/pitch_shifter.h"
#include "player/filters/audio/vocoder_kernels.h"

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
    // A tone crosses zero twice a period, hence the halving. 1000 Hz over 8192 samples at 44100
    // gives about 371 crossings, and 371 / 2 * 44100 / 8192 = 998.6 Hz; one crossing more or less
    // moves the result by 2.7 Hz.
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
        // 2048 floats are 1024 complex values with real and imaginary parts interleaved, the
        // layout of FFTComplex that the casts below rely on.
        std::vector<float> ours = RandomSignal(2048, 7 + inverse);
        // FFmpeg's vector code wants 32-byte aligned data.
        alignas(32) static float theirs[2048];
        std::copy(ours.begin(), ours.end(), theirs);
        ComplexFft(ours.data(), 1024, inverse ? +1 : -1);
        FFTContext* ctx = inverse ? g_ffmpegFft.inverse : g_ffmpegFft.forward;
        ASSERT_NE(ctx, nullptr);
        // av_fft_calc expects its input in the permuted order this call makes; without it the
        // outputs would not be those of the same signal.
        av_fft_permute(ctx, reinterpret_cast<FFTComplex*>(theirs));
        av_fft_calc(ctx, reinterpret_cast<FFTComplex*>(theirs));
        double err = 0, ref = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            err = std::max(err, static_cast<double>(std::fabs(ours[i] - theirs[i])));
            ref = std::max(ref, static_cast<double>(std::fabs(theirs[i])));
        }
        // The largest error is held against the largest output, as single-precision rounding grows
        // with the values summed.
        EXPECT_LT(err / ref, 1e-5);
    }
}

TEST(FftTest, RoundTripAndOtherSizes)
{
    for (int n : {2, 8, 1024, 16384}) {
        SCOPED_TRACE(n);
        std::vector<float> x = RandomSignal(2 * n, n), y = x;
        // Forward then inverse multiplies the signal by n, as neither direction scales, so the
        // comparison divides by n again.
        ComplexFft(y.data(), n, -1);
        ComplexFft(y.data(), n, +1);
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(y[i] / n, x[i], 2e-4) << i;
    }
    float c = 0, s = 0;
    // The twiddle for 8 is the cosine of an eighth of a turn, about 0.7071. 12, no power of two,
    // is refused, and so is 16384, although ComplexFft has just transformed that many points.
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
    // The output starts at 9 so that the zeros checked below must have been written by the call
    // and cannot be left over.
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
        // 24576 samples in steps of 1000 end with a short call of 576, so frames straddle calls
        // and the shifter has to carry its state from one to the next.
        for (size_t i = 0; i < n; i += 1000)  // odd chunk sizes, in place
            ps.ProcessChannel(factor, static_cast<long>(std::min<size_t>(1000, n - i)), 1024, 4,
                              static_cast<float>(rate), out.data() + i, out.data() + i, 3);
        // The first 8192 samples hold the delay and the build-up of the overlapping frames; the
        // frequency is read from the next 8192. The tolerance scales with the factor: 500 Hz
        // within 12.5 at a factor of 0.5.
        const float* steady = out.data() + 8192;
        EXPECT_NEAR(ZeroCrossingFrequency(steady, 8192, rate), 1000.0 * factor, 25.0 * factor);
    }
}

// The eight-lane loops and the paired transform give what the four-lane,
// one-channel path gives, within single-precision rounding.
TEST(PitchShifterTest, WiderLanesMatchFourLanesBinForBin)
{
    std::vector<const vocoder::Kernels*> wider;
    for (const vocoder::Kernels* k : {vocoder::EightLaneKernels(), vocoder::SixteenLaneKernels()})
        if (k)
            wider.push_back(k);
    if (wider.empty())
        GTEST_SKIP() << "no AVX2 and FMA here";
    const vocoder::Kernels& four = vocoder::FourLaneKernels();
    constexpr int n = vocoder::kPaddedBins;
    std::vector<float> re = RandomSignal(n, 1), im = RandomSignal(n, 2), phase = RandomSignal(n, 3);
    for (int k = 0; k < 40; ++k)
        re[k * 13] = im[k * 13] = 0.0f;  // silent bins: no frequency, the neighbour's is taken
    for (const vocoder::Kernels* wide : wider)
        for (float factor : {0.5f, 0.6667f, 1.0f, 1.5f, 2.0f}) {
            SCOPED_TRACE(factor);
            SCOPED_TRACE(wide->lanes);
            // Bins of 48000 / 1024 = 46.875 Hz, a phase advance of a quarter turn per bin for a
            // step of 256 samples in 1024, four overlapping frames, then the factor under test.
            const vocoder::FrameParams p{48000.0f / 1024, 2.0f * vocoder::kPi * 256 / 1024, 4.0f, factor};
            // analyse takes the last phases as input and output, so each kernel set needs its own
            // copy of the same starting values.
            std::vector<float> last4 = phase, last8 = phase, magn4(n), magn8(n), freq4(n), freq8(n);
            four.analyse(p, re.data(), im.data(), last4.data(), magn4.data(), freq4.data());
            wide->analyse(p, re.data(), im.data(), last8.data(), magn8.data(), freq8.data());
            for (int k = 0; k <= vocoder::kHalf; ++k) {
                ASSERT_NEAR(last8[k], last4[k], 2e-6) << k;
                ASSERT_NEAR(magn8[k], magn4[k], 2e-6f * (1 + magn4[k])) << k;
                ASSERT_NEAR(freq8[k], freq4[k], 0.01f) << k;
            }
            // A factor at or below zero maps nothing but bin 0 (it used to read
            // before the analysis arrays).
            {
                const vocoder::FrameParams bad{p.binWidth, p.expected, p.over, -1.0f};
                // The fill of 7 shows that map itself clears the bins nothing is mapped to. Bin 0
                // is left out of the check because 0 times any factor is still bin 0.
                std::vector<float> m4(n, 7.0f), f4(n, 7.0f), m8(n, 7.0f), f8(n, 7.0f);
                four.map(bad, magn4.data(), freq4.data(), m4.data(), f4.data());
                wide->map(bad, magn4.data(), freq4.data(), m8.data(), f8.data());
                for (int k = 1; k <= vocoder::kHalf; ++k) {
                    ASSERT_EQ(m4[k], 0.0f) << k;
                    ASSERT_EQ(m8[k], 0.0f) << k;
                }
            }
            // The mapping only moves values: the same inputs give the same bins.
            std::vector<float> synMagn4(n, 7.0f), synMagn8(n, 7.0f), synFreq4(n, 7.0f), synFreq8(n, 7.0f);
            // Both sets get the four-lane analysis as input, so rounding differences of the
            // earlier stage cannot reach this one and the results can be compared exactly.
            four.map(p, magn4.data(), freq4.data(), synMagn4.data(), synFreq4.data());
            wide->map(p, magn4.data(), freq4.data(), synMagn8.data(), synFreq8.data());
            for (int k = 0; k <= vocoder::kHalf; ++k) {
                ASSERT_EQ(synMagn8[k], synMagn4[k]) << k;
                ASSERT_EQ(synFreq8[k], synFreq4[k]) << k;
            }
            std::vector<float> sum4 = phase, sum8 = phase, re4(n), re8(n), im4(n), im8(n);
            // The running phase grows by up to ~800 radians a frame before it is
            // wrapped, so rounding moves it by ~1e-4 radians a frame.
            four.synthesise(p, synMagn4.data(), synFreq4.data(), sum4.data(), re4.data(), im4.data());
            wide->synthesise(p, synMagn4.data(), synFreq4.data(), sum8.data(), re8.data(), im8.data());
            for (int k = 0; k <= vocoder::kHalf; ++k) {
                ASSERT_LE(std::fabs(sum4[k]), 3.1417f) << k;
                // Phases are compared modulo a full turn, since one set may wrap to just below pi
                // and the other to just above -pi. 3.1415 and -3.1415 differ by 6.2830, yet the
                // remainder is only about 0.0002 in size.
                ASSERT_NEAR(std::remainder(sum8[k] - sum4[k], 2 * vocoder::kPi), 0.0f, 2e-4f) << k;
                // A phase error shifts the real and imaginary parts in proportion to the
                // magnitude, so the limit grows with it; the 1 keeps it above zero for silent
                // bins.
                const float scale = 2e-4f * (1 + synMagn4[k]);
                ASSERT_NEAR(re8[k], re4[k], scale) << k;
                ASSERT_NEAR(im8[k], im4[k], scale) << k;
            }
        }
}

// Sixteen lanes do the eight-lane arithmetic on more bins at once: the
// same values exactly.
TEST(PitchShifterTest, SixteenLanesGiveTheEightLaneValues)
{
    const vocoder::Kernels *eight = vocoder::EightLaneKernels(), *sixteen = vocoder::SixteenLaneKernels();
    if (!eight || !sixteen)
        GTEST_SKIP() << "no AVX-512 here";
    constexpr int n = vocoder::kPaddedBins;
    std::vector<float> re = RandomSignal(n, 4), im = RandomSignal(n, 5), phase = RandomSignal(n, 6);
    for (int k = 0; k < 30; ++k)
        re[k * 17] = im[k * 17] = 0.0f;
    for (float factor : {0.25f, 0.5f, 0.6667f, 1.5f, 2.0f, -1.0f}) {  // 0.25: gathered
        SCOPED_TRACE(factor);
        const vocoder::FrameParams p{44100.0f / 1024, 2.0f * vocoder::kPi * 256 / 1024, 4.0f, factor};
        // One row of seven arrays per kernel set: last phases, analysis magnitudes and
        // frequencies, mapped magnitudes and frequencies, running phases, real parts.
        std::vector<float> out[2][7];
        const vocoder::Kernels* sets[2] = {eight, sixteen};
        for (int s = 0; s < 2; ++s) {
            std::vector<float>* o = out[s];
            o[0] = phase;
            o[1] = o[2] = o[3] = o[4] = o[6] = std::vector<float>(n, 7.0f);
            sets[s]->analyse(p, re.data(), im.data(), o[0].data(), o[1].data(), o[2].data());
            sets[s]->map(p, o[1].data(), o[2].data(), o[3].data(), o[4].data());
            o[5] = phase;
            // The imaginary parts go into array 1, whose analysis magnitudes map has already used.
            // The final comparison therefore sees those magnitudes only through the mapped bins,
            // and the order of the three calls must stay.
            sets[s]->synthesise(p, o[3].data(), o[4].data(), o[5].data(), o[6].data(), o[1].data());
        }
        for (int a = 0; a < 7; ++a)
            for (int k = 0; k <= vocoder::kHalf; ++k)
                ASSERT_EQ(out[1][a][k], out[0][a][k]) << a << ":" << k;
    }
}

TEST(PitchShifterTest, ChannelPairsMatchOneChannelAtATime)
{
    const double rate = 48000;
    const size_t n = 1024 * 30;
    std::vector<float> a(n), b(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        a[i] = static_cast<float>(0.4 * std::sin(2 * 3.14159265358979 * 440 * t) +
                                  0.1 * std::sin(2 * 3.14159265358979 * 3000 * t));
        // At 0.01 against 0.4 this channel shows whatever the pair leaks from its neighbour: the
        // limit of 1e-4 below is 1% of this tone but only 0.025% of the other.
        b[i] = static_cast<float>(0.01 * std::sin(2 * 3.14159265358979 * 1234 * t));  // far quieter
    }
    // Lanes::Four tests the pairing alone; Lanes::Widest adds the widest kernels to it, while the
    // reference stays on four lanes with one channel at a time.
    for (PitchShifter::Lanes lanes : {PitchShifter::Lanes::Four, PitchShifter::Lanes::Widest}) {
        SCOPED_TRACE(static_cast<int>(lanes));
        PitchShifter single(PitchShifter::Lanes::Four), paired(lanes);
        std::vector<float> a1 = a, b1 = b, a2 = a, b2 = b;
        for (size_t i = 0; i < n; i += 1000) {
            const long chunk = static_cast<long>(std::min<size_t>(1000, n - i));
            // One shifter serves both streams in turn; the last argument, 2 or 3, keeps their
            // running states apart.
            single.ProcessChannel(0.6667f, chunk, 1024, 4, 48000, a1.data() + i, a1.data() + i, 2);
            single.ProcessChannel(0.6667f, chunk, 1024, 4, 48000, b1.data() + i, b1.data() + i, 3);
            paired.ProcessChannelPair(0.6667f, chunk, 1024, 4, 48000, a2.data() + i, a2.data() + i, 2, b2.data() + i,
                                      b2.data() + i, 3);
        }
        double errA = 0, errB = 0, levelB = 0;
        for (size_t i = 0; i < n; ++i) {
            errA = std::max(errA, static_cast<double>(std::fabs(a2[i] - a1[i])));
            errB = std::max(errB, static_cast<double>(std::fabs(b2[i] - b1[i])));
            levelB = std::max(levelB, static_cast<double>(std::fabs(b1[i])));
        }
        // Without a real tone in b two silent outputs would agree and the limits below would prove
        // nothing.
        ASSERT_GT(levelB, 0.005);
        // Rounding of the running phases (see above), against tones of 0.5 and 0.01.
        EXPECT_LT(errA, 1e-3);
        EXPECT_LT(errB, 1e-4);
    }
}

TEST(ChannelResamplerTest, Construction)
{
    ChannelResampler down(2, 48000, 44100, true);
    EXPECT_EQ(down.Width(), 8);
    EXPECT_EQ(down.Holdover(), 4);
    // MulDiv forms the product in 64 bits and rounds to nearest: 48000 * 524288 = 25165824000
    // would overflow 32 bits, and divided by 44100 it gives 570653.6, so the step is 570654, or
    // 1.0884 input samples per output.
    EXPECT_EQ(down.Step(), MulDiv(48000, 0x80000, 44100));
    for (int row = 0; row < 256; ++row) {
        int sum = 0;
        for (int t = 0; t < 8; ++t)
            sum += down.Taps()[row * 8 + t];
        // 16384 stands for a gain of 1; the allowance of 8 is one unit of rounding for each of the
        // 8 taps.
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

TEST(ChannelResamplerTest, DeclaredRatesFarAboveAnyRealOne)
{
    // The filter's width follows the rate ratio: it stays within the 512-sample history,
    // and a rate whose step would overflow the position is refused.
    struct Case {
        int rate;
        bool usable;
    } cases[] = {{384000, true}, {12000000, true}, {20000000, false}, {INT_MAX, false}};
    // Against 48000 the rates give ratios of 8, 250, about 417 and far more; the limit is 256, so
    // the first two are taken and the others refused.
    for (const Case& c : cases) {
        ChannelResampler r(2, c.rate, 48000, true);
        ASSERT_EQ(r.IsUsable(), c.usable) << c.rate;
        EXPECT_LE(r.Width(), 128) << c.rate;
        std::vector<int16_t> in(4096, 1200), out(64, 0);
        long total = 0;
        for (int block = 0; block < 20; ++block) {
            const int got = r.Convert(reinterpret_cast<BYTE*>(in.data()), int(in.size()),
                                      reinterpret_cast<BYTE*>(out.data()), int(out.size()));
            ASSERT_LE(got, int(out.size()));
            total += got;
            for (int i = 0; i < got && block > 2; ++i)
                ASSERT_NEAR(out[i], 1200, 2) << c.rate << " " << block << ":" << i;
        }
        EXPECT_EQ(total > 0, c.usable) << c.rate;
    }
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

    // 16-bit, any signal: each output is its taps' row over the history (the
    // stream behind width / 2 zeros), rounded, whatever the block sizes.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> level(-32768, 32767), size(1, 700);
    ChannelResampler exact(2, 48000, 44100, true);
    // The stream starts with 4 zeros, matching the holdover in the resampler's history, so index 0
    // here is the first sample the first output uses.
    std::vector<int16_t> stream(exact.Width() / 2, 0), produced;
    for (int block = 0; block < 60; ++block) {
        std::vector<int16_t> chunk(size(rng)), got(chunk.size());
        for (int16_t& v : chunk)
            v = static_cast<int16_t>(level(rng));
        stream.insert(stream.end(), chunk.begin(), chunk.end());
        const int n = exact.Convert(reinterpret_cast<BYTE*>(chunk.data()), static_cast<int>(chunk.size()),
                                    reinterpret_cast<BYTE*>(got.data()), static_cast<int>(got.size()));
        produced.insert(produced.end(), got.begin(), got.begin() + n);
    }
    ASSERT_GT(produced.size(), 10000u);
    for (size_t k = 0; k < produced.size(); ++k) {
        // The position is computed anew for each output in 64 bits, as thousands of steps exceed
        // 32. Bits 19 and up pick the first sample, the top 8 of the 19 fraction bits the taps'
        // row: output 1 is at 570654, which is sample 1 with the fraction 46366, and 46366 >> 11
        // gives row 22.
        const int64_t position = static_cast<int64_t>(k) * exact.Step();
        const int* taps = exact.Taps() + ((position >> 11) & 255) * exact.Width();
        int64_t sum = 0;
        for (int t = 0; t < exact.Width(); ++t)
            sum += static_cast<int64_t>(stream[(position >> 19) + t]) * taps[t];
        // Taps scale by 16384, so 0x20000000 is 32768 * 16384 and sums beyond it are clamped.
        // Adding 8192, half a unit, before the shift rounds to nearest: 24576 is 1.5 and gives 2.
        const int want = sum < -0x20000000  ? -32768
                         : sum < 0x20000000 ? static_cast<int16_t>((sum + 8192) >> 14)
                                            : 32767;
        ASSERT_EQ(produced[k], want) << k;
    }

    // 8-bit: full scale stays inside 0..255 at both ends.
    for (BYTE level : {BYTE{0}, BYTE{255}}) {
        // 2000 samples at 96000 make about 918 at 44100, so the room for 900 sets the count. The
        // first 100 outputs are skipped, as they can draw on history from before the block.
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
    // 11520000 samples, or 11520 calls on the same shifter, so that errors in its running phases
    // have time to add up.
    const size_t total = static_cast<size_t>(rate * 240);  // four minutes
    PitchShifter ps;
    std::vector<float> buf(chunk);
    std::vector<float> early, late;
    size_t done = 0;
    while (done < total) {
        // The modulo keeps the sine's argument small, where it is accurate, and joins without a
        // jump because 48000 samples hold exactly 12000 periods. Each period is just 4 samples
        // long.
        for (long i = 0; i < chunk; ++i)
            buf[i] = static_cast<float>(
                0.5 * std::sin(2 * 3.14159265358979 * freq / rate * static_cast<double>((done + i) % 48000)));
        ps.ProcessChannel(0.5f, chunk, 1024, 4, static_cast<float>(rate), buf.data(), buf.data(), 0);
        if (done >= 20000 && early.size() < 8192)
            early.insert(early.end(), buf.begin(), buf.end());
        // The last 9000 samples are 9 chunks, just enough for late to grow as long as early.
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
