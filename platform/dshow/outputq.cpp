/*
 * Passes samples downstream in batches, either on the caller's thread or through a worker thread
 * fed from a list. Samples and control items alike go through Post, so their order is kept, and
 * Process handles them one at a time. The object's own lock guards the list, while m_csDeliver
 * guards the batch and is held during delivery; where both are needed, m_csDeliver is taken first.
 * A delivery result other than S_OK is kept in m_hr and makes the queue drop samples until Reset
 * or EndFlush.
 */
#include "platform/dshow/outputq.h"

COutputQueue::COutputQueue(IPin* pInputPin, HRESULT* phr, BOOL bAuto, BOOL bQueue, LONG lBatchSize, BOOL bBatchExact,
                           LONG, DWORD dwPriority, bool)
    : m_pPin(pInputPin), m_lBatchSize(lBatchSize > 0 ? lBatchSize : 1), m_bBatchExact(bBatchExact)
{
    m_ppSamples = new (std::nothrow) IMediaSample*[m_lBatchSize];
    if (!m_ppSamples || !pInputPin) {
        if (phr)
            *phr = m_ppSamples ? E_POINTER : E_OUTOFMEMORY;
        return;
    }
    m_pPin->AddRef();
    HRESULT hr = m_pPin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&m_pInputPin));
    if (FAILED(hr)) {
        m_pInputPin = nullptr;
        if (phr)
            *phr = hr;
        return;
    }
    // In automatic mode a worker is used only if downstream says it may block. Without one, Post
    // processes each item before it returns.
    BOOL queue = bAuto ? (m_pInputPin->ReceiveCanBlock() == S_OK) : bQueue;
    if (!queue)
        return;
    m_hSem = CreateSemaphoreW(nullptr, 0, 0x7FFFFFFF, nullptr);
    // Manual-reset and signalled from the start, since an empty queue is idle.
    m_evIdle = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    if (!m_hSem || !m_evIdle) {
        if (phr)
            *phr = E_OUTOFMEMORY;
        return;
    }
    DWORD id;
    m_hThread = CreateThread(nullptr, 0, InitialThreadProc, this, 0, &id);
    if (!m_hThread) {
        if (phr)
            *phr = HRESULT_FROM_WIN32(GetLastError());
        return;
    }
    SetThreadPriority(m_hThread, static_cast<int>(dwPriority));
}

COutputQueue::~COutputQueue()
{
    if (m_hThread) {
        // The flag goes up before the semaphore, so the woken worker sees it and leaves without
        // draining the list. It must be gone before the pins and handles it uses are released;
        // FreeSamples then drops what was left.
        m_bTerminate = TRUE;
        ReleaseSemaphore(m_hSem, 1, nullptr);
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
    }
    FreeSamples();
    if (m_hSem)
        CloseHandle(m_hSem);
    if (m_evIdle)
        CloseHandle(m_evIdle);
    if (m_pInputPin)
        m_pInputPin->Release();
    if (m_pPin)
        m_pPin->Release();
    delete[] m_ppSamples;
}

DWORD WINAPI COutputQueue::InitialThreadProc(LPVOID pv)
{
    // COM is initialised per thread, and only a successful call may be balanced by CoUninitialize.
    HRESULT hrCo = CoInitializeEx(nullptr, COINIT_DISABLE_OLE1DDE);
    DWORD r = static_cast<COutputQueue*>(pv)->ThreadProc();
    if (SUCCEEDED(hrCo))
        CoUninitialize();
    return r;
}

DWORD COutputQueue::ThreadProc()
{
    for (;;) {
        WaitForSingleObject(m_hSem, INFINITE);
        if (m_bTerminate)
            return 0;
        Item item;
        {
            CAutoLock lock(this);
            // A flush may have emptied the list after the count was raised.
            if (m_List.empty())
                continue;
            item = m_List.front();
            m_List.pop_front();
        }
        // Runs outside the list lock, so a delivery that blocks does not hold up Post or
        // BeginFlush.
        Process(item);
        CAutoLock lock(this);
        // Signalled only after processing, so an item in the worker's hands still counts as busy.
        if (m_List.empty())
            SetEvent(m_evIdle);
    }
}

void COutputQueue::Post(const Item& item)
{
    if (!m_hThread) {
        Process(item);
        return;
    }
    {
        CAutoLock lock(this);
        m_List.push_back(item);
        // Done under the same lock as the push, so the worker cannot signal idle between the two.
        ResetEvent(m_evIdle);
    }
    ReleaseSemaphore(m_hSem, 1, nullptr);
}

void COutputQueue::DeliverBatch()
{
    if (m_nBatched == 0)
        return;
    LONG n = m_nBatched;
    // The caller holds m_csDeliver. Each path below releases all n samples, so the batch is
    // already counted as empty here.
    m_nBatched = 0;
    if (m_bFlushing || FAILED(m_hr)) {
        for (LONG i = 0; i < n; i++)
            m_ppSamples[i]->Release();
        return;
    }
    long done = 0;
    HRESULT hr = m_pInputPin->ReceiveMultiple(m_ppSamples, n, &done);
    // The queue's references are dropped however many samples downstream accepted.
    for (LONG i = 0; i < n; i++)
        m_ppSamples[i]->Release();
    if (hr != S_OK && SUCCEEDED(m_hr))
        m_hr = hr == S_FALSE ? S_FALSE : hr;
}

void COutputQueue::Process(const Item& item)
{
    CAutoLock lock(&m_csDeliver);
    switch (item.kind) {
    case Kind::Sample:
        if (m_bFlushing || m_hr != S_OK) {
            item.sample->Release();
            return;
        }
        m_ppSamples[m_nBatched++] = item.sample;
        // With a batch size of 4 the fourth sample triggers delivery, so the index never passes
        // the end of m_ppSamples.
        if (m_nBatched >= m_lBatchSize) {
            DeliverBatch();
            return;
        }
        // Exact batches wait to fill up (or for SendAnyway, EOS, NewSegment).
        if (m_bBatchExact)
            return;
        if (m_hThread) {
            // Otherwise send once no further sample is waiting.
            CAutoLock listLock(this);
            // If another sample is next, the batch waits for it. If the list is empty or a control
            // item is next, the batch goes out now.
            if (!m_List.empty() && m_List.front().kind == Kind::Sample)
                return;
        }
        DeliverBatch();
        return;
    case Kind::SendBatch: DeliverBatch(); return;
    case Kind::EndOfStream:
        // Samples queued before the end of stream must arrive before it, even in a partly filled
        // batch.
        DeliverBatch();
        if (!m_bFlushing && SUCCEEDED(m_hr))
            m_pPin->EndOfStream();
        return;
    case Kind::NewSegment:
        DeliverBatch();
        if (!m_bFlushing)
            m_pPin->NewSegment(item.tStart, item.tStop, item.rate);
        return;
    case Kind::Reset: m_hr = S_OK; return;
    }
}

HRESULT COutputQueue::Receive(IMediaSample* pSample)
{
    long n = 0;
    return ReceiveMultiple(&pSample, 1, &n);
}

// Takes over the caller's reference to each sample, even when it refuses them, so the caller must
// not release them afterwards.
HRESULT COutputQueue::ReceiveMultiple(IMediaSample** pSamples, long nSamples, long* nSamplesProcessed)
{
    if (nSamplesProcessed)
        *nSamplesProcessed = 0;
    HRESULT hr = m_hr;
    if (m_bFlushing || hr != S_OK) {
        for (long i = 0; i < nSamples; i++)
            pSamples[i]->Release();
        return m_bFlushing ? S_FALSE : hr;
    }
    for (long i = 0; i < nSamples; i++)
        Post({Kind::Sample, pSamples[i], 0, 0, 0.0});
    if (nSamplesProcessed)
        *nSamplesProcessed = nSamples;
    // With a worker, S_OK only means queued; a delivery error shows up in the result of a later
    // call.
    return m_hThread ? S_OK : m_hr;
}

void COutputQueue::EOS()
{
    Post({Kind::EndOfStream, nullptr, 0, 0, 0.0});
}

void COutputQueue::SendAnyway()
{
    Post({Kind::SendBatch, nullptr, 0, 0, 0.0});
}

void COutputQueue::NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate)
{
    Post({Kind::NewSegment, nullptr, tStart, tStop, dRate});
}

void COutputQueue::Reset()
{
    // With a worker the reset waits its turn, so items queued earlier still meet the old error.
    if (m_hThread)
        Post({Kind::Reset, nullptr, 0, 0, 0.0});
    else
        m_hr = S_OK;
}

void COutputQueue::FreeSamples()
{
    CAutoLock lock(this);
    for (auto& item : m_List) {
        if (item.kind == Kind::Sample)
            item.sample->Release();
    }
    m_List.clear();
    // The destructor calls this once the worker has ended, so the batch is touched without
    // m_csDeliver.
    for (LONG i = 0; i < m_nBatched; i++)
        m_ppSamples[i]->Release();
    m_nBatched = 0;
}

void COutputQueue::BeginFlush()
{
    // Raised first, so new samples are refused and the worker drops the one it holds while the
    // list is being emptied.
    m_bFlushing = TRUE;
    // Downstream flushes first, so a delivery blocked inside it returns.
    m_pPin->BeginFlush();
    {
        CAutoLock lock(this);
        for (auto& item : m_List) {
            if (item.kind == Kind::Sample)
                item.sample->Release();
        }
        // Waiting control items, such as an end of stream, are discarded along with the samples.
        m_List.clear();
    }
}

void COutputQueue::EndFlush()
{
    {
        // Wait until the delivering thread is out of any delivery.
        CAutoLock lock(&m_csDeliver);
        for (LONG i = 0; i < m_nBatched; i++)
            m_ppSamples[i]->Release();
        m_nBatched = 0;
    }
    // Cleared before the flag drops, so the first sample after the flush is not refused for an old
    // error.
    m_hr = S_OK;
    m_bFlushing = FALSE;
    m_pPin->EndFlush();
}

BOOL COutputQueue::IsIdle()
{
    if (!m_hThread)
        return TRUE;
    CAutoLock lock(this);
    // An empty list is not enough, as the worker may still be delivering the last item; the event
    // covers that gap. The zero timeout makes this a poll.
    return m_List.empty() && WaitForSingleObject(m_evIdle, 0) == WAIT_OBJECT_0;
}
