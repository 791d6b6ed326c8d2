/*
 * Reads a whole byte stream through IAsyncReader on a worker thread and hashes it in stream order.
 * Connecting obtains the reader and an allocator; Pause from the stopped state commits the
 * allocator and starts Pull, which queues requests and puts completed blocks back in order. Stop
 * flushes the reader to free the worker, joins it and decommits. The byte count and hash are plain
 * members written by the worker, so read them after WaitFinished or Stop.
 */
#include "platform/dshow/testkit/pull_sink.h"

#include <map>

namespace vaz::dshow::testkit {

// {6A0C83E1-4C55-4B8B-9E7F-1D2F6B9A3C07}
static const GUID CLSID_PullSink = {0x6a0c83e1, 0x4c55, 0x4b8b, {0x9e, 0x7f, 0x1d, 0x2f, 0x6b, 0x9a, 0x3c, 0x07}};

class PullSink::Pin : public CBasePin {
public:
    Pin(PullSink* f, HRESULT* phr) : CBasePin(NAME("Pull input"), f, &f->m_lock, phr, L"In", PINDIR_INPUT), m_f(f) {}
    ~Pin()
    {
        if (m_reader)
            m_reader->Release();
        if (m_alloc)
            m_alloc->Release();
    }

    HRESULT CheckMediaType(const CMediaType* pmt) override
    {
        return pmt->majortype == MEDIATYPE_Stream ? S_OK : S_FALSE;
    }

    // Besides checking, this keeps the reader and its reference for CompleteConnect and Pull. A
    // repeated attempt drops the earlier reader first, so the pin holds one at most.
    HRESULT CheckConnect(IPin* pPin) override
    {
        HRESULT hr = CBasePin::CheckConnect(pPin);
        if (FAILED(hr))
            return hr;
        IAsyncReader* r = nullptr;
        hr = pPin->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&r));
        if (FAILED(hr))
            return E_NOINTERFACE;
        if (m_reader)
            m_reader->Release();
        m_reader = r;
        return S_OK;
    }

    HRESULT CompleteConnect(IPin*) override
    {
        // One buffer of one block for each queued request: Create(4096, 4) asks for four buffers
        // of 4096 bytes.
        ALLOCATOR_PROPERTIES props = {m_f->m_queueDepth, m_f->m_blockSize, 1, 0};
        if (m_alloc)
            m_alloc->Release();
        m_alloc = nullptr;
        return m_reader->RequestAllocator(nullptr, &props, &m_alloc);
    }

    HRESULT BreakConnect() override
    {
        if (m_reader)
            m_reader->Release();
        if (m_alloc)
            m_alloc->Release();
        // Without these resets the destructor would release both objects a second time.
        m_reader = nullptr;
        m_alloc = nullptr;
        return S_OK;
    }

    STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }

    IAsyncReader* m_reader = nullptr;
    IMemAllocator* m_alloc = nullptr;

private:
    PullSink* m_f;
};

PullSink::PullSink(long blockSize, int queueDepth)
    : CBaseFilter(NAME("Pull sink"), nullptr, &m_lock, CLSID_PullSink), m_blockSize(blockSize), m_queueDepth(queueDepth)
{
    HRESULT hr = S_OK;
    m_pin = new Pin(this, &hr);
}

PullSink::~PullSink()
{
    // The worker uses the pin's reader and allocator, so it has to be joined before the pin is
    // deleted.
    Stop();
    delete m_pin;
}

PullSink* PullSink::Create(long blockSize, int queueDepth)
{
    auto* p = new PullSink(blockSize, queueDepth);
    p->AddRef();
    return p;
}

STDMETHODIMP PullSink::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IAMFilterMiscFlags)
        return GetInterface(static_cast<IAMFilterMiscFlags*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

CBasePin* PullSink::GetPin(int n)
{
    return n == 0 ? m_pin : nullptr;
}

STDMETHODIMP PullSink::Pause()
{
    CAutoLock lock(&m_lock);
    // A worker starts just on the way out of stopped. Pausing a running filter leaves the current
    // worker and its counters alone.
    if (m_State == State_Stopped && m_pin->IsConnected()) {
        HRESULT hr = m_pin->m_alloc->Commit();
        if (FAILED(hr))
            return hr;
        m_stop = false;
        m_finished = false;
        m_done.Reset();
        m_bytes = 0;
        m_hash = 1469598103934665603ull;
        m_requests = 0;
        m_lastError = S_OK;
        DWORD id;
        m_thread = CreateThread(nullptr, 0, ThreadStart, this, 0, &id);
    }
    return CBaseFilter::Pause();
}

STDMETHODIMP PullSink::Stop()
{
    HANDLE thread = nullptr;
    {
        CAutoLock lock(&m_lock);
        // Taking the handle over under the lock makes a second Stop find null and skip the flush.
        // The wait itself runs without the lock.
        thread = m_thread;
        m_thread = nullptr;
    }
    if (thread) {
        // Flushing the reader hands back every request so the thread can leave.
        m_stop = true;
        m_pin->m_reader->BeginFlush();
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        m_pin->m_reader->EndFlush();
        m_pin->m_alloc->Decommit();
    }
    return CBaseFilter::Stop();
}

DWORD WINAPI PullSink::ThreadStart(LPVOID pv)
{
    return static_cast<PullSink*>(pv)->Pull();
}

DWORD PullSink::Pull()
{
    IAsyncReader* reader = m_pin->m_reader;
    IMemAllocator* alloc = m_pin->m_alloc;
    LONGLONG total = 0, available = 0;
    reader->Length(&total, &available);
    LONGLONG next = 0;
    int inFlight = 0;
    // Completed blocks by position, so the hash runs in stream order.
    std::map<LONGLONG, std::pair<IMediaSample*, long>> ready;
    LONGLONG hashed = 0;
    for (int guard = 0; guard < 1000000; guard++) {
        while (!m_stop && inFlight < m_queueDepth && next < total) {
            IMediaSample* s = nullptr;
            if (FAILED(alloc->GetBuffer(&s, nullptr, nullptr, 0)))
                break;
            // IAsyncReader takes the byte range as sample times scaled by UNITS: bytes 4096 to
            // 8192 become 4096 * UNITS to 8192 * UNITS. The offset also travels as the user value
            // and comes back from WaitForNext as pos.
            REFERENCE_TIME a = next * UNITS, b = (next + m_blockSize) * UNITS;
            s->SetTime(&a, &b);
            HRESULT hr = reader->Request(s, static_cast<DWORD_PTR>(next));
            if (FAILED(hr)) {
                s->Release();
                m_lastError = hr;
                break;
            }
            m_requests++;
            inFlight++;
            next += m_blockSize;
        }
        if (inFlight == 0)
            break;
        IMediaSample* done = nullptr;
        DWORD_PTR pos = 0;
        HRESULT hr = reader->WaitForNext(5000, &done, &pos);
        if (!done) {
            m_lastError = hr;
            break;
        }
        inFlight--;
        // A failed read still returns its sample, which must be released. Its block stays missing,
        // so hashed cannot move past it and the run does not count as finished.
        if (FAILED(hr)) {
            m_lastError = hr;
            done->Release();
            continue;
        }
        ready[static_cast<LONGLONG>(pos)] = {done, done->GetActualDataLength()};
        // If block 4096 completes before block 0, it waits in the map; once block 0 arrives, both
        // are hashed in this loop.
        while (!ready.empty() && ready.begin()->first == hashed) {
            auto [sample, len] = ready.begin()->second;
            BYTE* p = nullptr;
            sample->GetPointer(&p);
            // Aligned reads may run past the end; only the stream's bytes count.
            long use = static_cast<long>(std::min<LONGLONG>(len, total - hashed));
            // With 10000 bytes in blocks of 4096, the third block starts at 8192 and 1808 of its
            // bytes count.
            for (long i = 0; i < use; i++) {
                m_hash ^= p[i];
                m_hash *= 1099511628211ull;
            }
            m_bytes += use;
            hashed += m_blockSize;
            sample->Release();
            ready.erase(ready.begin());
        }
    }
    // Blocks stranded behind a gap still hold allocator buffers and are given back here.
    for (auto& kv : ready)
        kv.second.first->Release();
    if (!m_stop && m_bytes == total) {
        m_finished = true;
        NotifyEvent(EC_COMPLETE, S_OK, 0);
    }
    // Set on failure and stop too, so WaitFinished means the worker is done, while Finished tells
    // whether it read everything.
    m_done.Set();
    return 0;
}

}  // namespace vaz::dshow::testkit
