/*
 * Scales 64-bit values as (a * b + d) / c through a 128-bit intermediate, dropping the fraction
 * and clamping the result to the LONGLONG range.
 */
#include "platform/dshow/reftime.h"

LONGLONG WINAPI llMulDiv(LONGLONG a, LONGLONG b, LONGLONG c, LONGLONG d)
{
    // A zero divisor saturates by sign instead of trapping.
    if (c == 0)
        return (a < 0) != (b < 0) ? LLONG_MIN : LLONG_MAX;
    __int128 p = static_cast<__int128>(a) * b + d;
    __int128 q = p / c;
    if (q > LLONG_MAX)
        return LLONG_MAX;
    if (q < LLONG_MIN)
        return LLONG_MIN;
    return static_cast<LONGLONG>(q);
}

LONGLONG WINAPI Int64x32Div32(LONGLONG a, LONG b, LONG c, LONG d)
{
    return llMulDiv(a, b, c, d);
}
