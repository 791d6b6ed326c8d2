// Asynchronous file-reading engine behind an IAsyncReader pin: a stream, requests and a worker thread.
#pragma once

#include <list>

#include "platform/dshow/amfilter.h"

// The data behind the reader; implementations lock around SetPointer + Read.
class CAsyncStream {
public:
    virtual ~CAsyncStream() {}
    virtual HRESULT SetPointer(LONGLONG llPos) = 0;
    virtual HRESULT Read(PBYTE pbBuffer, DWORD dwBytesToRead, BOOL bAlign, LPDWORD pdwBytesRead) = 0;
    virtual LONGLONG Size(LONGLONG* pSizeAvailable = nullptr) = 0;
    virtual DWORD Alignment() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

class CAsyncIo;

class CAsyncRequest {
public:
    HRESULT Request(CAsyncIo* pIo, CAsyncStream* pStream, LONGLONG llPos, LONG lLength, BOOL bAligned, BYTE* pBuffer,
                    LPVOID pContext, DWORD_PTR dwUser);
    // Performs the read: S_OK, S_FALSE for a short read, or the error.
    HRESULT Complete();
    // A request cancelled by a flush returns no data.
    HRESULT Cancel()
    {
        m_hr = VFW_E_WRONG_STATE;
        m_lLength = 0;
        return S_OK;
    }
    LPVOID GetContext() const { return m_pContext; }
    DWORD_PTR GetUser() const { return m_dwUser; }
    HRESULT GetHResult() const { return m_hr; }
    LONG GetActualLength() const { return m_lLength; }
    LONGLONG GetStart() const { return m_llPos; }

private:
    CAsyncIo* m_pIo = nullptr;
    CAsyncStream* m_pStream = nullptr;
    LONGLONG m_llPos = 0;
    BOOL m_bAligned = FALSE;
    LONG m_lLength = 0;
    BYTE* m_pBuffer = nullptr;
    LPVOID m_pContext = nullptr;
    DWORD_PTR m_dwUser = 0;
    HRESULT m_hr = S_OK;
};

class CAsyncIo {
public:
    explicit CAsyncIo(CAsyncStream* pStream);
    ~CAsyncIo();
    CAsyncIo(const CAsyncIo&) = delete;
    CAsyncIo& operator=(const CAsyncIo&) = delete;

    HRESULT Open(LPCTSTR pName) { return S_OK; }
    HRESULT AsyncActive() { return StartThread(); }
    HRESULT AsyncInactive() { return CloseThread(); }

    // Queues a read; an aligned request must have aligned position, length and buffer.
    HRESULT Request(LONGLONG llPos, LONG lLength, BOOL bAligned, BYTE* pBuffer, LPVOID pContext, DWORD_PTR dwUser);
    // Next finished request; VFW_E_TIMEOUT, or VFW_E_WRONG_STATE while flushing with nothing left.
    HRESULT WaitForNext(DWORD dwTimeout, LPVOID* ppContext, DWORD_PTR* pdwUser, LONG* pcbActual);
    HRESULT SyncReadAligned(LONGLONG llPos, LONG lLength, BYTE* pBuffer, LONG* pcbActual, PVOID pvContext);
    HRESULT SyncRead(LONGLONG llPos, LONG lLength, BYTE* pBuffer);
    HRESULT Length(LONGLONG* pllTotal, LONGLONG* pllAvailable);
    HRESULT Alignment(LONG* pl);
    // Cancels queued requests (they come back from WaitForNext as failed) and waits for the one running.
    HRESULT BeginFlush();
    HRESULT EndFlush();

    LONG Alignment() { return static_cast<LONG>(m_pStream->Alignment()); }
    BOOL IsAligned(LONG l) const { return (l & (m_lAlign - 1)) == 0; }
    BOOL IsAligned(LONGLONG ll) const { return IsAligned(static_cast<LONG>(ll & 0xFFFFFFFF)); }
    HANDLE StopEvent() const { return m_evStop; }

private:
    HRESULT StartThread();
    HRESULT CloseThread();
    HRESULT PutWorkItem(CAsyncRequest* pRequest);
    void PutDoneItem(CAsyncRequest* pRequest);
    CAsyncRequest* GetWorkItem();
    CAsyncRequest* GetDoneItem();
    static DWORD WINAPI InitialThreadProc(LPVOID pv);
    DWORD ThreadProc();
    void ProcessRequests();

    CCritSec m_csReader;
    CAsyncStream* m_pStream;
    CCritSec m_csLists;
    BOOL m_bFlushing = FALSE;
    std::list<CAsyncRequest*> m_listWork;
    std::list<CAsyncRequest*> m_listDone;
    CAMEvent m_evWork{TRUE};
    CAMEvent m_evDone{TRUE};
    LONG m_cItemsOut = 0;  // taken by the worker, not yet in the done list
    BOOL m_bWaiting = FALSE;
    CAMEvent m_evAllDone{FALSE};
    CAMEvent m_evStop{TRUE};
    HANDLE m_hThread = nullptr;
    LONG m_lAlign;
};
