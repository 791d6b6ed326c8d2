// The Flash player in a real window over the stand-in Flash control, which
// the tests register under the control's class id.
#include "player/playback/swf_player.h"

#include "platform/dshow/testkit/class_registration.h"
#include "platform/flashctl/flash_standin.h"
#include "player/playback/flash_window.h"
#include "player/playback/testing/playback_rig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using OvMMPlayer::Player::SWFPlayer;
using vaz::dshow::testkit::ScopedClassRegistration;

namespace {

// A minimal uncompressed movie header with the frame count.
std::wstring WriteMovie(const std::filesystem::path& path, int frames)
{
    // The frame count is split low byte first: 240 is stored as 0xF0, 0x00, and 400 would be 0x90,
    // 0x01.
    const unsigned char bytes[] = {'F', 'W', 'S', 10, 15, 0, 0, 0, 0x00, 0x00, 24,
                                   static_cast<unsigned char>(frames), static_cast<unsigned char>(frames >> 8),
                                   0, 0};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof(bytes));
    return path.wstring();
}

// Starts from -1, which none of the tests expects, so a property the control left unfilled shows
// up as a mismatch. A dispatch exception is not caught here and fails the test.
long ControlNumber(CFlash* flash, DISPID id)
{
    long value = -1;
    flash->GetProperty(id, VT_I4, &value);
    return value;
}

// The play view's window: counts the mouse buttons it is sent.
class ViewWindow : public CWnd {
public:
    int leftDowns = 0;
    int rightDowns = 0;
    // Counts first and then passes the message on, so the view still behaves like an ordinary
    // window.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN)
            ++leftDowns;
        if (message == WM_RBUTTONDOWN)
            ++rightDowns;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SwfPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(view_.CreateEx(0, nullptr, L"view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300),
                                   CWnd::FromHandle(rig_.Owner()), 1));
        // The process id in the name keeps test processes that run at the same time out of each
        // other's directory.
        dir_ = std::filesystem::temp_directory_path() / (L"vaz_swf_" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::create_directories(dir_);
        movie_ = WriteMovie(dir_ / L"clip.swf", 240);
    }
    // The player goes before the view: its Flash window is a child of the view, and destroying the
    // parent first would take the child's window away under it. The error code overload keeps a
    // failed removal from throwing.
    void TearDown() override
    {
        player_.reset();
        view_.DestroyWindow();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // Builds the player without its Flash window, so a test can register the control, or leave it
    // out, before it calls CreateFlashWindow itself.
    SWFPlayer& Make(const std::wstring& path)
    {
        player_ = std::make_unique<SWFPlayer>(&view_, path.c_str());
        player_->SetWindows(rig_.Owner(), nullptr);
        return *player_;
    }

    // Declared first, so the rig is built before the view and the player and outlives them both.
    PlaybackTest::Rig rig_;
    ViewWindow view_;
    std::filesystem::path dir_;
    std::wstring movie_;
    std::unique_ptr<SWFPlayer> player_;
};

}  // namespace

// No class is registered here, so creating the control fails. The CFlash object stays behind
// without a window, which is why the calls after it fail and Close still has something to delete.
TEST_F(SwfPlayerTest, WithoutTheControlTheWindowIsNotInstalled)
{
    SWFPlayer& player = Make(movie_);
    EXPECT_EQ(player.CreateFlashWindow(), E_NOINTERFACE);
    EXPECT_EQ(player.Setup(true), E_FAIL);
    EXPECT_EQ(player.Run(), E_FAIL);
    EXPECT_EQ(player.Seek(3), E_FAIL);
    EXPECT_EQ(player.GetPosition(), 0);
    player.Close();
    EXPECT_EQ(player.GetFlashWindow(), nullptr);
}

TEST_F(SwfPlayerTest, MovieFillsTheViewAndAnswersByDispatchId)
{
    ScopedClassRegistration control(CLSID_ShockwaveFlashStandIn, CreateFlashStandIn);
    ASSERT_TRUE(control.Registered());
    SWFPlayer& player = Make(movie_);
    ASSERT_HRESULT_SUCCEEDED(player.CreateFlashWindow());
    CRect placed;
    player.GetFlashWindow()->GetWindowRect(&placed);
    // GetWindowRect answers in screen coordinates, while the layout is in those of the view.
    view_.ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(0, 0, 400, 300));
    EXPECT_EQ(player.GetNativeVideoSize().cx, 400);

    // Counting restarts here, so the one notice expected below comes from Setup alone.
    rig_.ResetGraphReadyCount();
    ASSERT_HRESULT_SUCCEEDED(player.Setup(false));
    EXPECT_EQ(rig_.GraphReadyCount(), 1);
    EXPECT_EQ(player.GetState(), OvMMPlayer::Player::kStateStopped);
    EXPECT_DOUBLE_EQ(player.GetDuration(), 240.0);
    EXPECT_DOUBLE_EQ(player.GetStopTime(), 240.0);

    EXPECT_EQ(player.Seek(12.7), S_OK);
    EXPECT_DOUBLE_EQ(player.GetPosition(), 12.0);
    // The control refuses a frame past the movie: a dispatch exception.
    EXPECT_EQ(player.Seek(400), E_FAIL);
    EXPECT_DOUBLE_EQ(player.GetPosition(), 12.0);
    EXPECT_EQ(player.SetRate(2.0), E_NOTIMPL);

    // The steps build on each other: Resume is tried from the paused state and Stop from the
    // running one. Each row holds the player's state and the playing flag that the control itself
    // reports.
    const struct {
        HRESULT (SWFPlayer::*call)();
        int state;
        long playing;
    } steps[] = {{&SWFPlayer::Run, 2, 1}, {&SWFPlayer::Pause, 1, 0}, {&SWFPlayer::Resume, 2, 1},
                 {&SWFPlayer::Stop, 0, 0}};
    for (const auto& step : steps) {
        EXPECT_EQ((player.*step.call)(), S_OK);
        EXPECT_EQ(player.GetState(), step.state);
        EXPECT_EQ(ControlNumber(player.GetFlashWindow(), FlashStandIn::kPlaying), step.playing);
    }
}

// The control refuses the text file when the movie property is set. Setup returns at that point,
// before it notifies the owner, so the count stays at zero.
TEST_F(SwfPlayerTest, WhatIsNoMovieFailsTheSetup)
{
    ScopedClassRegistration control(CLSID_ShockwaveFlashStandIn, CreateFlashStandIn);
    const std::filesystem::path text = dir_ / L"notes.swf";
    std::ofstream(text) << "plain text";
    SWFPlayer& player = Make(text.wstring());
    ASSERT_HRESULT_SUCCEEDED(player.CreateFlashWindow());
    rig_.ResetGraphReadyCount();
    EXPECT_EQ(player.Setup(true), E_FAIL);
    EXPECT_EQ(rig_.GraphReadyCount(), 0);
    // Without a movie the control refuses to play.
    EXPECT_EQ(player.Run(), E_FAIL);
    EXPECT_EQ(player.GetDuration(), 0);
}

TEST_F(SwfPlayerTest, LayoutBeforeTheWindowOnlyStoresTheRectangle)
{
    ScopedClassRegistration control(CLSID_ShockwaveFlashStandIn, CreateFlashStandIn);
    SWFPlayer& player = Make(movie_);
    const RECT early = {10, 10, 110, 60};
    EXPECT_EQ(player.UpdateVideoPosition(early), S_OK);
    EXPECT_EQ(player.GetLayoutRect().right, 110);
    // Creating the window lays it out over the whole view, which replaces the early rectangle. The
    // later one then gives a width of 220 - 20 = 200.
    ASSERT_HRESULT_SUCCEEDED(player.CreateFlashWindow());
    const RECT later = {20, 30, 220, 130};
    player.UpdateVideoPosition(later);
    CRect placed;
    player.GetFlashWindow()->GetWindowRect(&placed);
    view_.ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(later));
    EXPECT_EQ(player.GetDisplaySize().cx, 200);
}

TEST_F(SwfPlayerTest, RightButtonsStopAtTheViewLeftButtonsReachBoth)
{
    ScopedClassRegistration control(CLSID_ShockwaveFlashStandIn, CreateFlashStandIn);
    SWFPlayer& player = Make(movie_);
    ASSERT_HRESULT_SUCCEEDED(player.CreateFlashWindow());
    HWND movie = player.GetFlashWindow()->GetControlWindow();
    ASSERT_TRUE(movie);
    // The messages are posted, not sent, because the pre-translation in the loop below sees just
    // what comes out of the message queue.
    for (UINT message : {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP})
        PostMessageW(movie, message, MK_LBUTTON, MAKELPARAM(5, 5));
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A message that pre-translation reports as handled is not dispatched, so it does not
        // reach the control's window. That is how the right click can count at the view and not at
        // the control.
        if (!AfxPreTranslateMessage(&msg))
            DispatchMessageW(&msg);
    }
    EXPECT_EQ(view_.rightDowns, 1);
    EXPECT_EQ(view_.leftDowns, 1);
    EXPECT_EQ(ControlNumber(player.GetFlashWindow(), FlashStandIn::kRightClicks), 0);
    EXPECT_EQ(ControlNumber(player.GetFlashWindow(), FlashStandIn::kLeftClicks), 1);
}

TEST(FlashWindow, EventsReachTheirHooksWithTheirArguments)
{
    PlaybackTest::Rig rig;  // COM first
    ScopedClassRegistration control(CLSID_ShockwaveFlashStandIn, CreateFlashStandIn);
    ASSERT_TRUE(control.Registered());
    // Each hook records its arguments as text. The two that override FSCommand and FlashCall also
    // run the base version, so its own handling is exercised with the same arguments.
    struct Hooks : CFlash {
        std::vector<std::wstring> seen;
        void OnReadyStateChange(long state) override { seen.push_back(L"ready " + std::to_wstring(state)); }
        void OnProgress(long percent) override { seen.push_back(L"progress " + std::to_wstring(percent)); }
        void FSCommand(BSTR command, BSTR args) override
        {
            seen.push_back(std::wstring(L"command ") + command + L" " + args);
            CFlash::FSCommand(command, args);
        }
        void FlashCall(BSTR request) override
        {
            seen.push_back(std::wstring(L"call ") + request);
            CFlash::FlashCall(request);
        }
    } flash;
    ASSERT_TRUE(flash.Create(L"Flash", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), CWnd::FromHandle(rig.Owner()),
                             0xFF56));
    const auto dir = std::filesystem::temp_directory_path() / (L"vaz_swfev_" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::create_directories(dir);
    const std::wstring movie = WriteMovie(dir / L"m.swf", 3);
    flash.SetProperty(FlashStandIn::kMovie, VT_BSTR, movie.c_str());
    flash.InvokeHelper(FlashStandIn::kRaiseCalls, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    // Comparing the whole list checks the order and the number of the events as well as their
    // arguments.
    EXPECT_EQ(flash.seen, (std::vector<std::wstring>{L"ready 4", L"progress 100", L"command command args",
                                                     L"call <invoke name=\"ready\"/>"}));
    // An unknown id is the control's error, raised as a dispatch exception.
    bool raised = false;
    // The flag stays false both when nothing is thrown and when the exception carries another
    // error code.
    try {
        flash.InvokeHelper(0x6000, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    } catch (COleDispatchException* e) {
        raised = e->m_scError == DISP_E_MEMBERNOTFOUND;
        e->Delete();
    }
    EXPECT_TRUE(raised);
    // The control's window is gone before its movie's directory is removed.
    flash.DestroyWindow();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
