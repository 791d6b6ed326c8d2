/*
 * Opens ASF content by file name or from an upstream pin's IAsyncReader, lets the Windows Media
 * reader split it and queues each selected stream on its own output pin. Open waits for the
 * reader, then BuildPins creates the pins; Pause starts the reader, and its callbacks do the rest.
 * AllocateForStream lends the reader a downstream buffer inside an EncapsulateSample, and
 * OnStreamSample takes that buffer back, stamps it and queues it. OnStatus and OnTime drive the
 * reader's clock and end the streams. The pins share start, stop and rate under one lock, and one
 * pin at a time may change them.
 */
#include "splitters/wm/wm_parser.h"

#include <uuids.h>

#include <algorithm>
#include <cstring>

#include "splitters/module/bindings.h"
#include "framework/dshow/ovs_class_ids.h"
#include "splitters/util/media_time_seeking.h"

namespace {
// The input pin both proposes and checks this value, so GetMediaType and CheckMediaType must go on
// sharing it, or the pin would refuse its own proposal.
const GUID kAsfSubtype = {0x6B6D0801, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};
// REFERENCE_TIME counts units of 100 ns, so this is one second. OnTime compares the clock with the
// stop position once per step.
constexpr REFERENCE_TIME kClockStep = 10000000;
// GetCapabilities returns this mask and CheckCapabilities tests requests against it. A request of
// 0x30 leaves no bit outside the mask and gives S_OK; 0x08 lies outside it and gives S_FALSE.
constexpr DWORD kSeekingCaps = 0x37;

// Process-wide, not per filter: it decides the factory for whichever filter next calls
// ReaderFactory.
WMCreateReaderFactory* g_factoryOverride = nullptr;
DWORD g_operationTimeout = WMFDemuxFilter::kOperationTimeoutMs;

// Callers must test the result for null; the filter's constructor, Open and Load each answer that
// with E_FAIL.
WMCreateReaderFactory* ReaderFactory()
{
    return g_factoryOverride ? g_factoryOverride : g_wmCreateReader.Get();
}
}  // namespace

// ---- EncapsulateSample

EncapsulateSample::EncapsulateSample(IMediaSample* sample)
    : CUnknown(NAME("EncapsulateSample"), nullptr), m_sample(sample)
{
    // The wrapper takes its own reference, so the caller still has to release the one it holds.
    m_sample->AddRef();
    // Until the reader calls SetLength, the whole buffer counts as its length; otherwise GetLength
    // would report whatever length the sample carried before.
    m_sample->SetActualDataLength(m_sample->GetSize());
}

EncapsulateSample::~EncapsulateSample()
{
    // Null once TakeSample has handed the reference on. A buffer that the reader drops without
    // delivering still has its sample, and this gives it up.
    if (m_sample)
        m_sample->Release();
}

STDMETHODIMP EncapsulateSample::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_INSSBuffer)
        return GetInterface(static_cast<INSSBuffer*>(this), ppv);
    // OnStreamSample asks for this interface to tell the filter's own buffers from any other
    // INSSBuffer.
    if (riid == __uuidof(IEncapsulatedAccess))
        return GetInterface(static_cast<IEncapsulatedAccess*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP EncapsulateSample::GetLength(DWORD* length)
{
    CheckPointer(length, E_POINTER);
    // After TakeSample the wrapper is an empty shell: the length and buffer methods then fail with
    // E_NOINTERFACE instead of touching a sample that now belongs to the output queue.
    if (!m_sample)
        return E_NOINTERFACE;
    *length = DWORD(m_sample->GetActualDataLength());
    return S_OK;
}

STDMETHODIMP EncapsulateSample::SetLength(DWORD length)
{
    return m_sample ? m_sample->SetActualDataLength(long(length)) : E_NOINTERFACE;
}

STDMETHODIMP EncapsulateSample::GetMaxLength(DWORD* length)
{
    CheckPointer(length, E_POINTER);
    if (!m_sample)
        return E_NOINTERFACE;
    *length = DWORD(m_sample->GetSize());
    return S_OK;
}

STDMETHODIMP EncapsulateSample::GetBuffer(BYTE** buffer)
{
    CheckPointer(buffer, E_POINTER);
    return m_sample ? m_sample->GetPointer(buffer) : E_NOINTERFACE;
}

STDMETHODIMP EncapsulateSample::GetBufferAndLength(BYTE** buffer, DWORD* length)
{
    const HRESULT hr = GetBuffer(buffer);
    return FAILED(hr) ? hr : GetLength(length);
}

STDMETHODIMP EncapsulateSample::TakeSample(IMediaSample** sample)
{
    CheckPointer(sample, E_POINTER);
    *sample = m_sample;
    // The reference moves to the caller without an AddRef or Release. A second call yields null
    // with S_OK, which OnStreamSample turns into E_INVALIDARG.
    m_sample = nullptr;
    return S_OK;
}

// ---- StreamOnAsyncReader

StreamOnAsyncReader::StreamOnAsyncReader(IAsyncReader* reader, LONGLONG position)
    : CUnknown(NAME("StreamOnAsyncReader"), nullptr), m_reader(reader), m_position(position)
{
    // Holds the reader for the life of the stream, so CompleteConnect can release its own pointer
    // right after construction.
    m_reader->AddRef();
}

StreamOnAsyncReader::~StreamOnAsyncReader()
{
    m_reader->Release();
}

STDMETHODIMP StreamOnAsyncReader::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IStream || riid == IID_ISequentialStream)
        return GetInterface(static_cast<IStream*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP StreamOnAsyncReader::Read(void* buffer, ULONG count, ULONG* read)
{
    LONGLONG total = 0, available = 0;
    HRESULT hr = m_reader->Length(&total, &available);
    ULONG done = 0;
    // At or past the end nothing is read: the count stays 0, the position stays put and the result
    // is that of Length.
    if (m_position < total) {
        // Cuts the request to what is left, comparing in 64 bits. With a total of 10000 and a
        // position of 8000, a request for 4096 bytes becomes 2000.
        count = ULONG(std::min<LONGLONG>(count, total - m_position));
        hr = m_reader->SyncRead(m_position, long(count), static_cast<BYTE*>(buffer));
        // A failed read reports 0 bytes and so leaves the position where it was.
        done = FAILED(hr) ? 0 : count;
    }
    m_position += done;
    if (read)
        *read = done;
    return hr;
}

STDMETHODIMP StreamOnAsyncReader::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position)
{
    LONGLONG total = 0, available = 0;
    switch (origin) {
    case STREAM_SEEK_SET: m_position = move.QuadPart; break;
    case STREAM_SEEK_CUR: m_position += move.QuadPart; break;
    // The offset counts from the end: a total of 10000 and a move of -100 give 9900. The result
    // isn't checked against the total here; Read copes with a position beyond it.
    case STREAM_SEEK_END:
        m_reader->Length(&total, &available);
        m_position = total + move.QuadPart;
        break;
    default: return E_INVALIDARG;
    }
    if (position)
        position->QuadPart = ULONGLONG(m_position);
    return S_OK;
}

STDMETHODIMP StreamOnAsyncReader::Stat(STATSTG* stat, DWORD)
{
    CheckPointer(stat, E_POINTER);
    LONGLONG total = 0, available = 0;
    m_reader->Length(&total, &available);
    // Zeroing leaves the name pointer null, so the caller has no string to free, whatever flags it
    // passed.
    memset(stat, 0, sizeof(*stat));
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = ULONGLONG(total);
    return S_OK;
}

STDMETHODIMP StreamOnAsyncReader::Clone(IStream** stream)
{
    CheckPointer(stream, E_POINTER);
    // The copy shares the reader and begins at the current position; after that each stream moves
    // its own.
    auto* copy = new (std::nothrow) StreamOnAsyncReader(m_reader, m_position);
    if (!copy)
        return E_OUTOFMEMORY;
    // A new CUnknown starts with a count of 0, so this query gives the caller its first reference.
    return copy->NonDelegatingQueryInterface(IID_IStream, reinterpret_cast<void**>(stream));
}

// ---- StreamInput

StreamInput::StreamInput(WMFDemuxFilter* filter, CCritSec* lock, HRESULT* phr)
    : CBasePin(NAME("StreamInput"), filter, lock, phr, L"Input", PINDIR_INPUT), m_owner(filter)
{}

HRESULT StreamInput::CheckMediaType(const CMediaType* mt)
{
    return mt->majortype == MEDIATYPE_Stream && mt->subtype == kAsfSubtype ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT StreamInput::GetMediaType(int position, CMediaType* mt)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    mt->InitMediaType();
    mt->SetType(&MEDIATYPE_Stream);
    mt->SetSubtype(&kAsfSubtype);
    mt->SetSampleSize(1);
    return S_OK;
}

// Connecting the input is what opens the content. OpenStream blocks until the reader reports the
// result or the time limit passes, so the output pins already exist when this succeeds.
HRESULT StreamInput::CompleteConnect(IPin* pin)
{
    IAsyncReader* reader = nullptr;
    if (FAILED(pin->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&reader))) || !reader)
        return E_NOINTERFACE;
    auto* stream = new (std::nothrow) StreamOnAsyncReader(reader);
    reader->Release();
    if (!stream)
        return E_OUTOFMEMORY;
    IStream* s = nullptr;
    stream->NonDelegatingQueryInterface(IID_IStream, reinterpret_cast<void**>(&s));
    const HRESULT hr = m_owner->OpenStream(s);
    // Drops the local reference only; the reader keeps the stream alive through its own.
    s->Release();
    return FAILED(hr) ? hr : CBasePin::CompleteConnect(pin);
}

HRESULT StreamInput::BreakConnect()
{
    // The reader pulls its data through this connection, so it must be closed before the
    // connection goes. The output pins are disconnected and deleted with it.
    m_owner->CloseReader();
    return CBasePin::BreakConnect();
}

// ---- WMFOutputPin

WMFOutputPin::WMFOutputPin(WMFDemuxFilter* filter, LPCWSTR name, const AM_MEDIA_TYPE* mt, DWORD maxSampleSize,
                           HRESULT* phr)
    : CBaseOutputPin(NAME("WMFOutputPin"), filter, filter->FilterLock(), phr, name), m_type(*mt),
      m_maxSampleSize(maxSampleSize), m_owner(filter)
{}

WMFOutputPin::~WMFOutputPin() = default;

STDMETHODIMP WMFOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    return CBaseOutputPin::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT WMFOutputPin::CheckMediaType(const CMediaType* mt)
{
    // CMediaType equality covers the format block too, so a peer gets exactly the type BuildPins
    // read from the profile or no connection at all.
    return *mt == m_type ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT WMFOutputPin::GetMediaType(int position, CMediaType* mt)
{
    if (position < 0)
        return E_INVALIDARG;
    if (position > 0)
        return VFW_S_NO_MORE_ITEMS;
    *mt = m_type;
    return S_OK;
}

HRESULT WMFOutputPin::DecideBufferSize(IMemAllocator* alloc, ALLOCATOR_PROPERTIES* props)
{
    CheckPointer(alloc, E_POINTER);
    CheckPointer(props, E_POINTER);
    props->cBuffers = 5;
    // Each buffer holds the largest sample the reader announced, which lets AllocateForStream pass
    // its size check. An announced size of 0 becomes 1, so that no empty buffers are requested.
    props->cbBuffer = long(std::max<DWORD>(m_maxSampleSize, 1));
    ALLOCATOR_PROPERTIES actual = {};
    return alloc->SetProperties(props, &actual);
}

HRESULT WMFOutputPin::Active()
{
    // After each activation the next Deliver sends a segment, and the first audio sample keeps its
    // discontinuity flag.
    m_newSegment = true;
    m_firstSample = true;
    // An unconnected pin is no error, or the filter could not pause with a stream left unused. Its
    // queue stays null.
    if (!IsConnected())
        return S_OK;
    if (!m_pAllocator)
        return VFW_E_NO_ALLOCATOR;
    HRESULT hr = m_pAllocator->Commit();
    if (FAILED(hr))
        return hr;
    hr = S_OK;
    // The queue delivers on its own thread in exact batches of 10, so a slow peer doesn't hold up
    // the reader's callback until the buffers run out. Deliver has to push out smaller batches
    // itself.
    m_queue = std::make_unique<COutputQueue>(GetConnected(), &hr, FALSE, TRUE, 10, TRUE);
    return hr;
}

HRESULT WMFOutputPin::Inactive()
{
    // Decommitting comes first because it makes a callback waiting in GetDeliveryBuffer return
    // with a failure; the queue and its thread go after that.
    if (m_pAllocator)
        m_pAllocator->Decommit();
    m_queue.reset();
    return S_OK;
}

// Uses up the caller's sample reference on both paths: without a queue it is released here,
// otherwise COutputQueue::Receive takes it over. The caller must not touch the sample afterwards.
HRESULT WMFOutputPin::Deliver(IMediaSample* sample)
{
    if (!m_queue) {
        sample->Release();
        return S_FALSE;
    }
    // The segment passes through the same queue just ahead of its first sample, so the peer sees
    // them in that order. A negative stop means that none is set and goes out as MAXLONGLONG.
    if (m_newSegment) {
        sample->SetDiscontinuity(TRUE);
        m_newSegment = false;
        const REFERENCE_TIME stop = m_owner->StopPosition();
        m_queue->NewSegment(m_owner->StartPosition(), stop < 0 ? MAXLONGLONG : stop, m_owner->Rate());
    }
    const HRESULT hr = m_queue->Receive(sample);
    // Without this the queue would hold samples back until it had a full batch of 10.
    m_queue->SendAnyway();
    return hr;
}

HRESULT WMFOutputPin::DeliverEndOfStream()
{
    // Passing through the queue keeps the end of stream behind the samples still waiting there.
    if (m_queue)
        m_queue->EOS();
    return S_OK;
}

HRESULT WMFOutputPin::DeliverBeginFlush()
{
    if (m_queue)
        m_queue->BeginFlush();
    return S_OK;
}

HRESULT WMFOutputPin::DeliverEndFlush()
{
    if (m_queue)
        m_queue->EndFlush();
    // The first sample after a flush must announce its segment again; SetPositionsFrom stores the
    // new start before it restarts the reader, so that segment carries the new values.
    m_newSegment = true;
    return S_OK;
}

STDMETHODIMP WMFOutputPin::GetCapabilities(DWORD* caps)
{
    CheckPointer(caps, E_POINTER);
    *caps = kSeekingCaps;
    return S_OK;
}

STDMETHODIMP WMFOutputPin::CheckCapabilities(DWORD* caps)
{
    CheckPointer(caps, E_POINTER);
    return (*caps & ~kSeekingCaps) ? S_FALSE : S_OK;
}

STDMETHODIMP WMFOutputPin::IsFormatSupported(const GUID* format)
{
    return MediaTimeIsFormatSupported(format);
}

STDMETHODIMP WMFOutputPin::QueryPreferredFormat(GUID* format)
{
    return MediaTimePreferredFormat(format);
}

STDMETHODIMP WMFOutputPin::GetTimeFormat(GUID* format)
{
    return QueryPreferredFormat(format);
}

STDMETHODIMP WMFOutputPin::IsUsingTimeFormat(const GUID* format)
{
    return IsFormatSupported(format);
}

// Doubles as the way to claim and give up control of seeking: choosing media time claims it and
// fails with E_NOTIMPL while another pin has it, and GUID_NULL gives it up.
STDMETHODIMP WMFOutputPin::SetTimeFormat(const GUID* format)
{
    CheckPointer(format, E_POINTER);
    if (*format == TIME_FORMAT_MEDIA_TIME)
        return m_owner->ClaimSeekingPin(this) ? S_OK : E_NOTIMPL;
    if (*format == GUID_NULL) {
        m_owner->ReleaseSeekingPin(this);
        return S_OK;
    }
    return E_NOTIMPL;
}

STDMETHODIMP WMFOutputPin::GetDuration(LONGLONG* duration)
{
    CheckPointer(duration, E_POINTER);
    *duration = m_owner->Duration();
    return S_OK;
}

STDMETHODIMP WMFOutputPin::GetStopPosition(LONGLONG* stop)
{
    CheckPointer(stop, E_POINTER);
    // With no stop set the stored value is negative, and the caller is told the duration instead.
    const REFERENCE_TIME s = m_owner->StopPosition();
    *stop = s < 0 ? m_owner->Duration() : s;
    return S_OK;
}

STDMETHODIMP WMFOutputPin::ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                             const GUID* sourceFormat)
{
    return MediaTimeConvert(target, targetFormat, source, sourceFormat);
}

STDMETHODIMP WMFOutputPin::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags)
{
    return m_owner->SetPositionsFrom(this, current, currentFlags, stop, stopFlags);
}

STDMETHODIMP WMFOutputPin::GetPositions(LONGLONG* current, LONGLONG* stop)
{
    // This is where the current segment starts, not how far playback has come.
    if (current)
        *current = m_owner->StartPosition();
    return stop ? GetStopPosition(stop) : S_OK;
}

STDMETHODIMP WMFOutputPin::GetAvailable(LONGLONG* earliest, LONGLONG* latest)
{
    if (earliest)
        *earliest = 0;
    if (latest)
        *latest = m_owner->Duration();
    return S_OK;
}

STDMETHODIMP WMFOutputPin::SetRate(double rate)
{
    m_owner->SetRateFrom(this, rate);
    return S_OK;
}

STDMETHODIMP WMFOutputPin::GetRate(double* rate)
{
    CheckPointer(rate, E_POINTER);
    *rate = m_owner->Rate();
    return S_OK;
}

STDMETHODIMP WMFOutputPin::GetPreroll(LONGLONG* preroll)
{
    return NoPreroll(preroll);
}

// ---- WMReaderCallbackProxy

void WMReaderCallbackProxy::Detach()
{
    // The reader should be closed by now: this stops later calls from being forwarded but doesn't
    // wait for one already inside the filter.
    m_filter = nullptr;
}

STDMETHODIMP WMReaderCallbackProxy::QueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    // Both callback bases derive from IUnknown, so IUnknown must come from the same one each time;
    // COM compares that pointer to tell objects apart.
    if (riid == IID_IUnknown || riid == IID_IWMReaderCallback || riid == IID_IWMStatusCallback)
        *ppv = static_cast<IWMReaderCallback*>(this);
    else if (riid == IID_IWMReaderCallbackAdvanced)
        *ppv = static_cast<IWMReaderCallbackAdvanced*>(this);
    else
        return *ppv = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) WMReaderCallbackProxy::Release()
{
    const LONG n = InterlockedDecrement(&m_refs);
    if (n == 0)
        delete this;
    return ULONG(n);
}

STDMETHODIMP WMReaderCallbackProxy::OnStatus(WMT_STATUS status, HRESULT hr, WMT_ATTR_DATATYPE type, BYTE* value,
                                             void* context)
{
    // One load into a local, here and in the other callbacks, so that the pointer tested is also
    // the pointer used even if Detach runs in between.
    WMFDemuxFilter* filter = m_filter;
    return filter ? filter->OnStatus(status, hr, type, value, context) : S_OK;
}

STDMETHODIMP WMReaderCallbackProxy::OnStreamSample(WORD stream, QWORD time, QWORD duration, DWORD flags,
                                                   INSSBuffer* buffer, void* context)
{
    WMFDemuxFilter* filter = m_filter;
    return filter ? filter->OnStreamSample(stream, time, duration, flags, buffer, context) : E_UNEXPECTED;
}

STDMETHODIMP WMReaderCallbackProxy::OnTime(QWORD time, void* context)
{
    WMFDemuxFilter* filter = m_filter;
    return filter ? filter->OnTime(time, context) : S_FALSE;
}

STDMETHODIMP WMReaderCallbackProxy::AllocateForStream(WORD stream, DWORD size, INSSBuffer** buffer, void* context)
{
    WMFDemuxFilter* filter = m_filter;
    return filter ? filter->AllocateForStream(stream, size, buffer, context) : E_UNEXPECTED;
}

// ---- WMFDemuxFilter

void WMFDemuxFilter::SetReaderFactory(WMCreateReaderFactory* factory)
{
    g_factoryOverride = factory;
}

void WMFDemuxFilter::SetOperationTimeout(DWORD ms)
{
    g_operationTimeout = ms;
}

WMFDemuxFilter::WMFDemuxFilter(LPUNKNOWN outer, HRESULT* phr)
    : CBaseFilter(NAME("WMFDemuxFilter"), outer, &m_filterLock, CLSID_MorvaWmParser),
      m_callback(new WMReaderCallbackProxy(this)), m_operationEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    HRESULT hr = S_OK;
    // Without a factory no input pin is made, so the pin methods below have to allow for a null
    // m_input.
    if (!ReaderFactory())
        hr = E_FAIL;
    else
        m_input = std::make_unique<StreamInput>(this, &m_filterLock, &hr);
    if (phr)
        *phr = hr;
}

WMFDemuxFilter::~WMFDemuxFilter()
{
    // The order matters. CloseReader still needs the callback and the event to wait for the close;
    // Detach then cuts the proxy off before the filter's reference to it is released, as the
    // runtime may hold others.
    CloseReader();
    m_callback->Detach();
    m_callback->Release();
    m_input.reset();
    CloseHandle(m_operationEvent);
}

STDMETHODIMP WMFDemuxFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IWMReaderCallback || riid == IID_IWMStatusCallback)
        return GetInterface(static_cast<IWMReaderCallback*>(this), ppv);
    if (riid == IID_IWMReaderCallbackAdvanced)
        return GetInterface(static_cast<IWMReaderCallbackAdvanced*>(this), ppv);
    if (riid == IID_IFileSourceFilter)
        return GetInterface(static_cast<IFileSourceFilter*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

int WMFDemuxFilter::GetPinCount()
{
    return int(m_pinCount) + (m_input ? 1 : 0);
}

// The input pin is number 0 and the outputs follow in order of stream number, as the map sorts
// them. With streams 1 and 3, GetPin(1) is stream 1, GetPin(2) is stream 3 and GetPin(3) is null.
CBasePin* WMFDemuxFilter::GetPin(int n)
{
    if (m_input) {
        if (n == 0)
            return m_input.get();
        n--;
    }
    if (n < 0 || n >= int(m_pins.size()))
        return nullptr;
    auto it = m_pins.begin();
    std::advance(it, n);
    return it->second;
}

WMFOutputPin* WMFDemuxFilter::PinOf(WORD stream)
{
    auto it = m_pins.find(stream);
    return it == m_pins.end() ? nullptr : it->second;
}

// Makes an asynchronous reader call synchronous: it arms the event, runs start and waits for
// OnStatus to report the matching status. The result is the callback's HRESULT, a failure of start
// itself, or VFW_E_TIMEOUT.
HRESULT WMFDemuxFilter::AwaitOperation(Operation op, const std::function<HRESULT()>& start)
{
    {
        // Arming has to come before start: the callback may arrive before start returns, and a
        // later reset would wipe out its signal.
        CAutoLock lock(&m_stateLock);
        m_awaited = op;
        ResetEvent(m_operationEvent);
    }
    // Both this call and the wait run without m_stateLock, because OnStatus needs that lock on
    // another thread to complete the operation.
    HRESULT hr = start();
    if (FAILED(hr)) {
        CAutoLock lock(&m_stateLock);
        m_awaited = kNone;
        return hr;
    }
    // The runtime may never call back: a bounded wait keeps the graph alive.
    if (WaitForSingleObject(m_operationEvent, g_operationTimeout) != WAIT_OBJECT_0) {
        // With nothing awaited any more, OnStatus ignores a callback that comes after the time
        // limit.
        CAutoLock lock(&m_stateLock);
        m_awaited = kNone;
        return VFW_E_TIMEOUT;
    }
    CAutoLock lock(&m_stateLock);
    return m_operationResult;
}

HRESULT WMFDemuxFilter::Open(const wchar_t* name, IStream* stream)
{
    WMCreateReaderFactory* factory = ReaderFactory();
    if (!factory)
        return E_FAIL;
    IWMReader* reader = nullptr;
    HRESULT hr = factory(nullptr, 0, &reader);
    if (FAILED(hr) || !reader)
        return FAILED(hr) ? hr : E_FAIL;
    IWMReaderAdvanced2* advanced = nullptr;
    if (FAILED(reader->QueryInterface(IID_IWMReaderAdvanced2, reinterpret_cast<void**>(&advanced))) || !advanced) {
        reader->Release();
        return E_NOINTERFACE;
    }
    auto* callback = static_cast<IWMReaderCallback*>(m_callback);
    hr = AwaitOperation(kOpen, [&] {
        return stream ? advanced->OpenStream(stream, callback, nullptr) : reader->Open(name, callback, nullptr);
    });
    if (FAILED(hr)) {
        advanced->Release();
        reader->Release();
        return hr;
    }
    // The members are set once the open has succeeded, so a failed open needs just the two
    // releases above, and CloseReader doesn't wait for a close that was never due.
    m_reader = reader;
    m_advanced = advanced;
    hr = BuildPins();
    if (FAILED(hr))
        CloseReader();
    return hr;
}

HRESULT WMFDemuxFilter::BuildPins()
{
    IWMProfile* profile = nullptr;
    if (FAILED(m_reader->QueryInterface(IID_IWMProfile, reinterpret_cast<void**>(&profile))) || !profile)
        return E_NOINTERFACE;
    DWORD count = 0;
    HRESULT hr = profile->GetStreamCount(&count);
    // Content without streams is refused, which makes Open fail and close the reader again.
    if (SUCCEEDED(hr) && count == 0)
        hr = E_INVALIDARG;
    for (DWORD i = 0; SUCCEEDED(hr) && i < count; i++) {
        IWMStreamConfig* config = nullptr;
        hr = profile->GetStream(i, &config);
        if (FAILED(hr) || !config)
            break;
        WORD number = 0;
        WMT_STREAM_SELECTION selection = WMT_OFF;
        config->GetStreamNumber(&number);
        // A stream that is switched off gets no pin; PinOf then finds nothing for its number, and
        // the callbacks answer E_INVALIDARG.
        if (SUCCEEDED(m_advanced->GetStreamSelected(number, &selection)) && selection != WMT_OFF) {
            // This sends the stream's samples to OnStreamSample still compressed, and the next
            // call makes the reader fetch its buffers from AllocateForStream. Both are needed,
            // since OnStreamSample refuses buffers that are not an EncapsulateSample.
            m_advanced->SetReceiveStreamSamples(number, TRUE);
            m_advanced->SetAllocateForStream(number, TRUE);
            WCHAR name[256] = L"";
            WORD nameLength = 255;
            config->GetStreamName(name, &nameLength);
            IWMMediaProps* props = nullptr;
            DWORD typeSize = 0;
            if (FAILED(config->QueryInterface(IID_IWMMediaProps, reinterpret_cast<void**>(&props))) || !props) {
                hr = E_NOINTERFACE;
            } else {
                // The first call asks for the size only; the second fills the buffer. The vector
                // holds at least one WM_MEDIA_TYPE, so the cast is valid even if the size stays 0.
                props->GetMediaType(nullptr, &typeSize);
                std::vector<BYTE> typeBytes(std::max<DWORD>(typeSize, sizeof(WM_MEDIA_TYPE)));
                auto* wmt = reinterpret_cast<WM_MEDIA_TYPE*>(typeBytes.data());
                hr = props->GetMediaType(wmt, &typeSize);
                props->Release();
                DWORD maxSize = 0;
                m_advanced->GetMaxStreamSampleSize(number, &maxSize);
                if (SUCCEEDED(hr)) {
                    HRESULT pinHr = S_OK;
                    // WM_MEDIA_TYPE has the layout of AM_MEDIA_TYPE, hence the cast. The pin
                    // copies the type with its format block, so typeBytes may go at the end of
                    // this pass.
                    auto* pin = new WMFOutputPin(this, name, reinterpret_cast<AM_MEDIA_TYPE*>(wmt), maxSize, &pinHr);
                    m_pins[number] = pin;
                    m_pinCount++;
                }
            }
        }
        config->Release();
    }
    profile->Release();
    if (FAILED(hr))
        return hr;
    // The reader then delivers as far as DeliverTime allows instead of in real time. OnStatus
    // gives it the first time and OnTime each later one.
    m_advanced->SetUserProvidedClock(TRUE);
    m_duration = 0;
    IWMHeaderInfo* header = nullptr;
    if (SUCCEEDED(m_reader->QueryInterface(IID_IWMHeaderInfo, reinterpret_cast<void**>(&header))) && header) {
        WORD stream = 0, length = sizeof(QWORD);
        WMT_ATTR_DATATYPE type = WMT_TYPE_QWORD;
        QWORD value = 0;
        // The duration is taken over only if the attribute was read and is 8 bytes long; otherwise
        // it stays 0.
        if (SUCCEEDED(
                header->GetAttributeByName(&stream, L"Duration", &type, reinterpret_cast<BYTE*>(&value), &length)) &&
            length == 8)
            m_duration = REFERENCE_TIME(value);
        header->Release();
    }
    return S_OK;
}

void WMFDemuxFilter::CloseReader()
{
    // The reader closes before the pins go, because its callbacks look the pins up in m_pins.
    if (m_reader) {
        AwaitOperation(kClose, [&] { return m_reader->Close(); });
        m_advanced->Release();
        m_reader->Release();
        m_advanced = nullptr;
        m_reader = nullptr;
    }
    for (auto& entry : m_pins) {
        WMFOutputPin* pin = entry.second;
        if (IPin* peer = pin->GetConnected()) {
            peer->Disconnect();
            pin->Disconnect();
        }
        // Pins count on the filter's references: they are owned, not counted.
        delete pin;
    }
    m_pins.clear();
    m_pinCount = 0;
    // It would otherwise point to a pin deleted above, and no new pin could claim seeking.
    m_seekingPin = nullptr;
}

HRESULT WMFDemuxFilter::OpenStream(IStream* stream)
{
    CloseReader();
    return Open(nullptr, stream);
}

STDMETHODIMP WMFDemuxFilter::Load(LPCOLESTR name, const AM_MEDIA_TYPE*)
{
    CheckPointer(name, E_POINTER);
    if (!ReaderFactory())
        return E_FAIL;
    // Closing first keeps the old file's pins from mixing with the new ones; it also disconnects
    // whatever was attached to them.
    CloseReader();
    m_fileName = name;
    return Open(name, nullptr);
}

STDMETHODIMP WMFDemuxFilter::GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE*)
{
    CheckPointer(name, E_POINTER);
    return AMGetWideString(m_fileName, name);
}

STDMETHODIMP WMFDemuxFilter::OnStatus(WMT_STATUS status, HRESULT hr, WMT_ATTR_DATATYPE, BYTE*, void*)
{
    CAutoLock lock(&m_stateLock);
    const auto complete = [&](Operation op) {
        // Only the awaited status completes a wait, and its HRESULT becomes the result: WMT_OPENED
        // with a failure code makes Open fail.
        if (m_awaited == op) {
            m_awaited = kNone;
            m_operationResult = hr;
            SetEvent(m_operationEvent);
        }
    };
    switch (status) {
    case WMT_ERROR: NotifyEvent(EC_ERRORABORT, hr, 0); break;
    case WMT_OPENED: complete(kOpen); break;
    case WMT_STOPPED: complete(kStop); break;
    case WMT_CLOSED: complete(kClose); break;
    case WMT_EOF:
    case WMT_END_OF_STREAMING: DeliverEndOfStreamOnce(); break;
    case WMT_STARTED:
        // The clock starts one step ahead of the start position. For a start of 50000000 the
        // reader may deliver up to 60000000 before it calls OnTime.
        m_clock = StartPosition() + kClockStep;
        if (m_advanced)
            m_advanced->DeliverTime(QWORD(m_clock));
        break;
    default: break;
    }
    return S_OK;
}

void WMFDemuxFilter::DeliverEndOfStreamOnce()
{
    // The two end statuses and the stop position in OnTime can each get here; the exchange lets
    // the first one through. Pause and a seek while running clear the flag.
    if (m_endOfStream.exchange(true))
        return;
    for (auto& entry : m_pins)
        entry.second->DeliverEndOfStream();
}

STDMETHODIMP WMFDemuxFilter::OnTime(QWORD time, void*)
{
    if (m_endOfStream)
        return S_FALSE;
    // Example: with the clock at 60000000 and a stop of 65000000, the first call moves the clock
    // to 70000000 and the next one ends the streams. No further time is delivered then, so the
    // clock halts.
    const REFERENCE_TIME stop = StopPosition();
    if (stop >= 0 && REFERENCE_TIME(time) >= stop) {
        DeliverEndOfStreamOnce();
        return S_OK;
    }
    m_clock += kClockStep;
    return m_advanced ? m_advanced->DeliverTime(QWORD(m_clock)) : S_FALSE;
}

STDMETHODIMP WMFDemuxFilter::AllocateForStream(WORD stream, DWORD size, INSSBuffer** buffer, void*)
{
    CheckPointer(buffer, E_POINTER);
    WMFOutputPin* pin = PinOf(stream);
    if (!pin)
        return E_INVALIDARG;
    IMediaSample* sample = nullptr;
    // Waits while all of the pin's buffers are in use, which holds the reader back to the pace of
    // the peer.
    HRESULT hr = pin->GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    if (DWORD(sample->GetSize()) < size) {
        sample->Release();
        return E_FAIL;
    }
    auto* wrapper = new (std::nothrow) EncapsulateSample(sample);
    // The wrapper has its own reference by now; if its allocation failed, this returns the buffer
    // to the allocator.
    sample->Release();
    if (!wrapper)
        return E_OUTOFMEMORY;
    return wrapper->NonDelegatingQueryInterface(IID_INSSBuffer, reinterpret_cast<void**>(buffer));
}

STDMETHODIMP WMFDemuxFilter::OnStreamSample(WORD stream, QWORD time, QWORD duration, DWORD flags, INSSBuffer* buffer,
                                            void*)
{
    WMFOutputPin* pin = PinOf(stream);
    if (!pin)
        return E_INVALIDARG;
    IEncapsulatedAccess* access = nullptr;
    // Buffers that didn't come from AllocateForStream are refused, as they hold no media sample to
    // pass on.
    if (!buffer || FAILED(buffer->QueryInterface(__uuidof(IEncapsulatedAccess), reinterpret_cast<void**>(&access))) ||
        !access)
        return E_NOINTERFACE;
    IMediaSample* sample = nullptr;
    access->TakeSample(&sample);
    access->Release();
    if (!sample)
        return E_INVALIDARG;
    const double rate = Rate();
    const double start0 = double(StartPosition());
    // Stamps count from the start position and are scaled by the rate. With a start of 20000000
    // and rate 2, time 30000000 and duration 400000 give 5000000 to 5200000. Working in double
    // keeps a time before the start negative, where unsigned subtraction would wrap around.
    REFERENCE_TIME start = REFERENCE_TIME((double(time) - start0) / rate);
    REFERENCE_TIME stop = REFERENCE_TIME((double(time + duration) - start0) / rate);
    sample->SetTime(&start, &stop);
    // The reader may begin before the requested start; such samples are marked as preroll, to be
    // decoded but not shown.
    if (start < 0)
        sample->SetPreroll(TRUE);
    if (flags & WM_SF_CLEANPOINT)
        sample->SetSyncPoint(TRUE);
    // After the first sample since activation, audio loses the reader's discontinuity flag. Data
    // loss still marks a discontinuity, and so does Deliver at each new segment.
    if (!pin->m_firstSample && pin->StreamType().majortype == MEDIATYPE_Audio)
        flags &= ~DWORD(WM_SF_DISCONTINUITY);
    pin->m_firstSample = false;
    if (flags & (WM_SF_DISCONTINUITY | WM_SF_DATALOSS))
        sample->SetDiscontinuity(TRUE);
    return pin->Deliver(sample);
}

REFERENCE_TIME WMFDemuxFilter::StartPosition()
{
    CAutoLock lock(&m_positionLock);
    return m_start;
}

REFERENCE_TIME WMFDemuxFilter::StopPosition()
{
    CAutoLock lock(&m_positionLock);
    return m_stop;
}

double WMFDemuxFilter::Rate()
{
    CAutoLock lock(&m_positionLock);
    return m_rate;
}

// The sign is kept and the size limited: 0.5 gives 1, 16 gives 10, -0.5 gives -1 and 0 gives 1.
// The stamps still use the requested rate, so at 0.5 one second of media spans two.
double WMFDemuxFilter::ReaderRate(double rate)
{
    if (rate < 0)
        return rate < -10 ? -10 : (rate > -1 ? -1 : rate);
    return rate < 1 ? 1 : (rate > 10 ? 10 : rate);
}

// The first pin to ask wins and may ask again freely; others get false until it lets go or the
// reader is closed.
bool WMFDemuxFilter::ClaimSeekingPin(WMFOutputPin* pin)
{
    CAutoLock lock(&m_positionLock);
    if (!m_seekingPin)
        m_seekingPin = pin;
    return m_seekingPin == pin;
}

void WMFDemuxFilter::ReleaseSeekingPin(WMFOutputPin* pin)
{
    CAutoLock lock(&m_positionLock);
    if (m_seekingPin == pin)
        m_seekingPin = nullptr;
}

// A pin without control is ignored silently. The rate is stored here, and StartReader hands it to
// the reader at the next start.
void WMFDemuxFilter::SetRateFrom(WMFOutputPin* pin, double rate)
{
    if (!ClaimSeekingPin(pin))
        return;
    CAutoLock lock(&m_positionLock);
    m_rate = rate;
}

HRESULT WMFDemuxFilter::StartReader()
{
    if (!m_reader)
        return S_OK;
    // A duration of 0 means to the end; the stop position is enforced by OnTime. The call doesn't
    // wait: WMT_STARTED sets the clock going later.
    return m_reader->Start(QWORD(StartPosition()), 0, float(ReaderRate(Rate())), nullptr);
}

HRESULT WMFDemuxFilter::StopReader()
{
    if (!m_reader)
        return S_OK;
    return AwaitOperation(kStop, [&] { return m_reader->Stop(); });
}

STDMETHODIMP WMFDemuxFilter::Pause()
{
    CAutoLock lock(&m_filterLock);
    m_endOfStream = false;
    // Read before the base class changes it: the reader starts only on the way out of the stopped
    // state, not when a running graph pauses.
    const FILTER_STATE was = m_State;
    // This activates the pins, so their allocators and queues are ready before the reader asks for
    // its first buffer.
    HRESULT hr = CBaseFilter::Pause();
    if (FAILED(hr) || was != State_Stopped)
        return hr;
    return StartReader();
}

STDMETHODIMP WMFDemuxFilter::Stop()
{
    CAutoLock lock(&m_filterLock);
    // The reader stops before the base class deactivates the pins, since its callbacks use their
    // queues.
    if (m_State != State_Stopped)
        StopReader();
    return CBaseFilter::Stop();
}

HRESULT WMFDemuxFilter::SetPositionsFrom(WMFOutputPin* pin, LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                         DWORD stopFlags)
{
    // Players send a seek to each output pin; only the controlling pin acts, and the others report
    // success so that the seek as a whole doesn't fail.
    if (!ClaimSeekingPin(pin))
        return S_OK;
    const DWORD cur = currentFlags & AM_SEEKING_PositioningBitsMask;
    const DWORD stp = stopFlags & AM_SEEKING_PositioningBitsMask;
    REFERENCE_TIME newStart = StartPosition(), newStop = StopPosition();
    if (current && cur == AM_SEEKING_AbsolutePositioning)
        newStart = *current;
    else if (current && cur == AM_SEEKING_RelativePositioning)
        newStart += *current;
    // A relative stop counts from the duration if none is set: duration 600000000 and an offset of
    // -100000000 give 500000000. An incremental stop counts from the new start instead.
    const REFERENCE_TIME stopBase = newStop < 0 ? m_duration : newStop;
    if (stop && stp == AM_SEEKING_AbsolutePositioning)
        newStop = *stop;
    else if (stop && stp == AM_SEEKING_RelativePositioning)
        newStop = stopBase + *stop;
    else if (stop && stp == AM_SEEKING_IncrementalPositioning)
        newStop = newStart + *stop;
    if (cur) {
        const bool running = m_State != State_Stopped;
        if (running) {
            // Flushing comes before the stop: it frees queued samples, so a callback waiting for a
            // buffer can return and let the reader finish stopping.
            for (auto& entry : m_pins)
                entry.second->DeliverBeginFlush();
            StopReader();
            m_endOfStream = false;
            for (auto& entry : m_pins)
                entry.second->DeliverEndFlush();
        }
        {
            // Both values change under one lock while the reader is stopped, and before
            // StartReader reads the new start.
            CAutoLock lock(&m_positionLock);
            m_start = newStart;
            m_stop = newStop;
        }
        return running ? StartReader() : S_OK;
    }
    // A new stop alone needs no flush or restart; OnTime picks it up at its next step.
    if (stp) {
        CAutoLock lock(&m_positionLock);
        m_stop = newStop;
        return S_OK;
    }
    return S_FALSE;
}
