// The view's mouse work with the real cursor (a display of its own): the
// main window dragged by the video area, the render window's forwarded
// mouse, sizing from the border zones, and clicks of the real mouse buttons.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "player/app/input_codes.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/commands/command_handler.h"
#include "player/commands/key_mapper.h"
#include "player/settings/pages/page_shortcut.h"
#include "player/settings/values.h"

namespace {

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
HWND g_watched = nullptr;
std::vector<Seen> g_seen;

LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && msg->hwnd == g_watched && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST)
        g_seen.push_back({msg->message, msg->wParam, msg->lParam});
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class PlayViewCursorTest : public AppTest::ViewFrameTest {
protected:
    void SetUp() override
    {
        AppTest::ViewFrameTest::SetUp();
        main = hwnd;
        frame->SetWindowPos(nullptr, 100, 100, 600, 400, SWP_NOZORDER);
        // The view is laid out in messages of its own after the move (later
        // on a loaded machine, and for the first window of the program).
        AppTest::PumpUntil(
            [&] {
                const RECT area = view->GetVideoArea();
                return ::PtInRect(&area, POINT{300, 200}) != FALSE;
            },
            5000);
        AppTest::PumpUntil([] { return false; }, 100);
    }
    // The cursor over a point of the view's client area.
    POINT CursorAt(int x, int y)
    {
        POINT screen{x, y};
        ClientToScreen(view->m_hWnd, &screen);
        SetCursorPos(screen.x, screen.y);
        return screen;
    }
    RECT MainRect() const
    {
        RECT r{};
        GetWindowRect(main, &r);
        return r;
    }
    // The SC_SIZE request a press left in the main window's queue, 0 without one.
    MSG TakeSizeRequest()
    {
        MSG msg{};
        if (!PeekMessageW(&msg, main, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE))
            msg = MSG{};
        return msg;
    }

    HWND main = nullptr;
};

}  // namespace

TEST_F(PlayViewCursorTest, APressAndReleaseInPlaceIsAClickAMoveBetweenDragsTheWindow)
{
    const RECT before = MainRect();
    CursorAt(300, 200);
    ASSERT_TRUE(view->BeginWindowDrag({300, 200}));
    EXPECT_TRUE(view->DragWindow(MK_LBUTTON));
    EXPECT_FALSE(view->EndWindowDrag());
    EXPECT_EQ(MainRect().left, before.left);

    CursorAt(300, 200);
    ASSERT_TRUE(view->BeginWindowDrag({300, 200}));
    SetCursorPos(before.left + 330, before.top + 220);
    EXPECT_TRUE(view->DragWindow(MK_LBUTTON));
    EXPECT_TRUE(view->EndWindowDrag());
    EXPECT_EQ(MainRect().left, before.left + 30);
    EXPECT_EQ(MainRect().top, before.top + 20);
    EXPECT_EQ(MainRect().right - MainRect().left, before.right - before.left);

    // Without the left button the drag ends and later moves do nothing.
    CursorAt(300, 200);
    const RECT now = MainRect();
    ASSERT_TRUE(view->BeginWindowDrag({300, 200}));
    view->DragWindow(0);
    SetCursorPos(now.left + 350, now.top + 250);
    view->DragWindow(MK_LBUTTON);
    EXPECT_FALSE(view->EndWindowDrag());
    EXPECT_EQ(MainRect().left, now.left);
}

TEST_F(PlayViewCursorTest, APressOutsideTheVideoAreaStartsNoDrag)
{
    view->SetVideoAreaExpressions(L"0", L"24", L"#", L"#-76");
    CursorAt(5, 5);
    EXPECT_FALSE(view->BeginWindowDrag({5, 5}));
    EXPECT_TRUE(view->BeginWindowDrag({5, 30}));
    view->EndWindowDrag();
}

TEST_F(PlayViewCursorTest, TheRenderWindowHandsTheMouseToTheViewInTheViewsCoordinates)
{
    CRenderWnd* render = view->GetRenderWindow();
    render->MoveWindow(50, 40, 200, 150);
    render->ShowWindow(SW_SHOW);
    POINT screen{10, 12};
    ClientToScreen(render->m_hWnd, &screen);
    SetCursorPos(screen.x, screen.y);

    g_watched = view->m_hWnd;
    g_seen.clear();
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, Watch, nullptr, GetCurrentThreadId());
    render->SendMessage(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(10, 12));
    render->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(10, 12));
    UnhookWindowsHookEx(hook);
    g_watched = nullptr;

    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(g_seen[0].wParam, static_cast<WPARAM>(MK_SHIFT));
    EXPECT_EQ(g_seen[0].lParam, MAKELPARAM(60, 52));
    EXPECT_EQ(g_seen[1].message, static_cast<UINT>(WM_RBUTTONUP));
    EXPECT_EQ(g_seen[1].lParam, MAKELPARAM(60, 52));
}

TEST_F(PlayViewCursorTest, APressOnTheBorderAsksTheMainWindowToSizeFromThatEdge)
{
    RECT client{};
    view->GetClientRect(&client);
    TakeSizeRequest();
    // Left edge, bottom-right corner.
    const struct {
        POINT at;
        WPARAM command;
    } cases[] = {{{3, client.bottom / 2}, 0xF001}, {{client.right - 2, client.bottom - 2}, 0xF008}};
    for (const auto& c : cases) {
        const POINT screen = CursorAt(c.at.x, c.at.y);
        EXPECT_EQ(view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.at.x, c.at.y)), 1);
        const MSG request = TakeSizeRequest();
        EXPECT_EQ(request.wParam, c.command);
        EXPECT_EQ(request.lParam, MAKELPARAM(screen.x, screen.y));
    }
    // A move over a zone shows the sizing cursor; inside, nothing of this.
    CursorAt(client.right - 3, client.bottom / 2);
    EXPECT_EQ(view->SendMessage(WM_MOUSEMOVE, 0, 0), 1);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));
    CursorAt(client.right / 2, client.bottom / 2);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(TakeSizeRequest().message, 0u);
}

TEST_F(PlayViewCursorTest, NoBorderSizingWhenMaximisedOrInFullScreen)
{
    ShowWindow(main, SW_MAXIMIZE);
    CursorAt(3, 100);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(TakeSizeRequest().message, 0u);
    ShowWindow(main, SW_RESTORE);

    view->SetScreenMode(2);
    ShowWindow(main, SW_RESTORE);  // the mode alone refuses it
    ASSERT_FALSE(IsZoomed(main));
    CursorAt(3, 100);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(TakeSizeRequest().message, 0u);
    view->SetScreenMode(1);
    CursorAt(3, 100);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(TakeSizeRequest().wParam, 0xF001u);
}

namespace {

// Button presses and releases as the mouse delivers them, where the cursor is.
void PressAndRelease(DWORD down, DWORD up)
{
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = down;
    input[1].mi.dwFlags = up;
    SendInput(2, input, sizeof(INPUT));
}

}  // namespace

// Each button's code runs its binding; a second left click at the same
// point within the double-click time is the double click. With the software
// double click on, a single click waits that time first (timer 100) and a
// double click runs only the double click's binding.
TEST_F(PlayViewCursorTest, RealClicksRunTheirBindingsAndTwoQuickOnesAreADoubleClick)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    std::vector<int> ran;
    OvMMPlayer::PlayerHandler* handler = view->GetPlayerHandler();
    for (int command : {0x7F11, 0x7F12, 0x7F13, 0x7F14})
        handler->GetCommandHandler()->RegisterHandler(command, [&ran, command] { ran.push_back(command); });
    OvMMPlayer::KeyMapper& keys = handler->GetKeyMap();
    keys.AddBinding(kInputLeftClick, 0x7F11);
    keys.AddBinding(kInputLeftDoubleClick, 0x7F12);
    keys.AddBinding(kInputMiddleClick, 0x7F13);
    keys.AddBinding(kInputRightClick, 0x7F14);
    auto* software = dynamic_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(1, OvMMPlayer::Option::PageShortcut::kUseSoftwareDblClick));
    ASSERT_NE(software, nullptr);
    const bool saved = software->Get();
    SetForegroundWindow(main);
    const DWORD doubleClick = GetDoubleClickTime();
    const auto settle = [&](DWORD ms) { AppTest::PumpUntil([] { return false; }, ms); };

    software->Set(false);
    CursorAt(300, 200);
    PressAndRelease(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(AppTest::PumpUntil([&] { return ran.size() == 1; }, 2000));
    settle(doubleClick + 100);
    PressAndRelease(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    PressAndRelease(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    settle(doubleClick + 100);
    PressAndRelease(MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP);
    PressAndRelease(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    settle(300);
    EXPECT_EQ(ran, (std::vector<int>{0x7F11, 0x7F11, 0x7F12, 0x7F13, 0x7F14}));
    EXPECT_FALSE(view->IsMenuOpen());  // the right click's command ran: no menu

    ran.clear();
    software->Set(true);
    PressAndRelease(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    settle(doubleClick / 3);
    EXPECT_TRUE(ran.empty());  // still waiting for a second click
    EXPECT_TRUE(AppTest::PumpUntil([&] { return !ran.empty(); }, doubleClick + 1000));
    settle(doubleClick + 100);
    PressAndRelease(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    PressAndRelease(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    settle(doubleClick + 300);
    EXPECT_EQ(ran, (std::vector<int>{0x7F11, 0x7F12}));

    software->Set(saved);
}
