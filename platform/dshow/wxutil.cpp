#include "platform/dshow/wxutil.h"

#include "platform/dshow/parked_threads.h"

CAMEvent::CAMEvent(BOOL fManualReset, HRESULT* phr)
{
    m_hEvent = CreateEventW(nullptr, fManualReset, FALSE, nullptr);
    if (!m_hEvent && phr && SUCCEEDED(*phr))
        *phr = E_OUTOFMEMORY;
}

CAMEvent::~CAMEvent()
{
    if (m_hEvent)
        CloseHandle(m_hEvent);
}

BOOL CAMMsgEvent::WaitMsg(DWORD dwTimeout)
{
    DWORD start = GetTickCount();
    for (;;) {
        DWORD wait = dwTimeout;
        if (dwTimeout != INFINITE) {
            DWORD spent = GetTickCount() - start;
            wait = spent >= dwTimeout ? 0 : dwTimeout - spent;
        }
        DWORD r = MsgWaitForMultipleObjects(1, &m_hEvent, FALSE, wait, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0)
            return TRUE;
        if (r != WAIT_OBJECT_0 + 1)
            return FALSE;
        // Peeking dispatches the sent messages without touching posted ones.
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
}

// The request event stays set until Reply, so CheckRequest only peeks.
CAMThread::CAMThread(HRESULT* phr) : m_EventSend(TRUE, phr), m_EventDone(FALSE, phr) {}

CAMThread::~CAMThread()
{
    Close();
}

HRESULT CAMThread::CoInitializeHelper()
{
    return CoInitializeEx(nullptr, COINIT_DISABLE_OLE1DDE);
}

DWORD WINAPI CAMThread::InitialThreadProc(LPVOID pv)
{
    HRESULT hrCo = CoInitializeHelper();
    auto* self = static_cast<CAMThread*>(pv);
    DWORD r = self->ThreadProc();
    if (SUCCEEDED(hrCo))
        CoUninitialize();
    return r;
}

BOOL CAMThread::Create()
{
    CAutoLock lock(&m_AccessLock);
    if (ThreadExists())
        return FALSE;
    return StartOnParkedThread(InitialThreadProc, this, m_EventDone, &m_hThread);
}

DWORD CAMThread::CallWorker(DWORD dwParam)
{
    CAutoLock lock(&m_AccessLock);
    if (!ThreadExists())
        return static_cast<DWORD>(E_FAIL);
    AcquireSRWLockExclusive(&m_requestLock);
    m_dwParam = dwParam;
    m_replied = false;
    // Under the lock, so that a worker replying at once resets the event after this.
    if (m_requestHandleShared)
        m_EventSend.Set();
    m_requestPending.store(true, std::memory_order_release);
    ReleaseSRWLockExclusive(&m_requestLock);
    WakeAllConditionVariable(&m_requestChanged);
    OnRequestPosted();
    AcquireSRWLockExclusive(&m_requestLock);
    while (!m_replied)
        SleepConditionVariableSRW(&m_requestChanged, &m_requestLock, INFINITE, 0);
    const DWORD result = m_dwReturnVal;
    ReleaseSRWLockExclusive(&m_requestLock);
    return result;
}

void CAMThread::Close()
{
    HANDLE h = InterlockedExchangePointer(&m_hThread, nullptr);
    if (h) {
        // Or the thread's own end, should ThreadProc have ended it.
        const HANDLE ends[] = {m_EventDone, h};
        WaitForMultipleObjects(2, ends, FALSE, INFINITE);
        ReturnThreadHandle(h);
    }
}

DWORD CAMThread::GetRequest()
{
    AcquireSRWLockExclusive(&m_requestLock);
    while (!m_requestPending.load(std::memory_order_relaxed))
        SleepConditionVariableSRW(&m_requestChanged, &m_requestLock, INFINITE, 0);
    const DWORD param = m_dwParam;
    ReleaseSRWLockExclusive(&m_requestLock);
    return param;
}

BOOL CAMThread::CheckRequest(DWORD* pParam)
{
    if (!m_requestPending.load(std::memory_order_acquire))
        return FALSE;
    if (pParam)
        *pParam = m_dwParam;
    return TRUE;
}

HANDLE CAMThread::GetRequestHandle()
{
    AcquireSRWLockExclusive(&m_requestLock);
    if (!m_requestHandleShared && m_requestPending.load(std::memory_order_relaxed))
        m_EventSend.Set();
    m_requestHandleShared = true;
    ReleaseSRWLockExclusive(&m_requestLock);
    return m_EventSend;
}

void CAMThread::Reply(DWORD dw)
{
    AcquireSRWLockExclusive(&m_requestLock);
    // Reset before the caller goes on: its next request sets the event again.
    if (m_requestHandleShared)
        m_EventSend.Reset();
    m_dwReturnVal = dw;
    m_requestPending.store(false, std::memory_order_release);
    m_replied = true;
    ReleaseSRWLockExclusive(&m_requestLock);
    WakeAllConditionVariable(&m_requestChanged);
}
