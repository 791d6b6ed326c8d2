/*
 * Carries seek requests to a worker thread and from there to a target window, both ways as posted
 * messages. The caller and the worker share a locked queue that holds at most one request.
 * StartThread comes before RequestSeek, because a thread message can be posted only to a running
 * thread with a message queue.
 */
#include "player/app/seek_thread.h"


using KW::System::Threading::Sync::ScopedLock;

namespace {
constexpr DWORD kReadyWaitMs = 2000;
}

SeekThread::SeekThread() : m_ready(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

SeekThread::~SeekThread()
{
    Stop(3000);
    if (m_ready)
        ::CloseHandle(m_ready);
}

bool SeekThread::StartThread()
{
    if (!Start())
        return false;
    ::WaitForSingleObject(m_ready, kReadyWaitMs);
    return true;
}

void SeekThread::OnStop()
{
    ::PostThreadMessageW(GetThreadId(), WM_QUIT, 0, 0);
}

void SeekThread::Run()
{
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    ::SetEvent(m_ready);
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        if (msg.message == kMsgSeekRequest)
            OnSeekMessage(msg.wParam);
    }
}

void SeekThread::OnSeekMessage(WPARAM commandId)
{
    // The wait comes before the take, so a request arriving meanwhile replaces the older one:
    // after ten quick requests the first message takes the tenth position and the other nine get
    // -1.
    if (m_delay > 0)
        ::Sleep(static_cast<DWORD>(m_delay));
    const int seconds = TakeRequest();
    if (seconds == -1)
        return;
    // Dropped once the view is gone.
    if (m_target && ::IsWindow(m_target))
        ::PostMessageW(m_target, kMsgSeekRequest, commandId, seconds);
}

bool SeekThread::RequestSeek(int seconds, int commandId)
{
    ScopedLock guard(m_lock);
    m_requests.clear();
    m_requests.push_back({seconds, commandId});
    return ::PostThreadMessageW(GetThreadId(), kMsgSeekRequest, static_cast<WPARAM>(commandId), 0) != FALSE;
}

int SeekThread::TakeRequest()
{
    ScopedLock guard(m_lock);
    if (m_requests.empty())
        return -1;
    const int seconds = m_requests.front().seconds;
    m_requests.pop_front();
    return seconds;
}
