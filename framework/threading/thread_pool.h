// Worker threads ("runners") on one I/O completion port; every dequeued packet
// goes to OnCompletion. The socket server is the pool's one subclass.
#pragma once

#include "framework/threading/thread.h"

#include <cstdint>
#include <vector>

namespace KW::System::Threading {

class ThreadPool {
public:
    class Runner : public Thread {
    public:
        explicit Runner(ThreadPool* pool) : pool_(pool) {}

        void OnBegin() override;
        void Run() override;
        void OnEnd() override;

        ThreadPool* GetPool() const { return pool_; }

    private:
        ThreadPool* pool_;
    };

    // A runner that takes this packet leaves its loop.
    static inline OVERLAPPED* const kExitPacket = reinterpret_cast<OVERLAPPED*>(~uintptr_t(0));
    static constexpr DWORD kRunnerStopMilliseconds = 3000;

    // 0 threads means twice the processors plus one.
    explicit ThreadPool(int threadCount);
    virtual ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    virtual bool Start();
    virtual void Stop();  // not from a runner: it waits for and deletes every runner
    virtual void OnThreadBegin(Runner* runner) {}
    virtual void OnThreadEnd(Runner* runner) {}
    virtual void OnStart() {}
    virtual void OnStop() {}  // runs while the runners still dispatch
    virtual void OnCompletion(bool ok, DWORD bytes, ULONG_PTR key, OVERLAPPED* overlapped, Runner* runner) = 0;

    int GetThreadCount() const { return threadCount_; }
    HANDLE GetCompletionPort() const { return port_; }
    std::size_t GetRunnerCount() const { return runners_.size(); }

private:
    int threadCount_;
    HANDLE port_;
    std::vector<Runner*> runners_;
};

}  // namespace KW::System::Threading
