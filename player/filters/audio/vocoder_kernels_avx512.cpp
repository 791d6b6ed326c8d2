// The sixteen-lane (AVX-512 F and DQ) per-bin loops of the phase vocoder: the
// eight-lane arithmetic on twice the bins, lane for lane the same results.
// Everything after the target switch runs only where SixteenLaneKernels()
// found the instructions. Assembled with unaligned vector moves, as the
// eight-lane file is.
#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx2,fma")
#include "player/filters/audio/vocoder_kernels.h"

namespace OvMMPlayer::vocoder {
namespace {

// Comparisons give whole-lane masks as vectors, as the narrower lane sets do.
struct Avx512 {
    using F = __m512;
    using I = __m512i;
    static constexpr int kLanes = 16;
    static F Set(float v) { return _mm512_set1_ps(v); }
    static I ISet(int v) { return _mm512_set1_epi32(v); }
    static F Iota()
    {
        return _mm512_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f,
                              14.0f, 15.0f);
    }
    static F Load(const float* p) { return _mm512_loadu_ps(p); }
    static void Store(float* p, F v) { _mm512_storeu_ps(p, v); }
    static F Add(F a, F b) { return _mm512_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm512_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm512_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm512_div_ps(a, b); }
    // a * b + c, rounded once.
    static F MulAdd(F a, F b, F c) { return _mm512_fmadd_ps(a, b, c); }
    static F Sqrt(F a) { return _mm512_sqrt_ps(a); }
    static F Min(F a, F b) { return _mm512_min_ps(a, b); }
    static F Max(F a, F b) { return _mm512_max_ps(a, b); }
    static F And(F a, F b) { return _mm512_and_ps(a, b); }
    static F AndNot(F a, F b) { return _mm512_andnot_ps(a, b); }
    static F Xor(F a, F b) { return _mm512_xor_ps(a, b); }
    static F MaskVector(__mmask16 m) { return _mm512_castsi512_ps(_mm512_movm_epi32(m)); }
    static F CmpGt(F a, F b) { return MaskVector(_mm512_cmp_ps_mask(a, b, _CMP_GT_OQ)); }
    static F CmpLt(F a, F b) { return MaskVector(_mm512_cmp_ps_mask(a, b, _CMP_LT_OQ)); }
    // a where the mask is set, else b.
    static F Blend(F mask, F a, F b)
    {
        return _mm512_mask_blend_ps(_mm512_movepi32_mask(_mm512_castps_si512(mask)), b, a);
    }
    static I TruncToInt(F v) { return _mm512_cvttps_epi32(v); }
    static I RoundToInt(F v) { return _mm512_cvtps_epi32(v); }
    static F ToFloat(I v) { return _mm512_cvtepi32_ps(v); }
    static F AsFloat(I v) { return _mm512_castsi512_ps(v); }
    static I IAdd(I a, I b) { return _mm512_add_epi32(a, b); }
    static I ISub(I a, I b) { return _mm512_sub_epi32(a, b); }
    static I IAnd(I a, I b) { return _mm512_and_si512(a, b); }
    static I IXor(I a, I b) { return _mm512_xor_si512(a, b); }
    static I ICmpEq(I a, I b) { return _mm512_movm_epi32(_mm512_cmpeq_epi32_mask(a, b)); }
    static I IShiftLeft(I v, int n) { return _mm512_slli_epi32(v, n); }
    static I IShiftRightArith(I v, int n) { return _mm512_srai_epi32(v, n); }
};

void AnalyseSixteen(const FrameParams& p, const float* re, const float* im, float* lastPhase, float* magn, float* freq)
{
    Analyse<Avx512>(p, re, im, lastPhase, magn, freq);
}

void SynthesiseSixteen(const FrameParams& p, const float* synMagn, const float* synFreq, float* phaseSum, float* re,
                       float* im)
{
    Synthesise<Avx512>(p, synMagn, synFreq, phaseSum, re, im);
}

// Values first .. first + 31 of an analysis array, picked by offset (0 .. 31);
// what lies past the array reads as zero. Always inlined: a call would pass
// the vectors through memory.
inline __attribute__((always_inline)) __m512 PickFromTwo(const float* values, int first, __m512i offset)
{
    const int left = kPaddedBins - first;
    const __mmask16 low = left >= 16 ? 0xFFFF : static_cast<__mmask16>((1u << left) - 1);
    const __m512 high =
        left >= 32   ? _mm512_loadu_ps(values + first + 16)
        : left <= 16 ? _mm512_setzero_ps()
                     : _mm512_maskz_loadu_ps(static_cast<__mmask16>((1u << (left - 16)) - 1), values + first + 16);
    return _mm512_permutex2var_ps(_mm512_maskz_loadu_ps(low, values + first), offset, high);
}

// The eight-lane mapping on sixteen bins at a time. Where the sources of the
// sixteen bins lie within 32 bins (pitch factors above about one half), two
// loads and a permute fetch them, far cheaper than a gather.
void MapSixteen(const FrameParams& p, const float* anaMagn, const float* anaFreq, float* synMagn, float* synFreq)
{
    const __m512 factor = _mm512_set1_ps(p.pitchFactor), zero = _mm512_setzero_ps();
    const __m512i laneIndex = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int k = 0; k < kPaddedBins; k += 16) {
        const __m512i j =
            _mm512_cvttps_epi32(_mm512_div_ps(_mm512_add_ps(_mm512_set1_ps(float(k)), Avx512::Iota()), factor));
        const __m512i bin = _mm512_add_epi32(_mm512_set1_epi32(k), laneIndex);
        const __mmask16 valid = _mm512_cmpgt_epi32_mask(_mm512_set1_epi32(kHalf), j) &
                                _mm512_cmpgt_epi32_mask(j, _mm512_set1_epi32(-1)) &
                                _mm512_cmpgt_epi32_mask(_mm512_set1_epi32(kHalf + 1), bin);
        __m512 magn = zero, freq = zero;
        if (valid) {
            const int first = _mm512_mask_reduce_min_epi32(valid, j);
            if (_mm512_mask_reduce_max_epi32(valid, j) - first < 32) {
                const __m512i offset = _mm512_sub_epi32(j, _mm512_set1_epi32(first));
                magn = _mm512_maskz_mov_ps(valid, PickFromTwo(anaMagn, first, offset));
                freq = _mm512_maskz_mov_ps(valid, PickFromTwo(anaFreq, first, offset));
            } else {
                const __m512i safe = _mm512_maskz_mov_epi32(valid, j);
                magn = _mm512_mask_i32gather_ps(zero, valid, safe, anaMagn, 4);
                freq = _mm512_mask_i32gather_ps(zero, valid, safe, anaFreq, 4);
            }
        }
        const __mmask16 louder = valid & _mm512_cmp_ps_mask(magn, zero, _CMP_GT_OQ);
        const __m512 f = _mm512_maskz_mul_ps(louder, factor, freq);
        _mm512_storeu_ps(synMagn + k, _mm512_maskz_mov_ps(louder, magn));
        _mm512_storeu_ps(synFreq + k, f);
        unsigned empty = valid & _mm512_cmp_ps_mask(f, zero, _CMP_EQ_OQ);
        if (k == 0)
            empty &= ~1u;
        for (; empty; empty &= empty - 1) {
            const int b = k + __builtin_ctz(empty);
            synMagn[b] = synMagn[b - 1];
            synFreq[b] = synFreq[b - 1];
        }
    }
}

const Kernels kSixteen = {AnalyseSixteen, MapSixteen, SynthesiseSixteen, 16};

}  // namespace
}  // namespace OvMMPlayer::vocoder

#pragma GCC pop_options

namespace OvMMPlayer::vocoder {

const Kernels* SixteenLaneKernels()
{
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
    }();
    return available ? &kSixteen : nullptr;
}

}  // namespace OvMMPlayer::vocoder
