// Delivers samples to a downstream input pin in batches, optionally from its own thread.
#pragma once

#include <deque>

#include "platform/dshow/amfilter.h"

#define DEFAULTCACHE 10

class COutputQueue : public CCritSec {
public:
    // bAuto: queue only if downstream Receive can block; bQueue (when !bAuto): always/never queue.
    COutputQueue(IPin* pInputPin, HRESULT* phr, BOOL bAuto = TRUE, BOOL bQueue = TRUE, LONG lBatchSize = 1,
                 BOOL bBatchExact = FALSE, LONG lListSize = DEFAULTCACHE, DWORD dwPriority = THREAD_PRIORITY_NORMAL,
                 bool bFlushingOpt = false);
    ~COutputQueue();
    COutputQueue(const COutputQueue&) = delete;
    COutputQueue& operator=(const COutputQueue&) = delete;

    void BeginFlush();
    void EndFlush();
    void EOS();
    // Sends whatever is batched now, even a short batch.
    void SendAnyway();
    void NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate);
    // Takes ownership of the sample reference(s).
    HRESULT Receive(IMediaSample* pSample);
    HRESULT ReceiveMultiple(IMediaSample** pSamples, long nSamples, long* nSamplesProcessed);
    // Clears a delivery failure so samples flow again.
    void Reset();
    BOOL IsIdle();
    BOOL IsQueued() const { return m_hThread != nullptr; }
    HRESULT LastResult() const { return m_hr; }

protected:
    enum class Kind { Sample, EndOfStream, NewSegment, SendBatch, Reset };
    struct Item {
        Kind kind;
        IMediaSample* sample;
        REFERENCE_TIME tStart, tStop;
        double rate;
    };

    static DWORD WINAPI InitialThreadProc(LPVOID pv);
    DWORD ThreadProc();
    void Post(const Item& item);
    void Process(const Item& item);  // runs on the delivering thread
    void DeliverBatch();
    void FreeSamples();

    IPin* const m_pPin;
    IMemInputPin* m_pInputPin = nullptr;
    const LONG m_lBatchSize;
    const BOOL m_bBatchExact;
    std::deque<Item> m_List;     // queued mode: items waiting for the thread
    IMediaSample** m_ppSamples;  // current batch
    LONG m_nBatched = 0;
    HANDLE m_hThread = nullptr;
    HANDLE m_hSem = nullptr;  // counts queued items
    HANDLE m_evIdle = nullptr;
    volatile BOOL m_bFlushing = FALSE;
    volatile BOOL m_bTerminate = FALSE;
    BOOL m_bSendAnyway = FALSE;
    volatile HRESULT m_hr = S_OK;
    CCritSec m_csDeliver;  // one delivery at a time
};
