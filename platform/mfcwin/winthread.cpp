// Class-library threads and their message loop.
#include "platform/mfcwin/afxwin.h"
#include "platform/mfcwin/afxstate.h"

#include <process.h>

// The CRuntimeClass form of AfxBeginThread depends on this run-time class information to check
// that the object it created really is a thread.
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

namespace {
// Handshake between CreateThread and AfxThreadEntry. It lives on the creator's stack, so the new
// thread may use it only until it signals hStarted.
struct Startup {
    CWinThread* pThread;
    HANDLE hStarted;  // the thread has its message queue
    HANDLE hGo;       // the creator has finished setting the thread up
};
}  // namespace

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pThreadParams(pParam), m_pfnThreadProc(pfnThreadProc)
{}

// Closing the handle does not stop the thread, it only gives up this object's reference. The state
// entry is cleared only if it still names this object, so AfxGetThread cannot return a deleted
// one.
CWinThread::~CWinThread()
{
    if (m_hThread)
        ::CloseHandle(m_hThread);
    vaz_afx::ThreadState& st = vaz_afx::State();
    if (st.pThread == this)
        st.pThread = nullptr;
}

unsigned __stdcall AfxThreadEntry(void* pParam)
{
    // Everything needed later is copied out now, since CreateThread may return and end the life of
    // startup as soon as hStarted is set.
    auto* startup = static_cast<Startup*>(pParam);
    CWinThread* pThread = startup->pThread;
    HANDLE hGo = startup->hGo;
    vaz_afx::State().pThread = pThread;
    MSG msg;
    ::PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // make the queue
    ::SetEvent(startup->hStarted);                                 // startup is gone after this
    ::WaitForSingleObject(hGo, INFINITE);
    ::CloseHandle(hGo);

    int nResult;
    // A worker thread runs just its function and sees neither InitInstance nor Run. A
    // user-interface thread whose InitInstance returns FALSE skips the message loop but still gets
    // ExitInstance.
    if (pThread->m_pfnThreadProc) {
        nResult = static_cast<int>(pThread->m_pfnThreadProc(pThread->m_pThreadParams));
    } else if (!pThread->InitInstance()) {
        nResult = pThread->ExitInstance();
    } else {
        nResult = pThread->Run();
    }
    // Cleared before Delete, which may destroy the object; nResult was taken earlier for the same
    // reason.
    vaz_afx::State().pThread = nullptr;
    pThread->Delete();
    AfxDeleteTempMaps();
    return static_cast<unsigned>(nResult);
}

// The new thread is created suspended whatever the flags say, so that m_hThread and m_nThreadID
// are set before any of its code runs.
BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    Startup startup{this, ::CreateEventW(nullptr, TRUE, FALSE, nullptr), ::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    unsigned id = 0;
    auto h = reinterpret_cast<HANDLE>(
        _beginthreadex(lpSecurityAttrs, nStackSize, &AfxThreadEntry, &startup, CREATE_SUSPENDED, &id));
    // No thread exists to close hGo in this case, so both events are closed here.
    if (!h) {
        ::CloseHandle(startup.hStarted);
        ::CloseHandle(startup.hGo);
        return FALSE;
    }
    m_hThread = h;
    m_nThreadID = id;
    ::ResumeThread(h);
    ::WaitForSingleObject(startup.hStarted, INFINITE);
    ::CloseHandle(startup.hStarted);
    // At this point the thread can be no further than its wait for hGo, so it is suspended before
    // InitInstance or the thread function starts. Setting hGo afterwards lets it go on as soon as
    // it is resumed.
    if (dwCreateFlags & CREATE_SUSPENDED)
        ::SuspendThread(h);  // waits for ResumeThread from here
    ::SetEvent(startup.hGo);
    return TRUE;
}

CWnd* CWinThread::GetMainWnd()
{
    if (m_pActiveWnd)
        return m_pActiveWnd;
    return m_pMainWnd;
}

// A plain CWinThread without a function therefore ends at once; a user-interface thread has to
// override this and return TRUE to reach Run.
BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    // After WM_QUIT this is the exit code given to PostQuitMessage. If no message was ever read,
    // m_msgCur is still zeroed and the result is 0.
    return static_cast<int>(m_msgCur.wParam);
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg)
{
    LRESULT lResult = 0;
    AFX_MSGARGS args{pMsg->message, pMsg->wParam, pMsg->lParam, &lResult, 0, nullptr};
    // The handler's result in lResult is dropped, because a posted thread message has no sender
    // waiting for it.
    return DispatchEntry(AfxEntryThreadMessage, pMsg->message, args);
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    // Messages without a window cannot be dispatched to a window procedure, so the thread's
    // message map gets them first.
    if (!pMsg->hwnd && DispatchThreadMessageEx(pMsg))
        return TRUE;
    CWnd* pMainWnd = AfxGetMainWnd();
    return CWnd::WalkPreTranslateTree(pMainWnd->GetSafeHwnd(), pMsg);
}

// FALSE keeps the message from starting a new idle phase. Counting WM_PAINT would let a repaint
// caused by idle work set off idle work again.
BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    // Mouse moves and the caret blink come too often to count as activity.
    return pMsg->message != WM_MOUSEMOVE && pMsg->message != WM_NCMOUSEMOVE && pMsg->message != WM_PAINT &&
           pMsg->message != 0x0118 /* WM_SYSTIMER */;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount == 0) {
        // Windows refresh the state of their controls once per idle phase.
        CWnd* pMain = GetMainWnd();
        if (pMain && pMain->m_hWnd && ::IsWindowVisible(pMain->m_hWnd)) {
            // Only our own windows of this thread: a renderer's window on another
            // thread would make each idle phase wait for that thread.
            pMain->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            pMain->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    }
    // Count 0 updates the windows and asks for another call; count 1 frees the temporary wrapper
    // objects and ends the phase. Pointers to such wrappers must therefore not be kept across
    // messages.
    if (lCount >= 1) {
        AfxDeleteTempMaps();
        return FALSE;
    }
    return TRUE;
}

BOOL CWinThread::PumpMessage()
{
    BOOL got = ::GetMessageW(&m_msgCur, nullptr, 0, 0);
    if (got <= 0)
        return FALSE;  // WM_QUIT (or a broken queue)
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // Idle work runs only while the queue is empty. Once OnIdle returns FALSE, PumpMessage
        // blocks in GetMessage until something arrives.
        while (bIdle && !::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            // Only a message that counts as activity restarts the idle phase from count 0; after a
            // mere mouse move the loop goes back to waiting.
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

namespace {
// Starts the thread suspended, sets its priority, then lets it run unless
// the caller asked for it suspended. Deletes the object on failure.
CWinThread* StartThread(CWinThread* pThread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                        LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        delete pThread;
        return nullptr;
    }
    // The thread is still suspended here, so the object cannot have deleted itself. After
    // ResumeThread it may do so at any time while m_bAutoDelete is set; a caller that wants to
    // keep it passes CREATE_SUSPENDED and clears that flag before resuming.
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->ResumeThread();
    return pThread;
}
}  // namespace

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    return StartThread(new CWinThread(pfnThreadProc, pParam), nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    CObject* pObject = pThreadClass ? pThreadClass->CreateObject() : nullptr;
    auto* pThread = DYNAMIC_DOWNCAST(CWinThread, pObject);
    if (!pThread) {
        // The class may have created an object that is not a thread; it is deleted here. Deleting
        // null is harmless when nothing was created.
        delete pObject;
        return nullptr;
    }
    return StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

void AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    vaz_afx::ThreadState& st = vaz_afx::State();
    CWinThread* pThread = st.pThread;
    // Does the clean-up of AfxThreadEntry itself, because _endthreadex never returns there.
    st.pThread = nullptr;
    if (pThread && bDelete)
        pThread->Delete();
    AfxDeleteTempMaps();
    _endthreadex(nExitCode);
}

CWinThread* AfxGetThread()
{
    CWinThread* pThread = vaz_afx::State().pThread;
    return pThread;
}

BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    if (CWinThread* pThread = AfxGetThread())
        return pThread->PreTranslateMessage(pMsg);
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

BOOL AfxPumpMessage()
{
    if (CWinThread* pThread = AfxGetThread())
        return pThread->PumpMessage();
    // A thread without a CWinThread has no m_msgCur, so the message is held locally.
    MSG msg;
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0)
        return FALSE;
    if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

void AfxPostQuitMessage(int nExitCode)
{
    ::PostQuitMessage(nExitCode);
}
