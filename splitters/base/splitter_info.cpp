// What the splitter filter reports: open progress, chapters as markers and
// the fill of its pins' queues.
#include "splitters/base/splitter_filter.h"

// Answers from the filter's current state without touching the stream. Markers are numbered from 1
// for callers and chapters from 0 inside, so the marker methods shift by one on the way in or out.
// The two buffer methods take the filter lock because they walk the pin list.
STDMETHODIMP CBaseSplitterFilter::QueryProgress(LONGLONG* total, LONGLONG* current)
{
    CheckPointer(total, E_POINTER);
    CheckPointer(current, E_POINTER);
    *total = 100;
    *current = m_openProgress;
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::AbortOperation()
{
    // Only raises a flag, so the call returns without waiting for the operation to end.
    m_abort = true;
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::get_ExSeekCapabilities(long* caps)
{
    CheckPointer(caps, E_POINTER);
    *caps = AM_EXSEEK_CANSEEK;
    if (GetChapterCount() > 0)
        *caps |= AM_EXSEEK_MARKERSEEK;
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::get_MarkerCount(long* count)
{
    CheckPointer(count, E_POINTER);
    *count = static_cast<long>(GetChapterCount());
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::get_CurrentMarker(long* marker)
{
    CheckPointer(marker, E_POINTER);
    // A local copy, because the lookup gets a pointer and must not be able to change m_current.
    REFERENCE_TIME now = m_current;
    long index = LookupChapter(&now, nullptr);
    if (index < 0)
        return E_FAIL;
    *marker = index + 1;
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::GetMarkerTime(long marker, double* seconds)
{
    CheckPointer(seconds, E_POINTER);
    REFERENCE_TIME rt = 0;
    // Marker 1 reads chapter 0. Times are in 100 ns units, so 15000000 gives 1.5 seconds.
    if (FAILED(GetChapter(static_cast<DWORD>(marker - 1), &rt, nullptr)))
        return E_FAIL;
    *seconds = static_cast<double>(rt) / 10000000;
    return S_OK;
}

STDMETHODIMP CBaseSplitterFilter::GetMarkerName(long marker, BSTR* name)
{
    return GetChapter(static_cast<DWORD>(marker - 1), nullptr, name);
}

STDMETHODIMP_(int) CBaseSplitterFilter::GetBufferCount()
{
    CAutoLock lock(this);
    return static_cast<int>(m_outputs.size());
}

STDMETHODIMP CBaseSplitterFilter::GetBufferState(int index, int* samples, int* bytes)
{
    CAutoLock lock(this);
    // The pin list may have changed since the caller asked for the count.
    if (index < 0 || index >= static_cast<int>(m_outputs.size()))
        return E_INVALIDARG;
    CBaseSplitterOutputPin* pin = m_outputs[index].get();
    if (samples)
        *samples = pin->QueueCount();
    if (bytes)
        *bytes = pin->QueueBytes();
    // S_FALSE still counts as success: an unconnected pin's numbers are filled in too.
    return pin->IsConnected() ? S_OK : S_FALSE;
}
