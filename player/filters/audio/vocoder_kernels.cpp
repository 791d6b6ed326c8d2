// The four-lane (SSE2, the x86-64 baseline) per-bin loops of the phase vocoder.
#include "player/filters/audio/vocoder_kernels.h"

#include <emmintrin.h>

#include <cstring>

namespace OvMMPlayer::vocoder {
namespace {

// The operation set that the Analyse and Synthesise templates take as their parameter O; it must
// offer the same names as the wider sets. Comparisons give all-ones or all-zero lanes, which And,
// AndNot and Blend use as masks.
struct Sse2 {
    using F = __m128;
    using I = __m128i;
    static constexpr int kLanes = 4;
    static F Set(float v) { return _mm_set1_ps(v); }
    static I ISet(int v) { return _mm_set1_epi32(v); }
    static F Iota() { return _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f); }
    // Unaligned access, so callers may pass float arrays of any alignment.
    static F Load(const float* p) { return _mm_loadu_ps(p); }
    static void Store(float* p, F v) { _mm_storeu_ps(p, v); }
    static F Add(F a, F b) { return _mm_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm_div_ps(a, b); }
    // a * b + c, rounded twice.
    static F MulAdd(F a, F b, F c) { return _mm_add_ps(_mm_mul_ps(a, b), c); }
    static F Sqrt(F a) { return _mm_sqrt_ps(a); }
    static F Min(F a, F b) { return _mm_min_ps(a, b); }
    static F Max(F a, F b) { return _mm_max_ps(a, b); }
    static F And(F a, F b) { return _mm_and_ps(a, b); }
    // Inverts the first operand, not the second: ~a & b.
    static F AndNot(F a, F b) { return _mm_andnot_ps(a, b); }
    static F Xor(F a, F b) { return _mm_xor_ps(a, b); }
    static F CmpGt(F a, F b) { return _mm_cmpgt_ps(a, b); }
    static F CmpLt(F a, F b) { return _mm_cmplt_ps(a, b); }
    // a where the mask is set, else b.
    static F Blend(F mask, F a, F b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
    // Rounds toward zero, while RoundToInt follows the current rounding mode, by default to
    // nearest with ties to even.
    static I TruncToInt(F v) { return _mm_cvttps_epi32(v); }
    static I RoundToInt(F v) { return _mm_cvtps_epi32(v); }
    static F ToFloat(I v) { return _mm_cvtepi32_ps(v); }
    static F AsFloat(I v) { return _mm_castsi128_ps(v); }
    static I IAdd(I a, I b) { return _mm_add_epi32(a, b); }
    static I ISub(I a, I b) { return _mm_sub_epi32(a, b); }
    static I IAnd(I a, I b) { return _mm_and_si128(a, b); }
    static I IXor(I a, I b) { return _mm_xor_si128(a, b); }
    static I ICmpEq(I a, I b) { return _mm_cmpeq_epi32(a, b); }
    static I IShiftLeft(I v, int n) { return _mm_slli_epi32(v, n); }
    static I IShiftRightArith(I v, int n) { return _mm_srai_epi32(v, n); }
};

void AnalyseFour(const FrameParams& p, const float* re, const float* im, float* lastPhase, float* magn, float* freq)
{
    Analyse<Sse2>(p, re, im, lastPhase, magn, freq);
}

void SynthesiseFour(const FrameParams& p, const float* synMagn, const float* synFreq, float* phaseSum, float* re,
                    float* im)
{
    Synthesise<Sse2>(p, synMagn, synFreq, phaseSum, re, im);
}

// In bin order: a bin left without a frequency takes its lower neighbour's.
void MapSerial(const FrameParams& p, const float* anaMagn, const float* anaFreq, float* synMagn, float* synFreq)
{
    // Zero marks a bin that has no frequency yet, and bins that are never mapped, padding
    // included, stay silent.
    std::memset(synMagn, 0, kPaddedBins * sizeof(float));
    std::memset(synFreq, 0, kPaddedBins * sizeof(float));
    // The aligned store below needs 16-byte alignment. Each entry is k / pitchFactor cut to an
    // integer: at factor 2, bins 10 and 11 both read bin 5.
    alignas(16) int source[kPaddedBins];
    for (int k = 0; k < kPaddedBins; k += 4)
        _mm_store_si128(reinterpret_cast<__m128i*>(source + k),
                        _mm_cvttps_epi32(_mm_div_ps(_mm_add_ps(_mm_set1_ps(static_cast<float>(k)), Sse2::Iota()),
                                                    _mm_set1_ps(p.pitchFactor))));
    for (int k = 0; k <= kHalf; ++k) {
        const int j = source[k];
        // Bins whose source lies outside the spectrum stay zero: at factor 0.5, bin 256 would read
        // 512 and is skipped.
        if (j >= 0 && j < kHalf) {
            // Each k is visited once, so synMagn[k] is still 0 here and any source magnitude above
            // zero passes.
            if (synMagn[k] < anaMagn[j]) {
                synMagn[k] = anaMagn[j];
                synFreq[k] = p.pitchFactor * anaFreq[j];
            }
            // Ascending order matters: bin k - 1 is already final, so one value can carry up
            // through a run of empty bins. Bin 0 has no lower neighbour.
            if (synFreq[k] == 0.0f && k > 0) {
                synMagn[k] = synMagn[k - 1];
                synFreq[k] = synFreq[k - 1];
            }
        }
    }
}

const Kernels kFour = {AnalyseFour, MapSerial, SynthesiseFour, 4};

}  // namespace

// Unlike the wider tables, which may be null, this one always exists, so it comes as a reference
// and can serve as the fallback.
const Kernels& FourLaneKernels()
{
    return kFour;
}

}  // namespace OvMMPlayer::vocoder
