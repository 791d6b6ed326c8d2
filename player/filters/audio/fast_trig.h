#pragma once
// Vector single-precision atan2, sine and cosine for the pitch shifter's
// per-bin loops, written once over a lane set O (four SSE2 lanes, or eight
// AVX2 lanes in a file built for that processor). The runtime library's
// versions are scalar x87 code and cost most of a frame; these are accurate to
// a few units in the last place.
//
// Only templates here: a file compiled for wider vectors includes this after
// its target switch, and no plain inline function may be shared with it.
namespace OvMMPlayer::fast_trig {

template <class O>
typename O::F SignBits(typename O::F v)
{
    return O::And(v, O::Set(-0.0f));
}
template <class O>
typename O::F Abs(typename O::F v)
{
    return O::AndNot(O::Set(-0.0f), v);
}

template <class O>
typename O::F Atan2(typename O::F y, typename O::F x)
{
    using F = typename O::F;
    const F ax = Abs<O>(x), ay = Abs<O>(y);
    const F hi = O::Max(ax, ay), lo = O::Min(ax, ay);
    // Past tan(pi/8) the ratio moves to atan((lo - hi) / (lo + hi)) + pi/4.
    const F upper = O::CmpGt(lo, O::Mul(hi, O::Set(0.414213562373095f)));
    const F num = O::Blend(upper, O::Sub(lo, hi), lo), den = O::Blend(upper, O::Add(lo, hi), hi);
    // 0 for (0, 0).
    const F r = O::And(O::Div(num, den), O::CmpGt(hi, O::Set(0.0f)));
    const F z = O::Mul(r, r);
    F p = O::MulAdd(O::Set(8.05374449538e-2f), z, O::Set(-1.38776856032e-1f));
    p = O::MulAdd(p, z, O::Set(1.99777106478e-1f));
    p = O::MulAdd(p, z, O::Set(-3.33329491539e-1f));
    F a = O::Add(O::MulAdd(O::Mul(p, z), r, r), O::And(upper, O::Set(0.78539816339745f)));
    a = O::Blend(O::CmpGt(ay, ax), O::Sub(O::Set(1.57079632679490f), a), a);
    a = O::Blend(O::CmpLt(x, O::Set(0.0f)), O::Sub(O::Set(3.14159265358979f), a), a);
    return O::Xor(a, SignBits<O>(y));
}

// Sine and cosine of x for |x| up to a few thousand radians.
template <class O>
void SinCos(typename O::F x, typename O::F* s, typename O::F* c)
{
    using F = typename O::F;
    using I = typename O::I;
    const F ax = Abs<O>(x);
    I j = O::TruncToInt(O::Mul(ax, O::Set(1.27323954473516f)));  // 4 / pi
    j = O::IAnd(O::IAdd(j, O::ISet(1)), O::ISet(~1));
    const F fj = O::ToFloat(j);
    // Three-part pi/4 keeps the reduction exact over the range.
    F r = O::MulAdd(fj, O::Set(-0.78515625f), ax);
    r = O::MulAdd(fj, O::Set(-2.4187564849853515625e-4f), r);
    r = O::MulAdd(fj, O::Set(-3.77489497744594108e-8f), r);
    const F z = O::Mul(r, r);
    F ps = O::MulAdd(O::Set(-1.9515295891e-4f), z, O::Set(8.3321608736e-3f));
    ps = O::MulAdd(ps, z, O::Set(-1.6666654611e-1f));
    ps = O::MulAdd(O::Mul(ps, z), r, r);
    F pc = O::MulAdd(O::Set(2.443315711809948e-5f), z, O::Set(-1.388731625493765e-3f));
    pc = O::MulAdd(pc, z, O::Set(4.166664568298827e-2f));
    pc = O::Add(O::Sub(O::Mul(O::Mul(pc, z), z), O::Mul(O::Set(0.5f), z)), O::Set(1.0f));
    // Quadrant j / 2: odd ones swap the two, the sign bits come from bit 2.
    const F swap = O::AsFloat(O::ICmpEq(O::IAnd(j, O::ISet(2)), O::ISet(2)));
    const F sinSign = O::AsFloat(O::IShiftLeft(O::IAnd(j, O::ISet(4)), 29));
    const F cosSign = O::AsFloat(O::IShiftLeft(O::IAnd(O::IAdd(j, O::ISet(2)), O::ISet(4)), 29));
    *s = O::Xor(O::Xor(O::Blend(swap, pc, ps), sinSign), SignBits<O>(x));
    *c = O::Xor(O::Blend(swap, ps, pc), cosSign);
}

// The same angle within [-pi, pi] (up to rounding at the ends).
template <class O>
typename O::F WrapPhase(typename O::F x)
{
    const typename O::F k = O::ToFloat(O::RoundToInt(O::Mul(x, O::Set(0.159154943091895f))));
    return O::MulAdd(k, O::Set(-1.9353071795864769e-3f), O::MulAdd(k, O::Set(-6.28125f), x));
}

}  // namespace OvMMPlayer::fast_trig
