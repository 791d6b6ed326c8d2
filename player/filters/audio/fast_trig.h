#pragma once
// Four-lane single-precision atan2, sine and cosine for the pitch shifter's
// per-bin loops. The runtime library's versions are scalar x87 code and cost
// most of a frame; these are accurate to a few units in the last place.
#include <emmintrin.h>

namespace OvMMPlayer::fast_trig {

using V4 = __m128;

inline V4 Splat(float v)
{
    return _mm_set1_ps(v);
}
// a where the mask is set, else b.
inline V4 Blend(V4 mask, V4 a, V4 b)
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}
inline V4 SignBits(V4 v)
{
    return _mm_and_ps(v, Splat(-0.0f));
}
inline V4 Abs(V4 v)
{
    return _mm_andnot_ps(Splat(-0.0f), v);
}

inline V4 Atan2(V4 y, V4 x)
{
    const V4 ax = Abs(x), ay = Abs(y);
    const V4 hi = _mm_max_ps(ax, ay), lo = _mm_min_ps(ax, ay);
    // Past tan(pi/8) the ratio moves to atan((lo - hi) / (lo + hi)) + pi/4.
    const V4 upper = _mm_cmpgt_ps(lo, _mm_mul_ps(hi, Splat(0.414213562373095f)));
    const V4 num = Blend(upper, _mm_sub_ps(lo, hi), lo), den = Blend(upper, _mm_add_ps(lo, hi), hi);
    // 0 for (0, 0).
    const V4 r = _mm_and_ps(_mm_div_ps(num, den), _mm_cmpgt_ps(hi, _mm_setzero_ps()));
    const V4 z = _mm_mul_ps(r, r);
    V4 p = _mm_sub_ps(_mm_mul_ps(Splat(8.05374449538e-2f), z), Splat(1.38776856032e-1f));
    p = _mm_add_ps(_mm_mul_ps(p, z), Splat(1.99777106478e-1f));
    p = _mm_sub_ps(_mm_mul_ps(p, z), Splat(3.33329491539e-1f));
    V4 a = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(p, z), r), r), _mm_and_ps(upper, Splat(0.78539816339745f)));
    a = Blend(_mm_cmpgt_ps(ay, ax), _mm_sub_ps(Splat(1.57079632679490f), a), a);
    a = Blend(_mm_cmplt_ps(x, _mm_setzero_ps()), _mm_sub_ps(Splat(3.14159265358979f), a), a);
    return _mm_xor_ps(a, SignBits(y));
}

// Sine and cosine of x for |x| up to a few thousand radians.
inline void SinCos(V4 x, V4* s, V4* c)
{
    const V4 ax = Abs(x);
    __m128i j = _mm_cvttps_epi32(_mm_mul_ps(ax, Splat(1.27323954473516f)));  // 4 / pi
    j = _mm_and_si128(_mm_add_epi32(j, _mm_set1_epi32(1)), _mm_set1_epi32(~1));
    const V4 fj = _mm_cvtepi32_ps(j);
    // Three-part pi/4 keeps the reduction exact over the range.
    V4 r = _mm_sub_ps(ax, _mm_mul_ps(fj, Splat(0.78515625f)));
    r = _mm_sub_ps(r, _mm_mul_ps(fj, Splat(2.4187564849853515625e-4f)));
    r = _mm_sub_ps(r, _mm_mul_ps(fj, Splat(3.77489497744594108e-8f)));
    const V4 z = _mm_mul_ps(r, r);
    V4 ps = _mm_add_ps(_mm_mul_ps(Splat(-1.9515295891e-4f), z), Splat(8.3321608736e-3f));
    ps = _mm_sub_ps(_mm_mul_ps(ps, z), Splat(1.6666654611e-1f));
    ps = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(ps, z), r), r);
    V4 pc = _mm_sub_ps(_mm_mul_ps(Splat(2.443315711809948e-5f), z), Splat(1.388731625493765e-3f));
    pc = _mm_add_ps(_mm_mul_ps(pc, z), Splat(4.166664568298827e-2f));
    pc = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(_mm_mul_ps(pc, z), z), _mm_mul_ps(Splat(0.5f), z)), Splat(1.0f));
    // Quadrant j / 2: odd ones swap the two, the sign bits come from bit 2.
    const V4 swap = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(j, _mm_set1_epi32(2)), _mm_set1_epi32(2)));
    const V4 sinSign = _mm_castsi128_ps(_mm_slli_epi32(_mm_and_si128(j, _mm_set1_epi32(4)), 29));
    const V4 cosSign =
        _mm_castsi128_ps(_mm_slli_epi32(_mm_and_si128(_mm_add_epi32(j, _mm_set1_epi32(2)), _mm_set1_epi32(4)), 29));
    *s = _mm_xor_ps(_mm_xor_ps(Blend(swap, pc, ps), sinSign), SignBits(x));
    *c = _mm_xor_ps(Blend(swap, ps, pc), cosSign);
}

// The same angle within [-pi, pi] (up to rounding at the ends).
inline V4 WrapPhase(V4 x)
{
    const V4 k = _mm_cvtepi32_ps(_mm_cvtps_epi32(_mm_mul_ps(x, Splat(0.159154943091895f))));
    return _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(k, Splat(6.28125f))), _mm_mul_ps(k, Splat(1.9353071795864769e-3f)));
}

}  // namespace OvMMPlayer::fast_trig
