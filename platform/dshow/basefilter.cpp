/*
 * Keeps a filter's state, clock, name and link to its graph, and passes state changes on to its
 * connected pins. Stop, Pause and Run walk the pins through GetPinCount and GetPin, which the
 * derived filter supplies, while holding m_pLock, the lock given at construction. JoinFilterGraph
 * stores the graph and its event sink, and NotifyEvent and ReconnectPin work through these. The
 * clock is held with a reference, the graph and the sink without one.
 */
#include <cwchar>

#include "platform/dshow/amfilter.h"
#include "platform/dshow/dllsetup.h"

CBaseFilter::CBaseFilter(LPCTSTR pName, LPUNKNOWN pUnk, CCritSec* pLock, REFCLSID clsid)
    : CUnknown(pName, pUnk), m_clsid(clsid), m_pLock(pLock)
{}

CBaseFilter::CBaseFilter(LPCTSTR pName, LPUNKNOWN pUnk, CCritSec* pLock, REFCLSID clsid, HRESULT* phr)
    : CUnknown(pName, pUnk), m_clsid(clsid), m_pLock(pLock)
{}

// Releases only what the filter owns. The graph and event sink pointers carry no reference and are
// left alone.
CBaseFilter::~CBaseFilter()
{
    delete[] m_pName;
    if (m_pClock)
        m_pClock->Release();
}

STDMETHODIMP CBaseFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IBaseFilter)
        return GetInterface(static_cast<IBaseFilter*>(this), ppv);
    if (riid == IID_IMediaFilter)
        return GetInterface(static_cast<IMediaFilter*>(this), ppv);
    if (riid == IID_IPersist)
        return GetInterface(static_cast<IPersist*>(this), ppv);
    if (riid == IID_IAMovieSetup)
        return GetInterface(static_cast<IAMovieSetup*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CBaseFilter::GetClassID(CLSID* pClsID)
{
    CheckPointer(pClsID, E_POINTER);
    *pClsID = m_clsid;
    return NOERROR;
}

STDMETHODIMP CBaseFilter::GetState(DWORD, FILTER_STATE* State)
{
    CheckPointer(State, E_POINTER);
    *State = m_State;
    return S_OK;
}

STDMETHODIMP CBaseFilter::SetSyncSource(IReferenceClock* pClock)
{
    CAutoLock lock(m_pLock);
    // The new clock gets its reference before the old one is released, so setting the same clock
    // again cannot destroy it in between.
    if (pClock)
        pClock->AddRef();
    if (m_pClock)
        m_pClock->Release();
    m_pClock = pClock;
    return NOERROR;
}

STDMETHODIMP CBaseFilter::GetSyncSource(IReferenceClock** pClock)
{
    CheckPointer(pClock, E_POINTER);
    CAutoLock lock(m_pLock);
    // Without a clock the caller gets a null pointer and still NOERROR. Otherwise the caller must
    // release the clock.
    if (m_pClock)
        m_pClock->AddRef();
    *pClock = m_pClock;
    return NOERROR;
}

// A pin that fails does not end the loop: the remaining connected pins are still made inactive,
// the state becomes stopped in any case, and the first failure is returned.
STDMETHODIMP CBaseFilter::Stop()
{
    CAutoLock lock(m_pLock);
    HRESULT hr = NOERROR;
    if (m_State != State_Stopped) {
        int n = GetPinCount();
        for (int i = 0; i < n; i++) {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                HRESULT hrTmp = pin->Inactive();
                if (FAILED(hrTmp) && SUCCEEDED(hr))
                    hr = hrTmp;
            }
        }
    }
    m_State = State_Stopped;
    return hr;
}

// Pins are activated only when coming from the stopped state. Going from running to paused changes
// m_State and calls no pin.
STDMETHODIMP CBaseFilter::Pause()
{
    CAutoLock lock(m_pLock);
    if (m_State == State_Stopped) {
        int n = GetPinCount();
        for (int i = 0; i < n; i++) {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                HRESULT hr = pin->Active();
                if (FAILED(hr)) {
                    // The filter stays stopped: a graph that never sees it
                    // paused never stops it, and pins left active (allocators
                    // committed, threads running) would outlive the graph.
                    for (int j = 0; j < i; j++) {
                        // Covers only pins before the failing one: if pin 2 fails, pins 0 and 1
                        // are made inactive, and pin 2 has to clean up after itself.
                        CBasePin* done = GetPin(j);
                        if (done && done->IsConnected())
                            done->Inactive();
                    }
                    return hr;
                }
            }
        }
    }
    m_State = State_Paused;
    return S_OK;
}

STDMETHODIMP CBaseFilter::Run(REFERENCE_TIME tStart)
{
    CAutoLock lock(m_pLock);
    // Stored before any pin runs, so StreamTime already works with the new start. A Run on a
    // running filter changes this value and nothing else.
    m_tStart = tStart;
    if (m_State == State_Stopped) {
        // Pause takes m_pLock again on the same thread, which works because a Windows critical
        // section can be entered repeatedly by its owner. It leaves the state paused, so the pins
        // are then run below.
        HRESULT hr = Pause();
        if (FAILED(hr))
            return hr;
    }
    if (m_State != State_Running) {
        int n = GetPinCount();
        for (int i = 0; i < n; i++) {
            CBasePin* pin = GetPin(i);
            if (pin && pin->IsConnected()) {
                HRESULT hr = pin->Run(tStart);
                if (FAILED(hr))
                    return hr;
            }
        }
    }
    m_State = State_Running;
    return S_OK;
}

HRESULT CBaseFilter::StreamTime(CRefTime& rtStream)
{
    if (!m_pClock)
        return VFW_E_NO_CLOCK;
    REFERENCE_TIME now;
    HRESULT hr = m_pClock->GetTime(&now);
    if (FAILED(hr))
        return hr;
    // Clock time minus start time, in 100 ns units: a clock at 50,000,000 and a start of
    // 30,000,000 give 20,000,000, or two seconds. The result is negative until the start time is
    // reached.
    rtStream = now - m_tStart.m_time;
    return S_OK;
}

BOOL CBaseFilter::IsActive()
{
    CAutoLock lock(m_pLock);
    return m_State == State_Paused || m_State == State_Running;
}

STDMETHODIMP CBaseFilter::EnumPins(IEnumPins** ppEnum)
{
    CheckPointer(ppEnum, E_POINTER);
    *ppEnum = new (std::nothrow) CEnumPins(this, nullptr);
    return *ppEnum ? NOERROR : E_OUTOFMEMORY;
}

// Matches on the pin's name, the same string that CBasePin::QueryId gives out as the id, so the
// two must stay in step. The pin found is returned with a reference.
STDMETHODIMP CBaseFilter::FindPin(LPCWSTR Id, IPin** ppPin)
{
    CheckPointer(ppPin, E_POINTER);
    CheckPointer(Id, E_POINTER);
    CAutoLock lock(m_pLock);
    int n = GetPinCount();
    for (int i = 0; i < n; i++) {
        CBasePin* pin = GetPin(i);
        if (pin && pin->Name() && wcscmp(pin->Name(), Id) == 0) {
            *ppPin = pin;
            pin->AddRef();
            return S_OK;
        }
    }
    *ppPin = nullptr;
    return VFW_E_NOT_FOUND;
}

STDMETHODIMP CBaseFilter::QueryFilterInfo(FILTER_INFO* pInfo)
{
    CheckPointer(pInfo, E_POINTER);
    if (m_pName) {
        // wcsncpy writes no terminator when the name fills the space, so the last character is set
        // by hand and longer names are cut.
        wcsncpy(pInfo->achName, m_pName, MAX_FILTER_NAME - 1);
        pInfo->achName[MAX_FILTER_NAME - 1] = 0;
    } else {
        pInfo->achName[0] = 0;
    }
    pInfo->pGraph = m_pGraph;
    // The caller receives a counted pointer and has to release it, although the filter itself
    // holds the graph without a reference.
    if (m_pGraph)
        m_pGraph->AddRef();
    return NOERROR;
}

STDMETHODIMP CBaseFilter::JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName)
{
    CAutoLock lock(m_pLock);
    // Not counted, because the graph holds references on its filters and the two would keep each
    // other alive. A null pGraph means the filter is leaving, and clears both pointers.
    m_pGraph = pGraph;
    m_pSink = nullptr;
    if (pGraph) {
        // The graph outlives its filters, so its event sink is held without a reference.
        if (SUCCEEDED(pGraph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&m_pSink))))
            m_pSink->Release();
    }
    delete[] m_pName;
    // Cleared first, so if the allocation fails the filter has no name instead of a dangling
    // pointer, and QueryFilterInfo reports an empty one.
    m_pName = nullptr;
    if (pName) {
        size_t n = wcslen(pName) + 1;
        m_pName = new (std::nothrow) WCHAR[n];
        if (m_pName)
            wmemcpy(m_pName, pName, n);
    }
    return NOERROR;
}

STDMETHODIMP CBaseFilter::QueryVendorInfo(LPWSTR* pVendorInfo)
{
    return E_NOTIMPL;
}

HRESULT CBaseFilter::NotifyEvent(long EventCode, LONG_PTR EventParam1, LONG_PTR EventParam2)
{
    IMediaEventSink* sink = m_pSink;
    if (!sink)
        return E_NOTIMPL;
    // For EC_COMPLETE the caller's second parameter is replaced by this filter's IBaseFilter
    // pointer, which tells the graph who has finished.
    if (EventCode == EC_COMPLETE)
        EventParam2 = reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this));
    return sink->Notify(EventCode, EventParam1, EventParam2);
}

HRESULT CBaseFilter::ReconnectPin(IPin* pPin, const AM_MEDIA_TYPE* pmt)
{
    if (!m_pGraph)
        return E_NOINTERFACE;
    IFilterGraph2* g2 = nullptr;
    HRESULT hr;
    // ReconnectEx can take the wanted media type. The older Reconnect cannot, so on that path pmt
    // is dropped and the pins agree on a type anew.
    if (SUCCEEDED(m_pGraph->QueryInterface(IID_IFilterGraph2, reinterpret_cast<void**>(&g2)))) {
        hr = g2->ReconnectEx(pPin, pmt);
        g2->Release();
    } else {
        hr = m_pGraph->Reconnect(pPin);
    }
    return hr;
}

STDMETHODIMP CBaseFilter::Register()
{
    LPAMOVIESETUP_FILTER setup = GetSetupData();
    // A filter without setup data has nothing to register. S_FALSE is a success code, so callers
    // that test with FAILED carry on.
    if (!setup)
        return S_FALSE;
    return AMovieSetupRegisterFilter(setup, true);
}

STDMETHODIMP CBaseFilter::Unregister()
{
    LPAMOVIESETUP_FILTER setup = GetSetupData();
    if (!setup)
        return S_FALSE;
    return AMovieSetupRegisterFilter(setup, false);
}
