// A message-only window for tests that counts one message and answers it, so a
// test thread can stand in for the user-interface thread that workers send to.
#pragma once

#include <windows.h>

#include <atomic>

namespace KW::System::Threading::Testing {

class CountingWindow {
public:
    static constexpr UINT kMessage = WM_APP + 0x3A1;
    static constexpr LRESULT kAnswer = 42;

    CountingWindow()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &CountingWindow::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VazCountingTestWindow";
        RegisterClassW(&wc);  // fails harmlessly when already registered
        handle_ =
            CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~CountingWindow() { DestroyWindow(handle_); }
    CountingWindow(const CountingWindow&) = delete;
    CountingWindow& operator=(const CountingWindow&) = delete;

    HWND Handle() const { return handle_; }
    int Count() const { return count_; }
    // From another thread: blocks until the owning thread handles it.
    LRESULT Send() const { return SendMessageW(handle_, kMessage, 0, 0); }

private:
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp)
    {
        if (m == kMessage) {
            auto* self = reinterpret_cast<CountingWindow*>(GetWindowLongPtrW(w, GWLP_USERDATA));
            if (self)
                ++self->count_;
            return kAnswer;
        }
        return DefWindowProcW(w, m, wp, lp);
    }

    HWND handle_ = nullptr;
    std::atomic<int> count_{0};
};

}  // namespace KW::System::Threading::Testing
