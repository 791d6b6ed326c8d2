#pragma once
// What the subtitle exchange tests share: the web host setting pointed at a
// test server, and a hidden window that records the worker's answers,
// taking the texts it is given.
#include <windows.h>

#include <string>
#include <vector>

#include "player/web/testing/web_host_setting.h"

namespace SubtitleWebTest {

using WebTest::SetWebHost;

struct Answer {
    UINT message = 0;
    WPARAM percent = 0;
    LPARAM flag = 0;
    std::wstring first, second;  // the texts the message carried
};

class NotifyWindow {
public:
    NotifyWindow();
    ~NotifyWindow();
    HWND hwnd() const { return m_hwnd; }
    // Pumps until an answer of that message arrived (true) or timeoutMs passed.
    bool WaitFor(UINT message, DWORD timeoutMs);
    // Pumps for the time given.
    void Pump(DWORD ms);
    std::vector<Answer> answers;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND m_hwnd = nullptr;
};

}  // namespace SubtitleWebTest
