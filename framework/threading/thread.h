// One operating-system thread with a begin/run/end protocol and a bounded stop.
#pragma once

#include <windows.h>

namespace KW::System::Threading {

class Thread {
public:
    static constexpr DWORD kTerminatedExitCode = 0xDEAD;

    Thread() = default;
    virtual ~Thread();  // stops without time-out; subclasses with OnStop stop first
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    virtual void OnBegin() {}
    virtual void Run() = 0;
    virtual void OnEnd() {}
    virtual void OnStop() {}  // makes Run return

    bool Start();
    // Calls OnStop, then waits for the thread up to the given time and, when it
    // does not end, terminates it as a last resort.
    void Stop(DWORD milliseconds);

    HANDLE GetHandle() const { return handle_; }
    DWORD GetThreadId() const { return threadId_; }

private:
    static unsigned __stdcall Entry(void* self);

    HANDLE handle_ = nullptr;
    DWORD threadId_ = 0;
};

}  // namespace KW::System::Threading
