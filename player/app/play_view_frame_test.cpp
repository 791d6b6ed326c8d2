// The view's panels and the main window through the messages the system
// sends the real frame: a minimise hides the open panels, a restore brings
// them back; topmost; and the media that played before an update resumed
// once through the application's profile.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/playback/player.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"

using AppTest::Clip;
using AppTest::PumpUntil;

namespace {

class PlayViewFrame : public AppTest::ViewFrameTest {
protected:
    void SetUp() override
    {
        ViewFrameTest::SetUp();
        frame->ShowWindow(SW_SHOW);
    }
};

LONG ExStyle(HWND window)
{
    return GetWindowLongW(window, GWL_EXSTYLE);
}

// upper comes before lower in the z-order of the top-level windows.
bool Above(HWND upper, HWND lower)
{
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == lower)
            return true;
    return false;
}

}  // namespace

// Xvfb runs no window manager: the system command itself minimises and
// restores (Wine's own window positions), and the frame hears WM_SIZE.
TEST_F(PlayViewFrame, MinimiseHidesTheOpenPanelsAndRestoreShowsThemAgain)
{
    view->ShowPlayList(true);
    ASSERT_TRUE(view->IsPlayListVisible());
    ASSERT_FALSE(view->IsControlBoxVisible());

    frame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PumpUntil([&] { return IsIconic(hwnd) != FALSE; }, 2000);
    ASSERT_TRUE(IsIconic(hwnd));
    EXPECT_FALSE(view->IsPlayListVisible());

    frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    PumpUntil([&] { return !IsIconic(hwnd); }, 2000);
    ASSERT_FALSE(IsIconic(hwnd));
    EXPECT_TRUE(view->IsPlayListVisible());
    // The control box was closed before: it stays closed.
    EXPECT_FALSE(view->IsControlBoxVisible());

    // A maximise hides them too.
    frame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    PumpUntil([&] { return IsZoomed(hwnd) != FALSE; }, 2000);
    EXPECT_FALSE(view->IsPlayListVisible());
    frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    PumpUntil([&] { return !IsZoomed(hwnd); }, 2000);
    EXPECT_TRUE(view->IsPlayListVisible());
}

// Wine lifts an owner with owned windows (here the panels) only to just
// below them and keeps WS_EX_TOPMOST off the owner itself (its server sets
// the flag on an owner only when the window below it is topmost too): what
// holds on both is the order and the panels' flag.
TEST_F(PlayViewFrame, TopMostLiftsTheMainWindowAndItsPanelsAboveOtherWindows)
{
    view->ShowPlayList(true);
    const HWND list = view->GetPlayListWindow()->GetSafeHwnd();
    ASSERT_EQ(GetWindow(list, GW_OWNER), hwnd);
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_TRUE(Above(other, hwnd));
    view->SetTopMost(true);
    EXPECT_TRUE(Above(hwnd, other));
    EXPECT_TRUE(Above(list, other));
    EXPECT_TRUE(ExStyle(list) & WS_EX_TOPMOST);
    view->SetTopMost(false);
    EXPECT_FALSE(ExStyle(list) & WS_EX_TOPMOST);
    EXPECT_FALSE(ExStyle(hwnd) & WS_EX_TOPMOST);
    DestroyWindow(other);
}

// The main frame's start-up step after an update: "playing_media" of the
// application's profile names the media and its position, read once.
TEST_F(PlayViewFrame, MediaOfAnUpdateReopensAtItsPositionOnce)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    const std::wstring clip = Clip(L"long_mpeg4_pcm.avi");
    ASSERT_FALSE(clip.empty());
    auto* threaded = static_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(0, OvMMPlayer::Option::PageGeneral::kLoadWorkThread));
    ASSERT_NE(threaded, nullptr);
    const bool wasThreaded = threaded->Get();
    CWinApp app(L"VazResumeTest");
    app.SetRegistryKey(L"VazTests");

    // On the loading thread (the default) and on the UI thread.
    for (const bool onThread : {true, false}) {
        threaded->Set(onThread);
        app.WriteProfileString(L"playing_media", L"path", clip.c_str());
        app.WriteProfileInt(L"playing_media", L"pos", 7);
        frame->ResumePlayingMedia();
        EXPECT_EQ(app.GetProfileString(L"playing_media", L"path", L"x"), L"");
        EXPECT_EQ(app.GetProfileInt(L"playing_media", L"pos", -1), 0u);
        ASSERT_TRUE(PumpUntil([&] { return view->GetPlayer() && !view->IsLoading(); }, 15000)) << onThread;
        EXPECT_EQ(view->GetMediaPath(), clip);
        const double position = view->GetPlayer()->GetPosition();
        EXPECT_GE(position, 6.9) << onThread;
        EXPECT_LT(position, 12.0) << onThread;
        view->Close(true);

        // The next start has nothing to resume.
        frame->ResumePlayingMedia();
        PumpUntil([] { return false; }, 300);
        EXPECT_EQ(view->GetPlayer(), nullptr) << onThread;
    }
    threaded->Set(wasThreaded);
}

// Two opens handed to the loading thread at once, and a Stop as the first
// has opened: the second's loading state meets the Stop's dropped player.
TEST_F(PlayViewFrame, TwoOpensBackToBackWithAStopBetweenEndWithTheSecond)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    const std::wstring first = Clip(L"app_clip.avi");
    const std::wstring second = Clip(L"long_mpeg4_pcm.avi");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    auto* threaded = static_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(0, OvMMPlayer::Option::PageGeneral::kLoadWorkThread));
    ASSERT_NE(threaded, nullptr);
    const bool wasThreaded = threaded->Get();
    threaded->Set(true);
    ASSERT_TRUE(view->OpenFile(first.c_str(), false));
    view->OpenFile(second.c_str(), false);  // refused when the first is already loading
    ASSERT_TRUE(PumpUntil([&] { return view->GetMediaPath() == first && view->GetPlayer(); }, 15000));
    view->Stop();
    if (!view->IsLoading() && view->GetMediaPath() != second)
        view->OpenFile(second.c_str(), false);  // the second was refused above
    EXPECT_TRUE(PumpUntil([&] { return view->GetMediaPath() == second && view->GetPlayer() && !view->IsLoading(); },
                          15000));
    view->Close(true);
    threaded->Set(wasThreaded);
}

namespace {

HANDLE g_stalledPipe = INVALID_HANDLE_VALUE;
ULONGLONG g_stuckAt = 0;

// What the program would end on: here the stalled source is let go instead.
void LetTheSourceGo(CPlayView*)
{
    g_stuckAt = ::GetTickCount64();
    ::DisconnectNamedPipe(g_stalledPipe);
}

}  // namespace

// A source that never answers its first read (a pipe nobody writes to)
// holds the open in the graph build: the close waits the stop time, no
// longer, then ends the program's work.
// Off: the open of a pipe nobody writes to ends by itself within a second
// (it fails rather than waits), so nothing is stuck when the close comes; it
// needs a test source that waits in its load.
TEST_F(PlayViewFrame, DISABLED_ClosingWhileAnOpenBlocksInItsSourceWaitsOnlyTheStopTime)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    const wchar_t* const name = L"\\\\.\\pipe\\vaz_stalled_open.avi";
    g_stalledPipe = ::CreateNamedPipeW(name, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED, PIPE_TYPE_BYTE, 1, 4096, 4096,
                                       0, nullptr);
    ASSERT_NE(g_stalledPipe, INVALID_HANDLE_VALUE);
    OVERLAPPED connect{};
    connect.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::ConnectNamedPipe(g_stalledPipe, &connect);
    auto* threaded = static_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(0, OvMMPlayer::Option::PageGeneral::kLoadWorkThread));
    ASSERT_NE(threaded, nullptr);
    threaded->Set(true);
    ASSERT_TRUE(view->OpenFile(name, false));
    // The source has the pipe open and waits for its bytes.
    ASSERT_TRUE(PumpUntil([&] { return ::WaitForSingleObject(connect.hEvent, 0) == WAIT_OBJECT_0; }, 15000));
    ASSERT_TRUE(view->IsLoading());

    g_stuckAt = 0;
    CPlayView::SetLoadingStuckHandler(LetTheSourceGo);
    const ULONGLONG closing = ::GetTickCount64();
    frame->PostMessage(WM_CLOSE);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }, 30000));
    CPlayView::SetLoadingStuckHandler(nullptr);
    ::CloseHandle(g_stalledPipe);
    ::CloseHandle(connect.hEvent);
    ASSERT_NE(g_stuckAt, 0u);
    // The frame's own wait for a running open, then the stop time.
    EXPECT_GE(g_stuckAt - closing, 5000u);
    EXPECT_LT(g_stuckAt - closing, 12000u);
}
