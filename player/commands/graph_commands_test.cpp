// The commands that read the running graph, over real graphs of our sources
// and the outside transforms under Wine: the seek line's key-frame mark by
// source and media kind, the speed steps, and the snapshot sheet's checks.
#include <gtest/gtest.h>


#include "framework/threading/singleton.h"
#include "player/commands/command_bindings.h"
#include "player/commands/command_handler.h"
#include "player/commands/testing/language_fixture.h"
#include "player/dialogs/settings/message_box.h"
#include "player/graph/filter_director.h"
#include "player/library/snapshot_dialog.h"
#include "player/playback/player_handler.h"
#include "player/playback/testing/playback_rig.h"
#include "player/playback/testing/null_handler_view.h"

namespace {

using OvMMPlayer::CommandHandler;
using OvMMPlayer::PlayerHandler;

// The expected lines in the tests are put together from these titles.
constexpr wchar_t kTexts[] = LR"(<configuration><common><move title="MOVE"/><keyframe title="KEY"/>
  <play_speed title="SPEED"/></common>
  <snapshot_dialog title="SHEET"><error_not_playing title="NOT-PLAYING"/><error_no_filter title="NO-FILTER"/></snapshot_dialog>
</configuration>)";

// Wine's null renderer (qedit): a filter without IKeyFrameSetting.
constexpr CLSID kNullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};

// A view that owns the player under test and reports its path and state; the rest comes from
// NullHandlerView.
class GraphView : public OvMMPlayer::NullHandlerView {
public:
    OvMMPlayer::Player::Player* GetPlayer() const override { return player.get(); }
    const std::wstring& GetMediaPath() const override { return path; }
    bool IsPlaying() const override { return player && player->GetState() == OvMMPlayer::Player::kStateRunning; }
    std::unique_ptr<OvMMPlayer::Player::Player> player;
    std::wstring path;
};

// Member order matters: the handler is built with the view's address, so the view is declared
// before it and destroyed after it.
class GraphCommands : public ::testing::Test {
protected:
    void TearDown() override
    {
        view.player.reset();
        // The bindings outlive a test, and the functions set below capture local variables by
        // reference. Left in place, they would refer to variables that no longer exist.
        OvMMPlayer::GetCommandBindings().modalRunner = nullptr;
        SetMessageBoxHandler(nullptr);
    }
    // Lets go of the previous player before the rig opens another clip, so one test can go through
    // several files. False when either the graph or the player cannot be made.
    bool Open(const wchar_t* clip, bool videoTransform = true)
    {
        view.player.reset();
        view.path = PlaybackTest::ClipPath(clip);
        PlaybackTest::OpenOptions options;
        options.videoTransform = videoTransform;
        if (!rig.Open(view.path, options))
            return false;
        view.player = rig.MakePlayer();
        return view.player != nullptr;
    }
    // Cuts the position off: "MOVE / KEY / 00:00:00 / 0.0%" becomes "MOVE / KEY". A line without a
    // position comes back whole, because substr then gets npos as its length.
    std::wstring SeekLine()
    {
        std::wstring text;
        handler.GetCommandHandler()->SeekText(0x1815, text);
        return text.substr(0, text.rfind(L" / 00:"));
    }

    CommandsTest::LanguageFixture language{kTexts};
    PlaybackTest::Rig rig;
    GraphView view;
    PlayerHandler handler{&view};
};

TEST_F(GraphCommands, KeyFrameMarkFollowsTheSourceOrAnAviFile)
{
    rig.SetOption(10, 4, 1);  // MoveKeyFrameUnit
    ASSERT_TRUE(Open(L"keys.avi"));
    EXPECT_EQ(L"MOVE / KEY", SeekLine());
    // An AVI shows the mark even when its source lacks the interface.
    CComPtr<IBaseFilter> plain;
    // This filter becomes the source while the path still names the AVI, so the mark can only come
    // from the kind of file.
    ASSERT_EQ(S_OK, plain.CoCreateInstance(kNullRenderer));
    Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->SetSourceFilter(plain);
    EXPECT_EQ(L"MOVE / KEY", SeekLine());
    // With the option off the mark goes, even for an AVI.
    rig.SetOption(10, 4, 0);
    EXPECT_EQ(L"MOVE", SeekLine());
    rig.SetOption(10, 4, 1);

    ASSERT_TRUE(Open(L"keys.mkv"));  // through the source's interface
    EXPECT_EQ(L"MOVE / KEY", SeekLine());
    ASSERT_TRUE(Open(L"two_audio.ts"));  // our MPEG source has none
    EXPECT_EQ(L"MOVE", SeekLine());
    // The position part follows the player.
    std::wstring text;
    // Reads the whole line this time, to check the part that SeekLine removes.
    handler.GetCommandHandler()->SeekText(0x1815, text);
    EXPECT_EQ(L"MOVE / 00:00:00 / 0.0%", text);
}

TEST_F(GraphCommands, SpeedStepsOfATenthStopAtTheBounds)
{
    ASSERT_TRUE(Open(L"keys.avi"));
    ASSERT_TRUE(SUCCEEDED(view.player->Run()));
    CommandHandler* commands = handler.GetCommandHandler();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(commands->Execute(0x1802));
    // An exact comparison: adding 0.1 to 1.0 three times in plain doubles gives
    // 1.3000000000000003, so the steps must not pile up such errors.
    EXPECT_EQ(1.3, handler.GetPlaySpeed());
    std::wstring text;
    EXPECT_TRUE(commands->PlaySpeedText(0x1802, text));
    EXPECT_EQ(L"SPEED : 1.3", text);
    ASSERT_TRUE(handler.SetPlaySpeed(2.0));
    // At the upper bound the command still counts as handled and the speed stays; the lower bound
    // behaves the same below.
    EXPECT_TRUE(commands->Execute(0x1802));
    EXPECT_EQ(2.0, handler.GetPlaySpeed());
    ASSERT_TRUE(handler.SetPlaySpeed(0.5));
    EXPECT_TRUE(commands->Execute(0x1803));
    EXPECT_EQ(0.5, handler.GetPlaySpeed());
    EXPECT_TRUE(commands->Execute(0x1801));
    EXPECT_EQ(1.0, handler.GetPlaySpeed());
}

TEST_F(GraphCommands, SnapshotSheetNeedsAPlayingFileAndTheVideoTransform)
{
    // Records each box as kind, caption and message, so the final comparison checks their order as
    // well as their texts.
    std::vector<std::wstring> boxes;
    SetMessageBoxHandler([&](int kind, const wchar_t* caption, const wchar_t* message) {
        boxes.push_back(std::to_wstring(kind) + L" " + caption + L" " + message);
        return IDOK;
    });
    int sheets = 0;
    OvMMPlayer::GetCommandBindings().modalRunner = [&](CDialog& dialog) {
        EXPECT_TRUE(dynamic_cast<CSnapShotDialog*>(&dialog));
        ++sheets;
        // Ends the sheet as if cancelled, without showing a window.
        return static_cast<INT_PTR>(IDCANCEL);
    };
    CommandHandler* commands = handler.GetCommandHandler();
    EXPECT_TRUE(commands->Execute(0x1A1A));  // nothing open
    ASSERT_TRUE(Open(L"keys.avi", false));
    EXPECT_TRUE(commands->Execute(0x1A1A));  // no video transform
    // The graph still lacks the video transform, yet the expected message is NOT-PLAYING: the test
    // for a file comes before the test for the filter.
    view.path = L"D:\\VIDEO_TS";              // a disc: no file
    EXPECT_TRUE(commands->Execute(0x1A1A));
    EXPECT_EQ(boxes, (std::vector<std::wstring>{L"0 SHEET NOT-PLAYING", L"0 SHEET NO-FILTER", L"0 SHEET NOT-PLAYING"}));
    EXPECT_EQ(0, sheets);

    // Opening again restores both the file path and the transform. The sheet then runs once, and
    // the count of boxes stays at three.
    ASSERT_TRUE(Open(L"keys.avi"));
    EXPECT_TRUE(commands->Execute(0x1A1A));
    EXPECT_EQ(1, sheets);
    EXPECT_EQ(3u, boxes.size());
}

}  // namespace
