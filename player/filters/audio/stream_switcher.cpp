/*
 * Joins several audio inputs to one output and lets a single active input through, inside a
 * DirectShow graph that may keep running while the choice changes. A sample enters an input's
 * Receive, waits or is turned away when that input is not the active one, and otherwise is copied
 * into a buffer of the output's allocator and delivered. Format changes and larger samples are
 * handled on that same path, by reshaping the output allocator and attaching the new type to the
 * sample. Type queries travel through the filter in both directions, while seeking requests go
 * from the output pin to the upstream pins. The pin list and the active input are guarded by
 * m_csPins, streaming calls on an input by its m_csReceive, and flushes by m_csState.
 */
#include "player/filters/audio/stream_switcher.h"

#include <cstdio>
#include <new>
#include <vector>

#include "framework/dshow/graph_utils.h"

namespace {

// {138130AF-A79B-45D5-B4AA-87697457BA87}: a source whose pins connect on the fly.
constexpr CLSID kDynamicSourceClsid = {0x138130AF, 0xA79B, 0x45D5, {0xB4, 0xAA, 0x87, 0x69, 0x74, 0x57, 0xBA, 0x87}};
// {AEFA5024-215A-4FC7-97A4-1043C86FD0B8}: a sink the output may feed besides audio renderers.
constexpr CLSID kAcceptedSinkClsid = {0xAEFA5024, 0x215A, 0x4FC7, {0x97, 0xA4, 0x10, 0x43, 0xC8, 0x6F, 0xD0, 0xB8}};
// {1B544C20-FD0B-11CE-8C63-00AA0044B51E}: the system AVI splitter.
constexpr CLSID kSystemAviSplitter = {0x1B544C20, 0xFD0B, 0x11CE, {0x8C, 0x63, 0x00, 0xAA, 0x00, 0x44, 0xB5, 0x1E}};
// {F07E245F-5A1F-4D1E-8BFF-DC31D84A55AB}
constexpr CLSID kBlockingSplitter = {0xF07E245F, 0x5A1F, 0x4D1E, {0x8B, 0xFF, 0xDC, 0x31, 0xD8, 0x4A, 0x55, 0xAB}};

bool IsAudioType(const CMediaType& mt)
{
    return mt.majortype == MEDIATYPE_Audio;
}

}  // namespace

// ---------------------------------------------------------------- allocator

CStreamSwitcherAllocator::CStreamSwitcherAllocator(CStreamSwitcherInputPin* pin, HRESULT* phr)
    : CMemAllocator(NAME("CStreamSwitcherAllocator"), nullptr, phr), m_pPin(pin)
{}

// The allocator is a member of its pin and so must not be destroyed by its own count. References
// to it count on the filter instead, which keeps filter, pin and allocator alive together.
STDMETHODIMP_(ULONG) CStreamSwitcherAllocator::NonDelegatingAddRef()
{
    return m_pPin->m_pSwitcher->AddRef();
}

STDMETHODIMP_(ULONG) CStreamSwitcherAllocator::NonDelegatingRelease()
{
    return m_pPin->m_pSwitcher->Release();
}

// Refuses at once while decommitted, before entering the base class, which may wait there for a
// free buffer.
STDMETHODIMP CStreamSwitcherAllocator::GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStartTime,
                                                 REFERENCE_TIME* pEndTime, DWORD dwFlags)
{
    if (!m_bCommitted)
        return VFW_E_NOT_COMMITTED;
    return CMemAllocator::GetBuffer(ppBuffer, pStartTime, pEndTime, dwFlags);
}

// ---------------------------------------------------------------- input pin

CStreamSwitcherInputPin::CStreamSwitcherInputPin(CStreamSwitcherFilter* filter, HRESULT* phr, LPCWSTR name)
    : CBaseInputPin(NAME("CStreamSwitcherInputPin"), filter, &filter->m_csState, phr, name), m_pSwitcher(filter),
      m_Allocator(this, phr)
{
    // Lets the base class take a new connection while the filter is not stopped, which
    // ReceiveConnection relies on for format changes on the fly.
    m_bCanReconnectWhenActive = true;
}

// Whoever waits for the end-of-stream notice must not be left waiting when the pin goes away.
CStreamSwitcherInputPin::~CStreamSwitcherInputPin()
{
    if (m_hNotifyEvent)
        SetEvent(m_hNotifyEvent);
}

// IPinConnection is offered only while the pin is connected to a filter of the dynamic source
// class. To other upstream filters the pin looks like an ordinary one that needs a stopped graph
// to reconnect.
STDMETHODIMP CStreamSwitcherInputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IStreamSwitcherInputPin)
        return GetInterface(static_cast<IStreamSwitcherInputPin*>(this), ppv);
    if (riid == IID_IPinConnection && m_Connected && GetPinFilterClsid(m_Connected) == kDynamicSourceClsid)
        return GetInterface(static_cast<IPinConnection*>(this), ppv);
    return CBaseInputPin::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CStreamSwitcherInputPin::DynamicQueryAccept(const AM_MEDIA_TYPE* pmt)
{
    return QueryAccept(pmt);
}

// One event is kept at a time. An earlier one is signalled before it is replaced, so its waiter is
// released, and a null handle just cancels the request. EndOfStream signals the stored event.
STDMETHODIMP CStreamSwitcherInputPin::NotifyEndOfStream(HANDLE hNotifyEvent)
{
    if (m_hNotifyEvent)
        SetEvent(m_hNotifyEvent);
    m_hNotifyEvent = hNotifyEvent;
    return S_OK;
}

STDMETHODIMP CStreamSwitcherInputPin::DynamicDisconnect()
{
    // Waits for a sample that is being processed in Receive, so that the connection does not
    // change under it.
    CAutoLock lock(&m_csReceive);
    Disconnect();
    return S_OK;
}

bool STDMETHODCALLTYPE CStreamSwitcherInputPin::IsActiveInput()
{
    return m_pSwitcher->GetActiveInput() == this;
}

// Refuses the filter's own output pin, which would otherwise close a loop through the filter.
HRESULT CStreamSwitcherInputPin::CheckConnect(IPin* pPin)
{
    if (pPin == static_cast<IPin*>(m_pSwitcher->GetOutputPin()))
        return E_FAIL;
    return CBaseInputPin::CheckConnect(pPin);
}

HRESULT CStreamSwitcherInputPin::CheckMediaType(const CMediaType* pmt)
{
    return m_pSwitcher->CheckInputType(pmt);
}

// A type must suit both this filter and whatever is connected downstream. Only S_OK counts as a
// yes, because S_FALSE is a refusal although SUCCEEDED would take it for success.
STDMETHODIMP CStreamSwitcherInputPin::QueryAccept(const AM_MEDIA_TYPE* pmt)
{
    HRESULT hr = CBaseInputPin::QueryAccept(pmt);
    if (hr != S_OK)
        return hr;
    return QueryDownstreamAccept(pmt);
}

HRESULT CStreamSwitcherInputPin::QueryDownstreamAccept(const AM_MEDIA_TYPE* pmt)
{
    CStreamSwitcherOutputPin* out = m_pSwitcher->GetOutputPin();
    // With nothing connected downstream there is nobody to object.
    if (!out || !out->IsConnected())
        return S_OK;
    // The dynamic query asks whether the type can be taken while streaming. A refusal there is not
    // final: the plain QueryAccept below still decides.
    if (IPinConnection* pc = out->DownstreamConnection()) {
        if (pc->DynamicQueryAccept(pmt) == S_OK)
            return S_OK;
    }
    return out->GetConnected()->QueryAccept(pmt);
}

STDMETHODIMP CStreamSwitcherInputPin::ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt)
{
    // Asked before anything is touched, so a type that downstream refuses leaves the present
    // connection as it was.
    if (QueryDownstreamAccept(pmt) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (m_Connected && m_Connected != pConnector)
        return VFW_E_ALREADY_CONNECTED;
    // The base class turns down a pin that already has a peer, so the old reference is dropped
    // first and the base call takes a new one.
    if (m_Connected) {
        // The same upstream pin again: a format change on the fly.
        m_Connected->Release();
        m_Connected = nullptr;
    }
    return SUCCEEDED(CBaseInputPin::ReceiveConnection(pConnector, pmt)) ? S_OK : E_FAIL;
}

// Hands out the embedded allocator rather than one created by the base class. Two references are
// taken on the first call, one for m_pAllocator and one for the caller; later calls add just the
// caller's.
STDMETHODIMP CStreamSwitcherInputPin::GetAllocator(IMemAllocator** ppAllocator)
{
    CheckPointer(ppAllocator, E_POINTER);
    if (!m_pAllocator) {
        m_pAllocator = &m_Allocator;
        m_pAllocator->AddRef();
    }
    *ppAllocator = m_pAllocator;
    m_pAllocator->AddRef();
    return S_OK;
}

// Upstream may settle on an allocator of its own. Which one won is remembered because the output
// pin's QueryUpstreamAccept depends on it.
STDMETHODIMP CStreamSwitcherInputPin::NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly)
{
    HRESULT hr = CBaseInputPin::NotifyAllocator(pAllocator, bReadOnly);
    if (SUCCEEDED(hr))
        m_bUsingOwnAllocator = pAllocator == static_cast<IMemAllocator*>(&m_Allocator);
    return hr;
}

// The base class frees m_pName with delete[], so the copy has to come from new[]. It is made
// before the old name is freed, so running out of memory leaves the old name in place.
void CStreamSwitcherInputPin::Rename(const std::wstring& name)
{
    WCHAR* copy = new (std::nothrow) WCHAR[name.size() + 1];
    if (!copy)
        return;
    wmemcpy(copy, name.c_str(), name.size() + 1);
    delete[] m_pName;
    m_pName = copy;
}

// Registers the connection with the filter, then walks upstream from pin to pin towards the file
// source. The walk finds a readable name for the input and decides m_bCanBlock, that is, whether
// Receive may hold the sender's thread while the input is inactive.
HRESULT CStreamSwitcherInputPin::CompleteConnect(IPin* pReceivePin)
{
    HRESULT hr = CBaseInputPin::CompleteConnect(pReceivePin);
    if (FAILED(hr))
        return hr;
    // May make this input the active one and adds a fresh unconnected input when none is left.
    hr = m_pSwitcher->AddInputAfterConnect(this);
    if (FAILED(hr))
        return hr;

    m_bCanBlock = false;
    bool forked = false;
    std::wstring label;
    IPin* pin = m_Connected;
    // Bounded: a graph with a cycle must not hang the connection.
    for (int depth = 0; pin && depth < 64; ++depth) {
        IBaseFilter* owner = GetPinOwner(pin);
        if (!owner)
            break;
        // Keeps the name of the splitter pin this stream comes from. With several splitters in the
        // chain, the one nearest the source wins.
        if (IsSplitterFilter(owner, false))
            label = QueryPinName(pin);
        const CLSID clsid = GetFilterClsid(owner);
        if (clsid == kSystemAviSplitter || clsid == kBlockingSplitter)
            m_bCanBlock = true;
        FilterPinCounts counts;
        CountFilterPins(owner, &counts);
        // A filter with more than one input or output means that other streams may share the
        // chain, and perhaps its thread.
        forked = forked || counts.inputs > 1 || counts.outputs > 1;

        IFileSourceFilter* source = nullptr;
        if (SUCCEEDED(owner->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&source))) && source) {
            LPOLESTR file = nullptr;
            AM_MEDIA_TYPE mt = {};
            HRESULT got = source->GetCurFile(&file, &mt);
            source->Release();
            // The structure was zeroed before the call, so freeing it is harmless even when
            // GetCurFile filled nothing in.
            FreeMediaType(mt);
            if (SUCCEEDED(got) && file) {
                std::wstring name = file;
                CoTaskMemFree(file);
                // For example, with the label "Audio 2", "C:\media\film.mkv" becomes
                // "C:/media/film.mkv", then "film.mkv", and finally "film.mkv / Audio 2". A name
                // that ends in a slash has nothing after it and stays whole.
                for (auto& c : name)
                    if (c == L'\\')
                        c = L'/';
                const size_t slash = name.rfind(L'/');
                if (slash != std::wstring::npos && slash + 1 < name.size())
                    name = name.substr(slash + 1);
                if (!label.empty())
                    name += L" / " + label;
                Rename(name);
                break;
            }
        }
        // Goes on from the filter's first input pin. At a filter without a further upstream pin
        // the walk ends and the pin keeps the name it had.
        pin = FindUpstreamPin(owner, FindFirstPin(owner, PINDIR_INPUT));
    }
    // On an unbranched chain, holding the sender stalls no other stream. On a branched one it
    // could, so there Receive refuses samples instead of waiting, unless one of the two splitters
    // above was met.
    if (!forked)
        m_bCanBlock = true;
    // An event left from an earlier connection must not swallow the end of the new stream.
    m_hNotifyEvent = nullptr;
    return S_OK;
}

// Sets the gate before the base class commits the allocator and samples can flow, so that an
// inactive input is closed from the first sample on.
HRESULT CStreamSwitcherInputPin::Active()
{
    if (IsActiveInput())
        Unblock();
    else
        Block();
    return CBaseInputPin::Active();
}

HRESULT CStreamSwitcherInputPin::Inactive()
{
    // Frees a sender waiting in Receive first; otherwise its thread would stay held while the
    // filter stops.
    Unblock();
    return CBaseInputPin::Inactive();
}

STDMETHODIMP CStreamSwitcherInputPin::EndOfStream()
{
    CAutoLock lock(&m_csReceive);
    CStreamSwitcherOutputPin* out = m_pSwitcher->GetOutputPin();
    if (!IsConnected() || !out || !out->IsConnected())
        return VFW_E_NOT_CONNECTED;
    // The end was requested by an event, so it is reported there once and not sent downstream,
    // which lets the upstream be replaced without ending playback.
    if (m_hNotifyEvent) {
        SetEvent(m_hNotifyEvent);
        m_hNotifyEvent = nullptr;
        return S_OK;
    }
    // An inactive input that runs out is not the end of what is being heard, so its end is
    // accepted and dropped.
    return IsActiveInput() ? m_pSwitcher->ForwardEndOfStream() : S_OK;
}

// Does not take m_csReceive: a flush has to get through while a Receive is in progress. Only the
// active input's flush goes downstream, as one from another input would throw away audio that is
// being played. An inactive input just lets its waiting sender go, and EndFlush closes the gate
// again.
STDMETHODIMP CStreamSwitcherInputPin::BeginFlush()
{
    CAutoLock lock(&m_pSwitcher->m_csState);
    CStreamSwitcherOutputPin* out = m_pSwitcher->GetOutputPin();
    if (!IsConnected() || !out || !out->IsConnected())
        return VFW_E_NOT_CONNECTED;
    HRESULT hr = CBaseInputPin::BeginFlush();
    if (FAILED(hr))
        return hr;
    if (IsActiveInput())
        m_pSwitcher->ForwardBeginFlush();
    else
        Unblock();
    return S_OK;
}

STDMETHODIMP CStreamSwitcherInputPin::EndFlush()
{
    CAutoLock lock(&m_pSwitcher->m_csState);
    CStreamSwitcherOutputPin* out = m_pSwitcher->GetOutputPin();
    if (!IsConnected() || !out || !out->IsConnected())
        return VFW_E_NOT_CONNECTED;
    HRESULT hr = CBaseInputPin::EndFlush();
    if (FAILED(hr))
        return hr;
    if (IsActiveInput())
        m_pSwitcher->ForwardEndFlush();
    else
        Block();
    return S_OK;
}

STDMETHODIMP CStreamSwitcherInputPin::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    if (!IsConnected())
        return S_OK;
    // Keeps the new segment from overtaking a sample that Receive is still working on.
    CAutoLock lock(&m_csReceive);
    CBasePin::NewSegment(tStart, tStop, dRate);
    CStreamSwitcherOutputPin* out = m_pSwitcher->GetOutputPin();
    if (!out || !out->IsConnected())
        return VFW_E_NOT_CONNECTED;
    return m_pSwitcher->ForwardNewSegment(tStart, tStop, dRate);
}

// Gets an empty buffer from the output and gives it the times and flags of the input sample, but
// neither its data nor its type. On success the caller owns one reference to *ppOut. It reads
// m_SampleProps, so the base class's Receive must have run for this sample before.
HRESULT CStreamSwitcherInputPin::PrepareOutputSample(IMediaSample* pIn, IMediaSample** ppOut)
{
    if (!pIn || !ppOut)
        return E_POINTER;
    *ppOut = nullptr;
    CStreamSwitcherOutputPin* out = m_pSwitcher->GetOutputPin();
    const AM_SAMPLE2_PROPERTIES& props = m_SampleProps;
    // Tells the allocator about a sample dropped just before and about data that does not start at
    // a sync point.
    DWORD flags = 0;
    if (m_bSampleSkipped)
        flags |= AM_GBF_PREVFRAMESKIPPED;
    if (!(props.dwSampleFlags & AM_SAMPLE_SPLICEPOINT))
        flags |= AM_GBF_NOTASYNCPOINT;
    REFERENCE_TIME start = props.tStart, stop = props.tStop;
    // Times are passed only where the sample marks them as valid; otherwise the fields hold
    // nothing meaningful.
    HRESULT hr = out->GetDeliveryBuffer(ppOut, (props.dwSampleFlags & AM_SAMPLE_TIMEVALID) ? &start : nullptr,
                                        (props.dwSampleFlags & AM_SAMPLE_STOPVALID) ? &stop : nullptr, flags);
    if (FAILED(hr))
        return hr;
    if (!*ppOut)
        return E_FAIL;
    IMediaSample* sample = *ppOut;

    IMediaSample2* s2 = nullptr;
    if (SUCCEEDED(sample->QueryInterface(IID_IMediaSample2, reinterpret_cast<void**>(&s2))) && s2) {
        AM_SAMPLE2_PROPERTIES outProps = {};
        // Reads just the fields ahead of tStart, which include the actual data length, so that
        // writing them back below leaves that length as it was.
        if (SUCCEEDED(s2->GetProperties(offsetof(AM_SAMPLE2_PROPERTIES, tStart), reinterpret_cast<BYTE*>(&outProps)))) {
            outProps.dwTypeSpecificFlags = props.dwTypeSpecificFlags;
            // The type-changed flag stays the output sample's own, since it describes a type
            // attached to that sample. All other flags come from the input: a splice point is
            // carried over, for example, but a type change on the input is not.
            outProps.dwSampleFlags =
                (outProps.dwSampleFlags & AM_SAMPLE_TYPECHANGED) | (props.dwSampleFlags & ~AM_SAMPLE_TYPECHANGED);
            outProps.tStart = props.tStart;
            outProps.tStop = props.tStop;
            outProps.cbData = offsetof(AM_SAMPLE2_PROPERTIES, dwStreamId);
            // The size stops short of dwStreamId, so the stream id, media type and buffer fields
            // of the output sample are not written.
            s2->SetProperties(offsetof(AM_SAMPLE2_PROPERTIES, dwStreamId), reinterpret_cast<BYTE*>(&outProps));
        }
        s2->Release();
        // The sample itself now announces the break, so the earlier skip needs no further mark.
        if (props.dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY)
            m_bSampleSkipped = false;
    } else {
        if (props.dwSampleFlags & AM_SAMPLE_TIMEVALID)
            sample->SetTime(&start, (props.dwSampleFlags & AM_SAMPLE_STOPVALID) ? &stop : nullptr);
        if (props.dwSampleFlags & AM_SAMPLE_SPLICEPOINT)
            sample->SetSyncPoint(TRUE);
        if (props.dwSampleFlags & AM_SAMPLE_DATADISCONTINUITY) {
            sample->SetDiscontinuity(TRUE);
            m_bSampleSkipped = false;
        }
        LONGLONG ms, me;
        if (pIn->GetMediaTime(&ms, &me) == S_OK)
            sample->SetMediaTime(&ms, &me);
    }
    return S_OK;
}

HRESULT CStreamSwitcherInputPin::SetMediaType(const CMediaType* pmt)
{
    // The streaming thread changes the type while other threads may read it through MediaTypeCopy,
    // which returns a copy made under the same lock.
    CAutoLock lock(&m_csType);
    return CBaseInputPin::SetMediaType(pmt);
}

CMediaType CStreamSwitcherInputPin::MediaTypeCopy()
{
    CAutoLock lock(&m_csType);
    return m_mt;
}

// The streaming path: adopt an attached type, wait or refuse if inactive, make the output
// allocator fit, then fill and deliver an output sample. Returns S_OK when the transform drops a
// sample, so that the sender carries on.
STDMETHODIMP CStreamSwitcherInputPin::Receive(IMediaSample* pSample)
{
    CheckPointer(pSample, E_POINTER);
    AM_MEDIA_TYPE* pmt = nullptr;
    // S_OK means a type is attached to this sample. It is taken over even on an inactive input, so
    // the type is right when the input is selected later.
    if (pSample->GetMediaType(&pmt) == S_OK && pmt) {
        SetMediaType(reinterpret_cast<CMediaType*>(pmt));
        DeleteMediaType(pmt);
    }
    // Waits before taking m_csReceive. EndOfStream, NewSegment and DynamicDisconnect need that
    // lock and would hang behind a blocked sender.
    if (m_bCanBlock && m_blocked)
        m_evBlock.Wait();
    // Checked after the wait because a stop or a flush also opens the gate without making the
    // input active. S_FALSE asks the sender to stop sending without reporting an error.
    if (!IsActiveInput())
        return m_bCanBlock ? S_FALSE : E_FAIL;

    CAutoLock lock(&m_csReceive);
    CStreamSwitcherOutputPin* out = m_pSwitcher->GetOutputPin();
    if (!out || !out->IsConnected())
        return E_FAIL;
    // Fills m_SampleProps, which the code below uses, and returns something other than S_OK while
    // flushing.
    HRESULT hr = CBaseInputPin::Receive(pSample);
    if (hr != S_OK)
        return hr;
    // Samples of other streams, such as control data, are passed on untouched.
    if (m_SampleProps.dwStreamId != AM_STREAM_MEDIA)
        return out->Deliver(pSample);

    ALLOCATOR_PROPERTIES wanted = {}, actual = {};
    if (m_pAllocator)
        m_pAllocator->GetProperties(&wanted);
    IMemAllocator* outAlloc = out->Allocator();
    if (outAlloc)
        outAlloc->GetProperties(&actual);
    long length = pSample->GetActualDataLength();

    // The length goes in as the input's data size and comes back as the size the output needs.
    CMediaType mtOut = m_pSwitcher->BuildOutputType(m_mt, &length);
    const bool typeChanged = !(mtOut == out->CurrentMediaType());
    // For example, an 8192-byte result does not fit an output allocator with 4096-byte buffers and
    // enters here even if the type is the same.
    if (typeChanged || actual.cbBuffer < length) {
        m_SampleProps.dwSampleFlags |= AM_SAMPLE_TYPECHANGED;
        if (IsAudioType(mtOut) && wanted.cBuffers < 8)
            wanted.cBuffers = 8;
        wanted.cbBuffer = length;
        // A type change alone does not rebuild the allocator: if alignment and prefix match and
        // its buffers are numerous and large enough, it is kept.
        if (outAlloc && (wanted.cbAlign != actual.cbAlign || wanted.cbPrefix != actual.cbPrefix ||
                         actual.cBuffers < wanted.cBuffers || actual.cbBuffer < wanted.cbBuffer)) {
            // An allocator takes new properties only when it is decommitted and all its buffers
            // are back. The flush makes downstream let go of the samples it still holds.
            out->DeliverBeginFlush();
            out->DeliverEndFlush();
            outAlloc->Decommit();
            ALLOCATOR_PROPERTIES got = {};
            outAlloc->SetProperties(&wanted, &got);
            outAlloc->Commit();
        }
    }

    IMediaSample* pOut = nullptr;
    if (FAILED(PrepareOutputSample(pSample, &pOut)) || !pOut)
        return E_FAIL;

    // The pin and the filter learn the new type before the data is transformed, and the sample
    // carries it so that downstream switches at exactly this sample.
    if (typeChanged) {
        out->SetMediaType(&mtOut);
        m_pSwitcher->OnOutputTypeChanged(m_mt, mtOut);
        pOut->SetMediaType(&mtOut);
    }

    hr = m_pSwitcher->TransformSample(pSample, pOut);
    if (hr == S_OK) {
        hr = out->Deliver(pOut);
        m_bSampleSkipped = false;
    } else if (hr == S_FALSE) {
        // S_FALSE means the sample is dropped. The next output buffer is then requested as
        // following a skipped one, and the graph is told of the quality change once, not for each
        // drop.
        hr = S_OK;
        m_bSampleSkipped = true;
        if (!m_bQualityChanged) {
            m_pSwitcher->NotifyEvent(EC_QUALITY_CHANGE, 0, 0);
            m_bQualityChanged = true;
        }
    }
    // Gives back the reference from PrepareOutputSample; downstream holds its own if it still
    // needs the sample.
    pOut->Release();
    return hr;
}

// ---------------------------------------------------------------- pass-through

CStreamSwitcherPassThru::CStreamSwitcherPassThru(LPUNKNOWN pUnk, HRESULT* phr, CStreamSwitcherFilter* filter)
    : CPosPassThru(NAME("CStreamSwitcherPassThru"), pUnk, phr), m_pSwitcher(filter)
{}

template <class I>
HRESULT CStreamSwitcherPassThru::Forward(REFIID iid, Reach reach, const std::function<HRESULT(I*)>& call)
{
    std::vector<IPin*> pins;
    IPin* activeUpstream = nullptr;
    {
        // Only the collecting is done under the lock. ConnectedTo returns referenced pins, so they
        // stay valid for the calls below, which must run unlocked: a seek can make upstream flush
        // into this filter, and that path takes m_csPins too.
        CAutoLock lock(&m_pSwitcher->m_csPins);
        for (CStreamSwitcherInputPin* in : m_pSwitcher->m_inputs) {
            if (reach == Reach::One && in != m_pSwitcher->m_pActive)
                continue;
            IPin* up = nullptr;
            if (SUCCEEDED(in->ConnectedTo(&up)) && up) {
                pins.push_back(up);
                if (in == m_pSwitcher->m_pActive)
                    activeUpstream = up;
            }
        }
    }
    // What the active input's upstream pin answers is the answer.
    HRESULT result = E_NOTIMPL;
    for (IPin* up : pins) {
        I* itf = nullptr;
        if (SUCCEEDED(up->QueryInterface(iid, reinterpret_cast<void**>(&itf))) && itf) {
            const HRESULT hr = call(itf);
            if (up == activeUpstream)
                result = hr;
            itf->Release();
        }
        up->Release();
    }
    return result;
}

HRESULT CStreamSwitcherPassThru::ForwardSeeking(Reach reach, const std::function<HRESULT(IMediaSeeking*)>& call)
{
    return Forward<IMediaSeeking>(IID_IMediaSeeking, reach, call);
}

HRESULT CStreamSwitcherPassThru::ForwardPosition(Reach reach, const std::function<HRESULT(IMediaPosition*)>& call)
{
    return Forward<IMediaPosition>(IID_IMediaPosition, reach, call);
}

// ---------------------------------------------------------------- output pin

CStreamSwitcherOutputPin::CStreamSwitcherOutputPin(CStreamSwitcherFilter* filter, HRESULT* phr)
    : CBaseOutputPin(NAME("CStreamSwitcherOutputPin"), filter, &filter->m_csState, phr, L"Out"), m_pSwitcher(filter)
{}

CStreamSwitcherOutputPin::~CStreamSwitcherOutputPin()
{
    if (m_pPassThru)
        m_pPassThru->Release();
}

// Creates the seeking helper on the first request and keeps it for the life of the pin.
STDMETHODIMP CStreamSwitcherOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaPosition || riid == IID_IMediaSeeking) {
        if (!m_pPassThru) {
            HRESULT hr = S_OK;
            // The pin is the outer object, so QueryInterface from the seeking
            // interface comes back to the pin.
            auto* pt = new (std::nothrow) CStreamSwitcherPassThru(static_cast<IPin*>(this), &hr, m_pSwitcher);
            if (!pt)
                return E_OUTOFMEMORY;
            // Holds the helper's non-delegating IUnknown, whose layout matches IUnknown.
            // References through it count on the helper itself; delegated ones would count on the
            // pin and keep it alive in a circle.
            m_pPassThru = reinterpret_cast<IUnknown*>(static_cast<INonDelegatingUnknown*>(pt));
            m_pPassThru->AddRef();
        }
        return reinterpret_cast<INonDelegatingUnknown*>(m_pPassThru)->NonDelegatingQueryInterface(riid, ppv);
    }
    return CBaseOutputPin::NonDelegatingQueryInterface(riid, ppv);
}

// Limits the output to audio renderers and the one accepted sink class.
HRESULT CStreamSwitcherOutputPin::CheckConnect(IPin* pPin)
{
    IBaseFilter* downstream = GetPinOwner(pPin);
    if (!downstream || !(IsAudioRenderer(downstream) || GetFilterClsid(downstream) == kAcceptedSinkClsid))
        return E_FAIL;
    return CBaseOutputPin::CheckConnect(pPin);
}

HRESULT CStreamSwitcherOutputPin::CheckMediaType(const CMediaType* pmt)
{
    return m_pSwitcher->CheckInputType(pmt);
}

// Offers the types of the pin upstream of the active input, so the output proposes what the source
// can deliver. Position 2, for example, skips two types and returns the third.
HRESULT CStreamSwitcherOutputPin::GetMediaType(int iPosition, CMediaType* pmt)
{
    CStreamSwitcherInputPin* active = m_pSwitcher->GetActiveInput();
    if (!active || !active->IsConnected())
        return E_UNEXPECTED;
    IEnumMediaTypes* types = nullptr;
    if (FAILED(active->GetConnected()->EnumMediaTypes(&types)) || !types)
        return VFW_S_NO_MORE_ITEMS;
    HRESULT result = VFW_S_NO_MORE_ITEMS;
    AM_MEDIA_TYPE* mt = nullptr;
    // Skip can return S_FALSE past the end, which counts as success here; the Next that follows
    // then finds nothing and the list ends.
    if (iPosition >= 0 && SUCCEEDED(types->Skip(iPosition)) && types->Next(1, &mt, nullptr) == S_OK && mt) {
        *pmt = *mt;
        DeleteMediaType(mt);
        result = S_OK;
    }
    types->Release();
    return result;
}

// Shapes the output allocator after the active input's, with at least 8 buffers for audio: an
// input with 4 gives 8, one with 10 stays at 10. An allocator that grants less than was asked for
// is refused.
HRESULT CStreamSwitcherOutputPin::DecideBufferSize(IMemAllocator* pAlloc, ALLOCATOR_PROPERTIES* pProps)
{
    CStreamSwitcherInputPin* active = m_pSwitcher->GetActiveInput();
    if (!active || !active->IsConnected() || !active->CurrentAllocator())
        return E_UNEXPECTED;
    ALLOCATOR_PROPERTIES wanted = {};
    active->CurrentAllocator()->GetProperties(&wanted);
    if (active->CurrentMediaType().majortype == MEDIATYPE_Audio && wanted.cBuffers < 8)
        wanted.cBuffers = 8;
    ALLOCATOR_PROPERTIES actual = {};
    HRESULT hr = pAlloc->SetProperties(&wanted, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cBuffers < wanted.cBuffers || actual.cbBuffer < wanted.cbBuffer ? E_FAIL : S_OK;
}

HRESULT CStreamSwitcherOutputPin::CompleteConnect(IPin* pReceivePin)
{
    if (m_pPinConnection) {
        m_pPinConnection->Release();
        m_pPinConnection = nullptr;
    }
    // Optional: if downstream lacks the interface the pointer stays null, and type queries use
    // plain QueryAccept. The reference is held until BreakConnect or the next connection.
    pReceivePin->QueryInterface(IID_IPinConnection, reinterpret_cast<void**>(&m_pPinConnection));
    return CBaseOutputPin::CompleteConnect(pReceivePin);
}

HRESULT CStreamSwitcherOutputPin::BreakConnect()
{
    if (m_pPinConnection) {
        m_pPinConnection->Release();
        m_pPinConnection = nullptr;
    }
    return CBaseOutputPin::BreakConnect();
}

STDMETHODIMP CStreamSwitcherOutputPin::QueryAccept(const AM_MEDIA_TYPE* pmt)
{
    HRESULT hr = CBaseOutputPin::QueryAccept(pmt);
    if (hr != S_OK)
        return hr;
    return QueryUpstreamAccept(pmt);
}

HRESULT CStreamSwitcherOutputPin::QueryUpstreamAccept(const AM_MEDIA_TYPE* pmt)
{
    CStreamSwitcherInputPin* active = m_pSwitcher->GetActiveInput();
    // Upstream is asked only if it uses this filter's allocator or if the type is the input's
    // present one. In other cases the answer is S_FALSE, a refusal.
    if (active && active->IsConnected() &&
        (active->UsesOwnAllocator() || active->CurrentMediaType() == *static_cast<const CMediaType*>(pmt))) {
        IPin* up = active->GetConnected();
        if (!up)
            return E_FAIL;
        return up->QueryAccept(pmt) == S_OK ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    return S_FALSE;
}

// ---------------------------------------------------------------- filter

CStreamSwitcherFilter::CStreamSwitcherFilter(LPUNKNOWN lpunk, HRESULT* phr, const CLSID& clsid)
    : CBaseFilter(NAME("CStreamSwitcherFilter"), lpunk, &m_csState, clsid)
{
    if (phr)
        *phr = S_OK;
    HRESULT hr = S_OK;
    // Each pin reports into its own result, and the output is tried only if the input succeeded.
    // The filter keeps either both pins or neither.
    auto* input = new (std::nothrow) CStreamSwitcherInputPin(this, &hr, L"Channel 1");
    HRESULT hrOut = S_OK;
    auto* output = SUCCEEDED(hr) && input ? new (std::nothrow) CStreamSwitcherOutputPin(this, &hrOut) : nullptr;
    if (input && output && SUCCEEDED(hr) && SUCCEEDED(hrOut)) {
        CAutoLock lock(&m_csPins);
        m_pActive = input;
        m_inputs.push_back(input);
        m_pOutput = output;
    } else {
        delete output;
        delete input;
        if (phr)
            *phr = E_FAIL;
    }
}

CStreamSwitcherFilter::~CStreamSwitcherFilter()
{
    // Release any sender still waiting, and wait for calls inside the pins
    // (without the pin-list lock, which those calls take).
    for (CStreamSwitcherInputPin* pin : m_inputs) {
        pin->Unblock();
        pin->Quiesce();
    }
    CAutoLock lock(&m_csPins);
    for (CStreamSwitcherInputPin* pin : m_inputs)
        delete pin;
    m_inputs.clear();
    m_pActive = nullptr;
    delete m_pOutput;
    m_pOutput = nullptr;
}

STDMETHODIMP CStreamSwitcherFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IAMStreamSelect)
        return GetInterface(static_cast<IAMStreamSelect*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

int CStreamSwitcherFilter::GetPinCount()
{
    CAutoLock lock(&m_csPins);
    return 2;
}

CBasePin* CStreamSwitcherFilter::GetPin(int n)
{
    CAutoLock lock(&m_csPins);
    if (n == 0)
        return m_pOutput;
    if (n == 1)
        return m_inputs.empty() ? nullptr : m_inputs.front();
    return nullptr;
}

STDMETHODIMP CStreamSwitcherFilter::Stop()
{
    // Wake every sender held back on its block event before the pins go
    // inactive, then wait until none is inside a pin call any more.
    {
        CAutoLock lock(&m_csPins);
        for (CStreamSwitcherInputPin* pin : m_inputs)
            pin->Unblock();
    }
    HRESULT hr = CBaseFilter::Stop();
    // Not under the pin-list lock: a Receive in progress takes it.
    std::vector<CStreamSwitcherInputPin*> pins;
    {
        CAutoLock lock(&m_csPins);
        pins.assign(m_inputs.begin(), m_inputs.end());
    }
    for (CStreamSwitcherInputPin* pin : pins)
        pin->Quiesce();
    return hr;
}

int CStreamSwitcherFilter::CountInputs()
{
    CAutoLock lock(&m_csPins);
    return static_cast<int>(m_inputs.size());
}

int CStreamSwitcherFilter::CountConnectedInputs()
{
    CAutoLock lock(&m_csPins);
    int n = 0;
    for (CStreamSwitcherInputPin* pin : m_inputs)
        if (pin->IsConnected())
            ++n;
    return n;
}

CStreamSwitcherInputPin* CStreamSwitcherFilter::GetInput(int n)
{
    CAutoLock lock(&m_csPins);
    for (CStreamSwitcherInputPin* pin : m_inputs)
        if (n-- == 0)
            return pin;
    return nullptr;
}

// Counts connected inputs only. With inputs connected, free, connected, index 1 is the third pin.
// Info and Enable use this as the stream number, so numbers shift when an earlier input is
// disconnected.
CStreamSwitcherInputPin* CStreamSwitcherFilter::GetConnectedInput(int n)
{
    if (n < 0)
        return nullptr;
    CAutoLock lock(&m_csPins);
    for (CStreamSwitcherInputPin* pin : m_inputs)
        if (pin->IsConnected() && n-- == 0)
            return pin;
    return nullptr;
}

CStreamSwitcherInputPin* CStreamSwitcherFilter::GetActiveInput()
{
    CAutoLock lock(&m_csPins);
    return m_pActive;
}

CStreamSwitcherOutputPin* CStreamSwitcherFilter::GetOutputPin()
{
    CAutoLock lock(&m_csPins);
    return m_pOutput;
}

// Keeps one unconnected input available. The new pin already counts as connected here: with a
// single input, n is 1, that input becomes active and a second is added; when the second connects,
// n is 2 and a third follows. If a free input remains, nothing is added.
HRESULT CStreamSwitcherFilter::AddInputAfterConnect(CStreamSwitcherInputPin* pin)
{
    CAutoLock lock(&m_csPins);
    const int n = CountConnectedInputs();
    if (n == 1)
        m_pActive = pin;
    if (n == static_cast<int>(m_inputs.size())) {
        IncrementPinVersion();
        wchar_t name[32];
        // The pin version has just been raised, so each added pin gets a different number.
        swprintf(name, 32, L"Channel %ld", GetPinVersion());
        HRESULT hr = S_OK;
        auto* added = new (std::nothrow) CStreamSwitcherInputPin(this, &hr, name);
        if (!added || FAILED(hr)) {
            delete added;
            return E_FAIL;
        }
        m_inputs.push_back(added);
    }
    return S_OK;
}

// Switches in three steps: no input active and all gates closed, then downstream flushed, then the
// chosen input opened. Samples arriving in between find no active input, so nothing of the old
// stream follows the flush. A null pin leaves the filter without an active input.
void CStreamSwitcherFilter::SelectActiveInput(CStreamSwitcherInputPin* pin)
{
    CStreamSwitcherOutputPin* out;
    {
        CAutoLock lock(&m_csPins);
        m_pActive = nullptr;
        for (CStreamSwitcherInputPin* in : m_inputs) {
            in->Unblock();
            in->Block();
        }
        out = m_pOutput;
    }
    // Done outside m_csPins, so other threads can still query the pins while downstream handles
    // the flush.
    if (out) {
        out->DeliverBeginFlush();
        out->DeliverEndFlush();
    }
    if (pin) {
        CAutoLock lock(&m_csPins);
        m_pActive = pin;
        pin->Unblock();
    }
}

STDMETHODIMP CStreamSwitcherFilter::Count(DWORD* pcStreams)
{
    CheckPointer(pcStreams, E_POINTER);
    *pcStreams = static_cast<DWORD>(CountConnectedInputs());
    return S_OK;
}

// Describes one connected input. Output pointers the caller passes as null are skipped; the type
// and the name are newly allocated and belong to the caller.
STDMETHODIMP CStreamSwitcherFilter::Info(long lIndex, AM_MEDIA_TYPE** ppmt, DWORD* pdwFlags, LCID* plcid,
                                         DWORD* pdwGroup, WCHAR** ppszName, IUnknown** ppObject, IUnknown** ppUnk)
{
    CAutoLock lock(&m_csPins);
    CStreamSwitcherInputPin* pin = GetConnectedInput(lIndex);
    if (!pin)
        return E_INVALIDARG;
    if (ppmt) {
        const CMediaType input = pin->MediaTypeCopy();
        *ppmt = CreateMediaType(m_pOutput ? &m_pOutput->CurrentMediaType() : &input);
        if (!*ppmt)
            return E_OUTOFMEMORY;
    }
    if (pdwFlags)
        *pdwFlags = pin == m_pActive ? AMSTREAMSELECTINFO_EXCLUSIVE : 0;
    if (plcid)
        *plcid = 0;
    if (pdwGroup)
        *pdwGroup = 0;
    if (ppszName) {
        const wchar_t* name = pin->PinName() ? pin->PinName() : L"";
        // Includes the terminator: "Channel 1" has 9 characters, so 10 times 2 bytes make 20.
        const size_t bytes = (wcslen(name) + 1) * sizeof(wchar_t);
        *ppszName = static_cast<WCHAR*>(CoTaskMemAlloc(bytes));
        if (*ppszName)
            memcpy(*ppszName, name, bytes);
    }
    if (ppObject)
        *ppObject = nullptr;
    if (ppUnk)
        *ppUnk = nullptr;
    return S_OK;
}

STDMETHODIMP CStreamSwitcherFilter::Enable(long lIndex, DWORD dwFlags)
{
    if (dwFlags != AMSTREAMSELECTENABLE_ENABLE)
        return E_NOTIMPL;
    // Declared before the lookup so that its destructor restores the graph on every return below,
    // including the one for a bad index.
    GraphPause pause(this);
    CStreamSwitcherInputPin* pin = GetConnectedInput(lIndex);
    if (!pin)
        return E_INVALIDARG;
    SelectActiveInput(pin);
    return S_OK;
}

// Copies the data unchanged. The length is the smaller of data and buffer: 6000 bytes into a
// 4096-byte buffer copy 4096. S_FALSE for a missing buffer makes Receive drop the sample.
HRESULT CStreamSwitcherFilter::TransformSample(IMediaSample* pIn, IMediaSample* pOut)
{
    BYTE *src = nullptr, *dst = nullptr;
    HRESULT hr = pIn->GetPointer(&src);
    if (FAILED(hr))
        return hr;
    hr = pOut->GetPointer(&dst);
    if (FAILED(hr))
        return hr;
    if (!src || !dst)
        return S_FALSE;
    const long n = std::min(pIn->GetActualDataLength(), pOut->GetSize());
    memcpy(dst, src, n);
    pOut->SetActualDataLength(n);
    return S_OK;
}

// Output type and length equal the input's, so Receive sees a type change exactly when the input's
// type differs from the output pin's current one.
CMediaType CStreamSwitcherFilter::BuildOutputType(CMediaType mtIn, long* cbBuffer)
{
    return mtIn;
}

// GetOutputPin gives up the pin-list lock before returning, so this and the forwarding methods
// below do not hold it while downstream works.
HRESULT CStreamSwitcherFilter::ForwardEndOfStream()
{
    CStreamSwitcherOutputPin* out = GetOutputPin();
    return out ? out->DeliverEndOfStream() : E_FAIL;
}

HRESULT CStreamSwitcherFilter::ForwardBeginFlush()
{
    CStreamSwitcherOutputPin* out = GetOutputPin();
    return out ? out->DeliverBeginFlush() : E_FAIL;
}

HRESULT CStreamSwitcherFilter::ForwardEndFlush()
{
    CStreamSwitcherOutputPin* out = GetOutputPin();
    return out ? out->DeliverEndFlush() : E_FAIL;
}

HRESULT CStreamSwitcherFilter::ForwardNewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    CStreamSwitcherOutputPin* out = GetOutputPin();
    return out ? out->DeliverNewSegment(tStart, tStop, dRate) : E_FAIL;
}

// Remembers the graph's state and position and pauses it if it was running. Without a graph
// nothing is acquired. GetState waits up to 1000 ms for a state change under way to finish.
CStreamSwitcherFilter::GraphPause::GraphPause(CStreamSwitcherFilter* filter)
{
    IFilterGraph* graph = filter->GetFilterGraph();
    if (!graph)
        return;
    if (SUCCEEDED(graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&m_control))) && m_control) {
        m_control->GetState(1000, &m_state);
        if (m_state == State_Running)
            m_control->Pause();
    }
    if (SUCCEEDED(graph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&m_seeking))) && m_seeking)
        m_havePosition = SUCCEEDED(m_seeking->GetCurrentPosition(&m_position));
}

CStreamSwitcherFilter::GraphPause::~GraphPause()
{
    // Seeking to the remembered position makes upstream send its data again from there, so the
    // newly chosen input starts where playback was. This comes before Run, so playback resumes at
    // that place. The stop position is left alone.
    if (m_havePosition && m_seeking && m_state != State_Stopped)
        m_seeking->SetPositions(&m_position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    if (m_state == State_Running && m_control)
        m_control->Run();
    if (m_seeking)
        m_seeking->Release();
    if (m_control)
        m_control->Release();
}
