// Mouse dispatch in a real host window with real cursor positions.
#include <gtest/gtest.h>

#include <memory>

#include "platform/sqplus/sqplus.h"
#include "player/ui/script/script_manager.h"
#include "player/ui/testing/widget_rig.h"
#include "player/ui/widgets/widget_host.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"

using namespace KW::Window::UI;
using UiTest::Events;
using UiTest::HostRig;

namespace {

// Counts the calls the host procedure makes.
class CountingButton : public XButton {
public:
    void OnMouseMove() override { ++moves; }
    void OnLButtonDown() override { ++downs; XButton::OnLButtonDown(); }
    void OnLButtonUp() override { ++ups; XButton::OnLButtonUp(); }
    void OnMouseEnter() override { ++enters; XButton::OnMouseEnter(); }
    void OnMouseLeave() override { ++leaves; XButton::OnMouseLeave(); }
    void OnCaptureEnd() override { ++captureEnds; XButton::OnCaptureEnd(); }
    void OnClick() override { ++clicks; XButton::OnClick(); }
    int moves = 0, downs = 0, ups = 0, enters = 0, leaves = 0, captureEnds = 0, clicks = 0;
    int Total() const { return moves + downs + ups + enters + leaves + captureEnds + clicks; }
};

SQInteger LogScript(HSQUIRRELVM vm)
{
    const SQChar* text = nullptr;
    sq_getstring(vm, 2, &text);
    UiTest::AddEvent(L"script " + SqPlus::ToWide(text));
    return 0;
}

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptManager* scripts = Singleton<ScriptManager>::Instance();
        SqPlus::SquirrelVM::CreateFunction("Log", LogScript, 2, ".s");
        scripts->RunScriptText(L"function OnPlay() { Log(\"play\"); } function OnPos(n) { Log(\"pos \" + n); }",
                               false);
        Events().clear();
    }

    template <class W>
    std::unique_ptr<W> Make(RECT rect, HWND target = nullptr)
    {
        auto w = std::make_unique<W>();
        w->Attach(rect, rig.Host(), kMsgWidgetNotify, 0);
        if (target)
            w->SetHost(target);
        return w;
    }

    HostRig rig;
};

std::vector<std::wstring> Expect(std::initializer_list<const wchar_t*> texts)
{
    return std::vector<std::wstring>(texts.begin(), texts.end());
}

}  // namespace

TEST_F(DispatchTest, ClickNotifiesThenRunsTheScript)
{
    auto button = Make<CountingButton>({10, 10, 60, 40}, rig.Spy());
    button->SetScriptFunction(L"OnPlay");
    rig.Send(WM_MOUSEMOVE, 20, 20);
    EXPECT_EQ(1, button->GetState());
    EXPECT_TRUE(button->IsHot());
    rig.Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    EXPECT_EQ(2, button->GetState());
    EXPECT_TRUE(button->IsCaptured());
    EXPECT_EQ(rig.HostHandle(), ::GetCapture());
    rig.Send(WM_MOUSEMOVE, 21, 21, MK_LBUTTON);
    EXPECT_EQ(2, button->GetState());
    Events().clear();
    rig.Send(WM_LBUTTONUP, 21, 21);
    EXPECT_EQ(Expect({L"msg 0C89 0", L"script play", L"msg 4922 0"}), Events());
    EXPECT_EQ(1, button->clicks);
    EXPECT_FALSE(button->IsCaptured());
    EXPECT_EQ(nullptr, ::GetCapture());
    ASSERT_EQ(1u, rig.Messages(rig.Spy(), kMsgWidgetNotify).size());
    EXPECT_EQ(reinterpret_cast<LPARAM>(button.get()), rig.Messages(rig.Spy(), kMsgWidgetNotify)[0].lParam);
    // The next move brings the hover back.
    rig.Send(WM_MOUSEMOVE, 22, 20);
    EXPECT_EQ(1, button->GetState());
}

TEST_F(DispatchTest, HoverRestartsOnEveryMoveAndTellsTheHost)
{
    auto button = Make<CountingButton>({10, 10, 60, 40});
    rig.Send(WM_MOUSEMOVE, 20, 20);
    rig.Send(WM_MOUSEMOVE, 22, 20);
    EXPECT_EQ(2, button->enters);
    EXPECT_EQ(1, button->leaves);
    EXPECT_EQ(Expect({L"msg 4922 0", L"msg 4922 0", L"msg 4922 0"}), Events());
    const auto hot = rig.Messages(rig.HostHandle(), kMsgHotChanged);
    ASSERT_EQ(3u, hot.size());
    EXPECT_EQ(1u, hot[0].wParam);
    EXPECT_EQ(0u, hot[1].wParam);
    EXPECT_EQ(1u, hot[2].wParam);
    rig.Send(WM_MOUSELEAVE, 200, 150);
    EXPECT_EQ(0, button->GetState());
}

TEST_F(DispatchTest, ReleaseElsewhereIsNoClick)
{
    auto button = Make<CountingButton>({10, 10, 60, 40}, rig.Spy());
    rig.Send(WM_MOUSEMOVE, 20, 20);
    rig.Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    rig.Send(WM_MOUSEMOVE, 150, 150, MK_LBUTTON);
    EXPECT_EQ(2, button->GetState());  // leave is ignored while captured
    rig.Send(WM_LBUTTONUP, 150, 150);
    EXPECT_EQ(0, button->clicks);
    EXPECT_EQ(1, button->ups);
    EXPECT_EQ(0, button->GetState());
    EXPECT_TRUE(rig.Messages(rig.Spy(), kMsgWidgetNotify).empty());
}

TEST_F(DispatchTest, CaptureEndsOnFocusLoss)
{
    auto button = Make<CountingButton>({10, 10, 60, 40}, rig.Spy());
    rig.Send(WM_MOUSEMOVE, 20, 20);
    rig.Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    ::SendMessageW(rig.HostHandle(), kMsgEndCapture, 0, 0);
    EXPECT_FALSE(button->IsCaptured());
    EXPECT_EQ(0, button->GetState());
    EXPECT_EQ(nullptr, ::GetCapture());
    rig.Send(WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(0, button->clicks);
    EXPECT_TRUE(rig.Messages(rig.Spy(), kMsgWidgetNotify).empty());
}

TEST_F(DispatchTest, LaterWidgetTakesTheCommonArea)
{
    auto lower = Make<CountingButton>({10, 10, 60, 40}, rig.Spy());
    auto upper = Make<CountingButton>({40, 10, 90, 40}, rig.Spy());
    rig.Click(50, 20);
    EXPECT_EQ(0, lower->clicks);
    EXPECT_EQ(0, lower->downs);
    EXPECT_EQ(1, upper->clicks);
    // Both see the moves over them.
    EXPECT_EQ(1, lower->moves);
    EXPECT_EQ(1, upper->moves);
    rig.Click(20, 20);
    EXPECT_EQ(1, lower->clicks);
}

TEST_F(DispatchTest, HiddenAndDisabledWidgetsGetNothing)
{
    auto hidden = Make<CountingButton>({10, 10, 60, 40}, rig.Spy());
    auto disabled = Make<CountingButton>({70, 10, 120, 40}, rig.Spy());
    hidden->SetVisible(false);
    disabled->SetEnabled(false);
    const int before = hidden->Total() + disabled->Total();
    rig.Click(20, 20);
    rig.Click(80, 20);
    ::SendMessageW(rig.HostHandle(), kMsgEndCapture, 0, 0);
    EXPECT_EQ(before, hidden->Total() + disabled->Total());
    EXPECT_TRUE(rig.Messages(rig.Spy(), kMsgWidgetNotify).empty());
}

TEST_F(DispatchTest, CheckButtonRunsItsScriptBeforeTheNotifications)
{
    auto check = Make<XCheckButton>({10, 10, 60, 40}, rig.Spy());
    check->SetScriptFunction(L"OnPlay");
    rig.Send(WM_MOUSEMOVE, 20, 20);
    Events().clear();
    rig.Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    rig.Send(WM_LBUTTONUP, 20, 20);
    rig.Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
    rig.Send(WM_LBUTTONUP, 20, 20);
    EXPECT_EQ(Expect({L"msg 4922 0", L"script play", L"msg 0C89 0", L"msg 7623 1", L"script play", L"msg 0C89 0",
                      L"msg 7623 0"}),
              Events());
    // Mirroring a state sends 0x7623 alone and runs no script.
    Events().clear();
    check->SetCheck(true);
    check->SetCheck(true);
    EXPECT_EQ(Expect({L"msg 7623 1"}), Events());
    EXPECT_TRUE(check->GetCheck());
}

TEST_F(DispatchTest, SliderDragMovesNotifiesAndCallsItsScript)
{
    class Slider : public XProgress {
    public:
        void Thumb(int w) { m_thumbWidth = w; }
    };
    auto slider = Make<Slider>({0, 100, 100, 120}, rig.Spy());
    slider->Thumb(10);
    slider->SetScriptFunction(L"OnPos");
    rig.Send(WM_MOUSEMOVE, 55, 110);
    Events().clear();
    rig.Send(WM_LBUTTONDOWN, 55, 110, MK_LBUTTON);
    EXPECT_EQ(54, slider->GetPos());
    EXPECT_EQ(Expect({L"msg 4922 0", L"msg 4923 0", L"msg 0C89 0", L"script pos 54"}), Events());
    EXPECT_FALSE(slider->SetPos(10));  // the user holds it
    EXPECT_EQ(54, slider->GetPos());
    const auto hover = rig.Messages(rig.HostHandle(), kMsgSliderHover);
    ASSERT_FALSE(hover.empty());
    EXPECT_EQ(54, hover.back().lParam);
    ::SendMessageW(rig.HostHandle(), kMsgEndCapture, 0, 0);
    EXPECT_TRUE(slider->SetPos(10));
    EXPECT_EQ(0, slider->GetState());
}

TEST_F(DispatchTest, HandlerThatDeletesTheWidgetEndsTheDispatchSafely)
{
    static std::unique_ptr<XButton> doomed;
    static WNDPROC spyProc = nullptr;
    doomed = Make<XButton>({10, 10, 60, 40}, rig.Spy());
    auto after = Make<CountingButton>({200, 10, 250, 40});
    spyProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        rig.Spy(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == kMsgWidgetNotify)
                doomed.reset();
            return ::CallWindowProcW(spyProc, w, m, wp, lp);
        })));
    rig.Click(20, 20);
    EXPECT_EQ(nullptr, doomed);
    EXPECT_EQ(1u, WidgetHost::WidgetsOf(rig.HostHandle()).size());
    rig.Click(210, 20);
    EXPECT_EQ(1, after->clicks);
    ::SetWindowLongPtrW(rig.Spy(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(spyProc));
}

TEST_F(DispatchTest, HostProcedureIsKeptAndPutBack)
{
    const LONG_PTR own = ::GetWindowLongPtrW(rig.HostHandle(), GWLP_WNDPROC);
    auto first = Make<XButton>({10, 10, 60, 40});
    EXPECT_NE(own, ::GetWindowLongPtrW(rig.HostHandle(), GWLP_WNDPROC));
    auto second = std::make_unique<XButton>();
    EXPECT_FALSE(second->Attach({70, 10, 120, 40}, rig.Host(), kMsgWidgetNotify, 0));
    // The first widget may go first; the host's own procedure still runs.
    first.reset();
    ::SendMessageW(rig.HostHandle(), WM_USER, 0, 0);
    EXPECT_EQ(1u, rig.Messages(rig.HostHandle(), WM_USER).size());
    second.reset();
    EXPECT_EQ(own, ::GetWindowLongPtrW(rig.HostHandle(), GWLP_WNDPROC));
    EXPECT_TRUE(WidgetHost::WidgetsOf(rig.HostHandle()).empty());
}

TEST_F(DispatchTest, ClickableStaticNotifiesAndPlainOneDoesNot)
{
    auto plain = std::make_unique<XStatic>();
    plain->AttachStatic({10, 10, 60, 40}, rig.Host());
    plain->SetHost(rig.Spy());
    rig.Click(20, 20);
    EXPECT_TRUE(rig.Messages(rig.Spy(), kMsgWidgetNotify).empty());
    auto clickable = Make<XStatic>({70, 10, 120, 40}, rig.Spy());
    rig.Click(80, 20);
    EXPECT_EQ(1u, rig.Messages(rig.Spy(), kMsgWidgetNotify).size());
    EXPECT_FALSE(clickable->IsHot());
}

TEST_F(DispatchTest, DestroyedHostForgetsItsWidgets)
{
    HWND other = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    CWnd wrapper;
    wrapper.Attach(other);
    auto widget = std::make_unique<CountingButton>();
    EXPECT_TRUE(widget->Attach({0, 0, 10, 10}, &wrapper, kMsgWidgetNotify, 0));
    wrapper.Detach();
    EXPECT_TRUE(::DestroyWindow(other));
    EXPECT_TRUE(WidgetHost::WidgetsOf(other).empty());
    widget.reset();
}

TEST_F(DispatchTest, InteractiveKindsAskTheHostForTheHandCursor)
{
    auto button = Make<XButton>({10, 10, 60, 40});
    auto still = std::make_unique<XStatic>();
    still->AttachStatic({70, 10, 120, 40}, rig.Host());
    rig.MoveCursor(20, 20);
    EXPECT_TRUE(button->OnSetCursor());
    const auto asked = rig.Messages(rig.HostHandle(), kMsgWantHandCursor);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(reinterpret_cast<WPARAM>(button.get()), asked[0].wParam);
    rig.MoveCursor(80, 20);
    EXPECT_FALSE(button->OnSetCursor());
    EXPECT_FALSE(still->OnSetCursor());
    rig.MoveCursor(20, 20);
    button->SetEnabled(false);
    EXPECT_FALSE(button->OnSetCursor());
    EXPECT_EQ(1u, rig.Messages(rig.HostHandle(), kMsgWantHandCursor).size());
}
