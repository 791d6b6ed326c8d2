// The view's timers, input and hand-over in the main frame as the program
// makes it, on real graphs.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include "framework/threading/singleton.h"
#include "player/app/graph_binding.h"
#include "player/app/input_codes.h"
#include "player/app/main_frame.h"
#include "player/app/player_binding.h"
#include "player/commands/command_handler.h"
#include "player/commands/key_mapper.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/graph/filter_director.h"
#include "player/playback/player.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/skin/skin_section_window.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"

using AppTest::Clip;
using AppTest::GraphState;
using AppTest::PumpUntil;
using AppTest::TextOf;

namespace {

// A key as the keyboard delivers it: the scan code in bits 16 to 23.
LPARAM KeyData(UINT vk)
{
    return static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) << 16 | 1);
}

void SetCtrl(bool down)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

bool PutText(HWND owner, const wchar_t* text)
{
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(block), text, bytes);
    GlobalUnlock(block);
    const bool put = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    return put;
}

template <class T>
T* Widget(CPlayView* view, const wchar_t* section, const wchar_t* id)
{
    CSkinWnd* host = FindSkinSection(view, section);
    return host ? dynamic_cast<T*>(host->FindWidget(id)) : nullptr;
}

class PlayViewShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BindGraphToPlayer();
        BindPlayerToView();
        frame = new CMainFrame;
        ASSERT_TRUE(
            frame->Create(L"", L"VazPlayer", 0x900B0000, CRect(100, 100, 700, 500), nullptr, nullptr, 0, nullptr));
        frame->ShowWindow(SW_SHOW);
        hwnd = frame->m_hWnd;
        view = frame->GetPlayView();
    }
    void TearDown() override
    {
        SetCtrl(false);
        EXPECT_TRUE(AppTest::CloseFrame(hwnd));
    }
    bool OpenAndRun(const wchar_t* name)
    {
        const std::wstring clip = Clip(name);
        return !clip.empty() && view->OpenFile(clip.c_str(), false) &&
               PumpUntil([] { return GraphState() == State_Running; }, 10000);
    }

    CMainFrame* frame = nullptr;
    HWND hwnd = nullptr;
    CPlayView* view = nullptr;
};

}  // namespace

TEST_F(PlayViewShellTest, TimersMoveTheTimeDisplaySeekBarAndClock)
{
    auto* time = Widget<KW::Window::UI::XDigit>(view, L"control", L"time_status");
    auto* seek = Widget<KW::Window::UI::XProgress>(view, L"control", L"seek");
    auto* clock = Widget<KW::Window::UI::XDigit>(view, L"top", L"clock");
    ASSERT_NE(time, nullptr);
    ASSERT_NE(seek, nullptr);
    ASSERT_NE(clock, nullptr);
    // Without media the bar stays off.
    PumpUntil([] { return false; }, 300);
    EXPECT_FALSE(seek->IsEnabled());

    ASSERT_TRUE(OpenAndRun(L"app_clip.avi"));
    const int stop = static_cast<int>(view->GetPlayer()->GetStopTime());
    ASSERT_GT(stop, 1);
    CString expectedStop;
    expectedStop.Format(L"/00:00:%02d", stop);
    EXPECT_TRUE(PumpUntil([&] { return time->GetDigitText().Find(L"00:00:01/") == 0; }, 5000))
        << time->GetDigitText().GetString();
    EXPECT_NE(time->GetDigitText().Find(expectedStop), -1) << time->GetDigitText().GetString();
    EXPECT_TRUE(seek->IsEnabled());
    EXPECT_EQ(seek->GetRange(), static_cast<int>(view->GetPlayer()->GetDuration()));
    EXPECT_GE(seek->GetPos(), 1);
    EXPECT_EQ(seek->GetSecondPos(), stop);
    // The clock widget shows the local time.
    EXPECT_TRUE(PumpUntil([&] { return clock->GetDigitText().GetLength() == 8; }, 2000));
    EXPECT_EQ(clock->GetDigitText()[2], L':');

    EXPECT_TRUE(view->Stop());
    EXPECT_STREQ(time->GetDigitText().GetString(), L"00:00:00/00:00:00");
    EXPECT_EQ(seek->GetPos(), 0);
}

TEST_F(PlayViewShellTest, KeysWheelAndClicksRunTheirBindingsWithTheModifiersHeld)
{
    // Commands of our own, bound to the codes under test, record what ran.
    std::vector<int> ran;
    OvMMPlayer::PlayerHandler* handler = view->GetPlayerHandler();
    for (int command : {0x7F01, 0x7F02, 0x7F03, 0x7F04, 0x7F05})
        handler->GetCommandHandler()->RegisterHandler(command, [&ran, command] { ran.push_back(command); });
    OvMMPlayer::KeyMapper& keys = handler->GetKeyMap();
    keys.AddBinding('K', 0x7F01);
    keys.AddBinding(OvMMPlayer::kKeyCtrl | 'K', 0x7F02);
    keys.AddBinding(VK_NUMPAD5, 0x7F03);
    keys.AddBinding(OvMMPlayer::kKeyCtrl | OvMMPlayer::kKeyShift | 'V', 0x7F04);
    keys.AddBinding(kInputWheelBackward, 0x7F05);

    // A key-down on the main window runs the physical key's binding.
    frame->SendMessage(WM_KEYDOWN, 'K', KeyData('K'));
    SetCtrl(true);
    EXPECT_EQ(view->FilterMessage(hwnd, WM_KEYDOWN, 'K', KeyData('K'), 0), 0);
    // The keypad keeps its own code whatever the scan code says.
    SetCtrl(false);
    EXPECT_EQ(view->FilterMessage(hwnd, WM_KEYDOWN, VK_NUMPAD5, KeyData('5'), 0), 0);
    // Ctrl+Shift+V is no paste: its binding runs.
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_CONTROL] = state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
    EXPECT_EQ(view->FilterMessage(hwnd, WM_KEYDOWN, 'V', KeyData('V'), 0), 0);
    state[VK_CONTROL] = state[VK_SHIFT] = 0;
    SetKeyboardState(state);
    // The wheel runs wherever the pointer is; a command that ran consumes it.
    EXPECT_EQ(view->FilterMessage(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0, 0), 0);
    EXPECT_EQ(view->GetInputCode(), 0u);
    EXPECT_EQ(ran, (std::vector<int>{0x7F01, 0x7F02, 0x7F03, 0x7F04, 0x7F05}));

    // Unbound system keys go on to the system; input methods never compose here.
    EXPECT_EQ(view->FilterMessage(hwnd, WM_SYSKEYDOWN, 'J', KeyData('J'), 0), 1);
    EXPECT_EQ(view->FilterMessage(hwnd, WM_IME_CHAR, 'a', 0, 0), 0);
    EXPECT_EQ(view->FilterMessage(hwnd, WM_SIZE, 0, 0, 0), 1);
    // A click released away from its press point is a drag: it stays pending.
    view->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(-50, -50));
    view->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(-50, -50));
    EXPECT_EQ(view->GetInputCode(), kInputRightClick);
    EXPECT_EQ(MapAppCommandToKey(APPCOMMAND_MEDIA_PLAY_PAUSE), 0xB3u);
    EXPECT_EQ(MapAppCommandToKey(0), 0u);
    EXPECT_EQ(MapAppCommandToKey(19), 0u);
}

TEST_F(PlayViewShellTest, PasteOpensAnAddressOfAKnownSchemeAndCtrlShiftVIsNoPaste)
{
    ASSERT_TRUE(PutText(hwnd, L"  http://127.0.0.1:1/nothing.avi"));
    SetCtrl(true);
    // Blanks before the scheme: nothing opens, the key is still consumed.
    EXPECT_EQ(view->FilterMessage(hwnd, WM_KEYDOWN, 'V', KeyData('V'), 0), 0);
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(view->GetPlayer(), nullptr);
    EXPECT_EQ(TextOf(hwnd), std::wstring(CMainFrame::DefaultTitle().GetString()));

    // A scheme in capitals opens the whole text; nothing answers there.
    ASSERT_TRUE(PutText(hwnd, L"HTTP://127.0.0.1:1/nothing.avi"));
    EXPECT_EQ(view->FilterMessage(hwnd, WM_KEYDOWN, 'V', KeyData('V'), 0), 0);
    EXPECT_TRUE(PumpUntil([&] { return TextOf(hwnd) == L"Error: nothing.avi"; }, 20000)) << TextOf(hwnd);
    SetCtrl(false);
}
