// The channel scan dialog over a view that opens the test capture device:
// it runs to its end by itself, and a cancel at any stage ends it without a
// hang and without a completed scan.
#include "player/playback/tv_tuning_dialog.h"

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/playback/testing/null_handler_view.h"
#include "player/playback/testing/fake_capture.h"
#include "player/playback/testing/playback_rig.h"
#include "player/playback/tv_channel_list.h"
#include "player/playback/wdm_player.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using OvMMPlayer::Player::WDMPlayer;
using PlaybackTest::GetCaptureLog;

namespace {

// Opens no digital TV; analog TV is the test capture device.
class ScanView : public OvMMPlayer::NullHandlerView {
public:
    // Owned by the view; the dialog and the worker only borrow the raw pointer from GetPlayer.
    std::unique_ptr<OvMMPlayer::Player::Player> player;
    std::wstring device;
    bool analog = true;
    // The open requests in the order they arrived.
    std::vector<std::wstring> calls;
    // Runs inside OpenWDM on the dialog's thread, so a test can act while the worker waits for its
    // answer.
    std::function<void()> onAnalog;

    OvMMPlayer::Player::Player* GetPlayer() const override { return player.get(); }
    bool OpenBDA(int) override
    {
        calls.push_back(L"bda");
        return false;
    }
    // The hook runs first, then the refusal, then the real build. The new player is stored only
    // after its graph was built, so a failed build leaves the earlier one in place.
    bool OpenWDM(int) override
    {
        calls.push_back(L"wdm");
        if (onAnalog)
            onAnalog();
        if (!analog)
            return false;
        auto* director = Singleton<OvMMPlayer::Util::FilterDirector>::Instance();
        if (FAILED(director->CreateGraph()))
            return false;
        auto capture = std::make_unique<WDMPlayer>();
        capture->SetDeviceNames(device, L"");
        if (FAILED(capture->BuildGraph()))
            return false;
        player = std::move(capture);
        return true;
    }
};

class TvTuningDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The capture log also sets up the test device: a tuner with channels 2 to 7 and no audio.
        auto& log = GetCaptureLog();
        log.minChannel = 2;
        log.maxChannel = 7;
        log.withTuner = true;
        log.withAudio = false;
        log.previewFirst = false;
        ASSERT_TRUE(device_.Registered());
        view_.device = device_.DisplayName();
        ASSERT_TRUE(list_.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 200), CWnd::FromHandle(rig_.Owner()), 10));
        list_.InitColumns();
        // A leftover row that the dialog must clear when it opens; the tests that count rows would
        // otherwise find one too many.
        list_.InsertItem(0, L"old row");
    }
    // The player is stopped and released before the director is reset, since its graph was made
    // through that director.
    void TearDown() override
    {
        if (view_.player)
            view_.player->Stop();
        view_.player.reset();
        list_.DestroyWindow();
        Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->Reset();
    }
    // Runs the dialog modeless until it ends by itself; false on a hang.
    bool Run(CTVTuningDialog& dialog, const std::function<void()>& afterCreate = {})
    {
        if (!dialog.Create(kIdTvTuningDialog, CWnd::FromHandle(rig_.Owner())))
            return false;
        if (afterCreate)
            afterCreate();
        // A dialog that has ended shows as hidden or gone. The limit is 20 seconds, and the
        // unsigned difference stays right when the tick count wraps.
        const DWORD start = GetTickCount();
        while (dialog.m_hWnd && IsWindowVisible(dialog.m_hWnd) && GetTickCount() - start < 20000) {
            MSG msg;
            // This loop also lets the worker's blocking SendMessageW calls through; without it the
            // scan would wait for its first answer until the time ran out.
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // IsDialogMessageW dispatches what it handles, so only the remaining messages are
                // dispatched here.
                if (!IsDialogMessageW(dialog.m_hWnd, &msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
            }
            Sleep(5);
        }
        // The outcome is read before DestroyWindow, which would make every run look ended.
        const bool ended = !dialog.m_hWnd || !IsWindowVisible(dialog.m_hWnd);
        dialog.DestroyWindow();
        return ended;
    }

    PlaybackTest::Rig rig_;
    PlaybackTest::CaptureDeviceRegistration device_;
    ScanView view_;
    CTVChannelListCtrl list_;
};

}  // namespace

// The digital open is refused, yet the worker must go on to analog TV and count that scan as
// complete.
TEST_F(TvTuningDialogTest, ScanRunsToItsEndAndListsTheChannelsWithSignal)
{
    CTVTuningDialog dialog(&view_, &list_, true);
    ASSERT_TRUE(Run(dialog));
    EXPECT_TRUE(dialog.Completed());
    EXPECT_EQ(view_.calls, (std::vector<std::wstring>{L"bda", L"wdm"}));
    // Channels 3 and 6 carry a station.
    ASSERT_EQ(dialog.Found().GetSize(), 2);
    EXPECT_EQ(dialog.Found()[0].physical_channel, 3);
    EXPECT_EQ(dialog.Found()[1].name, L"CATV-6");
    // The old row is gone, and row 1 is the second channel found: its name, kind and number stand
    // in columns 1 to 3.
    ASSERT_EQ(list_.GetItemCount(), 2);
    EXPECT_EQ(list_.GetItemText(1, 1), L"CATV-6");
    EXPECT_EQ(list_.GetItemText(1, 2), L"Analog");
    EXPECT_EQ(list_.GetItemText(1, 3), L"6");
}

// With both opens refused the worker finishes with 0, and StoreFound returns false without
// replacing stored channels.
TEST_F(TvTuningDialogTest, NothingToOpenEndsTheDialogWithoutACompletedScan)
{
    view_.analog = false;
    CTVTuningDialog dialog(&view_, &list_, true);
    ASSERT_TRUE(Run(dialog));
    EXPECT_FALSE(dialog.Completed());
    EXPECT_FALSE(dialog.StoreFound());
}

// The second stage sends its cancel from inside OpenWDM, after the handler has checked the flag,
// so the player is still handed over and the scan begins with the flag already set.
TEST_F(TvTuningDialogTest, CancelAtEachStageEndsWithoutAHang)
{
    // Closed before the worker asked for anything, while analog TV opens,
    // and while the analog scan runs (on its first result).
    const std::function<void(CTVTuningDialog&)> stages[] = {
        [](CTVTuningDialog& d) { d.PostMessage(WM_CLOSE); },
        [this](CTVTuningDialog& d) { view_.onAnalog = [&d] { d.SendMessage(WM_COMMAND, IDCANCEL); }; },
        [this](CTVTuningDialog& d) {
            // Posted, not sent: the message waits until the open handler has returned, so it
            // arrives once the worker has its player. The wider channel range keeps the scan busy
            // long enough to be caught, and IDOK shows that OnOK cancels too.
            view_.onAnalog = [&d] { ::PostMessageW(d.m_hWnd, WM_COMMAND, IDOK, 0); };
            GetCaptureLog().maxChannel = 60;
        },
    };
    int stage = 0;
    for (const auto& cancel : stages) {
        // The old hook refers to the previous stage's dialog, which no longer exists, so it is
        // dropped before the next one is made.
        view_.player.reset();
        view_.onAnalog = nullptr;
        CTVTuningDialog dialog(&view_, &list_, false);
        ASSERT_TRUE(Run(dialog, [&] { cancel(dialog); })) << "stage " << stage;
        EXPECT_FALSE(dialog.Completed()) << "stage " << stage;
        EXPECT_TRUE(dialog.IsCancelled()) << "stage " << stage;
        EXPECT_LT(dialog.Found().GetSize(), 19) << "stage " << stage;
        ++stage;
    }
}

TEST_F(TvTuningDialogTest, ForgedResultMessagesAddNoChannel)
{
    // Any process can post the result messages: a pointer to a record, or a
    // ticket this scan never handed out, names nothing.
    TVChannel forged;
    // A full signal makes this a record that ShowResult would keep and list if it ever got that
    // far.
    forged.physical_channel = 40;
    forged.signal = 100;
    forged.name = L"FORGED";
    CTVTuningDialog dialog(&view_, &list_, true);
    ASSERT_TRUE(Run(dialog, [&] {
        // Six messages in all: each result message with an address, with 1 and with 0, a value
        // Post never hands out.
        for (UINT message : {kMsgScanDigitalResult, kMsgScanAnalogResult})
            for (WPARAM forgery : {reinterpret_cast<WPARAM>(&forged), WPARAM(1), WPARAM(0)})
                dialog.PostMessage(message, forgery, 0);
    }));
    // The genuine results still arrive, and the scan ends as it does without the extra messages.
    EXPECT_TRUE(dialog.Completed());
    ASSERT_EQ(dialog.Found().GetSize(), 2);
    EXPECT_EQ(dialog.Found()[0].physical_channel, 3);
    EXPECT_EQ(dialog.Found()[1].physical_channel, 6);
    EXPECT_EQ(list_.GetItemCount(), 2);
    EXPECT_EQ(forged.name, L"FORGED");
}
