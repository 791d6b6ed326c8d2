#include "player/settings/ui_thread_poster.h"

namespace OvMMPlayer::Option {

namespace {

constexpr UINT kRunMessage = WM_APP + 0x31;
constexpr wchar_t kClassName[] = L"VazOptionUiPoster";

using Work = std::function<void()>;

}  // namespace

UiThreadPoster::UiThreadPoster() : m_threadId(::GetCurrentThreadId())
{
    WNDCLASSEXW wc = {sizeof(wc)};
    wc.lpfnWndProc = &UiThreadPoster::WndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);  // fails harmlessly when already registered
    m_hwnd = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

UiThreadPoster::~UiThreadPoster()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_hwnd)
        return;
    MSG msg;
    while (::PeekMessageW(&msg, m_hwnd, kRunMessage, kRunMessage, PM_REMOVE))
        delete reinterpret_cast<Work*>(msg.lParam);
    ::DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
}

bool UiThreadPoster::Post(std::function<void()> work)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_hwnd)
        return false;
    auto* item = new Work(std::move(work));
    if (::PostMessageW(m_hwnd, kRunMessage, 0, reinterpret_cast<LPARAM>(item)))
        return true;
    delete item;
    return false;
}

LRESULT CALLBACK UiThreadPoster::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kRunMessage) {
        Work* item = reinterpret_cast<Work*>(lParam);
        (*item)();
        delete item;
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace OvMMPlayer::Option
