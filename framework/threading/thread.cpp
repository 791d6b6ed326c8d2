#include "framework/threading/thread.h"

#include "framework/threading/message_wait.h"

#include <process.h>

namespace KW::System::Threading {

Thread::~Thread()
{
    Stop(INFINITE);
}

bool Thread::Start()
{
    unsigned id = 0;
    const uintptr_t h = _beginthreadex(nullptr, 0, &Thread::Entry, this, 0, &id);
    if (!h)
        return false;
    threadId_ = id;
    handle_ = reinterpret_cast<HANDLE>(h);
    return true;
}

unsigned __stdcall Thread::Entry(void* self)
{
    auto* thread = static_cast<Thread*>(self);
    thread->OnBegin();
    thread->Run();
    thread->OnEnd();
    _endthreadex(0);
    return 0;
}

void Thread::Stop(DWORD milliseconds)
{
    OnStop();
    if (!handle_)
        return;
    HANDLE h = handle_;
    handle_ = nullptr;
    if (threadId_ != 0 && threadId_ != GetCurrentThreadId()) {
        // The thread may be waiting in SendMessage for this thread.
        if (WaitDeliveringSentMessages(h, milliseconds) == WAIT_TIMEOUT)
            TerminateThread(h, kTerminatedExitCode);
    }
    CloseHandle(h);
}

}  // namespace KW::System::Threading
