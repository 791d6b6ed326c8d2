/*
 * Connects two pins and keeps the peer and the agreed media type until they part. Connect goes
 * through AgreeMediaType and TryMediaTypes to AttemptConnection, which calls ReceiveConnection on
 * the other pin; that side runs its own checks and stores its own peer. Derived pins steer the
 * process through CheckConnect, CheckMediaType, SetMediaType, CompleteConnect and BreakConnect.
 * m_Connected holds a counted reference to the peer, and a failed attempt gives it back.
 */
#include <cwchar>

#include "platform/dshow/amfilter.h"

CBasePin::CBasePin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName,
                   PIN_DIRECTION dir)
    : CUnknown(pObjectName, nullptr), m_dir(dir), m_pLock(pLock), m_pFilter(pFilter)
{
    if (pName) {
        // The length includes the terminator, so wmemcpy copies it too.
        size_t n = wcslen(pName) + 1;
        m_pName = new (std::nothrow) WCHAR[n];
        if (m_pName)
            wmemcpy(m_pName, pName, n);
    }
}

CBasePin::~CBasePin()
{
    if (m_Connected)
        m_Connected->Release();
    delete[] m_pName;
}

STDMETHODIMP CBasePin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IPin)
        return GetInterface(static_cast<IPin*>(this), ppv);
    if (riid == IID_IQualityControl)
        return GetInterface(static_cast<IQualityControl*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// A pin lives exactly as long as its filter, so references are passed on to the filter and its
// count is returned. m_cRef only keeps the pin's own tally; nothing is destroyed when it drops.
STDMETHODIMP_(ULONG) CBasePin::NonDelegatingAddRef()
{
    InterlockedIncrement(&m_cRef);
    return m_pFilter->AddRef();
}

STDMETHODIMP_(ULONG) CBasePin::NonDelegatingRelease()
{
    InterlockedDecrement(&m_cRef);
    return m_pFilter->Release();
}

HRESULT CBasePin::SetMediaType(const CMediaType* pmt)
{
    HRESULT hr = m_mt.Set(*pmt);
    return hr;
}

HRESULT CBasePin::CheckConnect(IPin* pPin)
{
    PIN_DIRECTION pd;
    HRESULT hr = pPin->QueryDirection(&pd);
    if (FAILED(hr))
        return hr;
    // Two inputs or two outputs cannot be joined, so the peer's direction has to differ from this
    // pin's.
    if (pd == m_dir)
        return VFW_E_INVALID_DIRECTION;
    return NOERROR;
}

HRESULT CBasePin::Inactive()
{
    m_bRunTimeError = false;
    return NOERROR;
}

STDMETHODIMP CBasePin::Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt)
{
    CheckPointer(pReceivePin, E_POINTER);
    CAutoLock lock(m_pLock);
    if (m_Connected)
        return VFW_E_ALREADY_CONNECTED;
    // The filter must be stopped unless the pin allows reconnecting while active. The same
    // condition guards ReceiveConnection and Disconnect.
    if (!IsStopped() && !m_bCanReconnectWhenActive)
        return VFW_E_NOT_STOPPED;
    HRESULT hr = AgreeMediaType(pReceivePin, reinterpret_cast<const CMediaType*>(pmt));
    if (FAILED(hr)) {
        // Leave nothing half connected.
        DisconnectInternal();
        return hr;
    }
    return NOERROR;
}

// Tries one media type from start to finish. The peer is stored before SetMediaType and
// CompleteConnect run, so overrides of these can use m_Connected. On failure the peer is released
// and BreakConnect lets the derived pin undo what CheckConnect began.
HRESULT CBasePin::AttemptConnection(IPin* pReceivePin, const CMediaType* pmt)
{
    HRESULT hr = CheckConnect(pReceivePin);
    if (FAILED(hr)) {
        BreakConnect();
        return hr;
    }
    hr = CheckMediaType(pmt);
    // Only an exact NOERROR accepts the type; S_FALSE is a success code but means no.
    if (hr == NOERROR) {
        m_Connected = pReceivePin;
        m_Connected->AddRef();
        hr = SetMediaType(pmt);
        if (SUCCEEDED(hr)) {
            hr = pReceivePin->ReceiveConnection(static_cast<IPin*>(this), pmt);
            if (SUCCEEDED(hr)) {
                hr = CompleteConnect(pReceivePin);
                if (SUCCEEDED(hr))
                    return hr;
                // The other pin has already accepted and stored this one, so it must be told to
                // let go, or it would stay connected on its own.
                pReceivePin->Disconnect();
            }
        }
    } else if (SUCCEEDED(hr) || hr == E_FAIL || hr == E_INVALIDARG) {
        // Vague refusals become one clear code, which TryMediaTypes uses to rank failures. More
        // specific errors pass through unchanged.
        hr = VFW_E_TYPE_NOT_ACCEPTED;
    }
    // Still null when the type was refused, because the peer is stored only after that check.
    if (m_Connected) {
        m_Connected->Release();
        m_Connected = nullptr;
    }
    BreakConnect();
    return hr;
}

HRESULT CBasePin::TryMediaTypes(IPin* pReceivePin, const CMediaType* pmt, IEnumMediaTypes* pEnum)
{
    HRESULT hr = pEnum->Reset();
    if (FAILED(hr))
        return hr;
    // S_OK here means no type has been tried yet. If the attempts fail with
    // VFW_E_TYPE_NOT_ACCEPTED, VFW_E_NO_TRANSPORT and VFW_E_TYPE_NOT_ACCEPTED again, the result is
    // VFW_E_NO_TRANSPORT.
    HRESULT hrFailure = S_OK;
    // The cap ends the search on an enumerator that goes on handing out types for ever.
    for (int guard = 0; guard < 10000; guard++) {
        AM_MEDIA_TYPE* p = nullptr;
        ULONG fetched = 0;
        hr = pEnum->Next(1, &p, &fetched);
        if (hr != S_OK || fetched != 1 || !p) {
            if (p)
                DeleteMediaType(p);
            break;
        }
        CMediaType* cmt = reinterpret_cast<CMediaType*>(p);
        // A partial type acts as a filter on the candidates, and a null one lets them all through.
        // The type passed on is the enumerated one, not the caller's partial one.
        if (!pmt || cmt->MatchesPartial(pmt)) {
            hr = AttemptConnection(pReceivePin, cmt);
            if (SUCCEEDED(hr)) {
                DeleteMediaType(p);
                return hr;
            }
            // Report the most telling failure: a pin-level refusal beats a type refusal.
            if (hrFailure == S_OK || hr != VFW_E_TYPE_NOT_ACCEPTED)
                hrFailure = hr;
        }
        DeleteMediaType(p);
    }
    return FAILED(hrFailure) ? hrFailure : VFW_E_NO_ACCEPTABLE_TYPES;
}

HRESULT CBasePin::AgreeMediaType(IPin* pReceivePin, const CMediaType* pmt)
{
    // A complete type is the caller's firm demand: it is tried once, and no other type is looked
    // for if it fails.
    if (pmt && !pmt->IsPartiallySpecified())
        return AttemptConnection(pReceivePin, pmt);

    HRESULT hrFailure = VFW_E_NO_ACCEPTABLE_TYPES;
    // With m_bTryMyTypesFirst false, pass 0 computes true == false and uses the receiver's list,
    // and pass 1 uses this pin's own. With it true the order is swapped. A more specific failure
    // from either pass replaces the default.
    for (int i = 0; i < 2; i++) {
        // First the receiver's types (unless we prefer ours), then the other side's.
        bool useMine = (i == 0) == m_bTryMyTypesFirst;
        IEnumMediaTypes* pEnum = nullptr;
        HRESULT hr = useMine ? EnumMediaTypes(&pEnum) : pReceivePin->EnumMediaTypes(&pEnum);
        if (SUCCEEDED(hr) && pEnum) {
            hr = TryMediaTypes(pReceivePin, pmt, pEnum);
            pEnum->Release();
            if (SUCCEEDED(hr))
                return NOERROR;
            if (hr != VFW_E_NO_ACCEPTABLE_TYPES)
                hrFailure = hr;
        }
    }
    return hrFailure;
}

// The receiving half of AttemptConnection. It has the same checks and the same order, but does not
// call back into the connector's connection methods, which is still waiting inside its own attempt
// for this result.
STDMETHODIMP CBasePin::ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt)
{
    CheckPointer(pConnector, E_POINTER);
    CheckPointer(pmt, E_POINTER);
    CAutoLock lock(m_pLock);
    if (m_Connected)
        return VFW_E_ALREADY_CONNECTED;
    if (!IsStopped() && !m_bCanReconnectWhenActive)
        return VFW_E_NOT_STOPPED;
    HRESULT hr = CheckConnect(pConnector);
    if (FAILED(hr)) {
        BreakConnect();
        return hr;
    }
    const CMediaType* cmt = reinterpret_cast<const CMediaType*>(pmt);
    hr = CheckMediaType(cmt);
    if (hr != NOERROR) {
        BreakConnect();
        if (SUCCEEDED(hr) || hr == E_FAIL || hr == E_INVALIDARG)
            hr = VFW_E_TYPE_NOT_ACCEPTED;
        return hr;
    }
    m_Connected = pConnector;
    m_Connected->AddRef();
    hr = SetMediaType(cmt);
    if (SUCCEEDED(hr)) {
        hr = CompleteConnect(pConnector);
        if (SUCCEEDED(hr))
            return NOERROR;
    }
    // Reached when SetMediaType or CompleteConnect failed. The connector sees the error and drops
    // its own side.
    m_Connected->Release();
    m_Connected = nullptr;
    BreakConnect();
    return hr;
}

STDMETHODIMP CBasePin::Disconnect()
{
    CAutoLock lock(m_pLock);
    if (!IsStopped() && !m_bCanReconnectWhenActive)
        return VFW_E_NOT_STOPPED;
    return DisconnectInternal();
}

// Does the work of Disconnect without the lock or the stopped check, for callers such as Connect
// that already hold the lock. BreakConnect runs while m_Connected is still set, and if it fails
// the connection stays as it was.
HRESULT CBasePin::DisconnectInternal()
{
    if (!m_Connected) {
        // Called even with no peer, so that a derived pin can drop anything left from a partial
        // attempt. S_FALSE tells the caller there was no connection to end.
        BreakConnect();
        return S_FALSE;
    }
    HRESULT hr = BreakConnect();
    if (FAILED(hr))
        return hr;
    m_Connected->Release();
    m_Connected = nullptr;
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectedTo(IPin** pPin)
{
    CheckPointer(pPin, E_POINTER);
    // The output is written before the check, so an unconnected pin yields a null pointer along
    // with the error.
    IPin* p = m_Connected;
    *pPin = p;
    if (!p)
        return VFW_E_NOT_CONNECTED;
    p->AddRef();
    return S_OK;
}

STDMETHODIMP CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* pmt)
{
    CheckPointer(pmt, E_POINTER);
    CAutoLock lock(m_pLock);
    if (!IsConnected()) {
        // The structure is set to an empty type, so the caller can free it as usual even after the
        // error.
        reinterpret_cast<CMediaType*>(pmt)->InitMediaType();
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaType(pmt, &m_mt);
}

STDMETHODIMP CBasePin::QueryPinInfo(PIN_INFO* pInfo)
{
    CheckPointer(pInfo, E_POINTER);
    pInfo->pFilter = m_pFilter;
    // The filter pointer in the result is counted, and the caller must release it.
    if (m_pFilter)
        m_pFilter->AddRef();
    if (m_pName) {
        wcsncpy(pInfo->achName, m_pName, MAX_PIN_NAME - 1);
        pInfo->achName[MAX_PIN_NAME - 1] = 0;
    } else {
        pInfo->achName[0] = 0;
    }
    pInfo->dir = m_dir;
    return NOERROR;
}

STDMETHODIMP CBasePin::QueryDirection(PIN_DIRECTION* pPinDir)
{
    CheckPointer(pPinDir, E_POINTER);
    *pPinDir = m_dir;
    return NOERROR;
}

STDMETHODIMP CBasePin::QueryId(LPWSTR* Id)
{
    return AMGetWideString(m_pName, Id);
}

STDMETHODIMP CBasePin::QueryAccept(const AM_MEDIA_TYPE* pmt)
{
    CheckPointer(pmt, E_POINTER);
    HRESULT hr = CheckMediaType(reinterpret_cast<const CMediaType*>(pmt));
    // QueryAccept answers yes or no, so a refusal with an error code is turned into S_FALSE.
    return FAILED(hr) ? S_FALSE : hr;
}

STDMETHODIMP CBasePin::EnumMediaTypes(IEnumMediaTypes** ppEnum)
{
    CheckPointer(ppEnum, E_POINTER);
    *ppEnum = new (std::nothrow) CEnumMediaTypes(this, nullptr);
    return *ppEnum ? NOERROR : E_OUTOFMEMORY;
}

STDMETHODIMP CBasePin::QueryInternalConnections(IPin**, ULONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBasePin::EndOfStream()
{
    return S_OK;
}

// Just records the segment. A derived pin that passes data on has to forward it downstream itself.
STDMETHODIMP CBasePin::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    m_tStart = tStart;
    m_tStop = tStop;
    m_dRate = dRate;
    return S_OK;
}

STDMETHODIMP CBasePin::Notify(IBaseFilter*, Quality)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBasePin::SetSink(IQualityControl* piqc)
{
    CAutoLock lock(m_pLock);
    // Not ref-counted: the sink is a filter in the same graph.
    m_pQSink = piqc;
    return NOERROR;
}
