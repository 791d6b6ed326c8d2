#include "player/settings/ui_thread_poster.h"

namespace OvMMPlayer::Option {

namespace {

constexpr UINT kRunMessage = WM_APP + 0x31;
constexpr wchar_t kClassName[] = L"VazOptionUiPoster";

}  // namespace

UiThreadPoster::UiThreadPoster() : m_threadId(::GetCurrentThreadId())
{
    WNDCLASSEXW wc = {sizeof(wc)};
    wc.lpfnWndProc = &UiThreadPoster::WndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);  // fails harmlessly when already registered
    m_hwnd = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (m_hwnd)
        ::SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

UiThreadPoster::~UiThreadPoster()
{
    std::deque<std::function<void()>> dropped;
    std::lock_guard<std::mutex> guard(m_lock);
    dropped.swap(m_work);
    if (!m_hwnd)
        return;
    ::SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    ::DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
}

bool UiThreadPoster::Post(std::function<void()> work)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_hwnd)
        return false;
    m_work.push_back(std::move(work));
    // One wake-up is enough for all queued work; a lost one is caught by the next.
    if (m_work.size() == 1 && !::PostMessageW(m_hwnd, kRunMessage, 0, 0)) {
        m_work.pop_back();
        return false;
    }
    return true;
}

bool UiThreadPoster::Send(std::function<void()> work)
{
    if (IsOwnThread()) {
        if (work)
            work();
        return true;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_hwnd)
            return false;
        m_work.push_back(std::move(work));
    }
    // The owner runs the queue up to its end, this work included, before
    // the send returns.
    return ::SendMessageW(m_hwnd, kRunMessage, 0, 0) == 0;
}

void UiThreadPoster::RunQueued()
{
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_work.empty())
                return;
            work = std::move(m_work.front());
            m_work.pop_front();
        }
        if (work)
            work();
    }
}

LRESULT CALLBACK UiThreadPoster::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kRunMessage) {
        // The message's parameters are ignored: they may come from anywhere.
        if (auto* self = reinterpret_cast<UiThreadPoster*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            self->RunQueued();
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace OvMMPlayer::Option
