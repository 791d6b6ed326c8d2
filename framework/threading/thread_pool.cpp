#include "framework/threading/thread_pool.h"

#include <new>

namespace KW::System::Threading {

void ThreadPool::Runner::OnBegin()
{
    pool_->OnThreadBegin(this);
}

void ThreadPool::Runner::OnEnd()
{
    pool_->OnThreadEnd(this);
}

void ThreadPool::Runner::Run()
{
    if (!pool_ || !pool_->port_)
        return;
    for (;;) {
        DWORD bytes = 0;
        ULONG_PTR key = 0;
        OVERLAPPED* overlapped = nullptr;
        const BOOL ok = GetQueuedCompletionStatus(pool_->port_, &bytes, &key, &overlapped, INFINITE);
        if (overlapped == kExitPacket)
            break;
        pool_->OnCompletion(ok != FALSE, bytes, key, overlapped, this);
    }
}

ThreadPool::ThreadPool(int threadCount) : threadCount_(threadCount)
{
    if (threadCount_ == 0) {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        threadCount_ = static_cast<int>(info.dwNumberOfProcessors) * 2 + 1;
    }
    // The concurrency value is the argument as given: 0 lets as many run as there are processors.
    port_ = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, static_cast<DWORD>(threadCount));
}

ThreadPool::~ThreadPool()
{
    Stop();
    if (port_ && port_ != INVALID_HANDLE_VALUE)
        CloseHandle(port_);
}

bool ThreadPool::Start()
{
    for (int i = 0; i < threadCount_; ++i) {
        auto* runner = new (std::nothrow) Runner(this);
        if (!runner)
            throw "ThreadPool::Start() - new Runner failed";
        runners_.push_back(runner);
        runner->Start();
    }
    OnStart();
    return true;
}

void ThreadPool::Stop()
{
    OnStop();
    for (std::size_t i = 0; i < runners_.size(); ++i)
        PostQueuedCompletionStatus(port_, 0, 0, kExitPacket);
    for (Runner* runner : runners_) {
        runner->Stop(kRunnerStopMilliseconds);
        delete runner;
    }
    runners_.clear();
}

}  // namespace KW::System::Threading
