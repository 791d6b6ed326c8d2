// The overlay in a running game: the fake player installs the library's
// global hooks, which load it into the test game.
#include "overlay/testing/fake_player.h"
#include "overlay/testing/game_run.h"

#include "framework/system/tx_render_format.h"
#include "framework/system/xmmf.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The folder of the test program, which is the library's and the game's.
std::wstring ProgramFolder()
{
    wchar_t folder[MAX_PATH];
    GetModuleFileNameW(nullptr, folder, MAX_PATH);
    *wcsrchr(folder, L'\\') = 0;
    return folder;
}

// The test game's section of the overlay's settings file.
std::wstring GameSection()
{
    return ProgramFolder() + L"\\overlay_test_game.exe";
}

std::wstring SettingsFile()
{
    return ProgramFolder() + L"\\VRVOption.ini";
}

// The game starts with these settings and no others (earlier runs saved theirs).
void SetGameSettings(const std::vector<std::pair<const wchar_t*, const wchar_t*>>& keys = {})
{
    WritePrivateProfileStringW(GameSection().c_str(), nullptr, nullptr, SettingsFile().c_str());
    for (const auto& [key, value] : keys)
        WritePrivateProfileStringW(GameSection().c_str(), key, value, SettingsFile().c_str());
}

std::wstring GameSetting(const wchar_t* key)
{
    wchar_t value[512] = {};
    GetPrivateProfileStringW(GameSection().c_str(), key, L"", value, 512, SettingsFile().c_str());
    return value;
}

// A file beside the library for one test, its folder made when missing.
class ProgramFile {
public:
    ProgramFile(const std::wstring& folder, const std::wstring& name, const std::string& bytes)
        : folder_(ProgramFolder() + L"\\" + folder), path_(folder_ + L"\\" + name)
    {
        for (size_t slash = folder_.find(L'\\', ProgramFolder().size() + 1); slash != std::wstring::npos;
             slash = folder_.find(L'\\', slash + 1))
            CreateDirectoryW(folder_.substr(0, slash).c_str(), nullptr);
        CreateDirectoryW(folder_.c_str(), nullptr);
        if (FILE* out = _wfopen(path_.c_str(), L"wb")) {
            fwrite(bytes.data(), 1, bytes.size(), out);
            fclose(out);
        }
    }
    ~ProgramFile()
    {
        DeleteFileW(path_.c_str());
        RemoveDirectoryW(folder_.c_str());  // only when the test made it and left it empty
    }

private:
    std::wstring folder_, path_;
};

// A 24-bit picture of one colour.
std::string SolidBitmap(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    int row = (width * 3 + 3) & ~3;
    std::string bytes(54 + row * height, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t at = 54 + y * row + x * 3;
            bytes[at] = static_cast<char>(b);
            bytes[at + 1] = static_cast<char>(g);
            bytes[at + 2] = static_cast<char>(r);
        }
    return bytes;
}

// Reports "running" and waits until the window has it: hiding the overlay
// then pauses the player. The overlay is shown again afterwards.
bool ReportRunning(GameRun& game, SOCKET peer)
{
    std::string running = "<status type='running'/>";
    send(peer, running.data(), static_cast<int>(running.size()), 0);
    for (int i = 0; i < 10; ++i) {
        game.PostToGame(WM_KEYDOWN, VK_F10, 0);
        bool paused = FakePlayer::ReadUntil(peer, "<pause/>", 2000).find("<pause/>") != std::string::npos;
        game.PostToGame(WM_KEYDOWN, VK_F10, 0);  // shown again; nothing is sent for that
        if (paused)
            return true;
    }
    return false;
}

// The default skin's close button: 18 pixels wide, 24 from the right end of
// the 640-pixel top bar, 3 down.
const LPARAM kCloseButton = MAKELPARAM(640 - 24 + 9, 3 + 9);

void ClickAt(GameRun& game, LPARAM point)
{
    game.PostToGame(WM_LBUTTONDOWN, MK_LBUTTON, point);
    game.PostToGame(WM_LBUTTONUP, 0, point);
}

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

// With both Direct3D libraries loaded, the widgets live where the game draws:
// the close button of a Direct3D 8 game's player window takes the click.
TEST_F(OverlayInGame, Direct3D8GameWithDirect3D9LoadedGetsItsWindowsInput)
{
    SetGameSettings();
    GameRun game(L"--d3d8 --also-d3d9");
    ASSERT_TRUE(game.Started());
    SOCKET peer = Connected();
    ASSERT_NE(peer, INVALID_SOCKET) << game.Lines();
    EXPECT_TRUE(game.WaitForLine("d3d9-loaded=1", 5000)) << game.Lines();
    ASSERT_TRUE(ReportRunning(game, peer)) << game.Lines();
    ClickAt(game, kCloseButton);
    EXPECT_NE(FakePlayer::ReadUntil(peer, "<pause/>", 3000).find("<pause/>"), std::string::npos) << game.Lines();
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

// The default skin's close button runs the script that hides the overlay,
// while the player reports the position every 50 ms and the link's reader
// runs the script's "ResetButtons" after each report.
TEST_F(OverlayInGame, CloseButtonWhileThePlayerReportsEndsTheOverlayEveryTime)
{
    SetGameSettings();
    GameRun game(L"");
    ASSERT_TRUE(game.Started());
    SOCKET peer = Connected();
    ASSERT_NE(peer, INVALID_SOCKET) << game.Lines();
    ASSERT_TRUE(ReportRunning(game, peer)) << game.Lines();

    std::atomic<bool> reporting{true};
    std::thread reporter([&] {
        for (int i = 0; reporting; ++i) {
            Send(peer, "<position start='0' stop='600' current='" + std::to_string(i % 600) + "' duration='600'/>");
            Sleep(50);
        }
    });
    for (int round = 0; round < 20; ++round) {
        ClickAt(game, kCloseButton);
        // The game handles the click between frames of Wine's software GL; on two
        // loaded cores a second has gone by before it did.
        bool paused = FakePlayer::ReadUntil(peer, "<pause/>", 5000).find("<pause/>") != std::string::npos;
        EXPECT_TRUE(paused) << "round " << round << "\n" << game.Lines();
        if (!paused)
            break;
        game.PostToGame(WM_KEYDOWN, VK_F10, 0);  // shown again; still running, so nothing is sent
    }
    reporting = false;
    reporter.join();
    closesocket(peer);
    game.PostToGame(WM_APP + 3);
    EXPECT_EQ(game.WaitExit(10000), 0u) << game.Lines();
}

// The data block's language is the overlay's; one that cannot be read makes
// no player window, and nothing of it is left to take the game's input.
TEST_F(OverlayInGame, ALanguageFileThatFailsLeavesTheGameItsClicksAndKeys)
{
    SetGameSettings();
    ProgramFile broken(L"lang", L"vaz_test_broken.xml", "<configuration><ravelo><menu");
    ASSERT_TRUE(player_->SetLanguageFile(L"vaz_test_broken.xml"));
    GameRun game(L"");
    ASSERT_TRUE(game.Started());
    // The first frames tried to make it. A frame takes Wine's Direct3D tens of
    // milliseconds of a loaded core: the limit is generous.
    EXPECT_TRUE(game.WaitForLine("frame=100", 60000)) << game.Lines();
    game.PostToGame(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(320, 240));
    game.PostToGame(WM_LBUTTONUP, 0, MAKELPARAM(320, 240));
    game.PostToGame(WM_KEYDOWN, 'B', 0);
    EXPECT_TRUE(game.WaitForLine("lbuttondown=320,240", 5000)) << game.Lines();
    EXPECT_TRUE(game.WaitForLine("keydown=66", 5000)) << game.Lines();
    game.PostToGame(WM_APP + 3);
    EXPECT_EQ(game.WaitExit(10000), 0u) << game.Lines();
    EXPECT_TRUE(player_->SetLanguageFile(L"korean.xml"));
    SetGameSettings();
}

TEST_F(OverlayInGame, TheDataBlocksLanguageIsTheOverlaysLanguage)
{
    SetGameSettings();
    ProgramFile second(L"lang", L"vaz_test_second.xml",
                       "<?xml version='1.0' encoding='UTF-8'?><configuration><ravelo><menu><popup>"
                       "<open title='Open'/></popup></menu></ravelo></configuration>");
    ASSERT_TRUE(player_->SetLanguageFile(L"vaz_test_second.xml"));
    GameRun game(L"");
    ASSERT_TRUE(game.Started());
    SOCKET peer = Connected();  // the window was made, with that file's texts
    EXPECT_NE(peer, INVALID_SOCKET) << game.Lines();
    closesocket(peer);
    game.PostToGame(WM_APP + 3);
    EXPECT_EQ(game.WaitExit(10000), 0u) << game.Lines();
    EXPECT_EQ(GameSetting(L"LangName"), L"vaz_test_second.xml");  // saved at the game's end
    EXPECT_TRUE(player_->SetLanguageFile(L"korean.xml"));
    SetGameSettings();
}

// The framework draws the skin's "cursor.bmp" in place of its own picture.
TEST_F(OverlayInGame, TheSkinsCursorPictureIsDrawn)
{
    ProgramFile skin(L"skins\\vaz_test_cursor", L"skin.xml",
                     "<?xml version='1.0' encoding='UTF-8'?><skin name='cursor'>"
                     "<section name='player_view' x='0' y='0' w='#' h='#'/>"
                     "<section name='bar' x='0' y='#-4' w='#' h='4'/></skin>");
    ProgramFile cursor(L"skins\\vaz_test_cursor", L"cursor.bmp", SolidBitmap(80, 16, 0, 255, 0));
    SetGameSettings({{L"SkinName", L"vaz_test_cursor"}});
    GameRun game(L"--probe");
    ASSERT_TRUE(game.Started());
    SOCKET peer = Connected();
    ASSERT_NE(peer, INVALID_SOCKET) << game.Lines();
    game.PostToGame(WM_MOUSEMOVE, 0, MAKELPARAM(200, 200));
    game.PostToGame(WM_APP + 4, 0, MAKELPARAM(204, 204));  // inside the arrow's cell
    EXPECT_TRUE(game.WaitForLine("pixel=00ff00", 5000)) << game.Lines();
    game.PostToGame(WM_APP + 4, 0, MAKELPARAM(300, 300));  // the game's own picture elsewhere
    EXPECT_TRUE(game.WaitForLine("pixel=000040", 5000)) << game.Lines();
    closesocket(peer);
    game.PostToGame(WM_APP + 3);
    EXPECT_EQ(game.WaitExit(10000), 0u) << game.Lines();
    SetGameSettings();
}

// Points of the player window over the 640 x 480 game at its saved place:
// the video, the settings row of its context menu opened there, and the skin
// list of the option page.
const LPARAM kVideoPoint = MAKELPARAM(320, 240);
const LPARAM kSettingsRow = MAKELPARAM(370, 240 + 132);
const LPARAM kSkinListButton = MAKELPARAM(423, 301);
const LPARAM kSkinListRows[] = {MAKELPARAM(361, 325), MAKELPARAM(361, 348)};  // "default", then ours

// Reads a pixel of the frame presented after the messages posted so far.
std::string PixelAfterNextFrame(GameRun& game, LPARAM point)
{
    auto count = [](const std::string& lines) {
        size_t n = 0;
        for (size_t at = lines.find("pixel="); at != std::string::npos; at = lines.find("pixel=", at + 1))
            ++n;
        return n;
    };
    const size_t before = count(game.Lines());
    game.PostToGame(WM_APP + 4, 0, point);
    for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(20)) {
        std::string lines = game.Lines();
        if (count(lines) > before) {
            size_t at = lines.rfind("pixel=");
            return lines.substr(at + 6, lines.find('\n', at) - at - 6);
        }
    }
    return {};
}

// The pixel once it is the wanted one, or as it is after the timer had time
// for a few ticks.
std::string PixelOnceTimerRan(GameRun& game, LPARAM point, const std::string& wanted)
{
    std::string pixel;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 5000 && pixel != wanted;)
        pixel = PixelAfterNextFrame(game, point);
    return pixel;
}

// Widgets lay out as they draw: each click waits for the frame after it.
bool MoveAndClick(GameRun& game, LPARAM point)
{
    game.PostToGame(WM_MOUSEMOVE, 0, point);
    ClickAt(game, point);
    return !PixelAfterNextFrame(game, point).empty();
}

// Compact mode's timer walks the bars while skin changes from the option page
// delete them: the game keeps running and draws the new skin's bar.
TEST_F(OverlayInGame, ASkinChangeInCompactModeWhileTheTimerRuns)
{
    ProgramFile skin(L"skins\\vaz_test_green", L"skin.xml",
                     "<?xml version='1.0' encoding='UTF-8'?><skin name='green'>"
                     "<section name='top' x='0' y='0' w='#' h='24'>"
                     "<static id='bar' x='0' y='0' w='#' h='#' img='bar.bmp'/></section>"
                     "<section name='player_view' x='0' y='24' w='#' h='#-48'/>"
                     "<section name='control' x='0' y='#-24' w='#' h='24'/></skin>");
    ProgramFile bar(L"skins\\vaz_test_green", L"bar.bmp", SolidBitmap(16, 16, 0, 255, 0));
    SetGameSettings({{L"KeepFrame", L"false"}});
    GameRun game(L"--probe");
    ASSERT_TRUE(game.Started());
    SOCKET peer = Connected();
    ASSERT_NE(peer, INVALID_SOCKET) << game.Lines();
    ASSERT_FALSE(PixelAfterNextFrame(game, kVideoPoint).empty()) << game.Lines();

    game.PostToGame(WM_MOUSEMOVE, 0, kVideoPoint);
    game.PostToGame(WM_RBUTTONDOWN, MK_RBUTTON, kVideoPoint);
    game.PostToGame(WM_RBUTTONUP, 0, kVideoPoint);
    ASSERT_FALSE(PixelAfterNextFrame(game, kVideoPoint).empty());
    ASSERT_TRUE(MoveAndClick(game, kSettingsRow));
    for (int round = 0; round < 11; ++round) {
        ASSERT_TRUE(MoveAndClick(game, kSkinListButton));
        ASSERT_TRUE(MoveAndClick(game, kSkinListRows[(round + 1) % 2]));
        // The top bar's place: the timer shows the bar of whichever skin is loaded.
        game.PostToGame(WM_MOUSEMOVE, 0, MAKELPARAM(110, 12));
        ASSERT_FALSE(PixelAfterNextFrame(game, MAKELPARAM(100, 6)).empty()) << "round " << round << "\n" << game.Lines();
    }
    // The last choice was ours: its green bar shows under the mouse.
    EXPECT_EQ(PixelOnceTimerRan(game, MAKELPARAM(100, 6), "00ff00"), "00ff00") << game.Lines();
    // Away from it the timer hides the bar again: the game's own picture.
    game.PostToGame(WM_MOUSEMOVE, 0, MAKELPARAM(100, 200));
    EXPECT_EQ(PixelOnceTimerRan(game, MAKELPARAM(100, 6), "000040"), "000040") << game.Lines();
    closesocket(peer);
    game.PostToGame(WM_APP + 3);
    EXPECT_EQ(game.WaitExit(10000), 0u) << game.Lines();
    EXPECT_EQ(GameSetting(L"SkinName"), L"vaz_test_green");  // saved at the game's end
    SetGameSettings();
}

// The game ends while another of its threads is inside a detour (its window
// procedure, under DispatchMessage): the overlay waits for that thread to
// leave before it is destroyed, but at most 2 s.
TEST_F(OverlayInGame, AnExitWaitsForOtherThreadsToLeaveTheirDetoursAtMostTwoSeconds)
{
    struct Case {
        DWORD hold;
        bool leaves;
    } cases[] = {{600, true}, {30000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold);
        GameRun game(L"");
        ASSERT_TRUE(game.Started());
        SOCKET peer = Connected();
        ASSERT_NE(peer, INVALID_SOCKET) << game.Lines();
        ASSERT_TRUE(game.WaitForLine("hooked-dispatch=1")) << game.Lines();
        game.PostToGame(WM_APP + 5, 0, c.hold);
        ASSERT_TRUE(game.WaitForLine("exiting", 15000)) << game.Lines();
        const DWORD start = GetTickCount();
        EXPECT_EQ(game.WaitExit(20000), 7u) << game.Lines();
        const DWORD took = GetTickCount() - start;
        const std::string lines = game.Lines();
        EXPECT_EQ(lines.find("left\n") != std::string::npos, c.leaves) << lines;
        if (!c.leaves)
            EXPECT_GE(took, 1500u);  // the wait ran out; the line above was seen at most a poll late
        closesocket(peer);
    }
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
