// Pan-and-scan and window commands through the player handler, on a real
// graph with Wine's Video Renderer: the picture's rectangle as the renderer
// gets it, the bounds of the scales and offsets, and the state a new medium
// starts with.
#include "player/playback/player_handler.h"

#include <gtest/gtest.h>

#include "player/playback/testing/playback_rig.h"
#include "player/playback/testing/recording_view.h"
#include "player/playback/view_commands.h"

using OvMMPlayer::ExecuteViewCommand;
using OvMMPlayer::PlayerHandler;
using PlaybackTest::ClipPath;
using PlaybackTest::Rig;

namespace {

constexpr RECT kArea = {0, 0, 641, 600};  // a 4:3 clip fills 641 pixels of width

int Width(const RECT& r)
{
    return r.right - r.left;
}

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

class PanScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig_.Open(ClipPath(L"keys.avi")));
        NewPlayer();
        fitted_ = Destination();
        ASSERT_EQ(Width(fitted_), 641);
    }
    void NewPlayer()
    {
        view_.player = rig_.MakePlayer();
        view_.player->UpdateVideoPosition(kArea);
    }
    RECT Destination() const { return view_.player->GetDestinationRect(); }
    void Run(int command) { EXPECT_TRUE(ExecuteViewCommand(handler_, command)) << std::hex << command; }

    Rig rig_;
    PlaybackTest::RecordingView view_;
    PlayerHandler handler_{&view_};
    RECT fitted_ = {};
};

}  // namespace

TEST_F(PanScanTest, SizeAndWidthStayWithinTheirRangeAndTheHeightAboveZero)
{
    handler_.SetPanScanSize(500);
    Run(0x2203);  // inc size
    EXPECT_EQ(handler_.GetPanScanSize(), 500);
    EXPECT_EQ(Width(Destination()), 641 * 5);
    handler_.SetPanScanSize(20);
    Run(0x2204);  // dec size
    EXPECT_EQ(handler_.GetPanScanSize(), 20);
    EXPECT_EQ(Width(Destination()), 641 * 20 / 100);
    handler_.SetPanScanSize(100);

    for (int refused : {19, 501, 0, -20}) {
        handler_.SetPanScanSize(refused);
        handler_.SetPanScanWidth(refused);
    }
    EXPECT_EQ(handler_.GetPanScanSize(), 100);
    EXPECT_EQ(handler_.GetPanScanWidth(), 100);
    Run(0x2205);  // inc width
    EXPECT_EQ(handler_.GetPanScanWidth(), 102);
    EXPECT_EQ(Width(Destination()), 641 * 102 / 100);
    EXPECT_EQ(Height(Destination()), Height(fitted_));

    // The height goes below the other scales' bound, but never to nothing.
    handler_.SetPanScanHeight(20);
    Run(0x2208);  // dec height
    EXPECT_EQ(handler_.GetPanScanHeight(), 18);
    handler_.SetPanScanHeight(2);
    Run(0x2208);
    EXPECT_EQ(handler_.GetPanScanHeight(), 2);
    handler_.SetPanScanHeight(0);
    handler_.SetPanScanHeight(-40);
    EXPECT_EQ(handler_.GetPanScanHeight(), 2);
    EXPECT_GT(Height(Destination()), 0);
    handler_.SetPanScanHeight(1000);
    EXPECT_EQ(Height(Destination()), Height(fitted_) * 10);
}

TEST_F(PanScanTest, OffsetsMoveThePictureByPercentsOfItsSize)
{
    Run(0x220A);  // left: -2 % of 641 pixels, truncated toward zero
    EXPECT_EQ(handler_.GetPanScanOffsetX(), -2);
    EXPECT_EQ(view_.player->GetOffset().x, -12);
    EXPECT_EQ(Destination().left, fitted_.left - 12);
    Run(0x220D);  // down
    EXPECT_EQ(view_.player->GetOffset().y, 2 * Height(fitted_) / 100);
    EXPECT_EQ(view_.player->GetOffset().x, -12);
    Run(0x220F);  // up and right at once
    EXPECT_EQ(handler_.GetPanScanOffsetX(), 0);
    EXPECT_EQ(handler_.GetPanScanOffsetY(), 0);
    EXPECT_TRUE(PlaybackTest::Equal(Destination(), fitted_)) << PlaybackTest::Text(Destination());
    Run(0x2211);
    Run(0x2211);
    EXPECT_EQ(handler_.GetPanScanOffsetX(), 4);
    EXPECT_EQ(handler_.GetPanScanOffsetY(), 4);
    Run(0x2209);  // centre
    EXPECT_EQ(handler_.GetPanScanOffsetX(), 0);
    EXPECT_TRUE(PlaybackTest::Equal(Destination(), fitted_)) << PlaybackTest::Text(Destination());

    // At the edge a move changes nothing and lays nothing out again.
    handler_.SetPanScanOffsetX(-300);
    EXPECT_EQ(handler_.GetPanScanOffsetX(), -100);
    const RECT atEdge = Destination();
    EXPECT_EQ(atEdge.left, fitted_.left - 641);
    view_.player->SetScale(150);  // shows only if something refreshes
    Run(0x220A);
    EXPECT_EQ(handler_.GetPanScanOffsetX(), -100);
    EXPECT_TRUE(PlaybackTest::Equal(Destination(), atEdge)) << PlaybackTest::Text(Destination());
    // A diagonal move at the edge still moves the other way.
    Run(0x2210);  // left and down
    EXPECT_EQ(handler_.GetPanScanOffsetX(), -100);
    EXPECT_EQ(handler_.GetPanScanOffsetY(), 2);
    EXPECT_EQ(Width(Destination()), 641 * 150 / 100);
}

TEST_F(PanScanTest, TheNextMediumStartsWithTheStoredStateAndAfterResetCentred)
{
    handler_.SetPanScanSize(120);
    handler_.SetPanScanOffsetX(10);
    NewPlayer();
    handler_.ApplyPanScan();
    EXPECT_EQ(view_.player->GetScale(), 120);
    EXPECT_EQ(view_.player->GetOffset().x, Width(kArea) * 10 / 100);
    EXPECT_EQ(Width(Destination()), 641 * 120 / 100);

    Run(0x2201);  // reset
    EXPECT_EQ(handler_.GetPanScanSize(), 100);
    EXPECT_EQ(handler_.GetPanScanOffsetX(), 0);
    NewPlayer();
    view_.player->SetScale(77);  // what a new player must not keep
    handler_.ApplyPanScan();
    EXPECT_EQ(view_.player->GetScale(), 100);
    EXPECT_TRUE(PlaybackTest::Equal(Destination(), fitted_)) << PlaybackTest::Text(Destination());
}

TEST_F(PanScanTest, WindowCommandsToggleTheViewsWindowsAndWithoutPlayerPanScanWaits)
{
    int closes = 0;
    handler_.SetApplicationCloser([&] { ++closes; });
    const int scripts = rig_.ScriptCalls();
    for (int command : {0x1004, 0x1004, 0x1006, 0x1007, 0x1007, 0x1005, 0x1008, 0x1901, 0x100A, 0x1002})
        Run(command);
    const std::vector<std::wstring> expected = {
        L"playlist 1",  L"playlist 0", L"controlbox 1", L"filterinfo show", L"filterinfo close",
        L"settings -1", L"cursor 1",   L"about",        L"filter settings", L"close 1"};
    EXPECT_EQ(view_.calls, expected);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rig_.ScriptCalls(), scripts + 1);  // "ResetButtons" after the close

    // The medium is closed: the commands change no stored value.
    Run(0x2203);
    Run(0x220B);
    EXPECT_EQ(handler_.GetPanScanSize(), 100);
    EXPECT_EQ(handler_.GetPanScanOffsetX(), 0);
    EXPECT_FALSE(ExecuteViewCommand(handler_, 0x2202));
}
