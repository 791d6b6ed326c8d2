#include "player/app/loading_thread.h"

#include "player/app/play_view.h"

IMPLEMENT_DYNCREATE(CLoadingThread, CWinThread)

BEGIN_MESSAGE_MAP(CLoadingThread, CWinThread)
    ON_THREAD_MESSAGE(kMsgLoadRequest, OnLoadRequest)
END_MESSAGE_MAP()

CLoadingThread* CLoadingThread::Start(CPlayView* view)
{
    auto* thread = static_cast<CLoadingThread*>(
        AfxBeginThread(RUNTIME_CLASS(CLoadingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    if (!thread)
        return nullptr;
    thread->m_view = view;
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    return thread;
}

BOOL CLoadingThread::InitInstance()
{
    m_comResult = ::CoInitialize(nullptr);
    return TRUE;
}

int CLoadingThread::ExitInstance()
{
    if (SUCCEEDED(m_comResult))
        ::CoUninitialize();
    return CWinThread::ExitInstance();
}

bool CLoadingThread::Post(LoadRequest* request)
{
    if (PostThreadMessage(kMsgLoadRequest, reinterpret_cast<WPARAM>(request), 0))
        return true;
    delete request;
    return false;
}

void CLoadingThread::OnLoadRequest(WPARAM wParam, LPARAM)
{
    auto* request = reinterpret_cast<LoadRequest*>(wParam);
    if (!request)
        return;
    if (CPlayView* view = GetPlayView()) {
        view->SetDisplayState(kDisplayLoading);
        if (CWnd* main = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr)
            ::SetWindowPos(main->GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    {
        KW::System::Threading::Sync::ScopedLock guard(static_cast<CriticalSection&>(*this));
        CPlayView* view = GetPlayView();
        if (view && request->kind == 1)
            view->DoOpenFile(request->path.c_str(), request->openFlag != 0);
    }
    delete request;
}

void CLoadingThread::StopAndWait(DWORD timeoutMs)
{
    HANDLE thread = m_hThread;
    if (!thread)
        return;
    PostThreadMessage(WM_QUIT, 0, 0);
    const DWORD start = ::GetTickCount();
    for (;;) {
        const DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= timeoutMs) {
            ::TerminateThread(thread, 0xDEAD);
            ::WaitForSingleObject(thread, 1000);
            return;
        }
        const DWORD r = ::MsgWaitForMultipleObjects(1, &thread, FALSE, timeoutMs - elapsed, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0)
            return;
        // Answers the graph-ready and media-opened messages of a running open.
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}
