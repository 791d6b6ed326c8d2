/*
 * Writes down what reaches its input pin: types, samples, segments, flushes and end of stream
 * become SinkEvents in one list. Pin turns the streaming calls into events and passes them to
 * Record, which appends under m_waitLock and wakes the threads sleeping in WaitUntil and
 * WaitWhileHeld. m_receiveLock keeps sample delivery, end of stream and flush clean-up apart,
 * while m_waitLock guards the lists and the hold state. A held Receive sleeps before it takes
 * m_receiveLock, so a flush or stop can get past it.
 */
#include "platform/dshow/testkit/sink_filter.h"

namespace vaz::dshow::testkit {

// {6A0C83E1-4C55-4B8B-9E7F-1D2F6B9A3C01}
static const GUID CLSID_RecordingSink = {0x6a0c83e1, 0x4c55, 0x4b8b, {0x9e, 0x7f, 0x1d, 0x2f, 0x6b, 0x9a, 0x3c, 0x01}};

// Uses the same start value and multiplier as PullSink::Pull, so the hash of a complete buffer can
// be compared with PullSink::Hash. Zero bytes give the start value.
uint64_t HashBytes(const BYTE* p, size_t n)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; i++) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

class RecordingSink::Pin : public CBaseInputPin {
public:
    Pin(RecordingSink* sink, HRESULT* phr)
        : CBaseInputPin(NAME("Recording sink input"), sink, &sink->m_lock, phr, L"In"), m_sink(sink)
    {}

    HRESULT CheckMediaType(const CMediaType* pmt) override
    {
        // With no acceptor set, any type is accepted.
        if (m_sink->m_accept)
            return m_sink->m_accept(*pmt);
        return S_OK;
    }

    HRESULT SetMediaType(const CMediaType* pmt) override
    {
        HRESULT hr = CBaseInputPin::SetMediaType(pmt);
        if (SUCCEEDED(hr))
            m_sink->Record(TypeEvent(*pmt));
        return hr;
    }

    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) override
    {
        if (!m_sink->m_hasRequirements)
            return E_NOTIMPL;
        *props = m_sink->m_requirements;
        return S_OK;
    }

    STDMETHODIMP Receive(IMediaSample* sample) override
    {
        // Must come before m_receiveLock is taken: BeginFlush and Inactive need that lock, and a
        // Receive sleeping with it would block them.
        m_sink->WaitWhileHeld([this] { return IsFlushing() || m_sink->m_State == State_Stopped; });
        CAutoLock lock(&m_receiveLock);
        // Flushing or a stopped filter makes the base class return something other than S_OK; such
        // a sample is passed over without an event.
        HRESULT hr = CBaseInputPin::Receive(sample);
        if (hr != S_OK)
            return hr;
        AM_SAMPLE2_PROPERTIES* props = SampleProps();
        if ((props->dwSampleFlags & AM_SAMPLE_TYPECHANGED) && props->pMediaType) {
            // A type change travels on the sample itself. It is applied and recorded first, so the
            // list shows the new type ahead of the first sample that uses it.
            CMediaType mt(*props->pMediaType);
            CBaseInputPin::SetMediaType(&mt);
            m_sink->Record(TypeEvent(mt));
        }
        SinkEvent e;
        e.kind = SinkEvent::Kind::Sample;
        REFERENCE_TIME start = 0, stop = 0;
        HRESULT hrTime = sample->GetTime(&start, &stop);
        if (SUCCEEDED(hrTime)) {
            e.hasTime = true;
            e.start = start;
            // GetTime returns S_OK when both times are set and another success code,
            // VFW_S_NO_STOP_TIME, when just the start is. In that case stop stays 0 and hasStop
            // tells it from a real zero.
            e.hasStop = hrTime == S_OK;
            e.stop = e.hasStop ? stop : 0;
        }
        e.syncPoint = sample->IsSyncPoint() == S_OK;
        e.discontinuity = sample->IsDiscontinuity() == S_OK;
        e.preroll = sample->IsPreroll() == S_OK;
        e.size = sample->GetActualDataLength();
        BYTE* data = nullptr;
        if (FAILED(sample->GetPointer(&data)))
            data = nullptr;
        if (m_sink->m_hashSamples && data && e.size > 0)
            e.hash = HashBytes(data, static_cast<size_t>(e.size));
        if (m_sink->m_keepBytes && data && e.size > 0)
            e.bytes.assign(data, data + e.size);
        if (m_sink->m_position && e.hasTime)
            m_sink->m_position->RegisterMediaTime(start, e.hasStop ? stop : start);
        m_sink->Record(e);
        // Keeping the sample holds its buffer back from the allocator until the next sample, a
        // flush or a stop. With a pool of two buffers, upstream has one left to fill.
        if (m_sink->m_keepLast) {
            sample->AddRef();
            ReleaseKept();
            m_kept = sample;
        }
        // The delay runs with m_receiveLock held, so a flush or end of stream from another thread
        // waits it out.
        if (DWORD delay = m_sink->m_receiveDelay)
            Sleep(delay);
        return S_OK;
    }

    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, long n, long* done) override
    {
        EnterCriticalSection(&m_sink->m_waitLock);
        // Notes the number of samples offered, even if the base class stops early. The samples
        // themselves are recorded by Receive, which the base class calls for each one it delivers.
        m_sink->m_batches.push_back(n);
        LeaveCriticalSection(&m_sink->m_waitLock);
        return CBaseInputPin::ReceiveMultiple(samples, n, done);
    }

    STDMETHODIMP EndOfStream() override
    {
        CAutoLock lock(&m_receiveLock);
        HRESULT hr = CheckStreaming();
        if (hr != S_OK)
            return hr;
        SinkEvent e;
        e.kind = SinkEvent::Kind::EndOfStream;
        m_sink->Record(e);
        // Completion is reported while running. If the filter is still paused, the flag leaves the
        // report to Running, so EC_COMPLETE is not sent ahead of the run.
        if (m_sink->m_State == State_Running)
            m_sink->NotifyEvent(EC_COMPLETE, S_OK, 0);
        else
            m_eosPending = true;
        return S_OK;
    }

    STDMETHODIMP BeginFlush() override
    {
        // The base class marks the pin as flushing first. The Record call below then wakes a held
        // Receive, which sees the mark and leaves; recording before the mark could let it go back
        // to sleep.
        HRESULT hr = CBaseInputPin::BeginFlush();
        {
            CAutoLock lock(&m_receiveLock);
            ReleaseKept();
        }
        SinkEvent e;
        e.kind = SinkEvent::Kind::BeginFlush;
        m_sink->Record(e);
        return hr;
    }

    STDMETHODIMP EndFlush() override
    {
        if (m_sink->m_faultInEndFlush)
            RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
        // Receive may still be finishing the last sample; the flush waits for it.
        CAutoLock lock(&m_receiveLock);
        // An end of stream from before the flush no longer counts, so a later Run must not report
        // it.
        m_eosPending = false;
        HRESULT hr = CBaseInputPin::EndFlush();
        SinkEvent e;
        e.kind = SinkEvent::Kind::EndFlush;
        m_sink->Record(e);
        if (m_sink->m_position)
            m_sink->m_position->ResetMediaTime();
        return hr;
    }

    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override
    {
        CBaseInputPin::NewSegment(start, stop, rate);
        SinkEvent e;
        e.kind = SinkEvent::Kind::NewSegment;
        e.start = start;
        e.stop = stop;
        e.rate = rate;
        m_sink->Record(e);
        return S_OK;
    }

    // After the filter's state reads running: an end of stream seen before
    // (also between the pins' start and the state change) completes now.
    void Running()
    {
        // Run has already set the running state. An EndOfStream that gets this lock first leaves
        // the flag for this method, and one that gets it later sees State_Running and notifies by
        // itself, so completion is neither lost nor doubled.
        CAutoLock lock(&m_receiveLock);
        if (m_eosPending) {
            m_eosPending = false;
            m_sink->NotifyEvent(EC_COMPLETE, S_OK, 0);
        }
    }

    HRESULT Inactive() override
    {
        {
            CAutoLock lock(&m_receiveLock);
            m_eosPending = false;
            // The kept buffer goes back before the base class decommits the allocator, which
            // cannot finish decommitting while a sample is out.
            ReleaseKept();
        }
        return CBaseInputPin::Inactive();
    }

    ~Pin() override { ReleaseKept(); }

private:
    void ReleaseKept()
    {
        // Callers other than the destructor hold m_receiveLock, which guards m_kept.
        if (m_kept)
            m_kept->Release();
        m_kept = nullptr;
    }

    static SinkEvent TypeEvent(const CMediaType& mt)
    {
        SinkEvent e;
        e.kind = SinkEvent::Kind::MediaType;
        e.majortype = mt.majortype;
        e.subtype = mt.subtype;
        e.formatSize = mt.cbFormat;
        return e;
    }

    RecordingSink* m_sink;
    CCritSec m_receiveLock;
    IMediaSample* m_kept = nullptr;
    bool m_eosPending = false;  // under m_receiveLock
};

RecordingSink::RecordingSink() : CBaseFilter(NAME("Recording sink"), nullptr, &m_lock, CLSID_RecordingSink)
{
    InitializeConditionVariable(&m_changed);
    InitializeCriticalSection(&m_waitLock);
    HRESULT hr = S_OK;
    m_pin = new Pin(this, &hr);
}

RecordingSink::~RecordingSink()
{
    // The seeking helper was built on m_pin, so it goes before the pin. It is aggregated, and a
    // plain Release would act on the owner's count instead of its own.
    if (m_position)
        m_position->NonDelegatingRelease();
    delete m_pin;
    DeleteCriticalSection(&m_waitLock);
}

RecordingSink* RecordingSink::Create()
{
    auto* sink = new RecordingSink();
    sink->AddRef();
    return sink;
}

STDMETHODIMP RecordingSink::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IMediaSeeking || riid == IID_IMediaPosition) {
        CAutoLock lock(&m_lock);
        // Created on the first request and then shared by both interfaces. Until someone asks for
        // seeking, m_position is null and the pin skips its position updates.
        if (!m_position) {
            HRESULT hr = S_OK;
            m_position = new CRendererPosPassThru(NAME("Sink seeking"), GetOwner(), &hr, m_pin);
            m_position->NonDelegatingAddRef();
        }
        return m_position->NonDelegatingQueryInterface(riid, ppv);
    }
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* RecordingSink::GetPin(int n)
{
    return n == 0 ? m_pin : nullptr;
}

STDMETHODIMP RecordingSink::Stop()
{
    HRESULT hr = CBaseFilter::Stop();
    // A held Receive sees the stop: through the lock it either has not looked yet or sleeps.
    EnterCriticalSection(&m_waitLock);
    LeaveCriticalSection(&m_waitLock);
    WakeAllConditionVariable(&m_changed);
    if (m_position)
        m_position->ResetMediaTime();
    return hr;
}

STDMETHODIMP RecordingSink::Run(REFERENCE_TIME start)
{
    HRESULT hr = CBaseFilter::Run(start);
    // Comes after the base class has changed the state, because Running relies on EndOfStream
    // seeing State_Running from here on.
    if (SUCCEEDED(hr))
        m_pin->Running();
    return hr;
}

IPin* RecordingSink::InputPin()
{
    return m_pin;
}

void RecordingSink::SetAcceptor(std::function<HRESULT(const CMediaType&)> accept)
{
    CAutoLock lock(&m_lock);
    m_accept = std::move(accept);
}

void RecordingSink::SetAllocatorRequirements(const ALLOCATOR_PROPERTIES& props)
{
    // Set these before connecting, since upstream asks for them while the allocator is being
    // negotiated.
    m_requirements = props;
    m_hasRequirements = true;
}

void RecordingSink::SetHold(bool held)
{
    EnterCriticalSection(&m_waitLock);
    m_held = held;
    LeaveCriticalSection(&m_waitLock);
    WakeAllConditionVariable(&m_changed);
}

bool RecordingSink::WaitForHeldReceive(DWORD timeoutMs)
{
    return WaitUntil([this] { return m_heldReceives > 0; }, timeoutMs);
}

void RecordingSink::WaitWhileHeld(const std::function<bool()>& released)
{
    EnterCriticalSection(&m_waitLock);
    // A Receive that is already released passes straight through and is not counted as held.
    if (m_held && !released()) {
        m_heldReceives++;
        // Tells WaitForHeldReceive that the count went up, before this thread goes to sleep.
        WakeAllConditionVariable(&m_changed);
        // The condition is tested again after each wake, because Record signals the same variable
        // for events that have nothing to do with the hold.
        while (m_held && !released())
            SleepConditionVariableCS(&m_changed, &m_waitLock, INFINITE);
        m_heldReceives--;
    }
    LeaveCriticalSection(&m_waitLock);
}

void RecordingSink::Record(const SinkEvent& e)
{
    // Pin often calls this with m_receiveLock held, so code that holds m_waitLock must not go on
    // to take m_receiveLock, or the two could deadlock.
    EnterCriticalSection(&m_waitLock);
    m_events.push_back(e);
    LeaveCriticalSection(&m_waitLock);
    WakeAllConditionVariable(&m_changed);
}

std::vector<SinkEvent> RecordingSink::Events()
{
    EnterCriticalSection(&m_waitLock);
    std::vector<SinkEvent> copy = m_events;
    LeaveCriticalSection(&m_waitLock);
    return copy;
}

std::vector<SinkEvent> RecordingSink::Samples()
{
    std::vector<SinkEvent> out;
    // Events returns a copy, so the filtering runs without the lock and new events can arrive
    // meanwhile.
    for (const SinkEvent& e : Events()) {
        if (e.kind == SinkEvent::Kind::Sample)
            out.push_back(e);
    }
    return out;
}

size_t RecordingSink::CountOf(SinkEvent::Kind kind)
{
    size_t n = 0;
    for (const SinkEvent& e : Events())
        n += e.kind == kind;
    return n;
}

std::vector<long> RecordingSink::Batches()
{
    EnterCriticalSection(&m_waitLock);
    std::vector<long> copy = m_batches;
    LeaveCriticalSection(&m_waitLock);
    return copy;
}

void RecordingSink::Clear()
{
    EnterCriticalSection(&m_waitLock);
    m_events.clear();
    m_batches.clear();
    LeaveCriticalSection(&m_waitLock);
}

bool RecordingSink::WaitUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    EnterCriticalSection(&m_waitLock);
    bool ok;
    for (;;) {
        // The condition is tested before the clock, so a time-out of 0 still checks once. It runs
        // under m_waitLock and may read the lists directly.
        ok = done();
        if (ok)
            break;
        // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        DWORD spent = GetTickCount() - start;
        if (spent >= timeoutMs)
            break;
        // The sleep gives up one level of m_waitLock. A caller that already held it would keep
        // Record out, and the wait could not succeed.
        SleepConditionVariableCS(&m_changed, &m_waitLock, timeoutMs - spent);
    }
    LeaveCriticalSection(&m_waitLock);
    return ok;
}

bool RecordingSink::WaitForEndOfStream(DWORD timeoutMs)
{
    return WaitForEvent(SinkEvent::Kind::EndOfStream, 1, timeoutMs);
}

bool RecordingSink::WaitForSamples(size_t count, DWORD timeoutMs)
{
    return WaitForEvent(SinkEvent::Kind::Sample, count, timeoutMs);
}

bool RecordingSink::WaitForEvent(SinkEvent::Kind kind, size_t count, DWORD timeoutMs)
{
    // Counts what has been recorded since the last Clear, including events from before the call:
    // waiting for 3 samples returns at once if 3 are in the list, and a count of 0 is met
    // immediately.
    return WaitUntil(
        [&] {
            size_t n = 0;
            for (const SinkEvent& e : m_events)
                n += e.kind == kind;
            return n >= count;
        },
        timeoutMs);
}

CMediaType RecordingSink::ConnectedType()
{
    // The lock keeps the type from changing through a connection while it is copied out.
    CAutoLock lock(&m_lock);
    return m_pin->CurrentMediaType();
}

}  // namespace vaz::dshow::testkit
