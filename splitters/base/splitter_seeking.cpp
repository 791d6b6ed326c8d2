// IMediaSeeking of the splitter filter and its seek engine. Every output pin
// forwards the graph's seek here, so identical requests are executed once.
#include <algorithm>

#include "splitters/base/splitter_filter.h"

STDMETHODIMP CBaseSplitterFilter::GetCapabilities(DWORD* caps)
{
    CheckPointer(caps, E_POINTER);
    *caps = kSeekingCaps;
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::CheckCapabilities(DWORD* caps)
{
    CheckPointer(caps, E_POINTER);
    // An empty request is answered before the mask test: 0 shares no bit with kSeekingCaps and
    // would otherwise come out as E_FAIL.
    if (*caps == 0)
        return S_OK;
    if ((*caps & kSeekingCaps) == 0)
        return E_FAIL;
    return *caps == kSeekingCaps ? S_OK : S_FALSE;
}

STDMETHODIMP CBaseSplitterFilter::IsFormatSupported(const GUID* format)
{
    CheckPointer(format, E_POINTER);
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP CBaseSplitterFilter::QueryPreferredFormat(GUID* format)
{
    return GetTimeFormat(format);
}

STDMETHODIMP CBaseSplitterFilter::GetTimeFormat(GUID* format)
{
    CheckPointer(format, E_POINTER);
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::IsUsingTimeFormat(const GUID* format)
{
    return IsFormatSupported(format);
}

STDMETHODIMP CBaseSplitterFilter::SetTimeFormat(const GUID* format)
{
    // Anything but S_OK becomes E_INVALIDARG, so a null format gives that code here and not the
    // E_POINTER of IsFormatSupported.
    return IsFormatSupported(format) == S_OK ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CBaseSplitterFilter::GetDuration(LONGLONG* duration)
{
    CheckPointer(duration, E_POINTER);
    // The duration has its own lock, apart from the filter lock that ApplySeekPositions holds
    // through a whole seek, so this query does not wait for that one.
    CAutoLock lock(&m_durationLock);
    *duration = m_duration;
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::GetStopPosition(LONGLONG* stop)
{
    CheckPointer(stop, E_POINTER);
    LONGLONG duration = 0;
    // The reported stop is capped at the duration: with m_stop at 90 s and a duration of 60 s the
    // caller gets 60 s, while m_stop itself stays as it is.
    GetDuration(&duration);
    *stop = std::min(m_stop, duration);
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::GetCurrentPosition(LONGLONG* current)
{
    CheckPointer(current, E_POINTER);
    *current = m_current;
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags)
{
    return ApplySeekPositions(reinterpret_cast<DWORD_PTR>(this), current, currentFlags, stop, stopFlags);
}

STDMETHODIMP CBaseSplitterFilter::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    LONGLONG duration = 0;
    GetDuration(&duration);
    if (current)
        *current = std::min(m_current, duration);
    if (stop)
        *stop = m_stop;
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    if (earliest)
        *earliest = 0;
    // A null latest fails with E_POINTER inside GetDuration, although earliest may already have
    // been written by then.
    return GetDuration(latest);
}

STDMETHODIMP CBaseSplitterFilter::SetRate(double rate)
{
    // The negated comparison also refuses NaN, for which every ordered comparison is false, along
    // with zero and negative rates.
    if (!(rate > 0))
        return E_INVALIDARG;
    m_rate = rate;
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::GetRate(double* rate)
{
    CheckPointer(rate, E_POINTER);
    *rate = m_rate;
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::GetPreroll(LONGLONG* preroll)
{
    CheckPointer(preroll, E_POINTER);
    *preroll = 0;
    return S_OK;
}

// Works out the new start and stop from the old ones without touching any state. A null pointer or
// AM_SEEKING_NoPositioning keeps the old value of that side.
void ResolveSeekPositions(LONGLONG current0, LONGLONG stop0, const LONGLONG* current, DWORD currentFlags,
                          const LONGLONG* stop, DWORD stopFlags, LONGLONG& newCurrent, LONGLONG& newStop)
{
    const DWORD kBits = AM_SEEKING_PositioningBitsMask;
    newCurrent = current0;
    newStop = stop0;
    if (current) {
        switch (currentFlags & kBits) {
        case AM_SEEKING_AbsolutePositioning: newCurrent = *current; break;
        case AM_SEEKING_RelativePositioning:
        // For the start, relative and incremental mean the same: an offset from the old start.
        case AM_SEEKING_IncrementalPositioning: newCurrent = current0 + *current; break;
        default: break;
        }
    }
    if (stop) {
        switch (stopFlags & kBits) {
        case AM_SEEKING_AbsolutePositioning: newStop = *stop; break;
        case AM_SEEKING_RelativePositioning: newStop = stop0 + *stop; break;
        // An incremental stop counts from the new start, so the start has to be resolved first.
        // With an old start of 100, a relative start of +50 and an incremental stop of 200, the
        // result is 150 and 350.
        case AM_SEEKING_IncrementalPositioning: newStop = newCurrent + *stop; break;
        default: break;
        }
    }
}

HRESULT CBaseSplitterFilter::ApplySeekPositions(DWORD_PTR caller, LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                                DWORD stopFlags)
{
    // Held until the seek is complete, worker call and flush included, so seeks from several pins
    // run one after the other.
    CAutoLock lock(this);
    const DWORD kBits = AM_SEEKING_PositioningBitsMask;
    if ((!current && !stop) ||
        ((currentFlags & kBits) == AM_SEEKING_NoPositioning && (stopFlags & kBits) == AM_SEEKING_NoPositioning))
        return S_OK;

    REFERENCE_TIME newCurrent = m_current, newStop = m_stop;
    ResolveSeekPositions(m_current, m_stop, current, currentFlags, stop, stopFlags, newCurrent, newStop);
    // While streaming m_current follows the packets routed: a request that happens to name
    // it is still a seek.
    if (!ThreadExists() && newCurrent == m_current && newStop == m_stop)
        return S_OK;
    // The same start asked again by another pin (or the graph): already done.
    if (newCurrent == m_lastSeekStart &&
        std::find(m_lastSeekers.begin(), m_lastSeekers.end(), caller) == m_lastSeekers.end()) {
        m_lastSeekers.push_back(caller);
        return S_OK;
    }
    REFERENCE_TIME requested = newCurrent;
    m_lastSeekStart = newCurrent;
    m_lastSeekers.assign(1, caller);
    // The targets are stored before the worker is called, so that they are in place when it
    // handles kCmdSeek.
    m_current = m_newStart = newCurrent;
    m_newStop = newStop;
    // Starts out equal to the request; it is read again below only if a worker has handled the
    // seek.
    REFERENCE_TIME landed = m_current;
    if (ThreadExists()) {
        // The flush must come first: CallWorker waits for the worker's reply, and a worker blocked
        // in a downstream delivery could not give one until the flush frees it.
        BeginFlushAll();
        CallWorker(kCmdSeek);
        // Where the reposition landed, read before the flush ends: after it the thread
        // moves m_current on with every packet it routes.
        landed = m_current;
        EndFlushAll();
    } else {
        // Not streaming: the next pass starts here.
        m_stop = newStop;
    }
    AdjustSeekPositions(requested, landed, caller, current, currentFlags, stop, stopFlags);
    return S_OK;
}
