#pragma once
// Runs work on the thread that created the poster, through a message-only
// window, so another thread can hand work over without waiting for it.
#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

namespace OvMMPlayer::Option {

class UiThreadPoster {
public:
    UiThreadPoster();
    UiThreadPoster(const UiThreadPoster&) = delete;
    UiThreadPoster& operator=(const UiThreadPoster&) = delete;
    // Work still queued is dropped.
    ~UiThreadPoster();

    bool IsOwnThread() const { return ::GetCurrentThreadId() == m_threadId; }
    // False when the work could not be queued (it is then dropped).
    bool Post(std::function<void()> work);
    // Runs the work on the owner thread and returns once it has run (at once
    // on the owner thread itself); false when it could not be handed over.
    bool Send(std::function<void()> work);
    HWND Window() const { return m_hwnd; }

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void RunQueued();

    DWORD m_threadId;
    HWND m_hwnd = nullptr;
    std::mutex m_lock;
    // The work itself stays here: the window's message is only a wake-up,
    // which any process may post.
    std::deque<std::function<void()>> m_work;
};

}  // namespace OvMMPlayer::Option
