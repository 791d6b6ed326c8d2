// Screen modes as the view takes and leaves them: the configured monitor out
// of the monitor list (a fake list: the virtual display has one monitor),
// the restores on the way back, and the return to the window mode when the
// media ends or is stopped.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include "framework/ui/monitor.h"
#include "platform/mfcwin/multimon.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/playback/player.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/values.h"

using AppTest::Clip;
using AppTest::GraphState;
using AppTest::PumpUntil;
using OvMMPlayer::Option::GetOptionValue;
using OvMMPlayer::Option::PageGeneral;
using OvMMPlayer::Option::PagePlay;
using OvMMPlayer::Option::ValueBool;
using OvMMPlayer::Option::ValueInt;
using OvMMPlayer::Option::ValueString;

namespace {

template <class T>
T* OptionAt(int page, int value)
{
    return dynamic_cast<T*>(GetOptionValue(page, value));
}

RECT WindowRect(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

class ScreenModes : public AppTest::ViewFrameTest {
protected:
    void SetUp() override
    {
        AppTest::ViewFrameTest::SetUp();
        ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
        ASSERT_TRUE(view->OpenFile(Clip(L"app_clip.avi").c_str(), false));
        ASSERT_TRUE(PumpUntil([] { return GraphState() == State_Running; }, 10000));
        frame->SetWindowPos(nullptr, 60, 50, 520, 410, SWP_NOZORDER);
        PumpUntil([] { return false; }, 100);
    }
    void TearDown() override
    {
        CMonitors::SetFakeList({});
        if (view && ::IsWindow(hwnd)) {
            view->SetScreenMode(1);
            view->Stop();
        }
        AppTest::ViewFrameTest::TearDown();
    }
    void Settle() { PumpUntil([] { return false; }, 200); }
};

}  // namespace

// The monitor named by the Play option is looked up by device name in the
// monitor list; a name not in the list, and the current-monitor name, give
// the monitor nearest to the view.
TEST_F(ScreenModes, FullScreenGoesOntoTheNamedMonitorElseTheNearestOne)
{
    RECT nearest;
    ASSERT_TRUE(GetMonitorRect(hwnd, &nearest, 0));
    const RECT second{nearest.right, 0, nearest.right + 800, 600};
    CMonitors::SetFakeList({{L"\\\\.\\DISPLAY1", nearest, nearest, true}, {L"\\\\.\\DISPLAY2", second, second, false}});
    auto* monitor = OptionAt<ValueString>(4, PagePlay::kFullScreenMonitor);
    ASSERT_NE(monitor, nullptr);
    const CString saved = monitor->Get();

    struct Case {
        const wchar_t* name;
        RECT expected;
    } const cases[] = {
        {L"\\\\.\\display2", second},  // case ignored
        {L"\\\\.\\DISPLAY9", nearest},
        {L"##CURRENT_MONITOR##", nearest},
    };
    for (const Case& c : cases) {
        monitor->FromString(c.name);
        view->SetScreenMode(2);
        Settle();
        const RECT window = WindowRect(hwnd);
        EXPECT_TRUE(EqualRect(&window, &c.expected))
            << ::testing::PrintToString(std::wstring(c.name)) << " " << window.left << "," << window.top << " "
            << window.right << "," << window.bottom;
        view->SetScreenMode(1);
        Settle();
        const RECT back = WindowRect(hwnd);
        EXPECT_EQ(back.left, 60);
        EXPECT_EQ(back.right - back.left, 520);
    }
    monitor->FromString(saved);
}

// Each way back restores what the way in changed: the placement from full
// screen and compact mode, the aspect option mode 4 lent, and from full
// screen the mode it came from is remembered across modes 2 to 4.
TEST_F(ScreenModes, EachWayBackRestoresWhatTheWayInChanged)
{
    auto* aspect = OptionAt<ValueInt>(14, 2);
    ASSERT_NE(aspect, nullptr);
    aspect->Set(3);
    RECT monitor;
    ASSERT_TRUE(GetMonitorRect(hwnd, &monitor, 0));

    view->SetScreenMode(5);
    Settle();
    EXPECT_EQ(view->GetScreenMode(), 5);
    view->SetScreenMode(2);
    Settle();
    EXPECT_EQ(view->GetPreviousScreenMode(), 5);
    RECT window = WindowRect(hwnd);
    EXPECT_TRUE(EqualRect(&window, &monitor));
    view->SetScreenMode(4);  // within full screen: the way back stays mode 5
    EXPECT_EQ(aspect->Get(), 1);
    EXPECT_EQ(view->GetPreviousScreenMode(), 5);
    view->SetScreenMode(3);
    EXPECT_EQ(aspect->Get(), 3);
    view->SetScreenMode(5);
    Settle();
    EXPECT_FALSE(::IsZoomed(hwnd));
    view->SetScreenMode(1);
    Settle();
    window = WindowRect(hwnd);
    EXPECT_EQ(window.left, 60);
    EXPECT_EQ(window.top, 50);
    EXPECT_EQ(window.right - window.left, 520);
    EXPECT_EQ(window.bottom - window.top, 410);
    EXPECT_EQ(aspect->Get(), 3);
}

// At the end of the media (no next entry) with RestoreWindowOnPlayEnd, full
// screen goes back to the window mode it came from, the window 640 x 480;
// without the option it stays. A stop does the same with RestoreWindowOnCloseMedia.
TEST_F(ScreenModes, TheEndOrAStopReturnsToTheWindowModeWhenTheOptionsSay)
{
    OvMMPlayer::PlayerHandler* handler = view->GetPlayerHandler();
    OvMMPlayer::PlaylistPeer* playlist = handler->GetPlaylist();
    handler->SetPlaylist(nullptr);  // no next entry
    auto* onEnd = OptionAt<ValueBool>(0, PageGeneral::kRestoreWindowOnPlayEnd);
    auto* onClose = OptionAt<ValueBool>(0, PageGeneral::kRestoreWindowOnCloseMedia);
    ASSERT_NE(onEnd, nullptr);
    ASSERT_NE(onClose, nullptr);
    const bool savedEnd = onEnd->Get(), savedClose = onClose->Get();
    const auto playToTheEnd = [&] {
        const double duration = view->GetPlayer()->GetDuration();
        EXPECT_TRUE(view->Seek(duration - 0.5));
        return PumpUntil([&] { return view->GetPlayer() == nullptr; }, 10000);
    };

    onEnd->Set(false);
    onClose->Set(false);
    view->SetScreenMode(2);
    ASSERT_TRUE(playToTheEnd());
    Settle();
    EXPECT_EQ(view->GetScreenMode(), 2);

    onEnd->Set(true);
    ASSERT_TRUE(view->OpenFile(Clip(L"app_clip.avi").c_str(), false));
    ASSERT_TRUE(PumpUntil([] { return GraphState() == State_Running; }, 10000));
    ASSERT_TRUE(playToTheEnd());
    Settle();
    EXPECT_EQ(view->GetScreenMode(), 1);
    RECT window = WindowRect(hwnd);
    EXPECT_EQ(window.right - window.left, 640);
    EXPECT_EQ(window.bottom - window.top, 480);

    onEnd->Set(false);
    ASSERT_TRUE(view->OpenFile(Clip(L"app_clip.avi").c_str(), false));
    ASSERT_TRUE(PumpUntil([] { return GraphState() == State_Running; }, 10000));
    view->SetScreenMode(5);
    view->SetScreenMode(3);
    Settle();
    view->Stop();
    Settle();
    EXPECT_EQ(view->GetScreenMode(), 3);
    ASSERT_TRUE(view->OpenFile(Clip(L"app_clip.avi").c_str(), false));
    ASSERT_TRUE(PumpUntil([] { return GraphState() == State_Running; }, 10000));
    onClose->Set(true);
    view->Stop();
    Settle();
    EXPECT_EQ(view->GetScreenMode(), 5);
    window = WindowRect(hwnd);
    EXPECT_EQ(window.right - window.left, 640);

    onEnd->Set(savedEnd);
    onClose->Set(savedClose);
    handler->SetPlaylist(playlist);
}
