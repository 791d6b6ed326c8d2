/*
 * Queues reads against a stream, runs them one at a time on a worker thread and hands finished
 * requests to whoever waits for them. A request moves from m_listWork to the worker, which counts
 * it in m_cItemsOut, and then to m_listDone; m_csLists guards these moves and the flushing state.
 * Synchronous reads skip the queue and run on the calling thread, sharing only the stream and its
 * lock with the worker. Between BeginFlush and EndFlush new queued reads are refused.
 */
#include "platform/dshow/asyncio.h"

HRESULT CAsyncRequest::Request(CAsyncIo* pIo, CAsyncStream* pStream, LONGLONG llPos, LONG lLength, BOOL bAligned,
                               BYTE* pBuffer, LPVOID pContext, DWORD_PTR dwUser)
{
    m_pIo = pIo;
    m_pStream = pStream;
    m_llPos = llPos;
    m_lLength = lLength;
    m_bAligned = bAligned;
    m_pBuffer = pBuffer;
    m_pContext = pContext;
    m_dwUser = dwUser;
    // Stands as the result until Complete or Cancel replaces it.
    m_hr = VFW_E_TIMEOUT;
    return S_OK;
}

HRESULT CAsyncRequest::Complete()
{
    // Seek and read stay under one lock because the worker and synchronous callers share the
    // stream position; another SetPointer in between would make this read start at the wrong
    // place.
    m_pStream->Lock();
    m_hr = m_pStream->SetPointer(m_llPos);
    if (m_hr == S_OK) {
        DWORD read = 0;
        m_hr = m_pStream->Read(m_pBuffer, static_cast<DWORD>(m_lLength), m_bAligned, &read);
        // If 1024 bytes were asked for and 488 arrive, S_OK becomes S_FALSE and m_lLength changes
        // from the requested 1024 to the delivered 488, which GetActualLength then reports.
        if (m_hr == S_OK && static_cast<LONG>(read) != m_lLength)
            m_hr = S_FALSE;
        m_lLength = static_cast<LONG>(read);
    } else {
        m_lLength = 0;
    }
    m_pStream->Unlock();
    return m_hr;
}

CAsyncIo::CAsyncIo(CAsyncStream* pStream) : m_pStream(pStream), m_lAlign(static_cast<LONG>(pStream->Alignment()))
{
    // IsAligned masks with m_lAlign - 1, so 1 gives a mask of 0 and accepts every value, while 0
    // would give a mask of all ones and accept only zero.
    if (m_lAlign <= 0)
        m_lAlign = 1;
}

CAsyncIo::~CAsyncIo()
{
    // The flush empties the work list and waits out the running read, then CloseThread joins the
    // worker. Only after that can the lists be walked without m_csLists.
    BeginFlush();
    CloseThread();
    // Requests nobody collected.
    for (CAsyncRequest* r : m_listDone)
        delete r;
    for (CAsyncRequest* r : m_listWork)
        delete r;
}

HRESULT CAsyncIo::StartThread()
{
    if (m_hThread)
        return S_OK;
    // CloseThread leaves this manual-reset event set, so without the reset a restarted worker
    // would leave at its first wait.
    m_evStop.Reset();
    DWORD id;
    m_hThread = CreateThread(nullptr, 0, InitialThreadProc, this, 0, &id);
    return m_hThread ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

// Don't call this while holding m_csLists: the worker needs that lock to finish its requests, so
// the join would never end.
HRESULT CAsyncIo::CloseThread()
{
    m_evStop.Set();
    if (m_hThread) {
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    return S_OK;
}

HRESULT CAsyncIo::PutWorkItem(CAsyncRequest* pRequest)
{
    CAutoLock lock(&m_csLists);
    // Checked under the same lock that BeginFlush uses to set the flag, so no request can slip
    // into the queue behind a flush.
    if (m_bFlushing)
        return VFW_E_WRONG_STATE;
    m_listWork.push_back(pRequest);
    m_evWork.Set();
    return StartThread();
}

void CAsyncIo::PutDoneItem(CAsyncRequest* pRequest)
{
    // The caller must hold m_csLists, since neither the list nor its event is protected here.
    m_listDone.push_back(pRequest);
    m_evDone.Set();
}

CAsyncRequest* CAsyncIo::GetWorkItem()
{
    CAutoLock lock(&m_csLists);
    CAsyncRequest* r = nullptr;
    if (!m_listWork.empty()) {
        r = m_listWork.front();
        m_listWork.pop_front();
    }
    // With two requests queued, the first call leaves the event set and the second resets it.
    // Doing this under the lock keeps a concurrent PutWorkItem from having its signal erased.
    if (m_listWork.empty())
        m_evWork.Reset();
    return r;
}

CAsyncRequest* CAsyncIo::GetDoneItem()
{
    CAsyncRequest* r = nullptr;
    if (!m_listDone.empty()) {
        r = m_listDone.front();
        m_listDone.pop_front();
    }
    // While flushing the event stays set so every waiter wakes and sees the state.
    if (m_listDone.empty() && !m_bFlushing)
        m_evDone.Reset();
    return r;
}

HRESULT CAsyncIo::Request(LONGLONG llPos, LONG lLength, BOOL bAligned, BYTE* pBuffer, LPVOID pContext, DWORD_PTR dwUser)
{
    // The low 32 bits of the address are enough, because a power-of-two alignment shows only in
    // the low bits.
    if (bAligned && (!IsAligned(llPos) || !IsAligned(lLength) ||
                     !IsAligned(static_cast<LONG>(reinterpret_cast<LONG_PTR>(pBuffer) & 0xFFFFFFFF))))
        return VFW_E_BADALIGN;
    auto* request = new (std::nothrow) CAsyncRequest;
    if (!request)
        return E_OUTOFMEMORY;
    request->Request(this, m_pStream, llPos, lLength, bAligned, pBuffer, pContext, dwUser);
    HRESULT hr = PutWorkItem(request);
    if (FAILED(hr))
        delete request;
    return hr;
}

HRESULT CAsyncIo::WaitForNext(DWORD dwTimeout, LPVOID* ppContext, DWORD_PTR* pdwUser, LONG* pcbActual)
{
    CheckPointer(ppContext, E_POINTER);
    *ppContext = nullptr;
    for (;;) {
        if (!m_evDone.Wait(dwTimeout))
            return VFW_E_TIMEOUT;
        bool busy = false;
        {
            CAutoLock lock(&m_csLists);
            CAsyncRequest* r = GetDoneItem();
            if (r) {
                *ppContext = r->GetContext();
                if (pdwUser)
                    *pdwUser = r->GetUser();
                if (pcbActual)
                    *pcbActual = r->GetActualLength();
                HRESULT hr = r->GetHResult();
                delete r;
                return hr;
            }
            // An empty done list is final only when nothing is queued and the worker holds
            // nothing; otherwise a request is still to be collected.
            if (m_bFlushing) {
                if (m_listWork.empty() && m_cItemsOut == 0)
                    return VFW_E_WRONG_STATE;
                busy = true;
            }
        }
        // Flushing with a read still running: it lands in the done list shortly.
        if (busy)
            Sleep(1);
    }
}

HRESULT CAsyncIo::SyncReadAligned(LONGLONG llPos, LONG lLength, BYTE* pBuffer, LONG* pcbActual, PVOID pvContext)
{
    if (!IsAligned(llPos) || !IsAligned(lLength) ||
        !IsAligned(static_cast<LONG>(reinterpret_cast<LONG_PTR>(pBuffer) & 0xFFFFFFFF)))
        return VFW_E_BADALIGN;
    CAsyncRequest request;
    request.Request(this, m_pStream, llPos, lLength, TRUE, pBuffer, pvContext, 0);
    // Runs on the caller's thread, so a flush neither cancels nor waits for it.
    HRESULT hr = request.Complete();
    if (pcbActual)
        *pcbActual = request.GetActualLength();
    return hr;
}

HRESULT CAsyncIo::SyncRead(LONGLONG llPos, LONG lLength, BYTE* pBuffer)
{
    if (IsAligned(llPos) && IsAligned(lLength) &&
        IsAligned(static_cast<LONG>(reinterpret_cast<LONG_PTR>(pBuffer) & 0xFFFFFFFF))) {
        LONG unused;
        return SyncReadAligned(llPos, lLength, pBuffer, &unused, nullptr);
    }
    // Unaligned: the stream reads it directly.
    CAsyncRequest request;
    request.Request(this, m_pStream, llPos, lLength, FALSE, pBuffer, nullptr, 0);
    return request.Complete();
}

HRESULT CAsyncIo::Length(LONGLONG* pllTotal, LONGLONG* pllAvailable)
{
    CheckPointer(pllTotal, E_POINTER);
    *pllTotal = m_pStream->Size(pllAvailable);
    return S_OK;
}

HRESULT CAsyncIo::Alignment(LONG* pl)
{
    CheckPointer(pl, E_POINTER);
    *pl = Alignment();
    return S_OK;
}

HRESULT CAsyncIo::BeginFlush()
{
    {
        CAutoLock lock(&m_csLists);
        m_bFlushing = TRUE;
        // Queued requests come back failed, in order, so their owners get their samples back.
        while (!m_listWork.empty()) {
            CAsyncRequest* r = m_listWork.front();
            m_listWork.pop_front();
            r->Cancel();
            PutDoneItem(r);
        }
        m_evWork.Reset();
        // The worker tests m_bWaiting under this same lock, so it either has already filed its
        // request or will see the flag and signal m_evAllDone.
        if (m_cItemsOut > 0) {
            m_bWaiting = TRUE;
        } else {
            m_evDone.Set();
            return S_OK;
        }
    }
    // Wait for the request the worker is reading.
    m_evAllDone.Wait();
    {
        CAutoLock lock(&m_csLists);
        m_bWaiting = FALSE;
        m_evDone.Set();
    }
    return S_OK;
}

HRESULT CAsyncIo::EndFlush()
{
    CAutoLock lock(&m_csLists);
    m_bFlushing = FALSE;
    // BeginFlush forced the event on, so it is matched to the list again; cancelled requests not
    // yet collected keep it set.
    if (m_listDone.empty())
        m_evDone.Reset();
    else
        m_evDone.Set();
    return S_OK;
}

DWORD WINAPI CAsyncIo::InitialThreadProc(LPVOID pv)
{
    return static_cast<CAsyncIo*>(pv)->ThreadProc();
}

DWORD CAsyncIo::ThreadProc()
{
    HANDLE events[2] = {m_evStop, m_evWork};
    for (;;) {
        DWORD r = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        // Stop has the lower index and wins when both events are set. ProcessRequests drains the
        // queue first, so a stop takes effect only between batches.
        if (r != WAIT_OBJECT_0 + 1)
            return 0;
        ProcessRequests();
    }
}

void CAsyncIo::ProcessRequests()
{
    for (;;) {
        CAsyncRequest* r;
        {
            // Taking the request and counting it form one step; otherwise a flush could find an
            // empty queue and a zero count while a read was about to start. GetWorkItem enters the
            // same lock again, which a critical section allows its owner.
            CAutoLock lock(&m_csLists);
            r = GetWorkItem();
            if (!r)
                return;
            m_cItemsOut++;
        }
        // Runs outside m_csLists so other threads can queue, collect or begin a flush during a
        // slow read.
        r->Complete();
        {
            CAutoLock lock(&m_csLists);
            PutDoneItem(r);
            if (--m_cItemsOut == 0 && m_bWaiting)
                m_evAllDone.Set();
        }
    }
}
