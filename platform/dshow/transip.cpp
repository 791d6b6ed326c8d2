#include "platform/dshow/transip.h"

#include <cstring>

CTransInPlaceFilter::CTransInPlaceFilter(LPCTSTR pName, LPUNKNOWN pUnk, REFCLSID clsid, HRESULT*, bool bModifiesData)
    : CTransformFilter(pName, pUnk, clsid), m_bModifiesData(bModifiesData)
{}

CBasePin* CTransInPlaceFilter::GetPin(int n)
{
    HRESULT hr = S_OK;
    if (!m_pInput)
        m_pInput = new (std::nothrow) CTransInPlaceInputPin(NAME("TransInPlace input pin"), this, &hr, L"Input");
    if (!m_pOutput)
        m_pOutput = new (std::nothrow) CTransInPlaceOutputPin(NAME("TransInPlace output pin"), this, &hr, L"Output");
    if (n == 0)
        return m_pInput;
    if (n == 1)
        return m_pOutput;
    return nullptr;
}

HRESULT CTransInPlaceFilter::CompleteConnect(PIN_DIRECTION dir, IPin* pReceivePin)
{
    // Whichever side connected second must carry the same type as the first.
    if (dir == PINDIR_OUTPUT) {
        if (m_pInput->IsConnected() && !TypesMatch())
            return ReconnectPin(m_pInput, &m_pOutput->CurrentMediaType());
    } else if (m_pOutput->IsConnected() && !TypesMatch()) {
        return ReconnectPin(m_pOutput, &m_pInput->CurrentMediaType());
    }
    return S_OK;
}

IMediaSample* CTransInPlaceFilter::Copy(IMediaSample* pSource)
{
    AM_SAMPLE2_PROPERTIES* const props = m_pInput->SampleProps();
    IMediaSample* pDest = nullptr;
    HRESULT hr =
        OutputPin()->GetDeliveryBuffer(&pDest, (props->dwSampleFlags & AM_SAMPLE_TIMEVALID) ? &props->tStart : nullptr,
                                       (props->dwSampleFlags & AM_SAMPLE_STOPVALID) ? &props->tStop : nullptr, 0);
    if (FAILED(hr))
        return nullptr;
    long size = pSource->GetActualDataLength();
    if (size > pDest->GetSize()) {
        pDest->Release();
        return nullptr;
    }
    BYTE* src = nullptr;
    BYTE* dst = nullptr;
    pSource->GetPointer(&src);
    pDest->GetPointer(&dst);
    if (size > 0)
        memcpy(dst, src, static_cast<size_t>(size));
    pDest->SetActualDataLength(size);
    pDest->SetSyncPoint(pSource->IsSyncPoint() == S_OK);
    pDest->SetDiscontinuity(pSource->IsDiscontinuity() == S_OK);
    pDest->SetPreroll(pSource->IsPreroll() == S_OK);
    AM_MEDIA_TYPE* mt = nullptr;
    if (pSource->GetMediaType(&mt) == S_OK) {
        pDest->SetMediaType(mt);
        DeleteMediaType(mt);
    }
    LONGLONG ms, me;
    if (pSource->GetMediaTime(&ms, &me) == NOERROR)
        pDest->SetMediaTime(&ms, &me);
    return pDest;
}

HRESULT CTransInPlaceFilter::Receive(IMediaSample* pSample)
{
    AM_SAMPLE2_PROPERTIES* const props = m_pInput->SampleProps();
    if (props->dwStreamId != AM_STREAM_MEDIA)
        return m_pOutput->Deliver(pSample);
    // A read-only buffer we would write to, or a second allocator downstream, means a copy.
    bool copy = UsingDifferentAllocators() || (m_bModifiesData && m_pInput->IsReadOnly());
    IMediaSample* work = pSample;
    if (copy) {
        work = Copy(pSample);
        if (!work)
            return E_UNEXPECTED;
    }
    HRESULT hr = Transform(work);
    if (SUCCEEDED(hr)) {
        if (hr == NOERROR) {
            hr = m_pOutput->Deliver(work);
        } else {
            hr = NOERROR;
            m_bSampleSkipped = TRUE;
            if (!m_bQualityChanged) {
                NotifyEvent(EC_QUALITY_CHANGE, 0, 0);
                m_bQualityChanged = TRUE;
            }
        }
    }
    if (copy)
        work->Release();
    return hr;
}

// Each pin offers the types of the filter on the other side.
static HRESULT EnumPeerMediaTypes(IPin* peer, IEnumMediaTypes** ppEnum)
{
    CheckPointer(ppEnum, E_POINTER);
    if (!peer) {
        *ppEnum = nullptr;
        return VFW_E_NOT_CONNECTED;
    }
    return peer->EnumMediaTypes(ppEnum);
}

// ---- input pin

CTransInPlaceInputPin::CTransInPlaceInputPin(LPCTSTR pObjectName, CTransInPlaceFilter* pFilter, HRESULT* phr,
                                             LPCWSTR pName)
    : CTransformInputPin(pObjectName, pFilter, phr, pName), m_pTIPFilter(pFilter)
{}

STDMETHODIMP CTransInPlaceInputPin::EnumMediaTypes(IEnumMediaTypes** ppEnum)
{
    return EnumPeerMediaTypes(m_pTIPFilter->OutputPin()->GetConnected(), ppEnum);
}

HRESULT CTransInPlaceInputPin::CheckMediaType(const CMediaType* pmt)
{
    HRESULT hr = m_pTIPFilter->CheckInputType(pmt);
    if (hr != S_OK)
        return hr;
    IPin* peer = m_pTIPFilter->OutputPin()->GetConnected();
    if (peer)
        return peer->QueryAccept(pmt);
    return S_OK;
}

STDMETHODIMP CTransInPlaceInputPin::GetAllocator(IMemAllocator** ppAllocator)
{
    CheckPointer(ppAllocator, E_POINTER);
    CAutoLock lock(m_pLock);
    IMemInputPin* down = m_pTIPFilter->OutputPin()->ConnectedIMemInputPin();
    if (down) {
        // Upstream writes straight into downstream's buffers.
        HRESULT hr = down->GetAllocator(ppAllocator);
        if (SUCCEEDED(hr))
            m_pTIPFilter->OutputPin()->SetAllocator(*ppAllocator);
        return hr;
    }
    return CBaseInputPin::GetAllocator(ppAllocator);
}

STDMETHODIMP CTransInPlaceInputPin::NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly)
{
    CheckPointer(pAllocator, E_POINTER);
    CAutoLock lock(m_pLock);
    m_bReadOnly = bReadOnly;
    CTransInPlaceOutputPin* out = m_pTIPFilter->OutputPin();
    IMemInputPin* down = out->ConnectedIMemInputPin();
    HRESULT hr = S_OK;
    if (down && out->PeekAllocator() != pAllocator) {
        // Try to hand the upstream allocator on; if downstream refuses, keep ours and copy.
        hr = down->NotifyAllocator(pAllocator, m_pTIPFilter->m_bModifiesData ? bReadOnly : FALSE);
        if (SUCCEEDED(hr))
            out->SetAllocator(pAllocator);
    }
    return CBaseInputPin::NotifyAllocator(pAllocator, bReadOnly);
}

STDMETHODIMP CTransInPlaceInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProps)
{
    IMemInputPin* down = m_pTIPFilter->OutputPin()->ConnectedIMemInputPin();
    if (down)
        return down->GetAllocatorRequirements(pProps);
    return E_NOTIMPL;
}

// ---- output pin

CTransInPlaceOutputPin::CTransInPlaceOutputPin(LPCTSTR pObjectName, CTransInPlaceFilter* pFilter, HRESULT* phr,
                                               LPCWSTR pName)
    : CTransformOutputPin(pObjectName, pFilter, phr, pName), m_pTIPFilter(pFilter)
{}

STDMETHODIMP CTransInPlaceOutputPin::EnumMediaTypes(IEnumMediaTypes** ppEnum)
{
    return EnumPeerMediaTypes(m_pTIPFilter->InputPin()->GetConnected(), ppEnum);
}

HRESULT CTransInPlaceOutputPin::CheckMediaType(const CMediaType* pmt)
{
    CTransInPlaceInputPin* in = m_pTIPFilter->InputPin();
    if (!in->IsConnected())
        return VFW_E_NOT_CONNECTED;
    HRESULT hr = m_pTIPFilter->CheckInputType(pmt);
    if (hr != S_OK)
        return hr;
    if (in->CurrentMediaType() == *pmt)
        return S_OK;
    // A different type is possible only if upstream can switch to it.
    return in->GetConnected()->QueryAccept(pmt);
}

HRESULT CTransInPlaceOutputPin::DecideAllocator(IMemInputPin* pPin, IMemAllocator** ppAlloc)
{
    *ppAlloc = nullptr;
    IMemAllocator* upstream = m_pTIPFilter->InputPin()->PeekAllocator();
    if (upstream) {
        HRESULT hr = pPin->NotifyAllocator(upstream, m_pTIPFilter->InputPin()->IsReadOnly());
        if (SUCCEEDED(hr)) {
            *ppAlloc = upstream;
            upstream->AddRef();
            return S_OK;
        }
    }
    // Our own allocator, sized like the upstream one, used through copies.
    HRESULT hr = pPin->GetAllocator(ppAlloc);
    if (FAILED(hr))
        hr = InitAllocator(ppAlloc);
    if (FAILED(hr))
        return hr;
    ALLOCATOR_PROPERTIES props = {}, actual = {};
    if (upstream)
        upstream->GetProperties(&props);
    if (props.cBuffers <= 0)
        props.cBuffers = 1;
    if (props.cbBuffer <= 0)
        props.cbBuffer = 65536;
    if (props.cbAlign <= 0)
        props.cbAlign = 1;
    hr = (*ppAlloc)->SetProperties(&props, &actual);
    if (SUCCEEDED(hr))
        hr = pPin->NotifyAllocator(*ppAlloc, FALSE);
    if (FAILED(hr)) {
        (*ppAlloc)->Release();
        *ppAlloc = nullptr;
    }
    return hr;
}

HRESULT CTransInPlaceOutputPin::CompleteConnect(IPin* pReceivePin)
{
    HRESULT hr = CBaseOutputPin::CompleteConnect(pReceivePin);
    if (FAILED(hr))
        return hr;
    return m_pTIPFilter->CompleteConnect(PINDIR_OUTPUT, pReceivePin);
}

void CTransInPlaceOutputPin::SetAllocator(IMemAllocator* pAllocator)
{
    if (pAllocator)
        pAllocator->AddRef();
    if (m_pAllocator)
        m_pAllocator->Release();
    m_pAllocator = pAllocator;
}
