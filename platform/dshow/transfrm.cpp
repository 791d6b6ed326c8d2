/*
 * Implements a filter with one input and one output pin that turns each incoming sample into at
 * most one outgoing sample. The pins forward connection, type and streaming calls to the filter,
 * whose virtual methods a derived class overrides. A sample enters through the input pin, gets an
 * output buffer with copied properties, passes through Transform and is delivered on the same
 * thread. m_csFilter guards state changes and flushes, while m_csReceive serialises streaming;
 * where both are needed, m_csFilter is taken first. Quality messages and seeking requests travel
 * the other way, upstream.
 */
#include "platform/dshow/transfrm.h"

#include <cwchar>

CTransformFilter::CTransformFilter(LPCTSTR pName, LPUNKNOWN pUnk, REFCLSID clsid)
    : CBaseFilter(pName, pUnk, &m_csFilter, clsid)
{}

CTransformFilter::~CTransformFilter()
{
    delete m_pInput;
    delete m_pOutput;
}

// Both pins are made on the first call, whatever the index, so other methods call GetPin(0) to be
// sure they exist. A failed allocation leaves a null pointer, and the next call tries again.
CBasePin* CTransformFilter::GetPin(int n)
{
    HRESULT hr = S_OK;
    if (!m_pInput)
        m_pInput = new (std::nothrow) CTransformInputPin(NAME("Transform input pin"), this, &hr, L"XForm In");
    if (!m_pOutput)
        m_pOutput = new (std::nothrow) CTransformOutputPin(NAME("Transform output pin"), this, &hr, L"XForm Out");
    if (n == 0)
        return m_pInput;
    if (n == 1)
        return m_pOutput;
    return nullptr;
}

STDMETHODIMP CTransformFilter::FindPin(LPCWSTR Id, IPin** ppPin)
{
    CheckPointer(ppPin, E_POINTER);
    CheckPointer(Id, E_POINTER);
    // These identifiers are not the pin names given in GetPin, and the comparison is
    // case-sensitive.
    if (wcscmp(Id, L"In") == 0)
        *ppPin = GetPin(0);
    else if (wcscmp(Id, L"Out") == 0)
        *ppPin = GetPin(1);
    else
        *ppPin = nullptr;
    if (!*ppPin)
        return VFW_E_NOT_FOUND;
    (*ppPin)->AddRef();
    return S_OK;
}

STDMETHODIMP CTransformFilter::Stop()
{
    CAutoLock lock(&m_csFilter);
    if (m_State == State_Stopped)
        return NOERROR;
    GetPin(0);
    // With a side unconnected, Pause did not call StartStreaming, so StopStreaming is not owed
    // either.
    if (!m_pInput || !m_pInput->IsConnected() || !m_pOutput->IsConnected()) {
        m_State = State_Stopped;
        m_bEOSDelivered = FALSE;
        return NOERROR;
    }
    // Decommit the input first so a blocked Receive returns, then wait for it.
    m_pInput->Inactive();
    // Held from here on, so StopStreaming cannot overlap a Transform. Code that runs under
    // m_csReceive must not wait for m_csFilter, or it would deadlock with this method.
    CAutoLock lock2(&m_csReceive);
    m_pOutput->Inactive();
    HRESULT hr = StopStreaming();
    // If StopStreaming fails, the filter keeps its old state, though both pins are already
    // inactive.
    if (SUCCEEDED(hr)) {
        m_State = State_Stopped;
        m_bEOSDelivered = FALSE;
    }
    return hr;
}

STDMETHODIMP CTransformFilter::Pause()
{
    CAutoLock lock(&m_csFilter);
    GetPin(0);
    HRESULT hr = NOERROR;
    if (m_State == State_Paused) {
    } else if (!m_pInput || !m_pInput->IsConnected()) {
        // Nothing will ever arrive: tell downstream at once.
        if (m_pOutput && m_pOutput->IsConnected() && !m_bEOSDelivered) {
            // The flag limits this to one end of stream until Stop clears it, however often the
            // filter is paused.
            m_pOutput->DeliverEndOfStream();
            m_bEOSDelivered = TRUE;
        }
        m_State = State_Paused;
    } else if (!m_pOutput->IsConnected()) {
        // Without an output the filter is paused in name only: neither StartStreaming nor the base
        // class's pin activation runs.
        m_State = State_Paused;
    } else {
        // Going from running to paused is not a new start. From stopped, StartStreaming runs
        // before the base class activates the pins, so the derived class is ready before the first
        // sample; if it fails, the state stays stopped.
        if (m_State == State_Stopped) {
            CAutoLock lock2(&m_csReceive);
            hr = StartStreaming();
        }
        if (SUCCEEDED(hr))
            hr = CBaseFilter::Pause();
    }
    m_bSampleSkipped = FALSE;
    // Allows one more quality event after each Pause.
    m_bQualityChanged = FALSE;
    return hr;
}

HRESULT CTransformFilter::Transform(IMediaSample*, IMediaSample*)
{
    // Reached only if a derived class overrides neither this nor Receive.
    return E_UNEXPECTED;
}

HRESULT CTransformFilter::InitializeOutputSample(IMediaSample* pSample, IMediaSample** ppOutSample)
{
    // These properties were stored by the input pin's base Receive for the current sample, so that
    // call must come first.
    AM_SAMPLE2_PROPERTIES* const pProps = m_pInput->SampleProps();
    DWORD dwFlags = m_bSampleSkipped ? AM_GBF_PREVFRAMESKIPPED : 0;
    if (!(pProps->dwSampleFlags & AM_SAMPLE_SPLICEPOINT))
        dwFlags |= AM_GBF_NOTASYNCPOINT;

    IMediaSample* pOutSample = nullptr;
    // Can block until a buffer is free. Times are passed only where the input marks them valid. On
    // failure the caller gets no sample to release.
    HRESULT hr = m_pOutput->GetDeliveryBuffer(
        &pOutSample, (pProps->dwSampleFlags & AM_SAMPLE_TIMEVALID) ? &pProps->tStart : nullptr,
        (pProps->dwSampleFlags & AM_SAMPLE_STOPVALID) ? &pProps->tStop : nullptr, dwFlags);
    *ppOutSample = pOutSample;
    if (FAILED(hr))
        return hr;

    IMediaSample2* out2 = nullptr;
    if (SUCCEEDED(pOutSample->QueryInterface(IID_IMediaSample2, reinterpret_cast<void**>(&out2)))) {
        AM_SAMPLE2_PROPERTIES outProps;
        // Reads just the fields before tStart. The output's own data length is among them, and is
        // written back unchanged below.
        hr = out2->GetProperties(offsetof(AM_SAMPLE2_PROPERTIES, tStart), reinterpret_cast<BYTE*>(&outProps));
        if (SUCCEEDED(hr)) {
            outProps.dwTypeSpecificFlags = pProps->dwTypeSpecificFlags;
            // Keep the output's own type change; everything else follows the input.
            outProps.dwSampleFlags =
                (outProps.dwSampleFlags & AM_SAMPLE_TYPECHANGED) | (pProps->dwSampleFlags & ~AM_SAMPLE_TYPECHANGED);
            outProps.tStart = pProps->tStart;
            outProps.tStop = pProps->tStop;
            // The size must match the part that is written, which ends before the stream id; the
            // type and buffer pointers after it stay the output's own.
            outProps.cbData = offsetof(AM_SAMPLE2_PROPERTIES, dwStreamId);
            hr = out2->SetProperties(offsetof(AM_SAMPLE2_PROPERTIES, dwStreamId), reinterpret_cast<BYTE*>(&outProps));
        }
        if (pProps->dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY)
            m_bSampleSkipped = FALSE;
        out2->Release();
    } else {
        // For allocators whose samples lack IMediaSample2, the same facts are set one by one.
        if (pProps->dwSampleFlags & AM_SAMPLE_TIMEVALID)
            pOutSample->SetTime(&pProps->tStart, &pProps->tStop);
        if (pProps->dwSampleFlags & AM_SAMPLE_SPLICEPOINT)
            pOutSample->SetSyncPoint(TRUE);
        if (pProps->dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY) {
            pOutSample->SetDiscontinuity(TRUE);
            m_bSampleSkipped = FALSE;
        }
    }
    LONGLONG mediaStart, mediaEnd;
    // Media times are not among the properties copied above, and are carried over only if the
    // input has them.
    if (pSample->GetMediaTime(&mediaStart, &mediaEnd) == NOERROR)
        pOutSample->SetMediaTime(&mediaStart, &mediaEnd);
    return S_OK;
}

HRESULT CTransformFilter::Receive(IMediaSample* pSample)
{
    AM_SAMPLE2_PROPERTIES* const pProps = m_pInput->SampleProps();
    // Samples of other streams, such as control data, go downstream untransformed.
    if (pProps->dwStreamId != AM_STREAM_MEDIA)
        return m_pOutput->InputPin()->Receive(pSample);

    IMediaSample* pOutSample = nullptr;
    HRESULT hr = InitializeOutputSample(pSample, &pOutSample);
    if (FAILED(hr))
        return hr;
    hr = Transform(pSample, pOutSample);
    if (SUCCEEDED(hr)) {
        if (hr == NOERROR) {
            // The downstream result goes back to the caller, so an S_FALSE that asks for no more
            // samples reaches upstream.
            hr = m_pOutput->InputPin()->Receive(pOutSample);
            m_bSampleSkipped = FALSE;
        } else {
            // S_FALSE: the transform dropped this one.
            m_bSampleSkipped = TRUE;
            if (!m_bQualityChanged) {
                NotifyEvent(EC_QUALITY_CHANGE, 0, 0);
                m_bQualityChanged = TRUE;
            }
            // S_FALSE from Receive would tell upstream to stop sending, so a drop is reported as
            // success.
            hr = NOERROR;
        }
    }
    // Drops the reference from GetDeliveryBuffer; a downstream filter that keeps the sample holds
    // its own.
    pOutSample->Release();
    return hr;
}

HRESULT CTransformFilter::EndOfStream()
{
    // Can be passed on at once, since Receive delivers its output before it returns and nothing is
    // queued here.
    return m_pOutput ? m_pOutput->DeliverEndOfStream() : NOERROR;
}

HRESULT CTransformFilter::BeginFlush()
{
    return m_pOutput ? m_pOutput->DeliverBeginFlush() : NOERROR;
}

HRESULT CTransformFilter::EndFlush()
{
    return m_pOutput->DeliverEndFlush();
}

HRESULT CTransformFilter::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    return m_pOutput ? m_pOutput->DeliverNewSegment(tStart, tStop, dRate) : S_OK;
}

// ---- input pin

CTransformInputPin::CTransformInputPin(LPCTSTR pObjectName, CTransformFilter* pTransformFilter, HRESULT* phr,
                                       LPCWSTR pName)
    : CBaseInputPin(pObjectName, pTransformFilter, &pTransformFilter->m_csFilter, phr, pName),
      m_pTransformFilter(pTransformFilter)
{}

HRESULT CTransformInputPin::CheckConnect(IPin* pPin)
{
    HRESULT hr = m_pTransformFilter->CheckConnect(PINDIR_INPUT, pPin);
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::CheckConnect(pPin);
}

HRESULT CTransformInputPin::BreakConnect()
{
    m_pTransformFilter->BreakConnect(PINDIR_INPUT);
    return CBaseInputPin::BreakConnect();
}

HRESULT CTransformInputPin::CompleteConnect(IPin* pReceivePin)
{
    HRESULT hr = m_pTransformFilter->CompleteConnect(PINDIR_INPUT, pReceivePin);
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::CompleteConnect(pReceivePin);
}

HRESULT CTransformInputPin::CheckMediaType(const CMediaType* pmt)
{
    HRESULT hr = m_pTransformFilter->CheckInputType(pmt);
    // S_FALSE counts as a refusal too, hence the comparison with S_OK rather than FAILED.
    if (hr != S_OK)
        return hr;
    CTransformOutputPin* out = m_pTransformFilter->m_pOutput;
    // Once the output is connected, a new input type must also be convertible to the type already
    // agreed downstream.
    if (out && out->IsConnected())
        return m_pTransformFilter->CheckTransform(pmt, &out->CurrentMediaType());
    return hr;
}

HRESULT CTransformInputPin::SetMediaType(const CMediaType* mtIn)
{
    // The pin stores the type first, so the filter's method already sees it as the current one.
    HRESULT hr = CBasePin::SetMediaType(mtIn);
    if (FAILED(hr))
        return hr;
    return m_pTransformFilter->SetMediaType(PINDIR_INPUT, mtIn);
}

HRESULT CTransformInputPin::CheckStreaming()
{
    // Samples are useless without a way out.
    if (!m_pTransformFilter->m_pOutput->IsConnected())
        return VFW_E_NOT_CONNECTED;
    return CBaseInputPin::CheckStreaming();
}

STDMETHODIMP CTransformInputPin::EndOfStream()
{
    // Waits for a Receive in progress, so the end of stream cannot overtake its sample.
    CAutoLock lock(&m_pTransformFilter->m_csReceive);
    HRESULT hr = CheckStreaming();
    if (hr == S_OK)
        hr = m_pTransformFilter->EndOfStream();
    return hr;
}

STDMETHODIMP CTransformInputPin::BeginFlush()
{
    // m_csReceive is left alone on purpose: a Receive blocked downstream holds it, and this flush
    // is what frees that call.
    CAutoLock lock(&m_pTransformFilter->m_csFilter);
    if (!IsConnected() || !m_pTransformFilter->m_pOutput->IsConnected())
        return VFW_E_NOT_CONNECTED;
    // The pin starts refusing samples before downstream is told, so no new ones follow the flush.
    HRESULT hr = CBaseInputPin::BeginFlush();
    if (FAILED(hr))
        return hr;
    return m_pTransformFilter->BeginFlush();
}

STDMETHODIMP CTransformInputPin::EndFlush()
{
    CAutoLock lock(&m_pTransformFilter->m_csFilter);
    if (!IsConnected() || !m_pTransformFilter->m_pOutput->IsConnected())
        return VFW_E_NOT_CONNECTED;
    // The reverse of BeginFlush: downstream leaves the flush first, and only then does this pin
    // accept samples again.
    HRESULT hr = m_pTransformFilter->EndFlush();
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::EndFlush();
}

STDMETHODIMP CTransformInputPin::Receive(IMediaSample* pSample)
{
    CAutoLock lock(&m_pTransformFilter->m_csReceive);
    // Checks the streaming state and stores the sample's properties for the filter. Any result but
    // S_OK, such as S_FALSE during a flush, goes back without a transform.
    HRESULT hr = CBaseInputPin::Receive(pSample);
    if (hr == S_OK)
        hr = m_pTransformFilter->Receive(pSample);
    return hr;
}

STDMETHODIMP CTransformInputPin::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    CBasePin::NewSegment(tStart, tStop, dRate);
    return m_pTransformFilter->NewSegment(tStart, tStop, dRate);
}

// ---- output pin

CTransformOutputPin::CTransformOutputPin(LPCTSTR pObjectName, CTransformFilter* pTransformFilter, HRESULT* phr,
                                         LPCWSTR pName)
    : CBaseOutputPin(pObjectName, pTransformFilter, &pTransformFilter->m_csFilter, phr, pName),
      m_pTransformFilter(pTransformFilter)
{}

CTransformOutputPin::~CTransformOutputPin()
{
    if (m_pPosition)
        m_pPosition->Release();
}

STDMETHODIMP CTransformOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaPosition || riid == IID_IMediaSeeking) {
        if (!m_pPosition) {
            HRESULT hr = S_OK;
            // Made on the first request and then kept. It sends position and seeking calls to
            // whatever the input pin is connected to.
            auto* pass = new (std::nothrow)
                CPosPassThru(NAME("Transform pass-through"), GetOwner(), &hr, m_pTransformFilter->GetPin(0));
            if (!pass)
                return E_OUTOFMEMORY;
            if (FAILED(hr)) {
                delete pass;
                return hr;
            }
            // Keeps the non-delegating interface, so this reference counts on the helper itself. A
            // delegating one would count on the owner and keep it alive; the destructor's Release
            // balances the reference taken here.
            m_pPosition = reinterpret_cast<IUnknown*>(static_cast<PNDUNKNOWN>(pass));
            pass->NonDelegatingAddRef();
        }
        return reinterpret_cast<PNDUNKNOWN>(m_pPosition)->NonDelegatingQueryInterface(riid, ppv);
    }
    return CBaseOutputPin::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CTransformOutputPin::CheckConnect(IPin* pPin)
{
    CTransformInputPin* in = m_pTransformFilter->m_pInput;
    // The input has to be connected first, because the output types depend on its type.
    if (!in || !in->IsConnected())
        return E_UNEXPECTED;
    HRESULT hr = m_pTransformFilter->CheckConnect(PINDIR_OUTPUT, pPin);
    if (FAILED(hr))
        return hr;
    return CBaseOutputPin::CheckConnect(pPin);
}

HRESULT CTransformOutputPin::BreakConnect()
{
    m_pTransformFilter->BreakConnect(PINDIR_OUTPUT);
    return CBaseOutputPin::BreakConnect();
}

HRESULT CTransformOutputPin::CompleteConnect(IPin* pReceivePin)
{
    HRESULT hr = m_pTransformFilter->CompleteConnect(PINDIR_OUTPUT, pReceivePin);
    if (FAILED(hr))
        return hr;
    return CBaseOutputPin::CompleteConnect(pReceivePin);
}

HRESULT CTransformOutputPin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProp)
{
    return m_pTransformFilter->DecideBufferSize(pAlloc, pProp);
}

HRESULT CTransformOutputPin::CheckMediaType(const CMediaType* pmtOut)
{
    CTransformInputPin* in = m_pTransformFilter->m_pInput;
    if (!in || !in->IsConnected())
        return E_INVALIDARG;
    return m_pTransformFilter->CheckTransform(&in->CurrentMediaType(), pmtOut);
}

HRESULT CTransformOutputPin::SetMediaType(const CMediaType* pmtOut)
{
    HRESULT hr = CBasePin::SetMediaType(pmtOut);
    if (FAILED(hr))
        return hr;
    return m_pTransformFilter->SetMediaType(PINDIR_OUTPUT, pmtOut);
}

HRESULT CTransformOutputPin::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    CTransformInputPin* in = m_pTransformFilter->m_pInput;
    if (in && in->IsConnected())
        return m_pTransformFilter->GetMediaType(iPosition, pMediaType);
    return VFW_S_NO_MORE_ITEMS;
}

STDMETHODIMP CTransformOutputPin::Notify(IBaseFilter*, Quality q)
{
    HRESULT hr = m_pTransformFilter->AlterQuality(q);
    // S_FALSE from AlterQuality means the filter did not deal with the message, so it is passed
    // upstream through the input pin.
    if (hr != S_FALSE)
        return hr;
    return m_pTransformFilter->m_pInput->PassNotify(q);
}
