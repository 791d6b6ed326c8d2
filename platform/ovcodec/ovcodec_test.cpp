// ovcodec.dll loaded by name the way the player binds it: the start-up export
// is there and repeatable, and its FFT gives what FFmpeg's FFT gives directly
// (and what a plain DFT gives, so the sign and scale are the ones callers expect).
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

extern "C" {
#include <libavcodec/avfft.h>
}

namespace {

using InitFn = void();
using FftInitFn = void*(int bits, int inverse);
using FftDataFn = void(void* context, void* data);
using FftEndFn = void(void* context);

// Holds one loaded copy of the DLL for the length of a test. Each test declares it first, so it is
// destroyed last and pointers from Get stay callable until the test returns; none of them may
// outlive it.
struct Library {
    HMODULE module = LoadLibraryW(L"ovcodec.dll");
    ~Library()
    {
        if (module)
            FreeLibrary(module);
    }
    template <class F>
    F* Get(const char* name) const
    {
        // The step through void* lets one template serve function types and plain void alike, so
        // Get<void> can ask merely whether an export exists. Nothing checks F against the real
        // signature; a wrong F still compiles and fails only when called.
        return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
};

// Gives interleaved real and imaginary parts, two floats per point, so 16 points make 32 values.
// The same seed repeats the same signal, which keeps a failure reproducible.
std::vector<float> RandomSignal(size_t points, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<float> v(points * 2);
    for (float& x : v)
        x = d(rng);
    return v;
}

// Complex data at a given offset from a 64-byte boundary.
struct AlignedBuffer {
    // A complex point takes 8 bytes. The spare 128 cover up to 63 bytes lost to rounding plus the
    // offset: 63 + 16 = 79 at most for the offsets used here.
    AlignedBuffer(size_t points, size_t offset) : bytes(points * 8 + 128), at(offset) {}
    float* Fill(const std::vector<float>& v)
    {
        // Rounds up to the next multiple of 64: an address ending in 0x10 moves to 0x40, and an
        // offset of 16 then gives 0x50, a multiple of 16 but not of 32. The returned pointer lies
        // inside bytes, so it is good only while this object lives.
        const uintptr_t base = (reinterpret_cast<uintptr_t>(bytes.data()) + 63) & ~uintptr_t(63);
        float* p = reinterpret_cast<float*>(base + at);
        std::copy(v.begin(), v.end(), p);
        return p;
    }
    std::vector<unsigned char> bytes;
    size_t at;
};

TEST(OvCodec, StartUpExportRunsOnceAndAgain)
{
    Library lib;
    ASSERT_NE(lib.module, nullptr);
    auto* init = lib.Get<InitFn>("avcodec_init");
    ASSERT_NE(init, nullptr);
    init();
    init();
    // Only presence is checked here; the transform tests call these exports.
    for (const char* name : {"av_fft_init", "av_fft_permute", "av_fft_calc", "av_fft_end"})
        EXPECT_NE(lib.Get<void>(name), nullptr) << name;
}

TEST(OvCodec, FftMatchesFfmpegAndPlainDft)
{
    Library lib;
    ASSERT_NE(lib.module, nullptr);
    auto* init = lib.Get<FftInitFn>("av_fft_init");
    auto* permute = lib.Get<FftDataFn>("av_fft_permute");
    auto* calc = lib.Get<FftDataFn>("av_fft_calc");
    auto* end = lib.Get<FftEndFn>("av_fft_end");
    ASSERT_TRUE(init && permute && calc && end);
    const double pi = 3.14159265358979323846;
    for (int inverse : {0, 1}) {
        for (int bits : {4, 10}) {
            const size_t n = size_t(1) << bits;
            // The seeds come out as 4, 10, 14 and 20, so each combination of size and direction
            // gets its own signal.
            const std::vector<float> input = RandomSignal(n, unsigned(bits + 10 * inverse));
            // Ours 16-byte aligned only (as callers keep it), FFmpeg's own 32-byte aligned.
            AlignedBuffer oursBuf(n, 16), directBuf(n, 0);
            float* ours = oursBuf.Fill(input);
            float* direct = directBuf.Fill(input);
            void* ctx = init(bits, inverse);
            ASSERT_NE(ctx, nullptr);
            // Both calls work in place and must run in this order. At offset 16 each one goes
            // through the context's aligned buffer and copies back, so the permuted order has to
            // survive in ours between them.
            permute(ctx, ours);
            calc(ctx, ours);
            end(ctx);
            FFTContext* ref = av_fft_init(bits, inverse);
            av_fft_permute(ref, reinterpret_cast<FFTComplex*>(direct));
            av_fft_calc(ref, reinterpret_cast<FFTComplex*>(direct));
            av_fft_end(ref);
            // Compared exactly, with no tolerance: both sides should do the same arithmetic on the
            // same input, so a detour through the aligned buffer may not change even the rounding.
            EXPECT_EQ(std::vector<float>(ours, ours + 2 * n), std::vector<float>(direct, direct + 2 * n))
                << "bits " << bits << " inverse " << inverse;
            // Unnormalised DFT with e^-i forward, e^+i inverse.
            const double sign = inverse ? 1.0 : -1.0;
            double worst = 0;
            for (size_t k = 0; k < n; ++k) {
                std::complex<double> sum;
                // Reducing k * t modulo n keeps the angle within one turn, where the double stays
                // precise. With n = 16, k = 5 and t = 7, 35 becomes 3, and the angle is 3/16 of a
                // turn.
                for (size_t t = 0; t < n; ++t)
                    sum += std::complex<double>(input[2 * t], input[2 * t + 1]) *
                           std::polar(1.0, sign * 2 * pi * double(k * t % n) / double(n));
                worst = std::max(worst, std::abs(sum - std::complex<double>(ours[2 * k], ours[2 * k + 1])));
            }
            // The bound grows with the number of FFT stages: 0.004 for 16 points, 0.01 for 1024.
            EXPECT_LT(worst, 1e-3 * double(bits)) << "bits " << bits << " inverse " << inverse;
        }
    }
}

// Neither direction scales, so a round trip multiplies the signal by the point count, here 1024;
// the comparison divides it out again.
TEST(OvCodec, ForwardThenInverseGivesTheSignalTimesN)
{
    Library lib;
    auto* init = lib.Get<FftInitFn>("av_fft_init");
    auto* permute = lib.Get<FftDataFn>("av_fft_permute");
    auto* calc = lib.Get<FftDataFn>("av_fft_calc");
    auto* end = lib.Get<FftEndFn>("av_fft_end");
    ASSERT_TRUE(init && permute && calc && end);
    void* fwd = init(10, 0);
    void* inv = init(10, 1);
    const std::vector<float> input = RandomSignal(1024, 5);
    AlignedBuffer buf(1024, 16);
    float* v = buf.Fill(input);
    // Each direction needs its own context and its own permute, as calc leaves its output in
    // natural order.
    permute(fwd, v);
    calc(fwd, v);
    permute(inv, v);
    calc(inv, v);
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR(v[i] / 1024.0f, input[i], 1e-4f) << i;
    end(fwd);
    end(inv);
}

// 1 and 17 are the nearest sizes outside the accepted 2 to 16. With a null context, calc and end
// must return before touching anything.
TEST(OvCodec, SizesOutsideTheRangeGiveNoContextAndNullIsHarmless)
{
    Library lib;
    auto* init = lib.Get<FftInitFn>("av_fft_init");
    auto* calc = lib.Get<FftDataFn>("av_fft_calc");
    auto* end = lib.Get<FftEndFn>("av_fft_end");
    ASSERT_TRUE(init && calc && end);
    EXPECT_EQ(init(1, 0), nullptr);
    EXPECT_EQ(init(17, 0), nullptr);
    float data[8] = {};
    calc(nullptr, data);
    end(nullptr);
}

}  // namespace
