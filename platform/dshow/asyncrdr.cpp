/*
 * Exposes a stream as a DirectShow source filter whose output pin is read by the downstream filter
 * through IAsyncReader. The pin turns sample times into byte ranges and passes them to the
 * CAsyncIo engine, with the sample pointer travelling as the request context and coming back from
 * WaitForNext. Connecting depends on the media type held by the reader and on the peer asking for
 * IAsyncReader between CheckConnect and CompleteConnect.
 */
#include "platform/dshow/asyncrdr.h"

CAsyncOutputPin::CAsyncOutputPin(HRESULT* phr, CAsyncReader* pReader, CAsyncIo* pIo, CCritSec* pLock)
    : CBasePin(NAME("Async output pin"), pReader, pLock, phr, L"Output", PINDIR_OUTPUT), m_pReader(pReader), m_pIo(pIo)
{}

STDMETHODIMP CAsyncOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IAsyncReader) {
        // Remembered as evidence that the peer can pull data; CompleteConnect refuses the
        // connection without it.
        m_bQueriedForAsyncReader = TRUE;
        return GetInterface(static_cast<IAsyncReader*>(this), ppv);
    }
    return CBasePin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CAsyncOutputPin::Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt)
{
    // Goes through the filter's virtual Connect so a derived filter can step in. The default there
    // calls CBasePin::Connect by qualified name, which keeps it from coming back here.
    return m_pReader->Connect(pReceivePin, pmt);
}

HRESULT CAsyncOutputPin::GetMediaType(int iPosition, CMediaType* pMediaType)
{
    if (iPosition < 0)
        return E_INVALIDARG;
    if (iPosition > 0)
        return VFW_S_NO_MORE_ITEMS;
    *pMediaType = *m_pReader->LoadType();
    return S_OK;
}

HRESULT CAsyncOutputPin::CheckMediaType(const CMediaType* pType)
{
    CAutoLock lock(m_pLock);
    const CMediaType* loaded = m_pReader->LoadType();
    // Major type and subtype decide; a parser does not care about the format block.
    if (loaded->majortype == pType->majortype && loaded->subtype == pType->subtype)
        return S_OK;
    return S_FALSE;
}

HRESULT CAsyncOutputPin::CheckConnect(IPin* pPin)
{
    // Cleared at the start of each attempt, so a query made during an earlier one cannot satisfy
    // CompleteConnect.
    m_bQueriedForAsyncReader = FALSE;
    return CBasePin::CheckConnect(pPin);
}

HRESULT CAsyncOutputPin::CompleteConnect(IPin* pReceivePin)
{
    if (!m_bQueriedForAsyncReader)
        return VFW_E_NO_TRANSPORT;
    return CBasePin::CompleteConnect(pReceivePin);
}

HRESULT CAsyncOutputPin::BreakConnect()
{
    m_bQueriedForAsyncReader = FALSE;
    return CBasePin::BreakConnect();
}

STDMETHODIMP CAsyncOutputPin::RequestAllocator(IMemAllocator* pPreferred, ALLOCATOR_PROPERTIES* pProps,
                                               IMemAllocator** ppActual)
{
    CheckPointer(pProps, E_POINTER);
    CheckPointer(ppActual, E_POINTER);
    *ppActual = nullptr;
    // Buffers must satisfy the reader's alignment for aligned requests.
    ALLOCATOR_PROPERTIES props = *pProps;
    LONG align = m_pIo->Alignment();
    if (props.cbAlign < align || props.cbAlign == 0)
        props.cbAlign = align;
    ALLOCATOR_PROPERTIES actual = {};
    if (pPreferred) {
        HRESULT hr = pPreferred->SetProperties(&props, &actual);
        // The allocator may settle on another alignment, so the result is tested: with a reader
        // alignment of 512, 4096 is accepted and 256 is not.
        if (SUCCEEDED(hr) && actual.cbAlign % align == 0) {
            // The caller receives its own reference here; on the fallback path it takes over the
            // one InitAllocator supplied.
            pPreferred->AddRef();
            *ppActual = pPreferred;
            return S_OK;
        }
    }
    IMemAllocator* alloc = nullptr;
    HRESULT hr = InitAllocator(&alloc);
    if (FAILED(hr))
        return hr;
    hr = alloc->SetProperties(&props, &actual);
    if (SUCCEEDED(hr) && actual.cbAlign % align != 0)
        hr = VFW_E_BADALIGN;
    if (FAILED(hr)) {
        alloc->Release();
        return hr;
    }
    *ppActual = alloc;
    return S_OK;
}

HRESULT CAsyncOutputPin::SampleRange(IMediaSample* pSample, LONGLONG* pllPos, LONG* plLength, BYTE** ppBuffer)
{
    REFERENCE_TIME tStart, tStop;
    HRESULT hr = pSample->GetTime(&tStart, &tStop);
    if (FAILED(hr))
        return hr;
    // UNITS is 10,000,000, so a start of 5,120,000,000 and a stop of 10,240,000,000 mean position
    // 512 and length 512.
    LONGLONG pos = tStart / UNITS;
    LONGLONG length = (tStop - tStart) / UNITS;
    if (pos < 0 || length < 0)
        return E_INVALIDARG;
    LONGLONG total = 0, available = 0;
    m_pIo->Length(&total, &available);
    // With a total of 1000, alignment 512, position 512 and length 1024, the end rounds up to 1024
    // and the length becomes 512. Clipping to 1000 exactly would leave 488, which an aligned
    // request rejects.
    if (pos + length > total) {
        // The last block: read what is there, rounded up to the alignment.
        LONG align = m_pIo->Alignment();
        LONGLONG end = total;
        if (align > 1)
            end = (end + align - 1) / align * align;
        // A position at or past the rounded end yields a length of 0, not a negative one.
        length = end > pos ? end - pos : 0;
    }
    // Tested after clipping, so an oversized request near the end can still fit. It also bounds
    // the length by a LONG, which makes the cast below lossless.
    if (length > pSample->GetSize())
        return E_INVALIDARG;
    *pllPos = pos;
    *plLength = static_cast<LONG>(length);
    return pSample->GetPointer(ppBuffer);
}

STDMETHODIMP CAsyncOutputPin::Request(IMediaSample* pSample, DWORD_PTR dwUser)
{
    CheckPointer(pSample, E_POINTER);
    LONGLONG pos;
    LONG length;
    BYTE* buffer = nullptr;
    HRESULT hr = SampleRange(pSample, &pos, &length, &buffer);
    if (FAILED(hr))
        return hr;
    // The sample goes along as a bare pointer with no reference added, so the caller must keep it
    // alive until WaitForNext returns it.
    return m_pIo->Request(pos, length, TRUE, buffer, pSample, dwUser);
}

STDMETHODIMP CAsyncOutputPin::WaitForNext(DWORD dwTimeout, IMediaSample** ppSample, DWORD_PTR* pdwUser)
{
    CheckPointer(ppSample, E_POINTER);
    LONG actual = 0;
    LPVOID context = nullptr;
    HRESULT hr = m_pIo->WaitForNext(dwTimeout, &context, pdwUser, &actual);
    auto* sample = static_cast<IMediaSample*>(context);
    *ppSample = sample;
    // Failed and cancelled requests also return their sample, the cancelled ones with length 0, so
    // callers must look at *ppSample even when the result is an error. It is null when no request
    // was collected, as on a timeout.
    if (sample)
        sample->SetActualDataLength(actual);
    return hr;
}

STDMETHODIMP CAsyncOutputPin::SyncReadAligned(IMediaSample* pSample)
{
    CheckPointer(pSample, E_POINTER);
    LONGLONG pos;
    LONG length;
    BYTE* buffer = nullptr;
    HRESULT hr = SampleRange(pSample, &pos, &length, &buffer);
    if (FAILED(hr))
        return hr;
    LONG actual = 0;
    hr = m_pIo->SyncReadAligned(pos, length, buffer, &actual, pSample);
    // Set on failure too: a misaligned request leaves actual at 0, so the sample doesn't keep an
    // old length.
    pSample->SetActualDataLength(actual);
    return hr;
}

STDMETHODIMP CAsyncOutputPin::SyncRead(LONGLONG llPosition, LONG lLength, BYTE* pBuffer)
{
    CheckPointer(pBuffer, E_POINTER);
    if (llPosition < 0 || lLength < 0)
        return E_INVALIDARG;
    return m_pIo->SyncRead(llPosition, lLength, pBuffer);
}

STDMETHODIMP CAsyncOutputPin::Length(LONGLONG* pTotal, LONGLONG* pAvailable)
{
    CheckPointer(pTotal, E_POINTER);
    // A local receives the value so that pAvailable may be null.
    LONGLONG available = 0;
    HRESULT hr = m_pIo->Length(pTotal, &available);
    if (pAvailable)
        *pAvailable = available;
    return hr;
}

// The engine asks pStream for its alignment during construction and keeps the pointer for later
// reads, so the stream must be usable now and outlive m_Io.
CAsyncReader::CAsyncReader(LPCTSTR pName, LPUNKNOWN pUnk, CAsyncStream* pStream, HRESULT* phr, REFCLSID clsid)
    : CBaseFilter(pName, pUnk, &m_csFilter, clsid, phr), m_Io(pStream), m_OutputPin(phr, this, &m_Io, &m_csFilter)
{}

CAsyncReader::~CAsyncReader() {}

int CAsyncReader::GetPinCount()
{
    // No pin until there is something to read.
    return m_mt.majortype == GUID_NULL ? 0 : 1;
}

CBasePin* CAsyncReader::GetPin(int n)
{
    // m_OutputPin exists from construction on, but stays hidden until m_mt has a major type. The
    // pointer is returned without an added reference.
    if (GetPinCount() > 0 && n == 0)
        return &m_OutputPin;
    return nullptr;
}
