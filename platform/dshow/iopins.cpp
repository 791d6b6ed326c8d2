// Output pins negotiate the allocator; input pins receive samples through IMemInputPin.
#include "platform/dshow/amfilter.h"

CBaseOutputPin::CBaseOutputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName)
    : CBasePin(pObjectName, pFilter, pLock, phr, pName, PINDIR_OUTPUT)
{}

HRESULT CBaseOutputPin::CompleteConnect(IPin*)
{
    // CheckConnect must have stored m_pInputPin before this runs. The allocator chosen here stays
    // in m_pAllocator with one reference, which BreakConnect gives back.
    return DecideAllocator(m_pInputPin, &m_pAllocator);
}

HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* pPin, IMemAllocator** ppAlloc)
{
    *ppAlloc = nullptr;
    ALLOCATOR_PROPERTIES prop = {};
    // The result is ignored on purpose of the protocol: a pin without wishes, such as
    // CBaseInputPin with its E_NOTIMPL, leaves prop zeroed, and DecideBufferSize then starts from
    // zeros.
    pPin->GetAllocatorRequirements(&prop);
    // An alignment of 0 means nothing was asked for; 1 accepts any address and gives
    // DecideBufferSize a usable starting value.
    if (prop.cbAlign == 0)
        prop.cbAlign = 1;

    // Sizes the allocator and hands it downstream; on failure the reference is dropped.
    auto tryAllocator = [&](HRESULT hr) -> HRESULT {
        // The getter has already run as the argument, so *ppAlloc is filled by now. Success with a
        // null pointer counts as a failed try.
        if (SUCCEEDED(hr) && *ppAlloc) {
            hr = DecideBufferSize(*ppAlloc, &prop);
            if (SUCCEEDED(hr))
                hr = pPin->NotifyAllocator(*ppAlloc, FALSE);
            if (SUCCEEDED(hr))
                return NOERROR;
        }
        // Emptying the slot lets the second try start clean and leaves the caller with null if
        // both fail.
        if (*ppAlloc) {
            (*ppAlloc)->Release();
            *ppAlloc = nullptr;
        }
        // hr can still be a success code here, when a getter returned S_OK but no allocator;
        // E_FAIL makes the caller move on to the next try.
        return FAILED(hr) ? hr : E_FAIL;
    };
    // The downstream pin's allocator first, then our own.
    if (SUCCEEDED(tryAllocator(pPin->GetAllocator(ppAlloc))))
        return NOERROR;
    // prop is shared by both tries, so anything DecideBufferSize wrote into it the first time is
    // still there the second time.
    return tryAllocator(InitAllocator(ppAlloc));
}

HRESULT CBaseOutputPin::InitAllocator(IMemAllocator** ppAlloc)
{
    return CreateMemoryAllocator(ppAlloc);
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** ppSample, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime,
                                          DWORD dwFlags)
{
    if (!m_pAllocator)
        return E_NOINTERFACE;
    // On success the caller owns a reference to the sample and must release it after delivery;
    // Deliver does not do so.
    return m_pAllocator->GetBuffer(ppSample, pStartTime, pEndTime, dwFlags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* pSample)
{
    if (!m_pInputPin)
        return VFW_E_NOT_CONNECTED;
    // The result goes back untouched. S_FALSE is a success code but means that downstream is
    // flushing, so senders must compare with S_OK rather than use SUCCEEDED.
    return m_pInputPin->Receive(pSample);
}

HRESULT CBaseOutputPin::CheckConnect(IPin* pPin)
{
    // Runs first, so a peer refused by the base check leaves m_pInputPin as it was.
    HRESULT hr = CBasePin::CheckConnect(pPin);
    if (FAILED(hr))
        return hr;
    // An earlier attempt may have left an interface here; overwriting it without Release would
    // leak that reference.
    if (m_pInputPin) {
        m_pInputPin->Release();
        m_pInputPin = nullptr;
    }
    hr = pPin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&m_pInputPin));
    if (FAILED(hr)) {
        // Deliver and BreakConnect take a non-null pointer as a held reference, so a failed query
        // must leave null. Whatever the query's error, callers see E_NOINTERFACE.
        m_pInputPin = nullptr;
        return E_NOINTERFACE;
    }
    return NOERROR;
}

HRESULT CBaseOutputPin::BreakConnect()
{
    if (m_pAllocator) {
        // Downstream may not decommit a connection's allocator; buffers would leak otherwise.
        HRESULT hr = m_pAllocator->Decommit();
        if (FAILED(hr))
            return hr;
        m_pAllocator->Release();
        m_pAllocator = nullptr;
    }
    if (m_pInputPin) {
        m_pInputPin->Release();
        m_pInputPin = nullptr;
    }
    return NOERROR;
}

HRESULT CBaseOutputPin::Active()
{
    if (!m_pAllocator)
        return VFW_E_NO_ALLOCATOR;
    // GetBuffer fails until the allocator is committed, so this has to come before the first
    // GetDeliveryBuffer.
    return m_pAllocator->Commit();
}

HRESULT CBaseOutputPin::Inactive()
{
    m_bRunTimeError = false;
    if (!m_pAllocator)
        return VFW_E_NO_ALLOCATOR;
    // Decommitting also wakes a thread waiting in GetBuffer, which lets a streaming thread notice
    // the stop instead of waiting for a free buffer.
    return m_pAllocator->Decommit();
}

STDMETHODIMP CBaseOutputPin::EndOfStream()
{
    // Stream notices travel downstream and arrive at input pins, so receiving one here is a
    // caller's mistake. The same holds for the two flush calls below; the Deliver methods send
    // them to the peer.
    return E_UNEXPECTED;
}
STDMETHODIMP CBaseOutputPin::BeginFlush()
{
    return E_UNEXPECTED;
}
STDMETHODIMP CBaseOutputPin::EndFlush()
{
    return E_UNEXPECTED;
}

HRESULT CBaseOutputPin::DeliverEndOfStream()
{
    IPin* peer = m_Connected;
    if (!peer)
        return VFW_E_NOT_CONNECTED;
    return peer->EndOfStream();
}

HRESULT CBaseOutputPin::DeliverBeginFlush()
{
    IPin* peer = m_Connected;
    if (!peer)
        return VFW_E_NOT_CONNECTED;
    return peer->BeginFlush();
}

HRESULT CBaseOutputPin::DeliverEndFlush()
{
    IPin* peer = m_Connected;
    if (!peer)
        return VFW_E_NOT_CONNECTED;
    return peer->EndFlush();
}

HRESULT CBaseOutputPin::DeliverNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    IPin* peer = m_Connected;
    if (!peer)
        return VFW_E_NOT_CONNECTED;
    return peer->NewSegment(tStart, tStop, dRate);
}

CBaseInputPin::CBaseInputPin(LPCTSTR pObjectName, CBaseFilter* pFilter, CCritSec* pLock, HRESULT* phr, LPCWSTR pName)
    : CBasePin(pObjectName, pFilter, pLock, phr, pName, PINDIR_INPUT)
{}

CBaseInputPin::~CBaseInputPin()
{
    // BreakConnect nulls the pointer, so this only matters for a pin destroyed while it still
    // holds an allocator.
    if (m_pAllocator)
        m_pAllocator->Release();
}

STDMETHODIMP CBaseInputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    // The cast selects the IMemInputPin part of the object, whose address differs from that of the
    // other base interfaces.
    if (riid == IID_IMemInputPin)
        return GetInterface(static_cast<IMemInputPin*>(this), ppv);
    return CBasePin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CBaseInputPin::GetAllocator(IMemAllocator** ppAllocator)
{
    CheckPointer(ppAllocator, E_POINTER);
    CAutoLock lock(m_pLock);
    // Created on first request and kept, so later calls offer the same allocator until
    // NotifyAllocator replaces it or BreakConnect drops it.
    if (!m_pAllocator) {
        HRESULT hr = CreateMemoryAllocator(&m_pAllocator);
        if (FAILED(hr))
            return hr;
    }
    *ppAllocator = m_pAllocator;
    // This reference is the caller's; the one from creation stays with m_pAllocator.
    m_pAllocator->AddRef();
    return NOERROR;
}

STDMETHODIMP CBaseInputPin::NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly)
{
    CheckPointer(pAllocator, E_POINTER);
    CAutoLock lock(m_pLock);
    IMemAllocator* old = m_pAllocator;
    // Taken before the old reference is dropped: when the same allocator is announced again,
    // releasing first could destroy it.
    pAllocator->AddRef();
    m_pAllocator = pAllocator;
    if (old)
        old->Release();
    m_bReadOnly = static_cast<BYTE>(bReadOnly);
    return NOERROR;
}

HRESULT CBaseInputPin::BreakConnect()
{
    if (m_pAllocator) {
        // The result is ignored, so disconnecting continues even if the decommit fails, unlike in
        // the output pin.
        m_pAllocator->Decommit();
        m_pAllocator->Release();
        m_pAllocator = nullptr;
    }
    return S_OK;
}

STDMETHODIMP CBaseInputPin::Receive(IMediaSample* pSample)
{
    CheckPointer(pSample, E_POINTER);
    // Anything but S_OK ends the call, including the S_FALSE given during a flush.
    HRESULT hr = CheckStreaming();
    if (hr != S_OK)
        return hr;

    // After Release this pointer is never dereferenced again; it only records which branch filled
    // m_SampleProps, and so who owns the media type.
    IMediaSample2* s2 = nullptr;
    if (SUCCEEDED(pSample->QueryInterface(IID_IMediaSample2, reinterpret_cast<void**>(&s2)))) {
        hr = s2->GetProperties(sizeof(m_SampleProps), reinterpret_cast<BYTE*>(&m_SampleProps));
        s2->Release();
        if (FAILED(hr))
            return hr;
    } else {
        // A plain IMediaSample: gather the same fields one by one.
        AM_SAMPLE2_PROPERTIES& p = m_SampleProps;
        p.cbData = sizeof(p);
        p.dwTypeSpecificFlags = 0;
        p.dwStreamId = AM_STREAM_MEDIA;
        p.dwSampleFlags = 0;
        if (pSample->IsDiscontinuity() == S_OK)
            p.dwSampleFlags |= AM_SAMPLE_DATADISCONTINUITY;
        if (pSample->IsPreroll() == S_OK)
            p.dwSampleFlags |= AM_SAMPLE_PREROLL;
        if (pSample->IsSyncPoint() == S_OK)
            p.dwSampleFlags |= AM_SAMPLE_SPLICEPOINT;
        // S_OK means both times are known, another success code that only the start is. A sample
        // with just a start time thus gets TIMEVALID without STOPVALID.
        HRESULT hrTime = pSample->GetTime(&p.tStart, &p.tStop);
        if (SUCCEEDED(hrTime)) {
            p.dwSampleFlags |= AM_SAMPLE_TIMEVALID;
            if (hrTime == S_OK)
                p.dwSampleFlags |= AM_SAMPLE_STOPVALID;
        }
        p.pMediaType = nullptr;
        // S_OK comes with a copy that the receiver must free; an unchanged type gives S_FALSE and
        // null.
        if (pSample->GetMediaType(&p.pMediaType) == S_OK && p.pMediaType) {
            // Only the flag is kept; the type itself is checked below and freed.
            p.dwSampleFlags |= AM_SAMPLE_TYPECHANGED;
        }
        pSample->GetPointer(&p.pbBuffer);
        p.lActual = pSample->GetActualDataLength();
        p.cbBuffer = pSample->GetSize();
    }

    if (m_SampleProps.dwSampleFlags & AM_SAMPLE_TYPECHANGED) {
        // The cast works because CMediaType adds no data or virtual members to AM_MEDIA_TYPE.
        hr = m_SampleProps.pMediaType ? CheckMediaType(reinterpret_cast<CMediaType*>(m_SampleProps.pMediaType)) : S_OK;
        // Only the copy from GetMediaType is freed; a type obtained through IMediaSample2 still
        // belongs to the sample.
        if (!s2 && m_SampleProps.pMediaType) {
            DeleteMediaType(m_SampleProps.pMediaType);
            m_SampleProps.pMediaType = nullptr;
        }
        if (hr != S_OK) {
            // Set first, so that later Receive calls get VFW_E_RUNTIME_ERROR from CheckStreaming
            // until EndFlush or Inactive clears it. End of stream and the abort event follow.
            m_bRunTimeError = true;
            EndOfStream();
            m_pFilter->NotifyEvent(EC_ERRORABORT, VFW_E_TYPE_NOT_ACCEPTED, 0);
            return VFW_E_INVALIDMEDIATYPE;
        }
    }
    return S_OK;
}

STDMETHODIMP CBaseInputPin::ReceiveMultiple(IMediaSample** pSamples, long nSamples, long* nSamplesProcessed)
{
    CheckPointer(pSamples, E_POINTER);
    CheckPointer(nSamplesProcessed, E_POINTER);
    HRESULT hr = S_OK;
    *nSamplesProcessed = 0;
    while (nSamples-- > 0) {
        // The running count doubles as the index and leaves out the sample that stopped the loop.
        // If the third of five returns S_FALSE, the count is 2 and S_FALSE is returned.
        hr = Receive(pSamples[*nSamplesProcessed]);
        if (hr != S_OK)
            break;
        (*nSamplesProcessed)++;
    }
    return hr;
}

STDMETHODIMP CBaseInputPin::ReceiveCanBlock()
{
    // Blocks when any connected output pin of the filter leads to a blocking input.
    int n = m_pFilter->GetPinCount();
    int outputs = 0;
    for (int i = 0; i < n; i++) {
        CBasePin* pin = m_pFilter->GetPin(i);
        if (!pin)
            continue;
        PIN_DIRECTION dir;
        if (FAILED(pin->QueryDirection(&dir)) || dir != PINDIR_OUTPUT)
            continue;
        outputs++;
        IPin* peer = pin->GetConnected();
        if (!peer)
            continue;
        IMemInputPin* mem = nullptr;
        // A peer that cannot be asked is assumed to block.
        if (FAILED(peer->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&mem))))
            return S_OK;
        HRESULT hr = mem->ReceiveCanBlock();
        mem->Release();
        if (hr != S_FALSE)
            return S_OK;
    }
    // With no output pins, as in a renderer, the answer is that it may block. Outputs that are all
    // unconnected give S_FALSE.
    return outputs == 0 ? S_OK : S_FALSE;
}

STDMETHODIMP CBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CBaseInputPin::BeginFlush()
{
    CAutoLock lock(m_pLock);
    m_bFlushing = TRUE;
    return S_OK;
}

STDMETHODIMP CBaseInputPin::EndFlush()
{
    CAutoLock lock(m_pLock);
    m_bFlushing = FALSE;
    m_bRunTimeError = false;
    return S_OK;
}

HRESULT CBaseInputPin::CheckStreaming()
{
    // The order sets which state wins: stopped before flushing, flushing before a runtime error.
    if (IsStopped())
        return VFW_E_WRONG_STATE;
    if (m_bFlushing)
        return S_FALSE;
    if (m_bRunTimeError)
        return VFW_E_RUNTIME_ERROR;
    return S_OK;
}

HRESULT CBaseInputPin::Inactive()
{
    m_bRunTimeError = false;
    if (!m_pAllocator)
        return VFW_E_NO_ALLOCATOR;
    m_bFlushing = FALSE;
    return m_pAllocator->Decommit();
}

HRESULT CBaseInputPin::PassNotify(Quality& q)
{
    // An explicitly set sink takes precedence. Otherwise the message goes upstream to the
    // connected output pin, against the flow of data.
    if (m_pQSink)
        return m_pQSink->Notify(m_pFilter, q);
    if (!m_Connected)
        return VFW_E_NOT_FOUND;
    IQualityControl* qc = nullptr;
    HRESULT hr = m_Connected->QueryInterface(IID_IQualityControl, reinterpret_cast<void**>(&qc));
    if (FAILED(hr))
        return VFW_E_NOT_FOUND;
    hr = qc->Notify(m_pFilter, q);
    qc->Release();
    return hr;
}

STDMETHODIMP CBaseInputPin::Notify(IBaseFilter*, Quality)
{
    return NOERROR;
}
