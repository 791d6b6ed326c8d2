#pragma once
// Runs work on the thread that created the poster, through a message-only
// window, so another thread can hand work over without waiting for it.
#include <windows.h>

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

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    DWORD m_threadId;
    HWND m_hwnd = nullptr;
    std::mutex m_lock;
};

}  // namespace OvMMPlayer::Option
