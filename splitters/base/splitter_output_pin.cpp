#include "splitters/base/splitter_output_pin.h"

#include <uuids.h>

#include <algorithm>

#include "framework/system/fault_guard.h"
#include "splitters/base/splitter_file_ex.h"
#include "splitters/base/splitter_filter.h"
#include "splitters/util/dshow_utils.h"

namespace {
const wchar_t kScriptRendererClsid[] = L"{48025243-2D39-11CE-875D-00608CB78066}";
constexpr REFERENCE_TIME kOneSecond = 10000000;
// Delivery buffers at least: the sample a downstream filter keeps, the one it
// receives and the one being filled.
constexpr LONG kMinBuffers = 4;
// Buffer sizes at least, so a type with a tiny or unknown sample size does not grow
// the allocator (a flush downstream when samples are held) at every larger packet.
constexpr LONG kMinBufferBytes = 256 * 1024;
constexpr LONG kMinVideoBufferBytes = 1024 * 1024;
// A delivery thread that found its queue empty dozes: it looks at the queue every kDozeMs
// by itself, and only after kDozes empty looks does it sleep until woken (m_idle, under the
// queue lock). A dozing thread is woken only once its queue holds kWakeCount packets or
// kWakeBytes, or for an end of stream or a sparse stream's packet: a wake per packet costs
// a context switch each way.
constexpr int kWakeCount = 16;
constexpr int kWakeBytes = 64 * 1024;
constexpr DWORD kDozeMs = 2;
constexpr int kDozes = 10;
}  // namespace

CBaseSplitterOutputPin::CBaseSplitterOutputPin(const std::vector<CMediaType>& mts, LPCWSTR name, CBaseFilter* filter,
                                               CCritSec* lock, HRESULT* phr)
    : CBaseSplitterOutputPin(name, filter, lock, phr)
{
    try {
        m_mts = mts;
    } catch (const std::bad_alloc&) {
        if (phr)
            *phr = E_OUTOFMEMORY;
    }
}

CBaseSplitterOutputPin::CBaseSplitterOutputPin(LPCWSTR name, CBaseFilter* filter, CCritSec* lock, HRESULT* phr)
    : CBaseOutputPin(NAME("CBaseSplitterOutputPin"), filter, lock, phr, name), CAMThread(phr)
{}

CBaseSplitterOutputPin::~CBaseSplitterOutputPin()
{
    StopDeliveryThread();
}

void CBaseSplitterOutputPin::StopDeliveryThread()
{
    if (ThreadExists()) {
        m_stopping = true;
        WakeDeliveryThread();
        CallWorker(kCmdExit);
        Close();
        m_stopping = false;
    }
}

CBaseSplitterFilter* CBaseSplitterOutputPin::SplitterFilter() const
{
    return static_cast<CBaseSplitterFilter*>(m_pFilter);
}

IMediaSeeking* CBaseSplitterOutputPin::FilterSeeking() const
{
    return static_cast<IMediaSeeking*>(SplitterFilter());
}

STDMETHODIMP CBaseSplitterOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaSeeking)
        return GetInterface(static_cast<IMediaSeeking*>(this), ppv);
    if (riid == IID_IPropertyBag)
        return GetInterface(static_cast<IPropertyBag*>(this), ppv);
    if (riid == IID_IPropertyBag2 || riid == __uuidof(IDSMPropertyBag))
        return GetInterface(static_cast<IDSMPropertyBag*>(this), ppv);
    if (riid == __uuidof(IBitRateInfo))
        return GetInterface(static_cast<IBitRateInfo*>(this), ppv);
    return CBaseOutputPin::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CBaseSplitterOutputPin::CheckMediaType(const CMediaType* mt)
{
    CAutoLock lock(&m_typesLock);
    for (const CMediaType& t : m_mts)
        if (t == *mt)
            return S_OK;
    return E_INVALIDARG;
}

HRESULT CBaseSplitterOutputPin::GetMediaType(int position, CMediaType* mt)
{
    CAutoLock filterLock(m_pLock);
    CAutoLock lock(&m_typesLock);
    if (position < 0)
        return E_INVALIDARG;
    if (position >= static_cast<int>(m_mts.size()))
        return VFW_S_NO_MORE_ITEMS;
    *mt = m_mts[position];
    return S_OK;
}

HRESULT CBaseSplitterOutputPin::DecideBufferSize(IMemAllocator* alloc, ALLOCATOR_PROPERTIES* props)
{
    // props arrives with what the downstream pin asked for; its count, size, alignment and
    // prefix are kept where they ask for more. A decoder may keep a sample after Receive
    // until the next one arrives, so one buffer would stall delivery for good.
    LONG floor = m_mt.majortype == MEDIATYPE_Video ? kMinVideoBufferBytes : kMinBufferBytes;
    props->cBuffers = std::max({props->cBuffers, static_cast<LONG>(m_buffers), kMinBuffers});
    props->cbBuffer = std::max({props->cbBuffer, static_cast<LONG>(m_mt.lSampleSize), floor});
    ALLOCATOR_PROPERTIES actual = {};
    HRESULT hr = alloc->SetProperties(props, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cbBuffer < props->cbBuffer ? E_FAIL : S_OK;
}

HRESULT CBaseSplitterOutputPin::GrowAllocator(LONG size)
{
    ALLOCATOR_PROPERTIES props = {}, actual = {};
    HRESULT hr = m_pAllocator->GetProperties(&props);
    if (FAILED(hr))
        return hr;
    props.cbBuffer = size * 3 / 2;
    if (FAILED(hr = m_pAllocator->Decommit()))
        return hr;
    hr = m_pAllocator->SetProperties(&props, &actual);
    if (hr == VFW_E_BUFFERS_OUTSTANDING) {
        // Downstream still holds samples: a flush makes it let them go (and drop what it had).
        if (!IsConnected())
            return VFW_E_NOT_CONNECTED;
        GetConnected()->BeginFlush();
        GetConnected()->EndFlush();
        hr = m_pAllocator->SetProperties(&props, &actual);
    }
    if (FAILED(hr))
        return hr;
    return m_pAllocator->Commit();
}

HRESULT CBaseSplitterOutputPin::Active()
{
    CAutoLock lock(m_pLock);
    if (IsConnected())
        Create();
    return CBaseOutputPin::Active();
}

HRESULT CBaseSplitterOutputPin::Inactive()
{
    CAutoLock lock(m_pLock);
    // Wait until the thread has ended so it cannot touch the pin afterwards.
    StopDeliveryThread();
    return CBaseOutputPin::Inactive();
}

void CBaseSplitterOutputPin::SetDeliveryThreadPriority(int priority)
{
    if (m_hThread)
        SetThreadPriority(m_hThread, priority);
}

HRESULT CBaseSplitterOutputPin::DeliverBeginFlush()
{
    m_flushing = true;
    {
        // From here to the end of the flush the queue takes nothing: a packet of the old
        // position would otherwise outlive the flush.
        CAutoLock lock(&m_queue.Lock());
        m_hrDeliver = S_FALSE;
        m_queue.RemoveAll();
    }
    SplitterFilter()->NotifyQueueSpace();
    return IsConnected() && !m_downstreamFaulted ? GetConnected()->BeginFlush() : S_OK;
}

namespace {
HRESULT CallEndFlush(void* pin)
{
    return static_cast<IPin*>(pin)->EndFlush();
}
}  // namespace

HRESULT CBaseSplitterOutputPin::DeliverEndFlush()
{
    if (!ThreadExists())
        return S_FALSE;
    // A packet the delivery thread took before the flush is sent (and refused by the flushing
    // downstream pin) before the flush ends; afterwards it would land in the new segment.
    CAutoLock deliver(&m_deliverLock);
    HRESULT hr = S_OK;
    if (IsConnected() && !m_downstreamFaulted && !RunFaultGuarded(CallEndFlush, GetConnected(), &hr, nullptr)) {
        // A fault inside the downstream filter: it keeps what it holds, this pin gives up on it.
        m_downstreamFaulted = true;
        hr = E_FAIL;
    }
    m_hrDeliver = m_downstreamFaulted ? S_FALSE : S_OK;
    m_flushing = false;
    return hr;
}

HRESULT CBaseSplitterOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    m_lastDeliverTime = kNoTime;
    if (m_flushing || !ThreadExists() || m_downstreamFaulted)
        return S_FALSE;
    HRESULT hr = CBaseOutputPin::DeliverNewSegment(start, stop, rate);
    if (hr == S_OK)
        NudgeScriptRenderer();
    return hr;
}

HRESULT CBaseSplitterOutputPin::EnqueuePacket(PacketPtr p)
{
    if (!ThreadExists())
        return S_FALSE;
    CBaseSplitterFilter* filter = SplitterFilter();
    auto full = [&] {
        return m_hrDeliver == S_OK && !filter->CommandPending() &&
               (!filter->WantsMoreData() || m_queue.GetSize() > Buffering::kPinByteLimit);
    };
    while (full())
        filter->WaitForQueueSpace(full);
    bool wake = false;
    {
        CAutoLock lock(&m_queue.Lock());
        HRESULT hr = m_hrDeliver;
        if (hr != S_OK)
            return hr;
        const bool marker = !p;
        const int added = p ? static_cast<int>(p->GetDataSize()) : 0;
        m_queue.Add(std::move(p));
        int count = 0, bytes = 0;
        m_queue.GetState(count, bytes);
        // Counts and sizes crossing the mark: a thread busy with the queue is not woken per packet.
        wake = m_idle || marker || count == kWakeCount || (bytes >= kWakeBytes && bytes - added < kWakeBytes) ||
               IsSparseStream();
        m_idle = false;
    }
    if (wake)
        WakeDeliveryThread();
    return S_OK;
}

void CBaseSplitterOutputPin::WakeDeliveryThread()
{
    InterlockedIncrement(&m_queuedCount);
    WakeByAddressSingle(const_cast<LONG*>(&m_queuedCount));
}

bool CBaseSplitterOutputPin::IsSparseStream()
{
    const GUID& major = m_mt.majortype;
    const GUID& sub = m_mt.subtype;
    return major == MEDIATYPE_Text || major == MEDIATYPE_ScriptCommand || major == MEDIATYPE_SplitterSubtitle ||
           sub == MEDIASUBTYPE_DVD_SUBPICTURE || sub == MEDIASUBTYPE_CvdSubpicture ||
           sub == MEDIASUBTYPE_SvcdSubpicture;
}

HRESULT CBaseSplitterOutputPin::SetPinName(LPCWSTR name)
{
    CheckPointer(name, E_POINTER);
    size_t n = wcslen(name) + 1;
    auto* copy = new (std::nothrow) WCHAR[n];
    if (!copy)
        return E_OUTOFMEMORY;
    wmemcpy(copy, name, n);
    delete[] m_pName;
    m_pName = copy;
    return S_OK;
}

// Calls visit for each input pin downstream of this one, following each
// filter's first output pin, until visit returns false or the chain ends.
template <class Visit>
static void WalkDownstream(IPin* pin, Visit visit)
{
    // Bounded: a graph is a chain of a few filters, never a cycle.
    for (int depth = 0; pin && depth < 64; depth++) {
        if (!visit(pin))
            return;
        IPin* out = FindFirstPin(GetPinOwner(pin), PINDIR_OUTPUT);
        IPin* next = nullptr;
        if (!out || FAILED(out->ConnectedTo(&next)) || !next)
            return;
        next->Release();  // the graph keeps the connection alive while we walk
        pin = next;
    }
}

bool CBaseSplitterOutputPin::IsDownstreamActive()
{
    bool active = true;
    WalkDownstream(GetConnected(), [&active](IPin* pin) {
        IStreamSwitcherInputPin* sw = nullptr;
        if (SUCCEEDED(pin->QueryInterface(__uuidof(IStreamSwitcherInputPin), reinterpret_cast<void**>(&sw)))) {
            active = sw->IsActiveInput();
            sw->Release();
        }
        return active;
    });
    return active;
}

void CBaseSplitterOutputPin::NudgeScriptRenderer()
{
    const CLSID target = GuidFromString(kScriptRendererClsid);
    WalkDownstream(GetConnected(), [this, &target](IPin* pin) {
        if (GetFilterClsid(GetPinOwner(pin)) != target)
            return true;
        auto p = std::make_unique<Packet>();
        p->TrackNumber = 0xFFFFFFFF;
        p->rtStart = -1;
        p->rtStop = 0;
        static const BYTE kWideSpace[2] = {0x20, 0x00};
        p->SetData(kWideSpace, 2);
        EnqueuePacket(std::move(p));
        return false;
    });
}

DWORD CBaseSplitterOutputPin::ThreadProc()
{
    m_hrDeliver = m_downstreamFaulted ? S_FALSE : S_OK;
    m_flushing = false;
    CBaseSplitterFilter* filter = SplitterFilter();
    for (;;) {
        // Read before the queue is found empty: a packet queued after that moves it on.
        LONG seen = m_queuedCount;
        while (!m_stopping) {
            CAutoLock deliver(&m_deliverLock);
            PacketPtr p;
            int count = 0, bytes = 0, bytesBefore = 0;
            {
                CAutoLock lock(&m_queue.Lock());
                if (m_queue.GetCount() == 0)
                    break;
                const int before = m_queue.GetSize();
                p = m_queue.Remove();
                m_queue.GetState(count, bytes);
                bytesBefore = before;
            }
            filter->PacketTaken(this, count, bytes, bytesBefore);
            if (m_hrDeliver != S_OK)
                continue;  // dropped: a flush or an earlier failure
            HRESULT hr = p ? SendPacketGuarded(std::move(p)) : DeliverEndOfStream();
            // A failure seen during a flush came from the flush.
            if (hr != S_OK && !m_flushing) {
                m_hrDeliver = hr;
                filter->NotifyQueueSpace();  // a demultiplexer waiting to queue here is refused now
            }
        }
        // Dozes, looking at the queue now and then, then sleeps until the demultiplexing thread
        // queues into the empty queue; or until asked to end.
        for (int dozes = 0; !m_stopping && m_queuedCount == seen; dozes++) {
            DWORD wait = kDozeMs;
            {
                CAutoLock lock(&m_queue.Lock());
                if (m_queue.GetCount() > 0) {
                    m_idle = false;
                    break;
                }
                m_idle = dozes >= kDozes;
                if (m_idle)
                    wait = INFINITE;
            }
            WaitOnAddress(&m_queuedCount, &seen, sizeof(seen), wait);
        }
        if (m_stopping) {
            GetRequest();
            Reply(S_OK);
            return 0;
        }
    }
}

HRESULT CBaseSplitterOutputPin::SendPacketGuarded(PacketPtr p)
{
    // A container's packet handling (joining, splitting, rewriting frames) must not end the
    // process on a damaged stream: this pin ends with an error and the others play on.
    try {
        return SendPacket(std::move(p));
    } catch (...) {
    }
    DeliverEndOfStream();
    m_pFilter->NotifyEvent(EC_ERRORABORT, E_OUTOFMEMORY, 0);
    return E_OUTOFMEMORY;
}

void CBaseSplitterOutputPin::UpdateBitRate(size_t size, REFERENCE_TIME start)
{
    m_bytesSinceLast += size;
    if (start == kNoTime)
        return;
    if (m_lastDeliverTime == kNoTime) {
        m_lastDeliverTime = start;
        m_bytesSinceLast = 0;
    }
    if (m_lastDeliverTime + kOneSecond < start) {
        REFERENCE_TIME interval = start - m_lastDeliverTime;
        m_currentBitRate = static_cast<DWORD>(m_bytesSinceLast * 8 / (static_cast<double>(interval) / kOneSecond));
        m_totalTime += interval;
        m_totalBytes += m_bytesSinceLast;
        m_averageBitRate = static_cast<DWORD>(m_totalBytes * 8 / (static_cast<double>(m_totalTime) / kOneSecond));
        m_lastDeliverTime = start;
        m_bytesSinceLast = 0;
    }
}

HRESULT CBaseSplitterOutputPin::SendPacket(PacketPtr p)
{
    return SendData(p->GetData(), p->GetDataSize(),
                    {p->rtStart, p->rtStop, p->bDiscontinuity, p->bSyncPoint, p->pmt});
}

HRESULT CBaseSplitterOutputPin::SendData(const BYTE* bytes, size_t dataSize, SampleStamp t)
{
    if (dataSize == 0)
        return S_OK;
    UpdateBitRate(dataSize, t.start);

    double rate = 1.0;
    if (t.start != kNoTime && SUCCEEDED(FilterSeeking()->GetRate(&rate)) && rate > 0) {
        t.start = static_cast<REFERENCE_TIME>(t.start / rate);
        t.stop = static_cast<REFERENCE_TIME>(t.stop / rate);
    }

    IMediaSample* sample = nullptr;
    HRESULT hr = GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
    if (FAILED(hr))
        return hr;
    LONG size = static_cast<LONG>(dataSize);
    if (sample->GetSize() < size) {
        sample->Release();
        sample = nullptr;
        if (FAILED(hr = GrowAllocator(size)) || FAILED(hr = GetDeliveryBuffer(&sample, nullptr, nullptr, 0)))
            return hr;
    }

    if (t.mediaType) {
        sample->SetMediaType(const_cast<AM_MEDIA_TYPE*>(t.mediaType));
        t.discontinuity = TRUE;
        CAutoLock lock(&m_typesLock);
        m_mts.assign(1, CMediaType(*t.mediaType));
    }

    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)) || !data) {
        sample->Release();
        return S_OK;
    }
    memcpy(data, bytes, size);
    sample->SetActualDataLength(size);
    bool timed = t.start != kNoTime;
    sample->SetTime(timed ? &t.start : nullptr, timed ? &t.stop : nullptr);
    sample->SetMediaTime(nullptr, nullptr);
    sample->SetDiscontinuity(t.discontinuity);
    sample->SetSyncPoint(t.syncPoint);
    sample->SetPreroll(timed && t.start < 0);
    hr = Deliver(sample);
    sample->Release();
    return hr;
}

// IMediaSeeking goes to the filter.
STDMETHODIMP CBaseSplitterOutputPin::GetCapabilities(DWORD* caps)
{
    return FilterSeeking()->GetCapabilities(caps);
}
STDMETHODIMP CBaseSplitterOutputPin::CheckCapabilities(DWORD* caps)
{
    return FilterSeeking()->CheckCapabilities(caps);
}
STDMETHODIMP CBaseSplitterOutputPin::IsFormatSupported(const GUID* f)
{
    return FilterSeeking()->IsFormatSupported(f);
}
STDMETHODIMP CBaseSplitterOutputPin::QueryPreferredFormat(GUID* f)
{
    return FilterSeeking()->QueryPreferredFormat(f);
}
STDMETHODIMP CBaseSplitterOutputPin::GetTimeFormat(GUID* f)
{
    return FilterSeeking()->GetTimeFormat(f);
}
STDMETHODIMP CBaseSplitterOutputPin::IsUsingTimeFormat(const GUID* f)
{
    return FilterSeeking()->IsUsingTimeFormat(f);
}
STDMETHODIMP CBaseSplitterOutputPin::SetTimeFormat(const GUID* f)
{
    return FilterSeeking()->SetTimeFormat(f);
}
STDMETHODIMP CBaseSplitterOutputPin::GetDuration(LONGLONG* d)
{
    return FilterSeeking()->GetDuration(d);
}
STDMETHODIMP CBaseSplitterOutputPin::GetStopPosition(LONGLONG* s)
{
    return FilterSeeking()->GetStopPosition(s);
}
STDMETHODIMP CBaseSplitterOutputPin::GetCurrentPosition(LONGLONG* c)
{
    return FilterSeeking()->GetCurrentPosition(c);
}
STDMETHODIMP CBaseSplitterOutputPin::ConvertTimeFormat(LONGLONG* t, const GUID* tf, LONGLONG s, const GUID* sf)
{
    return FilterSeeking()->ConvertTimeFormat(t, tf, s, sf);
}
STDMETHODIMP CBaseSplitterOutputPin::SetPositions(LONGLONG* c, DWORD cf, LONGLONG* s, DWORD sf)
{
    return SplitterFilter()->ApplySeekPositions(reinterpret_cast<DWORD_PTR>(this), c, cf, s, sf);
}
STDMETHODIMP CBaseSplitterOutputPin::GetPositions(LONGLONG* c, LONGLONG* s)
{
    return FilterSeeking()->GetPositions(c, s);
}
STDMETHODIMP CBaseSplitterOutputPin::GetAvailable(LONGLONG* e, LONGLONG* l)
{
    return FilterSeeking()->GetAvailable(e, l);
}
STDMETHODIMP CBaseSplitterOutputPin::SetRate(double r)
{
    return FilterSeeking()->SetRate(r);
}
STDMETHODIMP CBaseSplitterOutputPin::GetRate(double* r)
{
    return FilterSeeking()->GetRate(r);
}
STDMETHODIMP CBaseSplitterOutputPin::GetPreroll(LONGLONG* p)
{
    return FilterSeeking()->GetPreroll(p);
}
