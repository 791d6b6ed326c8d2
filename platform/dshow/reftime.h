// Reference-time helpers (100 ns units).
#pragma once

#include "platform/dshow/combase.h"

const LONGLONG MILLISECONDS = 1000;
const LONGLONG NANOSECONDS = 1000000000;
// 10,000,000 units of 100 ns make one second, so UNITS / MILLISECONDS is 10,000 units per
// millisecond.
const LONGLONG UNITS = NANOSECONDS / 100;

// Truncates toward zero: 15,000 units give 1 ms, and -15,000 give -1.
inline LONGLONG WINAPI ConvertToMilliseconds(const REFERENCE_TIME& rt)
{
    return rt / (UNITS / MILLISECONDS);
}
// Widened before multiplying: 300,000 ms is 3,000,000,000 units, too many for 32 bits.
#define MILLISECONDS_TO_100NS_UNITS(lMs) (static_cast<LONGLONG>(lMs) * (UNITS / MILLISECONDS))

// a * b / c with 128-bit intermediate and rounding to nearest, like MulDiv for 64 bits.
LONGLONG WINAPI llMulDiv(LONGLONG a, LONGLONG b, LONGLONG c, LONGLONG d);
LONGLONG WINAPI Int64x32Div32(LONGLONG a, LONG b, LONG c, LONG d);

class CRefTime {
public:
    REFERENCE_TIME m_time = 0;

    CRefTime() = default;
    // The argument type picks the unit: a LONG of 5 means 5 ms and stores 50,000, while a
    // REFERENCE_TIME of 5 stores 5.
    explicit CRefTime(LONG msecs) : m_time(MILLISECONDS_TO_100NS_UNITS(msecs)) {}
    CRefTime(REFERENCE_TIME rt) : m_time(rt) {}

    operator REFERENCE_TIME() const { return m_time; }
    operator REFERENCE_TIME&() { return m_time; }
    CRefTime& operator=(const REFERENCE_TIME& rt)
    {
        m_time = rt;
        return *this;
    }
    CRefTime& operator+=(const CRefTime& rt)
    {
        m_time += rt.m_time;
        return *this;
    }
    CRefTime& operator-=(const CRefTime& rt)
    {
        m_time -= rt.m_time;
        return *this;
    }

    // Fits a LONG up to about 24 days.
    LONG Millisecs() const { return static_cast<LONG>(m_time / (UNITS / MILLISECONDS)); }
    LONGLONG GetUnits() const { return m_time; }
};
