// The overlay in a running game: the fake player installs the library's
// global hooks, which load it into the test game.
#include "overlay/testing/fake_player.h"
#include "overlay/testing/game_run.h"

#include "framework/system/tx_render_format.h"
#include "framework/system/xmmf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class OverlayInGame : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        player_ = new FakePlayer;
        if (!player_->Start())
            error_ = player_->Error();
    }
    static void TearDownTestSuite()
    {
        delete player_;
        player_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(error_.empty()) << "fake player: " << error_;
        ASSERT_TRUE(player_->Hook());
    }
    void TearDown() override { player_->Unhook(); }

    // The link of a game's overlay after its hello.
    SOCKET Connected()
    {
        SOCKET peer = player_->Accept(30000);
        if (peer == INVALID_SOCKET)
            return peer;
        std::string hello = FakePlayer::ReadUntil(peer, "/>", 5000);
        EXPECT_EQ(hello, "<hello token='" + player_->Token() + "'/>");
        return peer;
    }
    static void Send(SOCKET peer, const std::string& text) { send(peer, text.data(), static_cast<int>(text.size()), 0); }

    static FakePlayer* player_;
    static std::string error_;
};

FakePlayer* OverlayInGame::player_ = nullptr;
std::string OverlayInGame::error_;

TEST_F(OverlayInGame, HooksRunLinkConnectsToggleKeyIsTakenAndUnloadRestores)
{
    GameRun game(L"--no-translate");
    ASSERT_TRUE(game.Started());
    SOCKET peer = Connected();
    ASSERT_NE(peer, INVALID_SOCKET) << game.Lines();
    ASSERT_TRUE(game.WaitForLine("hooked-dispatch=1")) << game.Lines();
    std::string lines = game.Lines();
    // Loaded by the global hooks before the game loaded Direct3D 9 by its full path.
    EXPECT_NE(lines.find("overlay-before-d3d9=1\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("present=1\n"), std::string::npos);
    EXPECT_NE(lines.find("mouse=1\n"), std::string::npos);
    EXPECT_NE(lines.find("hooked-present=1\n"), std::string::npos);
    EXPECT_NE(lines.find("hooked-reset=1\n"), std::string::npos);
    EXPECT_NE(lines.find("hooked-state=1\n"), std::string::npos);

    // Running: the toggle key hides the overlay and pauses; the game never sees the key.
    Send(peer, "<status type='running'/>");
    Sleep(300);
    game.PostToGame(WM_KEYDOWN, VK_F10, 0);
    EXPECT_EQ(FakePlayer::ReadUntil(peer, "/>", 5000), "<pause/>");
    // Shown again while paused: play.
    Send(peer, "<status type='paused'/>");
    Sleep(300);
    game.PostToGame(WM_KEYDOWN, VK_F10, 0);
    EXPECT_EQ(FakePlayer::ReadUntil(peer, "/>", 5000), "<play/>");
    // A key the game dispatches without translating still gives its character.
    game.PostToGame(WM_KEYDOWN, 'A', 0);
    ASSERT_TRUE(game.WaitForLine("char=97", 5000)) << game.Lines();
    EXPECT_EQ(game.Lines().find("keydown=121"), std::string::npos);

    // The player stops: the hooks go, but Wine keeps the library in the game,
    // so the game frees it itself while it keeps presenting. The library
    // unhooks, waits for the detours in progress and leaves.
    player_->Unhook();
    game.PostToGame(WM_APP + 1);
    ASSERT_TRUE(game.WaitForLine("unloaded=1", 15000)) << game.Lines();
    EXPECT_TRUE(game.WaitForLine("restored-present=1", 2000)) << game.Lines();
    EXPECT_TRUE(FakePlayer::ReadUntil(peer, "never", 3000).empty());  // the link closed without sending
    closesocket(peer);
    game.PostToGame(WM_APP + 3);
    EXPECT_EQ(game.WaitExit(10000), 0u);
    EXPECT_TRUE(game.WaitForLine("end", 1000));
}

// The player window in the game: it shows the player's frames and its keys
// reach the player as commands.
TEST_F(OverlayInGame, PlayerWindowShowsVideoAndSendsItsCommands)
{
    // The player's renderer publishes a frame.
    KW::XMMF<KW::TxRenderPacket> frames;
    ASSERT_TRUE(frames.Create(KW::kTxRenderName, KW::kTxRenderDataSize));
    frames.Head()->width = 320;
    frames.Head()->height = 240;
    frames.Head()->frameCounter = 1;

    GameRun game(L"");
    ASSERT_TRUE(game.Started());
    SOCKET peer = Connected();
    ASSERT_NE(peer, INVALID_SOCKET) << game.Lines();
    // Nothing plays: the key is the game's.
    game.PostToGame(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(FakePlayer::ReadUntil(peer, "/>", 1500).empty());
    EXPECT_TRUE(game.WaitForLine("keydown=32", 3000)) << game.Lines();

    Send(peer, "<openning type='file' src='C:\\clip.avi'/><status type='running'/>");
    Sleep(1000);  // the video window reads a frame
    // A click on the video gives the player window the keyboard.
    game.PostToGame(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(320, 240));
    game.PostToGame(WM_LBUTTONUP, 0, MAKELPARAM(320, 240));
    Sleep(300);
    game.PostToGame(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(FakePlayer::ReadUntil(peer, "/>", 5000), "<pause/>") << game.Lines();
    std::string lines = game.Lines();
    EXPECT_EQ(lines.find("keydown=32"), lines.rfind("keydown=32"));  // the second press was the overlay's

    closesocket(peer);
    game.PostToGame(WM_APP + 3);
    EXPECT_EQ(game.WaitExit(10000), 0u) << game.Lines();
}

// Direct3D 8, loaded late by name: its device hook and the overlay come up.
TEST_F(OverlayInGame, Direct3D8GameGetsItsDeviceHook)
{
    GameRun game(L"--d3d8");
    ASSERT_TRUE(game.Started());
    SOCKET peer = Connected();
    ASSERT_NE(peer, INVALID_SOCKET) << game.Lines();
    EXPECT_TRUE(game.WaitForLine("hooked-present8=1", 5000)) << game.Lines();
    closesocket(peer);
    game.PostToGame(WM_APP + 3);
    EXPECT_EQ(game.WaitExit(10000), 0u) << game.Lines();
}

// A game that presents only through swap chains, one of them a second window's:
// the overlay comes up from the implicit chain's Present.
TEST_F(OverlayInGame, SwapChainPresentBringsTheOverlayUp)
{
    GameRun game(L"--swapchain --second-chain");
    ASSERT_TRUE(game.Started());
    SOCKET peer = Connected();
    ASSERT_NE(peer, INVALID_SOCKET) << game.Lines();
    closesocket(peer);
    game.PostToGame(WM_APP + 3);
    EXPECT_EQ(game.WaitExit(10000), 0u) << game.Lines();
}

TEST_F(OverlayInGame, AFaultInTheGameReachesTheGamesOwnFilter)
{
    GameRun game(L"");
    ASSERT_TRUE(game.Started());
    SOCKET peer = Connected();
    ASSERT_NE(peer, INVALID_SOCKET) << game.Lines();
    game.PostToGame(WM_APP + 2);
    EXPECT_EQ(game.WaitExit(15000), 3u);
    EXPECT_TRUE(game.WaitForLine("own-filter", 1000)) << game.Lines();
    closesocket(peer);
}

}  // namespace
