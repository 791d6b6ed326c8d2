// The playback and DVD commands over the real option tree with a recording
// view, and the playback, seek, open-mode and "etc" feedback lines.
#include <gtest/gtest.h>

#include "player/commands/dvd_commands.h"
#include "player/commands/testing/playback_command_rig.h"
#include "player/commands/testing/recording_dvd.h"
#include "player/playback/bda_player.h"
#include "player/playback/dvd_player.h"
#include "player/playback/wdm_player.h"
#include "player/settings/page.h"
#include "player/settings/page_handler.h"
#include "platform/mfcwin/dialog.h"

namespace {

using PlaybackCommandsTest::CommandRig;
using OvMMPlayer::Player::BDAPlayer;
using OvMMPlayer::Player::WDMPlayer;

std::vector<UINT_PTR> TakeCommands(HWND window)
{
    std::vector<UINT_PTR> posted;
    MSG msg;
    while (PeekMessageW(&msg, window, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        posted.push_back(msg.wParam);
    return posted;
}

class PlaybackCommands : public CommandRig {};

// Identifier -> what the view or the playlist was asked, with a file player,
// a digital-TV and a capture player, and without any.
TEST_F(PlaybackCommands, TransportPlaylistAndChannels)
{
    Preset(10, 0, 10);  // Seek1
    Preset(10, 1, 30);  // Seek2
    Preset(10, 3, 300);  // Seek4
    const struct {
        int player;  // 0 none, 1 file, 2 digital TV, 3 capture
        double position;
        int id;
        std::vector<std::wstring> log;
    } cases[] = {
        {0, 0, 0x1806, {L"playlist previous"}},
        {0, 0, 0x1807, {L"playlist next"}},
        {0, 0, 0x1817, {}},
        {0, 0, 0x1813, {L"seek 0 6163"}},  // the view refuses it without a player
        {1, 3, 0x1816, {L"seek 0 6166"}},
        {1, 3, 0x1817, {L"seek 13000 6167"}},
        {1, 100, 0x1818, {L"seek 70000 6168"}},
        {1, 100, 0x181D, {L"seek 400000 6173"}},
        {1, 100, 0x181C, {L"seek 0 6172"}},
        {1, 100, 0x1813, {L"seek 0 6163"}},
        {1, 100, 0x1814, {}},
        {1, 0, 0x1807, {L"playlist next"}},
        {2, 0, 0x1806, {L"prev channel"}},
        {2, 0, 0x1807, {L"next channel"}},
        {2, 0, 0x1817, {L"next channel"}},
        {2, 0, 0x1819, {L"seek 30000 6169"}},
        {3, 0, 0x1816, {L"prev channel"}},
        {3, 0, 0x180F, {L"say again"}},
    };
    for (const auto& c : cases) {
        view.player.reset();
        if (c.player == 1)
            view.SetPlayer()->position = c.position;
        else if (c.player == 2)
            view.SetPlayerOf<BDAPlayer>();
        else if (c.player == 3)
            view.SetPlayerOf<WDMPlayer>();
        EXPECT_TRUE(Commands()->Execute(c.id)) << std::hex << c.id;
        EXPECT_EQ(c.log, view.TakeLog()) << std::hex << c.id << " player " << c.player;
    }
    // Seeks without a player reach neither the view nor its refusal.
    view.player.reset();
    EXPECT_TRUE(Commands()->Execute(0x1816));
    EXPECT_TRUE(view.TakeLog().empty());
}

TEST_F(PlaybackCommands, RepeatMarksNeedAPlayerToSetNotToClear)
{
    EXPECT_TRUE(Commands()->Execute(0x1809));
    EXPECT_EQ(0, view.points[0]);
    PlaybackCommandsTest::FakePlayer* player = view.SetPlayer();
    player->position = 12.3456;
    EXPECT_TRUE(Commands()->Execute(0x1809));
    player->position = 3723.9;
    EXPECT_TRUE(Commands()->Execute(0x180A));
    EXPECT_EQ(12345, view.points[0]);
    EXPECT_EQ(3723900, view.points[1]);
    EXPECT_EQ(L"[ AB ENDSET: 01:02:03 ]", LineOf(0x180A));
    EXPECT_EQ(L"[ AB BEGINSET: 00:00:12 ]", LineOf(0x1809));
    view.player.reset();
    EXPECT_TRUE(Commands()->Execute(0x180B));
    EXPECT_EQ(0, view.points[0]);
    EXPECT_EQ(3723900, view.points[1]);
    EXPECT_EQ(L"[ AB BEGINRESET ]", LineOf(0x180B));
    EXPECT_EQ(L"[ AB BEGINSET: 00:00:00 ]", LineOf(0x1809));  // never set reads 0
    view.points[0] = 5;
    EXPECT_TRUE(Commands()->Execute(0x1808));
    EXPECT_EQ(0, view.points[0]);
    EXPECT_EQ(0, view.points[1]);
    EXPECT_EQ(L"[ CLEARALL ]", LineOf(0x1808));
    EXPECT_EQ(L"[ AB ENDRESET ]", LineOf(0x180C));
}

TEST_F(PlaybackCommands, PlaybackStateLines)
{
    EXPECT_EQ(L"", LineOf(0x1804));  // nothing open
    PlaybackCommandsTest::FakePlayer* player = view.SetPlayer(OvMMPlayer::Player::kStatePaused);
    EXPECT_EQ(L"[ PAUSE ]", LineOf(0x1804));
    player->state = OvMMPlayer::Player::kStateRunning;
    EXPECT_EQ(L"[ PLAY ]", LineOf(0x1804));
    player->state = OvMMPlayer::Player::kStateStopped;
    EXPECT_EQ(L"", LineOf(0x1804));

    Preset(11, 0, 1);
    EXPECT_EQ(L"[ SKIP : ON ]", LineOf(0x180E));
    EXPECT_EQ(L"[ AGAIN : OFF ]", LineOf(0x180F));
    view.sayAgain = true;
    EXPECT_EQ(L"[ AGAIN : ON ]", LineOf(0x180F));
    EXPECT_EQ(L"[ STEP+ ]", LineOf(0x1810));
    EXPECT_EQ(L"[ STEP- ]", LineOf(0x1811));
    for (int id : {0x1805, 0x1806, 0x1807, 0x180D, 0x1812, 0x1813, 0x1814})
        EXPECT_EQ(L"", LineOf(id)) << std::hex << id;
    // The speed line without a player: the speed stays 1.0.
    EXPECT_TRUE(Commands()->Execute(0x1802));
    EXPECT_EQ(view.TakeOsd(), (std::vector<std::wstring>{L"[ SPEED : 1.0 ]"}));
}

TEST_F(PlaybackCommands, SeekLines)
{
    Preset(10, 0, 5);
    Preset(10, 1, 3600);
    Preset(10, 2, 90);
    Preset(10, 3, 90061);
    Preset(10, 4, 0);  // no key-frame mark
    const struct {
        int id;
        const wchar_t* line;
    } cases[] = {
        {0x1815, L"[ MOVE / 00:00:00 / 0.0% ]"},
        {0x1817, L"[ 05s NEXT MOVE / 00:00:00 / 0.0% ]"},
        {0x1818, L"[ 01h 00s PREV MOVE / 00:00:00 / 0.0% ]"},
        {0x181B, L"[ 01m 30s NEXT MOVE / 00:00:00 / 0.0% ]"},
        {0x181C, L"[ 01d 01h 01m 01s PREV MOVE / 00:00:00 / 0.0% ]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.line, LineOf(c.id)) << std::hex << c.id;
    PlaybackCommandsTest::FakePlayer* player = view.SetPlayer();
    player->position = 754.9;
    player->duration = 1500;
    EXPECT_EQ(L"[ 05s NEXT MOVE / 00:12:34 / 50.3% ]", LineOf(0x1817));
    player->duration = 0;
    EXPECT_EQ(L"[ MOVE / 00:12:34 / 0.0% ]", LineOf(0x1815));
}

TEST_F(PlaybackCommands, OpenModeAndEtcLines)
{
    Preset(0, 17, 1);
    EXPECT_EQ(L"[ MODE : URL ]", LineOf(0x1402));  // the mode in force still shows
    EXPECT_EQ(L"[ MODE : FILE ]", LineOf(0x1401));
    EXPECT_EQ(L"[ MODE :  ]", LineOf(0x1404));

    const struct {
        int topmost;
        int id;
        const wchar_t* line;
    } topmost[] = {
        {2, 0x2001, L"[ TOP : ON ]"},     {1, 0x2002, L"[ TOPPLAY : ON ]"}, {0, 0x2001, L"[ TOPPLAY : OFF ]"},
        {0, 0x2002, L"[ TOP : OFF ]"},    {3, 0x2002, L""},
    };
    for (const auto& c : topmost) {
        Preset(0, 0, c.topmost);
        EXPECT_EQ(c.line, LineOf(c.id)) << c.topmost << " " << std::hex << c.id;
    }

    Preset(0, 30, 0);
    handler.SetFinishMode(OvMMPlayer::PlayerHandler::kCloseAfterList);
    EXPECT_EQ(L"", LineOf(0x2006));
    Preset(0, 30, 1);
    for (int id : {0x2003, 0x2006, 0x200B})
        EXPECT_EQ(L"[ LIST-CLOSE ]", LineOf(id)) << std::hex << id;
    handler.SetFinishMode(OvMMPlayer::PlayerHandler::kShutdownAfterFile);
    EXPECT_EQ(L"[ FILE-SHUT ]", LineOf(0x2004));
    // Beside its own identifiers the function leaves the text alone.
    std::wstring text = L"kept";
    EXPECT_FALSE(Commands()->EtcText(0x2007, text));
    EXPECT_EQ(L"kept", text);
    Preset(0, 30, 0);
    EXPECT_TRUE(Commands()->EtcText(0x2003, text));
    EXPECT_EQ(L"", text);
}

// The skip-range dialog runs modally only when the Skip page has a dialog.
TEST_F(PlaybackCommands, SkipDialogOfTheSkipPage)
{
    std::vector<CDialog*> ran;
    OvMMPlayer::GetCommandBindings().modalRunner = [&](CDialog& dialog) {
        ran.push_back(&dialog);
        return static_cast<INT_PTR>(IDCANCEL);
    };
    OvMMPlayer::Option::Page* skip = director.GetPage(11);
    ASSERT_TRUE(skip);
    OvMMPlayer::Option::PageHandler* bound = skip->GetHandler();
    skip->SetHandler(nullptr);
    EXPECT_TRUE(Commands()->Execute(0x180D));
    EXPECT_TRUE(ran.empty());

    struct SkipHandler : OvMMPlayer::Option::PageHandler {
        CWnd* AsWnd() override { return &dialog; }
        CDialog dialog;
    } dialogHandler;
    skip->SetHandler(&dialogHandler);
    EXPECT_TRUE(Commands()->Execute(0x180D));
    EXPECT_EQ(ran, (std::vector<CDialog*>{&dialogHandler.dialog}));
    skip->SetHandler(bound);
}

class DvdCommands : public CommandRig {
protected:
    void SetUp() override
    {
        CommandRig::SetUp();
        TakeCommands(view.view);
    }
    CommandsTest::RecordingDvd dvd;
};

TEST_F(DvdCommands, NothingWithoutANavigator)
{
    view.SetPlayer();
    for (int id = 0x3002; id <= 0x3012; ++id) {
        if (id == 0x3003 || (id >= 0x3004 && id <= 0x300A))
            continue;  // posted: the view decides
        EXPECT_TRUE(Commands()->Execute(id)) << std::hex << id;
    }
    EXPECT_TRUE(dvd.calls.empty());
    EXPECT_FALSE(OvMMPlayer::RunDvdViewCommand(nullptr, 0x6001, nullptr));
    EXPECT_EQ(L"", LineOf(0x3002));
}

TEST_F(DvdCommands, DirectCallsAndPostedMessages)
{
    view.dvd = &dvd;
    for (int id : {0x3002, 0x300E, 0x300F, 0x300B, 0x300C, 0x300D, 0x3010, 0x3011, 0x3012})
        EXPECT_TRUE(Commands()->Execute(id)) << std::hex << id;
    EXPECT_EQ(dvd.calls, (std::vector<std::wstring>{L"prev chapter flags 5", L"backwards 8 flags 0",
                                                    L"forwards 1 flags 0", L"backwards 1 flags 0",
                                                    L"backwards 2 flags 0", L"backwards 4 flags 0",
                                                    L"forwards 2 flags 0", L"forwards 4 flags 0",
                                                    L"forwards 8 flags 0"}));
    dvd.calls.clear();
    // The previous chapter needs the information interface; the scans do not.
    dvd.answersInfo = false;
    EXPECT_TRUE(Commands()->Execute(0x3002));
    EXPECT_TRUE(Commands()->Execute(0x3010));
    EXPECT_EQ(dvd.calls, (std::vector<std::wstring>{L"forwards 2 flags 0"}));

    for (int id = 0x3003; id <= 0x300A; ++id)
        EXPECT_TRUE(Commands()->Execute(id)) << std::hex << id;
    EXPECT_EQ(TakeCommands(view.view),
              (std::vector<UINT_PTR>{0x6001, 0x6400, 0x6002, 0x6003, 0x6004, 0x6005, 0x6006, 0x6007}));
}

// What the view does with the posted messages, on a navigator that answers
// IDvdInfo2, and nothing on one that does not.
TEST_F(DvdCommands, ViewMessagesOnTheNavigator)
{
    for (int message : {0x6001, 0x6002, 0x6003, 0x6004, 0x6005, 0x6006, 0x6007, 0x6401 + 1, 0x6500 + 3})
        EXPECT_TRUE(OvMMPlayer::RunDvdViewCommand(&dvd, message, nullptr)) << std::hex << message;
    EXPECT_FALSE(OvMMPlayer::RunDvdViewCommand(&dvd, 0x6000, nullptr));
    EXPECT_EQ(dvd.calls, (std::vector<std::wstring>{L"next chapter flags 5", L"menu 3 flags 5", L"menu 2 flags 5",
                                                    L"menu 7 flags 5", L"menu 5 flags 5", L"menu 4 flags 5",
                                                    L"menu 6 flags 5", L"subpicture stream 1 flags 5",
                                                    L"audio stream 3 flags 5"}));
    dvd.calls.clear();
    // The toggle twice returns the sub-pictures to their first state.
    EXPECT_TRUE(OvMMPlayer::RunDvdViewCommand(&dvd, 0x6400, nullptr));
    EXPECT_TRUE(dvd.subpictureDisabled);
    EXPECT_TRUE(OvMMPlayer::RunDvdViewCommand(&dvd, 0x6400, nullptr));
    EXPECT_FALSE(dvd.subpictureDisabled);
    EXPECT_EQ(dvd.calls, (std::vector<std::wstring>{L"subpicture off flags 5", L"subpicture on flags 5"}));
    dvd.calls.clear();
    dvd.answersInfo = false;
    EXPECT_FALSE(OvMMPlayer::RunDvdViewCommand(&dvd, 0x6001, nullptr));
    EXPECT_TRUE(dvd.calls.empty());
}

}  // namespace
