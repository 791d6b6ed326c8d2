// Hidden windows and waiting for the queue's worker, shared by the subtitle tests.
#pragma once

#include <windows.h>

#include <functional>

namespace subtitles_testing {

// A hidden top-level window of the given client size.
inline HWND CreateTestWindow(int width, int height)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VazSubtitleTestWindow";
    RegisterClassW(&wc);  // fails harmlessly when registered already
    RECT r = {0, 0, width, height};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowW(wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, r.right - r.left, r.bottom - r.top, nullptr,
                         nullptr, wc.hInstance, nullptr);
}

// Polls until done() or the time runs out; the last answer.
inline bool WaitFor(const std::function<bool()>& done, DWORD milliseconds = 10000)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > milliseconds)
            return done();
        Sleep(5);
    }
    return true;
}

}  // namespace subtitles_testing
