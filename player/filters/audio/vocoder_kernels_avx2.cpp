// The eight-lane (AVX2 and FMA) per-bin loops of the phase vocoder. Everything
// after the target switch runs only where EightLaneKernels() found both.
// The file is assembled with unaligned vector moves: the toolchain keeps the
// stack 16-byte aligned on Windows but spills 32-byte vectors with aligned moves.
#include <immintrin.h>

// The kernel templates are compiled for this target too, so they come after it.
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#include "player/filters/audio/vocoder_kernels.h"

namespace OvMMPlayer::vocoder {
namespace {

struct Avx2 {
    using F = __m256;
    using I = __m256i;
    static constexpr int kLanes = 8;
    static F Set(float v) { return _mm256_set1_ps(v); }
    static I ISet(int v) { return _mm256_set1_epi32(v); }
    static F Iota() { return _mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f); }
    static F Load(const float* p) { return _mm256_loadu_ps(p); }
    static void Store(float* p, F v) { _mm256_storeu_ps(p, v); }
    static F Add(F a, F b) { return _mm256_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm256_div_ps(a, b); }
    // a * b + c, rounded once.
    static F MulAdd(F a, F b, F c) { return _mm256_fmadd_ps(a, b, c); }
    static F Sqrt(F a) { return _mm256_sqrt_ps(a); }
    static F Min(F a, F b) { return _mm256_min_ps(a, b); }
    static F Max(F a, F b) { return _mm256_max_ps(a, b); }
    static F And(F a, F b) { return _mm256_and_ps(a, b); }
    static F AndNot(F a, F b) { return _mm256_andnot_ps(a, b); }
    static F Xor(F a, F b) { return _mm256_xor_ps(a, b); }
    static F CmpGt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    static F CmpLt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    // a where the mask is set, else b.
    static F Blend(F mask, F a, F b) { return _mm256_blendv_ps(b, a, mask); }
    static I TruncToInt(F v) { return _mm256_cvttps_epi32(v); }
    static I RoundToInt(F v) { return _mm256_cvtps_epi32(v); }
    static F ToFloat(I v) { return _mm256_cvtepi32_ps(v); }
    static F AsFloat(I v) { return _mm256_castsi256_ps(v); }
    static I IAdd(I a, I b) { return _mm256_add_epi32(a, b); }
    static I ISub(I a, I b) { return _mm256_sub_epi32(a, b); }
    static I IAnd(I a, I b) { return _mm256_and_si256(a, b); }
    static I IXor(I a, I b) { return _mm256_xor_si256(a, b); }
    static I ICmpEq(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
    static I IShiftLeft(I v, int n) { return _mm256_slli_epi32(v, n); }
    static I IShiftRightArith(I v, int n) { return _mm256_srai_epi32(v, n); }
};

void AnalyseEight(const FrameParams& p, const float* re, const float* im, float* lastPhase, float* magn, float* freq)
{
    Analyse<Avx2>(p, re, im, lastPhase, magn, freq);
}

void SynthesiseEight(const FrameParams& p, const float* synMagn, const float* synFreq, float* phaseSum, float* re,
                     float* im)
{
    Synthesise<Avx2>(p, synMagn, synFreq, phaseSum, re, im);
}

// The serial mapping's result, eight bins at a time: the source bins are
// gathered, and only a bin left without a frequency (rare: silence, or a
// frequency of exactly 0) goes back to bin order to take its lower neighbour's.
void MapGather(const FrameParams& p, const float* anaMagn, const float* anaFreq, float* synMagn, float* synFreq)
{
    const __m256 factor = _mm256_set1_ps(p.pitchFactor), zero = _mm256_setzero_ps();
    const __m256i laneIndex = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int k = 0; k < kPaddedBins; k += 8) {
        const __m256i j =
            _mm256_cvttps_epi32(_mm256_div_ps(_mm256_add_ps(_mm256_set1_ps(float(k)), Avx2::Iota()), factor));
        const __m256i bin = _mm256_add_epi32(_mm256_set1_epi32(k), laneIndex);
        const __m256i inRange = _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(kHalf), j),
                                                                  _mm256_cmpgt_epi32(j, _mm256_set1_epi32(-1))),
                                                 _mm256_cmpgt_epi32(_mm256_set1_epi32(kHalf + 1), bin));
        const __m256 valid = _mm256_castsi256_ps(inRange);
        const __m256i safe = _mm256_and_si256(j, inRange);
        const __m256 magn = _mm256_mask_i32gather_ps(zero, anaMagn, safe, valid, 4);
        const __m256 freq = _mm256_mask_i32gather_ps(zero, anaFreq, safe, valid, 4);
        const __m256 louder = _mm256_and_ps(valid, _mm256_cmp_ps(magn, zero, _CMP_GT_OQ));
        const __m256 f = _mm256_and_ps(louder, _mm256_mul_ps(factor, freq));
        _mm256_storeu_ps(synMagn + k, _mm256_and_ps(louder, magn));
        _mm256_storeu_ps(synFreq + k, f);
        int empty = _mm256_movemask_ps(_mm256_and_ps(valid, _mm256_cmp_ps(f, zero, _CMP_EQ_OQ)));
        if (k == 0)
            empty &= ~1;
        for (; empty; empty &= empty - 1) {
            const int b = k + __builtin_ctz(empty);
            synMagn[b] = synMagn[b - 1];
            synFreq[b] = synFreq[b - 1];
        }
    }
}

const Kernels kEight = {AnalyseEight, MapGather, SynthesiseEight, 8};

}  // namespace
}  // namespace OvMMPlayer::vocoder

#pragma GCC pop_options

namespace OvMMPlayer::vocoder {
namespace {

bool HasAvx2AndFma()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

}  // namespace

const Kernels* EightLaneKernels()
{
    static const bool available = HasAvx2AndFma();
    return available ? &kEight : nullptr;
}

}  // namespace OvMMPlayer::vocoder
