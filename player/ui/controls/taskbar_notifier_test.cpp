// The taskbar notifier: its timers under Xvfb (which has no taskbar: the
// bottom branch), the other sides through the monitor seam with the timer
// steps sent one by one, its state machine, and clicks on it and its children.
#include "player/ui/controls/taskbar_notifier.h"

#include <gtest/gtest.h>

#include "framework/ui/monitor.h"
#include "player/ui/testing/control_rig.h"

using UiTest::ControlParent;

namespace {

RECT g_work{}, g_screen{};

bool FakeMonitor(HWND, RECT* rect, unsigned flags)
{
    *rect = (flags & kMonitorWorkArea) ? g_work : g_screen;
    return true;
}

CRect WindowRectOf(CWnd& wnd)
{
    CRect r;
    wnd.GetWindowRect(&r);
    return r;
}

class NotifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AwayCursor();
        ASSERT_TRUE(notifier.Create(&parent));
        ASSERT_TRUE(notifier.SetSkin(kNotifierSkinBitmap));
        notifier.SetTextFont(L"MS Shell Dlg", 90, 0, 4);
        notifier.SetTextColor(RGB(255, 255, 255), RGB(255, 255, 255));
        notifier.SetTextRect(CRect(10, 40, notifier.GetSkinWidth() - 10, notifier.GetSkinHeight() - 25));
    }
    void TearDown() override
    {
        notifier.DestroyWindow();
        CTaskbarNotifier::SetMonitorRectReader(nullptr);
    }
    // The cursor where no popup of any side comes.
    static void AwayCursor()
    {
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2);
    }
    void Tick(UINT_PTR timer) { notifier.SendMessage(WM_TIMER, timer); }
    // Steps the slide in until it rests; the number of steps taken.
    int SlideIn()
    {
        int steps = 0;
        while (notifier.GetState() != CTaskbarNotifier::kWaiting && steps < 200) {
            Tick(CTaskbarNotifier::kTimerAppear);
            ++steps;
        }
        return steps;
    }

    ControlParent parent;
    CTaskbarNotifier notifier;
};

TEST_F(NotifierTest, SlidesUpOutOfTheBottomAndBackUnderRealTimers)
{
    EXPECT_EQ(201, notifier.GetSkinWidth());
    EXPECT_EQ(116, notifier.GetSkinHeight());
    RECT work{};
    ASSERT_TRUE(GetMonitorRect(nullptr, &work, kMonitorWorkArea));
    notifier.Show(L"A subtitle for this file exists.", true, 200, 300, 200, 5);
    EXPECT_EQ(CTaskbarNotifier::kUp, notifier.GetDirection());
    EXPECT_EQ(8u, notifier.GetShowInterval());  // 200 / (116 / 5)
    EXPECT_EQ(8u, notifier.GetHideInterval());
    EXPECT_TRUE(notifier.IsWindowVisible());
    // Growing out of the work area's bottom edge, never below it.
    const ULONGLONG end = ::GetTickCount64() + 5000;
    while (notifier.GetState() != CTaskbarNotifier::kWaiting && ::GetTickCount64() < end) {
        UiTest::PumpFor(5);
        if (notifier.GetState() != CTaskbarNotifier::kAppearing)
            continue;  // placed from the first step on
        const CRect now = WindowRectOf(notifier);
        EXPECT_EQ(work.bottom, now.bottom);
        EXPECT_EQ(work.right, now.right);
    }
    EXPECT_EQ(CTaskbarNotifier::kWaiting, notifier.GetState());
    EXPECT_EQ(CRect(work.right - 201, work.bottom - 116, work.right, work.bottom), WindowRectOf(notifier));
    while (notifier.GetState() != CTaskbarNotifier::kHidden && ::GetTickCount64() < end + 5000)
        UiTest::PumpFor(5);
    EXPECT_EQ(CTaskbarNotifier::kHidden, notifier.GetState());
    EXPECT_FALSE(notifier.IsWindowVisible());
}

TEST_F(NotifierTest, EachTaskbarSideGivesItsOwnSlide)
{
    CTaskbarNotifier::SetMonitorRectReader(FakeMonitor);
    g_screen = {0, 0, 1024, 768};
    struct Case {
        RECT work;
        int direction;
        POINT start;
        POINT rest;  // where the slide ends
        int steps;
    };
    const Case cases[] = {
        {{0, 0, 1024, 728}, CTaskbarNotifier::kUp, {823, 728}, {823, 612}, 25},
        {{0, 40, 1024, 768}, CTaskbarNotifier::kDown, {823, -76}, {823, 44}, 25},   // 24 steps of 5 pass 116
        {{60, 0, 1024, 768}, CTaskbarNotifier::kRight, {-141, 652}, {64, 652}, 42},  // 41 steps of 5 pass 201
        {{0, 0, 964, 768}, CTaskbarNotifier::kLeft, {964, 652}, {759, 652}, 42},
    };
    for (const Case& c : cases) {
        g_work = c.work;
        notifier.Hide();
        notifier.Show(L"notice", false, 200, 6000, 200, 5);
        EXPECT_EQ(c.direction, notifier.GetDirection());
        Tick(CTaskbarNotifier::kTimerAppear);
        const CRect first = WindowRectOf(notifier);
        const int dx = c.direction == CTaskbarNotifier::kRight ? 5 : c.direction == CTaskbarNotifier::kLeft ? -5 : 0;
        const int dy = c.direction == CTaskbarNotifier::kDown ? 5 : c.direction == CTaskbarNotifier::kUp ? -5 : 0;
        EXPECT_EQ(CPoint(c.start.x + dx, c.start.y + dy), first.TopLeft()) << c.direction;
        EXPECT_EQ(c.steps, 1 + SlideIn()) << c.direction;
        const CRect rest = WindowRectOf(notifier);
        EXPECT_EQ(CPoint(c.rest), rest.TopLeft()) << c.direction;
        EXPECT_EQ(201, rest.Width());
        // Nothing below the work area's bottom.
        EXPECT_EQ(std::min<LONG>(116, c.work.bottom - rest.top), rest.Height()) << c.direction;

        Tick(CTaskbarNotifier::kTimerWait);
        int back = 0;
        while (notifier.GetState() != CTaskbarNotifier::kHidden && back < 200) {
            Tick(CTaskbarNotifier::kTimerDisappear);
            ++back;
        }
        EXPECT_EQ(CTaskbarNotifier::kHidden, notifier.GetState()) << c.direction;
        EXPECT_FALSE(notifier.IsWindowVisible());
    }
}

TEST_F(NotifierTest, NewNoticesAndHoverHoldIt)
{
    CTaskbarNotifier::SetMonitorRectReader(FakeMonitor);
    g_screen = {0, 0, 1024, 768};
    g_work = {0, 0, 1024, 728};
    notifier.Show(L"first", false, 200, 6000, 200, 5);
    for (int i = 0; i < 5; ++i)
        Tick(CTaskbarNotifier::kTimerAppear);
    // While appearing: the new text, still sliding.
    notifier.Show(L"second", false, 200, 6000, 200, 5);
    EXPECT_EQ(L"second", notifier.GetText());
    EXPECT_EQ(CTaskbarNotifier::kAppearing, notifier.GetState());
    SlideIn();
    Tick(CTaskbarNotifier::kTimerWait);
    Tick(CTaskbarNotifier::kTimerDisappear);
    Tick(CTaskbarNotifier::kTimerDisappear);
    EXPECT_EQ(CTaskbarNotifier::kDisappearing, notifier.GetState());
    EXPECT_EQ(622, WindowRectOf(notifier).top);
    // While sliding back: straight to the shown place with the new text.
    notifier.Show(L"third", false, 200, 6000, 200, 5);
    EXPECT_EQ(CRect(823, 612, 1024, 728), WindowRectOf(notifier));
    EXPECT_EQ(L"third", notifier.GetText());

    // The mouse over it holds it after the stay time.
    Tick(CTaskbarNotifier::kTimerWait);
    ::SetCursorPos(900, 650);
    for (int i = 0; i < 5; ++i)
        Tick(CTaskbarNotifier::kTimerDisappear);
    EXPECT_EQ(CRect(823, 612, 1024, 728), WindowRectOf(notifier));
    AwayCursor();
    Tick(CTaskbarNotifier::kTimerDisappear);
    EXPECT_EQ(617, WindowRectOf(notifier).top);
}

TEST_F(NotifierTest, ClicksCloseAndTheCheckBox)
{
    EXPECT_EQ(CRect(201 - 13 - 5, 5, 201 - 5, 18), [&] {
        CRect r = WindowRectOf(notifier.CloseButton());
        notifier.ScreenToClient(&r);
        return r;
    }());
    EXPECT_TRUE(notifier.CheckBox().IsCheckStyle());

    // Its first step, at once: the real timer may come late on a loaded machine.
    notifier.Show(L"notice", true, 200, 6000, 200, 5);
    Tick(CTaskbarNotifier::kTimerAppear);
    notifier.CheckBox().SendMessage(BM_CLICK);
    notifier.CheckBox().SendMessage(BM_CLICK);
    UiTest::PumpFor(20);
    auto heard = parent.Heard(kMsgNotifierEvent);
    ASSERT_EQ(2u, heard.size());
    EXPECT_EQ(1u, heard[0].wParam);
    EXPECT_EQ(1, heard[0].lParam);
    EXPECT_EQ(0, heard[1].lParam);
    EXPECT_NE(CTaskbarNotifier::kHidden, notifier.GetState());

    // A click on a clickable popup tells the parent and hides it.
    parent.Forget();
    notifier.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 60));
    UiTest::PumpFor(20);
    heard = parent.Heard(kMsgNotifierEvent);
    ASSERT_EQ(1u, heard.size());
    EXPECT_EQ(0u, heard[0].wParam);
    EXPECT_EQ(CTaskbarNotifier::kHidden, notifier.GetState());

    // Not clickable: nothing.
    parent.Forget();
    notifier.Show(L"notice", false, 200, 6000, 200, 5);
    Tick(CTaskbarNotifier::kTimerAppear);
    notifier.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 60));
    UiTest::PumpFor(20);
    EXPECT_TRUE(parent.Heard(kMsgNotifierEvent).empty());
    EXPECT_NE(CTaskbarNotifier::kHidden, notifier.GetState());

    // The close button hides it from any state.
    notifier.CloseButton().SendMessage(BM_CLICK);
    EXPECT_EQ(CTaskbarNotifier::kHidden, notifier.GetState());
    EXPECT_FALSE(notifier.IsWindowVisible());

    // A skin that cannot be loaded: false, the size kept.
    EXPECT_FALSE(notifier.SetSkin(9003));
    EXPECT_EQ(201, notifier.GetSkinWidth());
}

}  // namespace
