/*
 * Runs open requests one after another on a thread with its own message loop. Post puts a request
 * in a locked queue and sends an empty wake-up message; the handler then drains the queue, so one
 * message may serve several requests and a later one may find nothing. Stopping sets the cancel
 * flag, empties the queue, posts WM_QUIT and waits while answering sent messages.
 */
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
    // Set while the thread is still suspended. With auto-delete off, the object and its handle
    // outlive the thread, which the wait in StopAndWait needs.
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
    // S_FALSE also counts as success and needs its own CoUninitialize.
    if (SUCCEEDED(m_comResult))
        ::CoUninitialize();
    return CWinThread::ExitInstance();
}

bool CLoadingThread::Post(std::unique_ptr<LoadRequest> request)
{
    if (!request || m_cancelled.load())
        return false;
    {
        // The lock ends with this block, because the failure path below locks the same
        // non-recursive mutex again.
        std::lock_guard<std::mutex> guard(m_queueLock);
        m_queue.push_back(std::move(request));
    }
    if (PostThreadMessage(kMsgLoadRequest, 0, 0))
        return true;
    std::lock_guard<std::mutex> guard(m_queueLock);
    if (!m_queue.empty())
        m_queue.pop_back();
    return false;
}

std::unique_ptr<LoadRequest> CLoadingThread::TakeRequest()
{
    std::lock_guard<std::mutex> guard(m_queueLock);
    if (m_queue.empty() || m_cancelled.load())
        return nullptr;
    std::unique_ptr<LoadRequest> request = std::move(m_queue.front());
    m_queue.pop_front();
    return request;
}

void CLoadingThread::OnLoadRequest(WPARAM, LPARAM)
{
    // The message's parameters are never read: it is only a wake-up.
    while (std::unique_ptr<LoadRequest> request = TakeRequest()) {
        if (CPlayView* view = GetPlayView()) {
            view->SetDisplayState(kDisplayLoading);
            if (CWnd* main = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr)
                ::SetWindowPos(main->GetSafeHwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        KW::System::Threading::Sync::ScopedLock guard(static_cast<CriticalSection&>(*this));
        // The view is looked up again once the lock is held, as the wait for it may have been
        // long.
        CPlayView* view = GetPlayView();
        if (!view)
            continue;
        if (request->kind == 1)
            view->DoOpenFile(request->path.c_str(), request->openFlag != 0);
        else if (request->kind == 2)
            view->DoOpenURL(request->path.c_str());
        else if (request->kind == 3)
            view->DoOpenDVD(request->path.c_str());
        else if (request->kind == 5)
            view->DoOpenBDA(request->runFlag);
        else if (request->kind == 6)
            view->DoOpenWDM(request->runFlag);
    }
}

bool CLoadingThread::StopAndWait(DWORD timeoutMs)
{
    HANDLE thread = m_hThread;
    m_cancelled.store(true);
    {
        std::lock_guard<std::mutex> guard(m_queueLock);
        m_queue.clear();
    }
    if (!thread)
        return true;
    PostThreadMessage(WM_QUIT, 0, 0);
    // The deadline is fixed once, so answered messages do not extend the wait: with 5000 ms
    // allowed and 1200 gone, the next turn waits 3800.
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        const DWORD r = ::MsgWaitForMultipleObjects(1, &thread, FALSE, left, QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0)
            return true;
        if (r != WAIT_OBJECT_0 + 1)
            return false;
        // Answers the graph-ready and media-opened messages of a running open.
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}
