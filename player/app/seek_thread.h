#pragma once
// Seeks off the interface: keeps only the newest request, optionally waits a
// fixed delay, and posts the newest position back to the play view (0x3400),
// where the seek runs. A burst of slider moves costs one seek.
#include <deque>

#include "framework/threading/sync.h"
#include "framework/threading/thread.h"

inline constexpr UINT kMsgSeekRequest = 0x3400;
inline constexpr UINT kMsgSeekPending = 0x3404;

class SeekThread : public KW::System::Threading::Thread {
public:
    SeekThread();
    ~SeekThread() override;

    // Starts the thread and waits until its message queue exists.
    bool StartThread();
    void OnStop() override;
    void Run() override;

    // Replaces the queued request and posts the thread its message; false
    // when the post failed (the request stays for the next message).
    bool RequestSeek(int seconds, int commandId);
    // The queued position, removing it; -1 when none waits.
    int TakeRequest();
    void SetDelay(int milliseconds) { m_delay = milliseconds; }
    // The play view window the newest position goes to.
    void SetTarget(HWND window) { m_target = window; }

private:
    struct Request {
        int seconds;
        int commandId;
    };
    void OnSeekMessage(WPARAM commandId);

    KW::System::Threading::Sync::CriticalSection m_lock;
    std::deque<Request> m_requests;
    volatile LONG m_delay = 0;
    volatile HWND m_target = nullptr;
    HANDLE m_ready = nullptr;
};
