/*
 * Gives control tests a real window on the screen and real input to drive it. The parent notes a
 * fixed set of messages before normal handling, and tests read them back through Heard. The mouse
 * helpers inject events into the system queue and then pump, because nothing arrives until this
 * thread dispatches its messages. Key states are set for the calling thread only.
 */
#include "player/ui/testing/control_rig.h"

#include <gtest/gtest.h>

namespace UiTest {

namespace {

bool Recorded(UINT message)
{
    return message == 0x7C29 || message == 0x7789 || message == 0x47B || message == WM_DROPFILES ||
           message == WM_COMMAND;
}

}  // namespace

ControlParent::ControlParent(int width, int height)
{
    // Topmost and brought to the foreground, so that injected clicks land here and not on a window
    // lying above.
    EXPECT_TRUE(CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
                                                            reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                         L"controls", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 120, 120, width, height, nullptr,
                         nullptr));
    ::SetForegroundWindow(m_hWnd);
    PumpFor(20);
}

ControlParent::~ControlParent()
{
    // Destroyed here, while told_ and the WindowProc override still exist; in the base destructor
    // both would be gone.
    DestroyWindow();
    PumpFor(10);
    AfxDeleteTempMaps();
}

std::vector<Told> ControlParent::Heard(UINT message) const
{
    std::vector<Told> found;
    for (const Told& t : told_)
        if (t.message == message)
            found.push_back(t);
    return found;
}

LRESULT ControlParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Recorded(message))
        told_.push_back({message, wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
}

void PumpFor(DWORD ms)
{
    const ULONGLONG end = ::GetTickCount64() + ms;
    MSG msg;
    // The body runs before the clock is checked, so even PumpFor(0) empties the queue once.
    do {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
        ::Sleep(1);
    } while (::GetTickCount64() < end);
}

void RealClick(HWND window, POINT client)
{
    POINT screen = client;
    ::ClientToScreen(window, &screen);
    ::SetCursorPos(screen.x, screen.y);
    // Lets the cursor move be handled before the press arrives.
    PumpFor(10);
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, input, sizeof(INPUT));
    PumpFor(60);
}

void RealMove(HWND window, POINT client)
{
    POINT screen = client;
    ::ClientToScreen(window, &screen);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute mouse input spans the primary screen in 65536 steps: x = 960 on a screen 1920 wide
    // becomes 32768.
    input.mi.dx = MulDiv(screen.x, 65536, ::GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = MulDiv(screen.y, 65536, ::GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(input));
    PumpFor(40);
}

void RealButton(bool down)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &input, sizeof(input));
    PumpFor(40);
}

void HoldKeys(std::initializer_list<std::pair<BYTE, bool>> keys)
{
    // The current state is read first so that keys not listed keep theirs.
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    // The high bit means held; writing 0 also clears the toggle bit.
    for (const auto& [key, held] : keys)
        state[key] = held ? 0x80 : 0;
    ::SetKeyboardState(state);
}

COLORREF ClientPixel(HWND window, int x, int y)
{
    HDC dc = ::GetDC(window);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(window, dc);
    return c;
}

}  // namespace UiTest
