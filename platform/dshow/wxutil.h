// Locks, events and the worker thread with its request/reply handshake.
#pragma once

#include <atomic>

#include "platform/dshow/combase.h"

class CCritSec {
public:
    CCritSec() { InitializeCriticalSection(&m_CritSec); }
    ~CCritSec() { DeleteCriticalSection(&m_CritSec); }
    CCritSec(const CCritSec&) = delete;
    CCritSec& operator=(const CCritSec&) = delete;
    void Lock() { EnterCriticalSection(&m_CritSec); }
    void Unlock() { LeaveCriticalSection(&m_CritSec); }
    // Leaves the lock (held once by the caller) while sleeping on cv, and takes it again.
    BOOL SleepOn(CONDITION_VARIABLE* cv, DWORD ms) { return SleepConditionVariableCS(cv, &m_CritSec, ms); }
    // True when the calling thread holds the lock (diagnostics only).
    BOOL IsOwnedByCurrentThread() const
    {
        return m_CritSec.OwningThread == reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(GetCurrentThreadId()));
    }

private:
    CRITICAL_SECTION m_CritSec;
};

class CAutoLock {
public:
    explicit CAutoLock(CCritSec* plock) : m_pLock(plock) { m_pLock->Lock(); }
    ~CAutoLock() { m_pLock->Unlock(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

protected:
    CCritSec* m_pLock;
};

class CAMEvent {
public:
    explicit CAMEvent(BOOL fManualReset = FALSE, HRESULT* phr = nullptr);
    ~CAMEvent();
    CAMEvent(const CAMEvent&) = delete;
    CAMEvent& operator=(const CAMEvent&) = delete;
    operator HANDLE() const { return m_hEvent; }
    void Set() { SetEvent(m_hEvent); }
    BOOL Wait(DWORD dwTimeout = INFINITE) { return WaitForSingleObject(m_hEvent, dwTimeout) == WAIT_OBJECT_0; }
    void Reset() { ResetEvent(m_hEvent); }
    BOOL Check() { return Wait(0); }

protected:
    HANDLE m_hEvent;
};

// An event whose wait still dispatches messages sent to the waiting thread's windows.
class CAMMsgEvent : public CAMEvent {
public:
    explicit CAMMsgEvent(HRESULT* phr = nullptr) : CAMEvent(FALSE, phr) {}
    BOOL WaitMsg(DWORD dwTimeout = INFINITE);
};

// Worker thread; the owner sends it a DWORD command and waits for the reply.
class CAMThread {
public:
    explicit CAMThread(HRESULT* phr = nullptr);
    virtual ~CAMThread();
    CAMThread(const CAMThread&) = delete;
    CAMThread& operator=(const CAMThread&) = delete;

    BOOL Create();
    // Sends dwParam and blocks until the worker replies; E_FAIL without a thread.
    DWORD CallWorker(DWORD dwParam);
    // Waits for ThreadProc to return and closes the thread's handle.
    void Close();
    BOOL ThreadExists() const { return m_hThread != nullptr; }

    // Worker side.
    DWORD GetRequest();
    BOOL CheckRequest(DWORD* pParam);
    void Reply(DWORD dw);
    // Signalled while a request waits for its reply.
    HANDLE GetRequestHandle();
    DWORD GetRequestParam() const { return m_dwParam; }

    static HRESULT CoInitializeHelper();
    virtual DWORD ThreadProc() = 0;

protected:
    // Called by CallWorker once the request is pending, for a worker that sleeps on
    // something of its own besides the request (it wakes it here to see the request).
    virtual void OnRequestPosted() {}

public:

    CCritSec m_AccessLock;  // serialises callers of CallWorker
    CCritSec m_WorkerLock;  // for the worker's own use
    HANDLE m_hThread = nullptr;

private:
    static DWORD WINAPI InitialThreadProc(LPVOID pv);
    // Set while a request waits for its reply, for workers that wait on it
    // beside other handles; kept in step only once its handle has been handed
    // out (m_requestHandleShared), as each set and reset is a wineserver call.
    CAMEvent m_EventSend;
    CAMEvent m_EventDone;  // ThreadProc has returned (the thread may live on, parked)
    // The handshake itself goes through a lock and condition variable: an
    // event's wait and set are each a wineserver round trip under Wine. The flag
    // also lets CheckRequest, which workers call per packet, peek without a lock.
    SRWLOCK m_requestLock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_requestChanged = CONDITION_VARIABLE_INIT;
    std::atomic<bool> m_requestPending{false};
    bool m_requestHandleShared = false;
    bool m_replied = false;
    DWORD m_dwParam = 0;
    DWORD m_dwReturnVal = 0;
};
