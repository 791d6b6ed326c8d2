/*
 * Converts float samples to 16-bit with SSE2 and selects the kernel table to use. Pack16 tries the
 * wider tables through Pack16Lanes and falls back to the four-lane one here when they come back
 * null. A kernel handles whole vectors and leaves the rest to the tail functions, which the wider
 * kernels call too.
 */
#include "platform/ovavf/pack16.h"

#include <emmintrin.h>

#include <initializer_list>

namespace ovavf {
namespace {

// min with the limit first: a NaN passes, converts to the "integer indefinite"
// value and saturates to -32768, as the clamp before the conversion gave;
// values below the range saturate in the pack.
inline __m128i To32(__m128 v)
{
    return _mm_cvtps_epi32(_mm_min_ps(_mm_set1_ps(32767.0f), _mm_mul_ps(v, _mm_set1_ps(32768.0f))));
}

void Interleaved(const float* in, size_t count, int16_t* out)
{
    size_t i = 0;
    // Two vectors of four make one pack of eight: with count 15, one store is done and the tail
    // starts at 8.
    for (; i + 8 <= count; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packs_epi32(To32(_mm_loadu_ps(in + i)), To32(_mm_loadu_ps(in + i + 4))));
    pack16::InterleavedTail(in, i, count, out);
}

void Stereo(const float* left, const float* right, size_t frames, int16_t* out)
{
    size_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        const __m128i l = To32(_mm_loadu_ps(left + i)), r = To32(_mm_loadu_ps(right + i));
        // The unpacks give l0 r0 l1 r1 and l2 r2 l3 r3, so the pack is already in frame order.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i),
                         _mm_packs_epi32(_mm_unpacklo_epi32(l, r), _mm_unpackhi_epi32(l, r)));
    }
    pack16::StereoTail(left, right, i, frames, out);
}

// Shares To32 and the saturating pack with the vector loops, so a sample's value does not depend
// on where it falls.
inline int16_t One(float v)
{
    return int16_t(_mm_cvtsi128_si32(_mm_packs_epi32(To32(_mm_set_ss(v)), _mm_setzero_si128())));
}

const Pack16Kernels kFour = {4, Interleaved, Stereo};

}  // namespace

void pack16::InterleavedTail(const float* in, size_t from, size_t count, int16_t* out)
{
    for (size_t i = from; i < count; ++i)
        out[i] = One(in[i]);
}

void pack16::StereoTail(const float* left, const float* right, size_t from, size_t frames, int16_t* out)
{
    for (size_t i = from; i < frames; ++i) {
        out[2 * i] = One(left[i]);
        out[2 * i + 1] = One(right[i]);
    }
}

const Pack16Kernels* Pack16Lanes(int lanes)
{
    switch (lanes) {
    case 4: return &kFour;
    case 8: return pack16::EightLanes();
    case 16: return pack16::SixteenLanes();
    default: return nullptr;
    }
}

const Pack16Kernels& Pack16()
{
    static const Pack16Kernels* const best = [] {
        for (const int lanes : {16, 8})
            if (const Pack16Kernels* k = Pack16Lanes(lanes))
                return k;
        return &kFour;
    }();
    return *best;
}

}  // namespace ovavf
