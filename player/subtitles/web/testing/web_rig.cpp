#include "player/subtitles/web/testing/web_rig.h"

#include "player/subtitles/web/message_text.h"
#include "player/subtitles/web/work_thread.h"
#include "player/web/web_config.h"

using namespace OvMMPlayer::SubtitleWeb;

namespace SubtitleWebTest {

NotifyWindow::NotifyWindow()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SubtitleWebTestNotify";
    ::RegisterClassW(&wc);
    m_hwnd = ::CreateWindowW(wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    ::SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

NotifyWindow::~NotifyWindow()
{
    ::DestroyWindow(m_hwnd);
}

LRESULT CALLBACK NotifyWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<NotifyWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self ||
        (message != kMsgSubtitleCheckAnswer && message != kMsgSubtitleSaved && message != kMsgSubtitleProgress))
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    Answer answer;
    answer.message = message;
    if (message == kMsgSubtitleCheckAnswer) {
        answer.first = TakeMessageText(wParam);
        answer.flag = lParam;
    } else if (message == kMsgSubtitleSaved) {
        answer.first = TakeMessageText(wParam);
        answer.second = TakeMessageText(static_cast<UINT_PTR>(lParam));
    } else {
        answer.percent = wParam;
        answer.first = TakeMessageText(static_cast<UINT_PTR>(lParam));
    }
    self->answers.push_back(answer);
    return 0;
}

bool NotifyWindow::WaitFor(UINT message, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        for (const Answer& answer : answers)
            if (answer.message == message)
                return true;
        if (::GetTickCount() - start >= timeoutMs)
            return false;
        Pump(10);
    }
}

void NotifyWindow::Pump(DWORD ms)
{
    const DWORD start = ::GetTickCount();
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (::GetTickCount() - start < ms);
}

}  // namespace SubtitleWebTest
