/*
 * Answers position, duration and rate requests at both ends of a graph. At the source end, start,
 * stop and rate are stored under a lock and hooks are then called to act on the change. Further
 * down, the pass-through classes send requests over the connected input pin to the upstream peer.
 * The renderer's variant also remembers the latest registered media time, so the current position
 * is answered locally while one is known and upstream otherwise. IMediaSeeking positions here are
 * in 100 ns units, those of IMediaPosition in seconds.
 */
#include "platform/dshow/seeking.h"

CBaseDispatch::~CBaseDispatch()
{
    if (m_pti)
        m_pti->Release();
}

STDMETHODIMP CBaseDispatch::GetTypeInfoCount(UINT* pctinfo)
{
    CheckPointer(pctinfo, E_POINTER);
    *pctinfo = 1;
    return S_OK;
}

// Loads the type information on the first call and keeps it for later ones. The cache does not
// record riid, so one instance must serve one interface only, as CMediaPosition does by passing
// the same IID each time.
STDMETHODIMP CBaseDispatch::GetTypeInfo(REFIID riid, UINT itinfo, LCID lcid, ITypeInfo** pptinfo)
{
    CheckPointer(pptinfo, E_POINTER);
    *pptinfo = nullptr;
    if (itinfo != 0)
        return TYPE_E_ELEMENTNOTFOUND;
    if (!m_pti) {
        ITypeLib* ptlib = nullptr;
        HRESULT hr = LoadRegTypeLib(LIBID_QuartzTypeLib, 1, 0, lcid, &ptlib);
        // Falls back to loading the library by file name when it is not registered.
        if (FAILED(hr))
            hr = LoadTypeLib(L"control.tlb", &ptlib);
        if (FAILED(hr))
            return hr;
        hr = ptlib->GetTypeInfoOfGuid(riid, &m_pti);
        ptlib->Release();
        if (FAILED(hr)) {
            m_pti = nullptr;
            return hr;
        }
    }
    *pptinfo = m_pti;
    // The cache keeps its own reference; this one is the caller's to release.
    m_pti->AddRef();
    return S_OK;
}

// Here riid names the interface whose type information is wanted, unlike the reserved argument of
// the same name in IDispatch.
STDMETHODIMP CBaseDispatch::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgdispid)
{
    ITypeInfo* pti = nullptr;
    HRESULT hr = GetTypeInfo(riid, 0, lcid, &pti);
    if (SUCCEEDED(hr)) {
        hr = pti->GetIDsOfNames(rgszNames, cNames, rgdispid);
        pti->Release();
    }
    return hr;
}

CMediaPosition::CMediaPosition(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT*) : CUnknown(pName, pUnk) {}

STDMETHODIMP CMediaPosition::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaPosition)
        return GetInterface(static_cast<IMediaPosition*>(this), ppv);
    if (riid == IID_IDispatch)
        return GetInterface(static_cast<IDispatch*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CMediaPosition::GetTypeInfoCount(UINT* pctinfo)
{
    return m_basedisp.GetTypeInfoCount(pctinfo);
}

STDMETHODIMP CMediaPosition::GetTypeInfo(UINT itinfo, LCID lcid, ITypeInfo** pptinfo)
{
    return m_basedisp.GetTypeInfo(IID_IMediaPosition, itinfo, lcid, pptinfo);
}

STDMETHODIMP CMediaPosition::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgdispid)
{
    return m_basedisp.GetIDsOfNames(IID_IMediaPosition, rgszNames, cNames, lcid, rgdispid);
}

// IDispatch requires riid to be IID_NULL. The type information then maps the DISPID to a call on
// this object's own IMediaPosition methods, so no dispatch table is kept here.
STDMETHODIMP CMediaPosition::Invoke(DISPID dispidMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pdispparams,
                                    VARIANT* pvarResult, EXCEPINFO* pexcepinfo, UINT* puArgErr)
{
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    ITypeInfo* pti = nullptr;
    HRESULT hr = GetTypeInfo(0, lcid, &pti);
    if (FAILED(hr))
        return hr;
    hr = pti->Invoke(static_cast<IMediaPosition*>(this), dispidMember, wFlags, pdispparams, pvarResult, pexcepinfo,
                     puArgErr);
    pti->Release();
    return hr;
}

// ---- CSourceSeeking

CSourceSeeking::CSourceSeeking(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT*, CCritSec* pLock)
    : CUnknown(pName, pUnk), m_rtDuration(MILLISECONDS_TO_100NS_UNITS(1000) * 3600 * 24),
      m_rtStop(MILLISECONDS_TO_100NS_UNITS(1000) * 3600 * 24),
      m_dwSeekingCaps(AM_SEEKING_CanSeekForwards | AM_SEEKING_CanSeekBackwards | AM_SEEKING_CanSeekAbsolute |
                      AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration),
      m_pLock(pLock)
{}

STDMETHODIMP CSourceSeeking::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CSourceSeeking::IsFormatSupported(const GUID* pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    return *pFormat == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP CSourceSeeking::QueryPreferredFormat(GUID* pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    *pFormat = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP CSourceSeeking::SetTimeFormat(const GUID* pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    return *pFormat == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CSourceSeeking::IsUsingTimeFormat(const GUID* pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    return *pFormat == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP CSourceSeeking::GetTimeFormat(GUID* pFormat)
{
    CheckPointer(pFormat, E_POINTER);
    *pFormat = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

STDMETHODIMP CSourceSeeking::GetDuration(LONGLONG* pDuration)
{
    CheckPointer(pDuration, E_POINTER);
    CAutoLock lock(m_pLock);
    *pDuration = m_rtDuration;
    return S_OK;
}

STDMETHODIMP CSourceSeeking::GetStopPosition(LONGLONG* pStop)
{
    CheckPointer(pStop, E_POINTER);
    CAutoLock lock(m_pLock);
    *pStop = m_rtStop;
    return S_OK;
}

STDMETHODIMP CSourceSeeking::GetCurrentPosition(LONGLONG*)
{
    // The renderer knows the position; a source does not.
    return E_NOTIMPL;
}

STDMETHODIMP CSourceSeeking::GetCapabilities(DWORD* pCapabilities)
{
    CheckPointer(pCapabilities, E_POINTER);
    *pCapabilities = m_dwSeekingCaps;
    return S_OK;
}

// Reduces the request to what is supported. Asking for forward seeking plus the current position
// leaves the first and returns S_FALSE; asking for the current position alone leaves 0 and returns
// E_FAIL. A request of 0 returns S_OK, because equality is tested first.
STDMETHODIMP CSourceSeeking::CheckCapabilities(DWORD* pCapabilities)
{
    CheckPointer(pCapabilities, E_POINTER);
    DWORD asked = *pCapabilities;
    *pCapabilities &= m_dwSeekingCaps;
    if (*pCapabilities == asked)
        return S_OK;
    return *pCapabilities ? S_FALSE : E_FAIL;
}

STDMETHODIMP CSourceSeeking::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                               const GUID* pSourceFormat)
{
    CheckPointer(pTarget, E_POINTER);
    // Only media time is known: every null format means the current one, i.e. media time.
    bool targetOk = !pTargetFormat || *pTargetFormat == TIME_FORMAT_MEDIA_TIME;
    bool sourceOk = !pSourceFormat || *pSourceFormat == TIME_FORMAT_MEDIA_TIME;
    if (!targetOk || !sourceOk)
        return E_INVALIDARG;
    *pTarget = Source;
    return S_OK;
}

namespace {
// Applies one AM_SEEKING_* positioning flag to a stored position.
bool ApplyPosition(CRefTime& value, const LONGLONG* p, DWORD flags)
{
    switch (flags & AM_SEEKING_PositioningBitsMask) {
    case AM_SEEKING_AbsolutePositioning: value = *p; return true;
    case AM_SEEKING_RelativePositioning: value.m_time += *p; return true;
    case AM_SEEKING_IncrementalPositioning: return false;
    default: return false;
    }
}
}  // namespace

// Checks its arguments before touching any state, updates the positions under the lock, and calls
// the hooks after it. An incremental start has nothing to count from and is rejected.
STDMETHODIMP CSourceSeeking::SetPositions(LONGLONG* pCurrent, DWORD CurrentFlags, LONGLONG* pStop, DWORD StopFlags)
{
    DWORD startBits = CurrentFlags & AM_SEEKING_PositioningBitsMask;
    DWORD stopBits = StopFlags & AM_SEEKING_PositioningBitsMask;
    if (startBits && !pCurrent)
        return E_POINTER;
    if (stopBits && !pStop)
        return E_POINTER;
    if (startBits == AM_SEEKING_IncrementalPositioning)
        return E_INVALIDARG;
    bool startChanged = false, stopChanged = false;
    {
        CAutoLock lock(m_pLock);
        // The start goes first because an incremental stop counts from the new start: a start of
        // 50,000,000 with an increment of 20,000,000 puts the stop at 70,000,000.
        if (startBits)
            startChanged = ApplyPosition(m_rtStart, pCurrent, CurrentFlags);
        if (stopBits == AM_SEEKING_IncrementalPositioning) {
            m_rtStop = m_rtStart + *pStop;
            stopChanged = true;
        } else if (stopBits) {
            stopChanged = ApplyPosition(m_rtStop, pStop, StopFlags);
        }
        // Gives the caller the resulting absolute position, which matters for relative moves:
        // +10,000,000 from 30,000,000 comes back as 40,000,000.
        if (startChanged && (CurrentFlags & AM_SEEKING_ReturnTime))
            *pCurrent = m_rtStart;
        if (stopChanged && (StopFlags & AM_SEEKING_ReturnTime))
            *pStop = m_rtStop;
    }
    // The lock taken above is released by now, so a hook that waits for another thread does not
    // keep that thread from reading the positions.
    HRESULT hr = S_OK;
    if (startChanged)
        hr = ChangeStart();
    // A failed ChangeStart becomes the result, and ChangeStop is not called.
    if (stopChanged && SUCCEEDED(hr))
        hr = ChangeStop();
    return hr;
}

// Reports the start set by the last seek, not how far playback has come. Either pointer may be
// null.
STDMETHODIMP CSourceSeeking::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    CAutoLock lock(m_pLock);
    if (pCurrent)
        *pCurrent = m_rtStart;
    if (pStop)
        *pStop = m_rtStop;
    return S_OK;
}

STDMETHODIMP CSourceSeeking::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    CAutoLock lock(m_pLock);
    if (pEarliest)
        *pEarliest = 0;
    if (pLatest)
        *pLatest = m_rtDuration;
    return S_OK;
}

// Stores the rate first, so ChangeRate can read it, and calls the hook without holding the lock
// taken here.
STDMETHODIMP CSourceSeeking::SetRate(double dRate)
{
    {
        CAutoLock lock(m_pLock);
        m_dRateSeeking = dRate;
    }
    return ChangeRate();
}

STDMETHODIMP CSourceSeeking::GetRate(double* pdRate)
{
    CheckPointer(pdRate, E_POINTER);
    CAutoLock lock(m_pLock);
    *pdRate = m_dRateSeeking;
    return S_OK;
}

STDMETHODIMP CSourceSeeking::GetPreroll(LONGLONG* pPreroll)
{
    CheckPointer(pPreroll, E_POINTER);
    *pPreroll = 0;
    return S_OK;
}

// ---- CPosPassThru

CPosPassThru::CPosPassThru(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr, IPin* pPin)
    : CMediaPosition(pName, pUnk), m_pPin(pPin)
{
    if (!pPin && phr)
        *phr = E_POINTER;
}

STDMETHODIMP CPosPassThru::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    return CMediaPosition::NonDelegatingQueryInterface(riid, ppv);
}

// Without a pin, Forward answers E_NOTIMPL.
CPosPassThru::CPosPassThru(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT*) : CMediaPosition(pName, pUnk), m_pPin(nullptr) {}

// Finds the pin connected to m_pPin, asks it for the interface and runs the call on it. No pin, no
// connection and no such interface all become E_NOTIMPL; otherwise the peer's own result is
// returned.
template <class I>
HRESULT CPosPassThru::Forward(REFIID iid, const std::function<HRESULT(I*)>& call)
{
    IPin* connected = nullptr;
    if (!m_pPin || FAILED(m_pPin->ConnectedTo(&connected)))
        return E_NOTIMPL;
    I* peer = nullptr;
    HRESULT hr = connected->QueryInterface(iid, reinterpret_cast<void**>(&peer));
    // The pin can go before the call, since the interface pointer holds a reference of its own
    // that lasts until the call is done.
    connected->Release();
    if (FAILED(hr))
        return E_NOTIMPL;
    hr = call(peer);
    peer->Release();
    return hr;
}

// There is one upstream peer here, so the reach argument makes no difference in this version or in
// ForwardPosition.
HRESULT CPosPassThru::ForwardSeeking(Reach, const std::function<HRESULT(IMediaSeeking*)>& call)
{
    return Forward<IMediaSeeking>(IID_IMediaSeeking, call);
}

HRESULT CPosPassThru::ForwardPosition(Reach, const std::function<HRESULT(IMediaPosition*)>& call)
{
    return Forward<IMediaPosition>(IID_IMediaPosition, call);
}

// The macros contain the return, so nothing after them in a method runs. Capturing by reference
// works because Forward runs the call before it returns.
#define FORWARD_SEEKING(call) return ForwardSeeking(Reach::One, [&](IMediaSeeking* pMS) { return pMS->call; })
// Reach::Every marks the calls that move the stream or change its rate, stop or preroll;
// Reach::One marks those that a single peer can answer.
#define MOVE_SEEKING(call) return ForwardSeeking(Reach::Every, [&](IMediaSeeking* pMS) { return pMS->call; })
#define FORWARD_POSITION(call) return ForwardPosition(Reach::One, [&](IMediaPosition* pMP) { return pMP->call; })
#define MOVE_POSITION(call) return ForwardPosition(Reach::Every, [&](IMediaPosition* pMP) { return pMP->call; })

STDMETHODIMP CPosPassThru::GetCapabilities(DWORD* p)
{
    FORWARD_SEEKING(GetCapabilities(p));
}
STDMETHODIMP CPosPassThru::CheckCapabilities(DWORD* p)
{
    FORWARD_SEEKING(CheckCapabilities(p));
}
STDMETHODIMP CPosPassThru::IsFormatSupported(const GUID* p)
{
    FORWARD_SEEKING(IsFormatSupported(p));
}
STDMETHODIMP CPosPassThru::QueryPreferredFormat(GUID* p)
{
    FORWARD_SEEKING(QueryPreferredFormat(p));
}
STDMETHODIMP CPosPassThru::GetTimeFormat(GUID* p)
{
    FORWARD_SEEKING(GetTimeFormat(p));
}
STDMETHODIMP CPosPassThru::IsUsingTimeFormat(const GUID* p)
{
    FORWARD_SEEKING(IsUsingTimeFormat(p));
}
STDMETHODIMP CPosPassThru::SetTimeFormat(const GUID* p)
{
    FORWARD_SEEKING(SetTimeFormat(p));
}
STDMETHODIMP CPosPassThru::GetDuration(LONGLONG* p)
{
    FORWARD_SEEKING(GetDuration(p));
}
STDMETHODIMP CPosPassThru::GetStopPosition(LONGLONG* p)
{
    FORWARD_SEEKING(GetStopPosition(p));
}
STDMETHODIMP CPosPassThru::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                             const GUID* pSourceFormat)
{
    FORWARD_SEEKING(ConvertTimeFormat(pTarget, pTargetFormat, Source, pSourceFormat));
}
STDMETHODIMP CPosPassThru::SetPositions(LONGLONG* pCurrent, DWORD CurrentFlags, LONGLONG* pStop, DWORD StopFlags)
{
    MOVE_SEEKING(SetPositions(pCurrent, CurrentFlags, pStop, StopFlags));
}
STDMETHODIMP CPosPassThru::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    FORWARD_SEEKING(GetAvailable(pEarliest, pLatest));
}
STDMETHODIMP CPosPassThru::SetRate(double dRate)
{
    // A rate of zero is refused here and never reaches the upstream peer.
    if (dRate == 0.0)
        return E_INVALIDARG;
    MOVE_SEEKING(SetRate(dRate));
}
STDMETHODIMP CPosPassThru::GetRate(double* p)
{
    FORWARD_SEEKING(GetRate(p));
}
STDMETHODIMP CPosPassThru::GetPreroll(LONGLONG* p)
{
    FORWARD_SEEKING(GetPreroll(p));
}

// Prefers the registered media time, which follows the samples, over asking upstream;
// CSourceSeeking, for one, cannot answer this question.
STDMETHODIMP CPosPassThru::GetCurrentPosition(LONGLONG* pCurrent)
{
    CheckPointer(pCurrent, E_POINTER);
    LONGLONG start, end;
    if (SUCCEEDED(GetMediaTime(&start, &end))) {
        *pCurrent = start;
        return S_OK;
    }
    FORWARD_SEEKING(GetCurrentPosition(pCurrent));
}

// Combines two sources: the current position comes from the local media time, the stop position
// from upstream.
STDMETHODIMP CPosPassThru::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    LONGLONG start, end;
    if (pCurrent && SUCCEEDED(GetMediaTime(&start, &end))) {
        // Tells a peer that failed the call from no peer at all. pCurrent is written only if a
        // peer was found, and stays untouched otherwise.
        bool reached = false;
        const HRESULT hr = ForwardSeeking(Reach::One, [&](IMediaSeeking* pMS) {
            reached = true;
            // Passes null for the current position, so the peer fills in the stop alone.
            return pMS->GetPositions(nullptr, pStop);
        });
        if (reached)
            *pCurrent = start;
        return hr;
    }
    FORWARD_SEEKING(GetPositions(pCurrent, pStop));
}

STDMETHODIMP CPosPassThru::get_Duration(REFTIME* p)
{
    FORWARD_POSITION(get_Duration(p));
}
STDMETHODIMP CPosPassThru::put_CurrentPosition(REFTIME t)
{
    MOVE_POSITION(put_CurrentPosition(t));
}
STDMETHODIMP CPosPassThru::get_StopTime(REFTIME* p)
{
    FORWARD_POSITION(get_StopTime(p));
}
STDMETHODIMP CPosPassThru::put_StopTime(REFTIME t)
{
    MOVE_POSITION(put_StopTime(t));
}
STDMETHODIMP CPosPassThru::get_PrerollTime(REFTIME* p)
{
    FORWARD_POSITION(get_PrerollTime(p));
}
STDMETHODIMP CPosPassThru::put_PrerollTime(REFTIME t)
{
    MOVE_POSITION(put_PrerollTime(t));
}
STDMETHODIMP CPosPassThru::get_Rate(double* p)
{
    FORWARD_POSITION(get_Rate(p));
}
STDMETHODIMP CPosPassThru::put_Rate(double d)
{
    if (d == 0.0)
        return E_INVALIDARG;
    MOVE_POSITION(put_Rate(d));
}
STDMETHODIMP CPosPassThru::CanSeekForward(LONG* p)
{
    FORWARD_POSITION(CanSeekForward(p));
}
STDMETHODIMP CPosPassThru::CanSeekBackward(LONG* p)
{
    FORWARD_POSITION(CanSeekBackward(p));
}

// Works like GetCurrentPosition but in seconds: a start of 25,000,000 gives 2.5. The cast comes
// before the division, so the fraction is kept.
STDMETHODIMP CPosPassThru::get_CurrentPosition(REFTIME* pllTime)
{
    CheckPointer(pllTime, E_POINTER);
    LONGLONG start, end;
    if (SUCCEEDED(GetMediaTime(&start, &end))) {
        *pllTime = static_cast<double>(start) / UNITS;
        return S_OK;
    }
    FORWARD_POSITION(get_CurrentPosition(pllTime));
}

#undef FORWARD_SEEKING
#undef MOVE_SEEKING
#undef FORWARD_POSITION
#undef MOVE_POSITION

// ---- CRendererPosPassThru

CRendererPosPassThru::CRendererPosPassThru(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr, IPin* pPin)
    : CPosPassThru(pName, pUnk, phr, pPin)
{}

// A sample without media times returns its error and leaves the last registered position standing.
HRESULT CRendererPosPassThru::RegisterMediaTime(IMediaSample* pMediaSample)
{
    CheckPointer(pMediaSample, E_POINTER);
    LONGLONG start, end;
    HRESULT hr = pMediaSample->GetMediaTime(&start, &end);
    if (FAILED(hr))
        return hr;
    return RegisterMediaTime(start, end);
}

HRESULT CRendererPosPassThru::RegisterMediaTime(LONGLONG StartTime, LONGLONG EndTime)
{
    // Both times and the reset flag change under one lock, so a reader cannot see the start of one
    // sample with the end of another.
    CAutoLock lock(&m_PositionLock);
    m_StartMedia = StartTime;
    m_EndMedia = EndTime;
    m_bReset = FALSE;
    return NOERROR;
}

// Fails while no time is registered, and that failure is what sends the position queries upstream.
HRESULT CRendererPosPassThru::GetMediaTime(LONGLONG* pStartTime, LONGLONG* pEndTime)
{
    CheckPointer(pStartTime, E_POINTER);
    CAutoLock lock(&m_PositionLock);
    if (m_bReset)
        return E_FAIL;
    *pStartTime = m_StartMedia;
    if (pEndTime)
        *pEndTime = m_EndMedia;
    return NOERROR;
}

// Forgets the position. The flag does the work: a stored 0 alone would look like a real position
// at the beginning.
HRESULT CRendererPosPassThru::ResetMediaTime()
{
    CAutoLock lock(&m_PositionLock);
    m_StartMedia = 0;
    m_EndMedia = 0;
    m_bReset = TRUE;
    return NOERROR;
}

// Moves the position from the start of the last sample to the stop. With ten frames of 400,000
// units and a stop at 4,000,000, it would otherwise stay at 3,600,000.
HRESULT CRendererPosPassThru::EOS()
{
    // At the end the position is the stop position upstream.
    LONGLONG stop = 0;
    // Asks upstream before taking the lock, so position queries on other threads are not held up
    // by that call.
    HRESULT hr = GetStopPosition(&stop);
    CAutoLock lock(&m_PositionLock);
    if (SUCCEEDED(hr)) {
        m_StartMedia = stop;
        m_EndMedia = stop;
        m_bReset = FALSE;
    } else {
        // With no stop position to be had, the local time is dropped and later queries go
        // upstream.
        m_bReset = TRUE;
    }
    return hr;
}
