// The playback controller over a real graph of a clip made for it: the option
// callbacks in phase order, transport and speed, finish modes behind the
// shutdown seam, and resume positions kept in a real position store.
#include "player/playback/player_handler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/shell/shell_helpers.h"
#include "framework/system/current_objects.h"
#include "framework/system/folders.h"
#include "framework/threading/singleton.h"
#include "framework/testutil/temp_folder_test.h"
#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_director.h"
#include "player/graph/filter_manager.h"
#include "player/graph/graph_neighbours.h"
#include "player/library/bookmarks.h"
#include "player/library/media_history.h"
#include "player/app/play_view.h"
#include "player/playback/player.h"
#include "player/playback/testing/null_handler_view.h"
#include "player/playback/testing/playback_rig.h"
#include "player/playback/video_effect.h"
#include "player/playback/volume_control.h"
#include "player/settings/director.h"
#include "player/settings/history_pos_store.h"
#include "player/commands/command_handler.h"
#include "player/settings/page_factory.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/test_support.h"
#include "player/settings/values.h"

using OvMMPlayer::PlayerHandler;
using namespace OvMMPlayer::Option;
using OptionTest::Row;
using OptionTest::TablePage;

namespace {

using Player = OvMMPlayer::Player::Player;

// Every file the test view opens reports this one hash, so the clip and any copy of it share one
// stored position and one set of bookmarks. Tests that open two files have to allow for that.
constexpr wchar_t kHash[] = L"0123456789abcdef0123456789abcdef";

std::wstring Clip()
{
    return vaz::dshow::testkit::FixturePath(L"playback\\handler_clip.avi");
}

// Builds the playback graph of a file the way the source media does, and a
// player set up on it.
std::unique_ptr<Player> OpenPlayer(const std::wstring& path)
{
    // The graph must be built before the player is set up, because Setup takes no path and works
    // on the graph that is already there. A null result means one of the two failed, and the
    // caller must not go on to notify the handler.
    if (!PlaybackTest::BuildGraph(path, {}, nullptr))
        return nullptr;
    auto player = std::make_unique<Player>();
    if (FAILED(player->Setup(false)))
        return nullptr;
    return player;
}

// The play view as far as the handler uses it; the media is the clip.
class TestView : public OvMMPlayer::NullHandlerView {
public:
    PlayerHandler* handler = nullptr;
    std::unique_ptr<Player> player;
    std::wstring path;
    std::wstring hash = kHash;
    // Read from disk on each open. A test that raises it by one makes the handler believe the file
    // has changed since then.
    LONGLONG size = 0;
    bool overlay = false;
    bool flash = false;
    int screenMode = 1;
    std::vector<bool> topMost;
    std::vector<std::wstring> osd;
    // Requests are recorded but not carried out, so a delayed seek doesn't move the player here.
    std::vector<double> delayedSeeks;
    std::vector<int> commands;
    std::vector<int> fitted;  // a * 10 + b of each FitWindowToVideo(a, b)
    std::vector<int> screenModes;
    int closes = 0;
    HWND window = nullptr;

    // Replays the notifications of a real open. The player has to be in place first, since the
    // handler reaches it through GetPlayer. The three calls then give phases 64, 128 and 2 in that
    // order. On failure no phase is reported, though path and size already name the new file.
    bool Open(const std::wstring& file)
    {
        path = file;
        size = GetFileSize64(file.c_str());
        player = OpenPlayer(file);
        if (!player)
            return false;
        handler->NotifyOption64();
        handler->OnGraphReady();
        handler->OnMediaOpened();
        return true;
    }
    // The first EC_PAUSED after a run request.
    void StartRunning()
    {
        // Resume reports phase 8 through OnResumed, and OnRunning below adds phase 2048. The wait
        // between them makes sure the graph has really reached the running state, so a position
        // restored on running acts on a graph that is under way.
        Resume();
        WaitForState(State_Running);
        handler->OnRunning();
    }
    void WaitForState(OAFilterState wanted)
    {
        CComQIPtr<IMediaControl> control(player->GetGraph());
        OAFilterState state = State_Stopped;
        // A graph changes state asynchronously, and GetState returns a success code other than
        // S_OK while the change is pending, so the loop compares with S_OK and not with SUCCEEDED.
        // Fifty rounds of up to 100 ms give about five seconds. Without a control the state stays
        // State_Stopped, and waiting for any other state fails the test.
        for (int i = 0; i < 50 && control && control->GetState(100, &state) != S_OK; ++i) {}
        EXPECT_EQ(state, wanted);
    }

    Player* GetPlayer() const override { return player.get(); }
    HWND GetViewWindow() const override { return window; }
    bool Resume() override
    {
        // The handler hears of the resume only if the player accepted it. A failed call therefore
        // leaves no phase in the records and sends no overlay status.
        if (!player || FAILED(player->Resume()))
            return false;
        if (handler)
            handler->OnResumed();
        return true;
    }
    bool Pause() override
    {
        if (!player || FAILED(player->Pause()))
            return false;
        if (handler)
            handler->OnPaused();
        return true;
    }
    bool Close(bool sendStatus) override
    {
        // Counted before the check for a player, so a close with nothing open shows up in the
        // count as well.
        ++closes;
        if (!player)
            return false;
        // The handler must be told while the player still exists, because it takes the resume
        // position from it. Then the player goes, and last the director's graph state is reset,
        // which leaves the next Open a fresh start. With no player the function has already
        // returned, so a second close does nothing.
        handler->OnStopped(sendStatus);
        player.reset();
        Singleton<FilterDirector>::Instance()->Reset();
        return true;
    }
    bool Seek(double seconds, int) override { return player && SUCCEEDED(player->Seek(seconds)); }
    void DelayedSeek(double seconds) override { delayedSeeks.push_back(seconds); }
    bool IsPlaying() const override { return player && player->GetState() == OvMMPlayer::Player::kStateRunning; }
    bool IsPaused() const override { return player && player->GetState() == OvMMPlayer::Player::kStatePaused; }
    const std::wstring& GetMediaPath() const override { return path; }
    const std::wstring& GetMediaHash() const override { return hash; }
    LONGLONG GetMediaFileSize() const override { return size; }
    const wchar_t* GetOpenTypeName() const override { return L"file"; }
    bool IsOverlayRunning() const override { return overlay; }
    bool IsFlashPlayer() const override { return flash; }
    int GetScreenMode() const override { return screenMode; }
    void SetTopMost(bool on) override { topMost.push_back(on); }
    void ShowOsdMessage(const CString& text, UINT, bool) override { osd.push_back(text.GetString()); }
    // Packs both arguments into one number for easy comparison: (1, 0) is stored as 10 and (0, 0)
    // as 0. This stays unambiguous while b is between 0 and 9.
    void FitWindowToVideo(int a, int b) override { fitted.push_back(a * 10 + b); }
    void SetScreenMode(int mode) override { screenModes.push_back(mode); }
    // A value that no test sets as the current mode, so a 5 in screenModes can only come from the
    // handler going back to the previous mode.
    int GetPreviousScreenMode() const override { return 5; }
    bool ExecuteCommand(int id) override
    {
        commands.push_back(id);
        return true;
    }
};

// Stands in for the playlist with plain fields that a test sets or reads. Its window exists to
// receive the folder watcher's posted messages, which a test takes from the queue itself.
class TestPlaylist : public OvMMPlayer::PlaylistPeer {
public:
    TestPlaylist()
    {
        // A message-only window is never shown and gets no broadcasts, yet it has a queue to post
        // to. It belongs to the thread that runs the test, which is why that thread can peek its
        // messages.
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    ~TestPlaylist() override { DestroyWindow(window); }
    HWND GetWindow() const override { return window; }
    int GetCurrentRow() const override { return row; }
    int GetRowCount() const override { return rows; }
    bool IsCurrentItemLocal() const override { return true; }
    bool GetContinuation() const override { return continuation; }
    void ClearContinuation() override { continuation = false; }
    void SetNotifiedPath(const std::wstring& p) override { notified = p; }

    HWND window;
    int row = 0;
    int rows = 1;
    bool continuation = false;
    std::wstring notified;
};

// Keeps the elements in the order they were sent, so a test can compare the whole exchange,
// including what must not have been sent.
class TestOverlay : public OvMMPlayer::OverlaySender {
public:
    void Send(const CString& element) override { sent.push_back(element.GetString()); }
    std::vector<std::wstring> sent;
};

// Records every callback of the test rows as "<page>/<key>@<phase>".
class RecordingHandler : public PlayerHandler {
public:
    using PlayerHandler::PlayerHandler;
    int Record(Value* value)
    {
        // The phase is read from the handler during the callback, since it falls back to 0 once
        // the notification is over. The row "opened" on page P7 in phase 2 becomes "P7/opened@2".
        calls.push_back(std::wstring(value->GetOwner()->GetName()) + L"/" + value->GetKey().GetString() + L"@" +
                        std::to_wstring(GetNotification()));
        return 1;
    }
    // Asks for an on-screen message from inside a notification.
    int Osd(Value*)
    {
        ShowOSD(L"%d%% %s", 50, L"volume");
        return 1;
    }
    std::vector<std::wstring> calls;
};

ApplyCallback Recorded()
{
    // The cast turns a member of the derived class into a pointer to a member of the base. It is
    // valid to call only on an object that really is a RecordingHandler, as the fixture's handler
    // is.
    return static_cast<ApplyCallback>(&RecordingHandler::Record);
}

// Global because the replacement for the exit call captures nothing. SetUp clears both, so no test
// sees the calls of the one before.
UINT g_exitFlags = 0;
int g_exitCalls = 0;

class PlayerHandlerTest : public TempFolderTest {
protected:
    PlayerHandlerTest() : TempFolderTest(L"vaz_handler_") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        PlaybackTest::ResetGraphSetup();
        ShellSeams seams;
        // Reports success without touching the machine: the handler goes through its whole
        // shutdown path while the test only sees the flags and the count. It must be installed
        // before anything can trigger a finish mode.
        seams.exitWindows = [](UINT flags, DWORD) -> BOOL {
            g_exitFlags = flags;
            ++g_exitCalls;
            return TRUE;
        };
        SetShellSeams(seams);
        g_exitCalls = 0;
        g_exitFlags = 0;

        OvMMPlayer::HistoryPosStore::SetDefaultPath((dir_ / L"VazPlayerHistoryPos.stg").wstring());
        SetDataFolder(dir_.wstring());  // the media database of each test its own
        // The real General and Play pages; recording rows on the others.
        for (int i = 0; i < kPageCount; ++i) {
            // The position in the director is the page number, so a page is added for every index,
            // in order, even if it has no rows. Each one joins the tree and is initialised before
            // the director gets it.
            Page* page = nullptr;
            if (i == 0 || i == 4) {
                page = ConstructPage(i, &director, nullptr);
            } else {
                std::vector<ValueTableRow> rows;
                // The last number of a row is its phase mask. The expected records show that a row
                // runs when its mask contains all bits of the notified phase: 0x1600 holds 0x200
                // and 0x400, so "refresh" runs in those phases too, while "ended" with 0x200 alone
                // is not run by a notification of 0x1600.
                if (i == 7)
                    rows = {Row(kTypeInt, L"loaded", 0, 0, Recorded(), 0x40),
                            Row(kTypeInt, L"ready", 0, 0, Recorded(), 0x80),
                            Row(kTypeInt, L"opened", 0, 0, Recorded(), 0x2),
                            Row(kTypeInt, L"running", 0, 0, Recorded(), 0x800),
                            Row(kTypeInt, L"paused", 0, 0, Recorded(), 0x4),
                            Row(kTypeInt, L"resumed", 0, 0, Recorded(), 0x8),
                            Row(kTypeInt, L"ended", 0, 0, Recorded(), 0x200),
                            Row(kTypeInt, L"stopped", 0, 0, Recorded(), 0x10),
                            Row(kTypeInt, L"refresh", 0, 0, Recorded(), 0x1600)};
                if (i == 9)
                    rows = {Row(kTypeInt, L"startup", 0, 0, Recorded(), 0x1),
                            Row(kTypeInt, L"destroyed", 0, 0, Recorded(), 0x20),
                            Row(kTypeInt, L"dialog", 0, 0, Recorded(), 0x400)};
                // The mask covers startup (0x1) and the dialog phase (0x400), so one row can show
                // both a message that is held back and one that gets through.
                if (i == 11)
                    rows = {Row(kTypeInt, L"osd", 0, 0, static_cast<ApplyCallback>(&RecordingHandler::Osd), 0x401)};
                page = new TablePage((L"P" + std::to_wstring(i)).c_str(), &director, nullptr, rows);
            }
            director.GetRoot()->AddChild(page);
            ASSERT_TRUE(page->Initialize());
            director.AddPage(page);
        }
        director.SetPlayerHandler(&handler);
        SetPlayView(&registered, &director);
        // The handler received the view in its constructor; this closes the circle. It has to
        // happen before the first Open, which calls the handler without a null check.
        view.handler = &handler;
        // The view borrows the playlist's window and doesn't own it; TestPlaylist destroys it.
        view.window = playlist.window;
        handler.SetPlaylist(&playlist);
        handler.SetOverlaySender(&overlay);
        handler.SetApplicationCloser([this] { ++appCloses; });
        ASSERT_FALSE(Clip().empty());
    }
    void TearDown() override
    {
        // Stopping comes first because it may store a resume position, which needs the General
        // page, the position store and the temporary folder. Only then are the handler and pages
        // taken away and the paths cleared, and the folder goes last. If the test has already
        // closed the medium, this does nothing.
        view.Close(false);
        SetPlayView(nullptr);
        director.SetPlayerHandler(nullptr);
        director.DeletePages();
        OvMMPlayer::HistoryPosStore::SetDefaultPath(L"");
        SetDataFolder(L"");
        SetShellSeams(ShellSeams{});
        GetGraphNeighbours() = GraphNeighbours{};
        TempFolderTest::TearDown();
    }
    // The static cast relies on SetUp building page 0 with ConstructPage and not as a TablePage.
    PageGeneral* General() { return static_cast<PageGeneral*>(director.GetPage(0)); }
    template <class T>
    T* ValueOf(int page, int value)
    {
        // Gives null when the value isn't of type T, so tests assert the pointer before they use
        // it.
        return dynamic_cast<T*>(director.GetValue(page, value));
    }
    // Plays the clip to the position, as a user would before closing.
    void PlayTo(double seconds)
    {
        // A failed assertion in a helper leaves only the helper, and the calling test goes on.
        ASSERT_TRUE(view.Open(Clip()));
        view.StartRunning();
        ASSERT_TRUE(handler.SeekPlayer(seconds));
        // Lets the clip play on a little. The position is then about 0.3 s past the target, which
        // the tolerances of the position checks allow for.
        Sleep(300);
    }

    // Declared first so that COM is initialised before the other members are built and is released
    // after they are gone, since members are destroyed in reverse order.
    vaz::dshow::testkit::ComScope com_{COINIT_APARTMENTTHREADED};
    // The program's view (never shown) holds the registration; the handler
    // drives the light one.
    CPlayView registered;
    Director director{nullptr};
    TestView view;
    RecordingHandler handler{&view};
    TestPlaylist playlist;
    TestOverlay overlay;
    int appCloses = 0;
};

// ---- phases

TEST_F(PlayerHandlerTest, LifecycleRunsTheOptionCallbacksOfEachPhaseInOrder)
{
    handler.OnStartup();
    ASSERT_TRUE(view.Open(Clip()));
    view.StartRunning();
    handler.Pause();
    handler.Play();
    handler.NotifyState(PlayerHandler::kPhaseRefresh);
    handler.OnPlaybackEnded();
    handler.StopPlayback();
    handler.NotifyOption1024();
    handler.OnViewDestroy();
    // Within one phase the rows run in page order: at 1024 "refresh" on P7 comes before "dialog"
    // on P9. The clip is resumed twice, by StartRunning and by Play, but OnRunning is called once,
    // so 2048 appears once.
    EXPECT_EQ(handler.calls,
              (std::vector<std::wstring>{L"P9/startup@1", L"P7/loaded@64", L"P7/ready@128", L"P7/opened@2",
                                         L"P7/resumed@8", L"P7/running@2048", L"P7/paused@4", L"P7/resumed@8",
                                         L"P7/refresh@5632", L"P7/ended@512", L"P7/refresh@512", L"P7/stopped@16",
                                         L"P7/refresh@1024", L"P9/dialog@1024", L"P9/destroyed@32"}));
    // Zero means that no notification is in progress; UpdateTopmost and ApplyScreenSize treat it
    // as a change made by the user.
    EXPECT_EQ(handler.GetNotification(), 0u);
    EXPECT_EQ(view.closes, 1);
    EXPECT_FALSE(handler.HasPlayer());
}

// Overlay status goes out only while the overlay runs, and every value in it
// is escaped: a file name cannot end the attribute or add elements.
TEST_F(PlayerHandlerTest, OverlayStatusIsSentEscapedOnlyWhileTheOverlayRuns)
{
    // An apostrophe and an ampersand are both legal in a file name, and both have a meaning inside
    // a quoted attribute.
    std::filesystem::path odd = dir_ / L"Don't & 'x'.avi";
    std::filesystem::copy_file(Clip(), odd);
    ASSERT_TRUE(view.Open(odd.wstring()));
    EXPECT_TRUE(overlay.sent.empty());
    // Asks for the stopped status, but the overlay isn't running, so this too sends nothing. The
    // comparison at the end would show it as an extra element.
    view.Close(true);

    view.overlay = true;
    ASSERT_TRUE(view.Open(odd.wstring()));
    view.StartRunning();
    handler.Pause();
    view.Close(false);  // a replaced medium: no stopped status
    ASSERT_TRUE(view.Open(odd.wstring()));
    handler.StopPlayback();
    const std::wstring src = dir_.wstring() + L"\\Don&apos;t &amp; &apos;x&apos;.avi";
    // StartRunning reports both a resume and the running state, hence two "running" elements in a
    // row. The second opening is stopped without ever running, so its "play" is followed directly
    // by "stopped".
    EXPECT_EQ(overlay.sent,
              (std::vector<std::wstring>{L"<play src='" + src + L"' type='file'/>", L"<status type='running'/>",
                                         L"<status type='running'/>", L"<status type='paused'/>",
                                         L"<play src='" + src + L"' type='file'/>", L"<status type='stopped'/>"}));
}

// ---- transport and speed

TEST_F(PlayerHandlerTest, TransportDrivesThePlayer)
{
    EXPECT_FALSE(handler.SeekPlayer(3));
    EXPECT_EQ(handler.GetPosition(), 0);
    handler.FrameStep(-1);  // without a player: nothing
    ASSERT_TRUE(view.Open(Clip()));
    EXPECT_FALSE(view.IsPlaying());
    handler.PlayPause(0);
    // PlayPause returns before the graph has finished its change of state, so the check has to
    // wait.
    view.WaitForState(State_Running);
    EXPECT_TRUE(view.IsPlaying());
    handler.PlayPause(0);
    EXPECT_TRUE(view.IsPaused());

    ASSERT_TRUE(handler.SeekTo(-4, 0));  // a negative position is the start
    EXPECT_NEAR(handler.GetPosition(), 0, 0.01);
    ASSERT_TRUE(handler.SeekPlayer(12.0));
    EXPECT_NEAR(handler.GetPosition(), 12.0, 0.01);

    // One frame back from a paused position: one frame duration (0.1 s) earlier.
    handler.FrameStep(-1);
    EXPECT_NEAR(handler.GetPosition(), 11.9, 0.02);
    // Backward steps pause a playing view first.
    handler.Play();
    view.WaitForState(State_Running);
    handler.FrameStep(-1);
    EXPECT_TRUE(view.IsPaused());

    handler.StopPlayback();
    EXPECT_FALSE(handler.HasPlayer());
}

TEST_F(PlayerHandlerTest, SpeedStepsAreExactTenthsBetweenHalfAndDouble)
{
    // Without a player the speed is refused and not remembered for the next one.
    EXPECT_FALSE(handler.SetPlaySpeed(1.5));  // no player
    EXPECT_EQ(handler.GetPlaySpeed(), 1.0);
    PlayTo(2);
    // Speeds are brought to a tenth and then limited to 0.5 to 2.0. A value halfway between two
    // steps takes the lower one (1.05 gives 1.0, 0.55 gives 0.5), while 1.096 gives 1.1. Huge and
    // infinite values end at the limits. The last pair puts the speed back to 1.0, which the check
    // after the loop relies on.
    const std::pair<double, double> cases[] = {
        {1.04, 1.0}, {1.05, 1.0}, {1.096, 1.1}, {0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.2, 1.2},
        {0.1, 0.5},  {5.0, 2.0},  {0.55, 0.5},  {0.6, 0.6},
        {1e300, 2.0}, {-1e300, 0.5}, {HUGE_VAL, 2.0}, {-HUGE_VAL, 0.5},
        {1.0, 1.0},
    };
    for (const auto& [asked, chosen] : cases) {
        EXPECT_TRUE(handler.SetPlaySpeed(asked));
        EXPECT_EQ(handler.GetPlaySpeed(), chosen) << asked;  // exactly the table's double
        // The handler's figure and the player's rate are kept apart, so both are compared: one
        // could change without the other.
        EXPECT_EQ(view.GetPlayer()->GetRate(), chosen) << asked;
    }
    // Not a number: refused, the speed stays.
    EXPECT_FALSE(handler.SetPlaySpeed(std::nan("")));
    EXPECT_EQ(handler.GetPlaySpeed(), 1.0);
    // Once running again, a speed other than 1 is applied and shown.
    handler.SetPlaySpeed(1.5);
    // Drops the messages shown so far, so that the one counted below comes from OnRunning.
    view.osd.clear();
    handler.OnRunning();
    EXPECT_EQ(view.GetPlayer()->GetRate(), 1.5);
    ASSERT_EQ(view.osd.size(), 1u);
    EXPECT_NE(view.osd[0].find(L" : 1.5"), std::wstring::npos);
}

// ---- finish modes

TEST_F(PlayerHandlerTest, FinishModesToggleAndActOnlyWhenSwitchedOn)
{
    // Value 31 of the General page holds the mode itself, and value 30, set further down, decides
    // whether a mode acts at all. Handler and option must agree after every change.
    auto* mode = ValueOf<ValueInt>(0, 31);
    ASSERT_TRUE(mode);
    handler.SetFinishMode(PlayerHandler::kShutdownAfterFile);
    EXPECT_EQ(handler.GetFinishMode(), 1);
    EXPECT_EQ(mode->Get(), 1);
    handler.SetFinishMode(PlayerHandler::kShutdownAfterFile);  // the active mode again: off
    EXPECT_EQ(handler.GetFinishMode(), 0);
    EXPECT_EQ(mode->Get(), 0);

    // "UseRunPlayComplete" off: nothing happens.
    handler.SetFinishMode(PlayerHandler::kShutdownAfterFile);
    handler.OnPlaybackEnded();
    EXPECT_EQ(g_exitCalls, 0);

    ASSERT_TRUE(ValueOf<ValueBool>(0, 30)->Set(true));
    struct Case {
        int mode;
        int row, rows;
        int exits, closes;  // after the file ends
        int modeAfter;
    } const cases[] = {
        {1, 0, 3, 1, 0, 0}, {2, 0, 3, 0, 0, 2}, {2, 2, 3, 1, 0, 0},
        {3, 0, 3, 0, 1, 3}, {4, 1, 3, 0, 0, 4}, {4, 2, 3, 0, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " row " << c.row);
        g_exitCalls = 0;
        appCloses = 0;
        g_exitFlags = 0;
        // Setting the active mode again would switch it off. The second case of mode 2 starts with
        // that mode still set from the first, and the same holds for mode 4.
        if (handler.GetFinishMode() != c.mode)
            handler.SetFinishMode(c.mode);
        playlist.row = c.row;
        playlist.rows = c.rows;
        handler.OnPlaybackEnded();
        EXPECT_EQ(g_exitCalls, c.exits);
        EXPECT_EQ(appCloses, c.closes);
        EXPECT_EQ(handler.GetFinishMode(), c.modeAfter);
        if (c.exits) {
            // Shut down and powered off, never forcing other programs closed.
            EXPECT_EQ(g_exitFlags & EWX_FORCE, 0u);
            EXPECT_NE(g_exitFlags & EWX_FORCEIFHUNG, 0u);
            EXPECT_NE(g_exitFlags & EWX_SHUTDOWN, 0u);
            EXPECT_NE(g_exitFlags & EWX_POWEROFF, 0u);
        }
    }
    // The playlist's step past its last row: only the per-file modes act.
    handler.SetFinishMode(PlayerHandler::kShutdownAfterList);
    g_exitCalls = 0;
    // Mode 2 is set and the option is on, yet nothing may happen here: this call leaves the modes
    // for the whole list alone.
    handler.RunFileFinishAction();
    EXPECT_EQ(g_exitCalls, 0);
    handler.SetFinishMode(PlayerHandler::kShutdownAfterFile);
    handler.RunFileFinishAction();
    EXPECT_EQ(g_exitCalls, 1);
    EXPECT_EQ(handler.GetFinishMode(), 0);
}

// ---- resume positions

TEST_F(PlayerHandlerTest, ResumePositionIsStoredOnStopAndUsedWhenRunningAgain)
{
    PlayTo(20);
    view.Close(false);
    double stored = 0;
    ASSERT_TRUE(General()->GetHistoryPosition(kHash, stored));
    // Played to about 20.3 s, less five seconds, gives 15.3, which is within the half second
    // allowed.
    EXPECT_NEAR(stored, 15, 0.5);  // five seconds before where it stopped

    ASSERT_TRUE(view.Open(Clip()));
    view.StartRunning();
    // The position is restored when the graph reports running, not when the file is opened, so it
    // is read after StartRunning.
    EXPECT_GE(handler.GetPosition(), stored - 0.5);
    view.Close(false);
}

TEST_F(PlayerHandlerTest, ResumePositionIsKeptOnlyForWhatDeservesIt)
{
    // Positions are written in milliseconds but read back in seconds: the 9000 stored further down
    // is nine seconds.
    double stored = 0;
    // Less than five seconds played: nothing stored.
    PlayTo(4);
    view.Close(false);
    EXPECT_FALSE(General()->GetHistoryPosition(kHash, stored));

    // A file that changed since it was opened: nothing stored.
    PlayTo(20);
    // The recorded size no longer matches the file on disk, which is how the handler sees a
    // change. The next Open reads the right size again.
    view.size += 1;
    view.Close(false);
    EXPECT_FALSE(General()->GetHistoryPosition(kHash, stored));

    // Played to its end: the position goes and none is stored on close.
    General()->SetHistoryPosition(30000, kHash);
    PlayTo(20);
    // The position is near 20 s, so a plain close would store one. Only the end reported before it
    // prevents that.
    handler.OnPlaybackEnded();
    view.Close(false);
    EXPECT_FALSE(General()->GetHistoryPosition(kHash, stored));

    // A stored position of ten seconds or less is not restored.
    General()->SetHistoryPosition(9000, kHash);
    ASSERT_TRUE(view.Open(Clip()));
    view.StartRunning();
    // A restored position would be about nine seconds, so anything under five shows that playback
    // began at the start.
    EXPECT_LT(handler.GetPosition(), 5);
    view.Close(false);

    // The user switching the option off deletes every position.
    General()->SetHistoryPosition(25000, kHash);
    auto* remember = ValueOf<ValueBool>(0, 25);
    ASSERT_TRUE(remember);
    // Set only changes the value, and the callback is called by hand after it. As no notification
    // is in progress, the handler takes this as the user's own change and deletes what is stored.
    remember->Set(false);
    handler.UpdateResumePosition(remember);
    EXPECT_FALSE(General()->GetHistoryPosition(kHash, stored));
    PlayTo(20);
    view.Close(false);
    EXPECT_FALSE(General()->GetHistoryPosition(kHash, stored));
}

// ---- folder watching

TEST_F(PlayerHandlerTest, WatchedFolderChangesReachThePlaylist)
{
    std::filesystem::path media = dir_ / L"clip.avi";
    std::filesystem::copy_file(Clip(), media);
    auto* watch = ValueOf<ValueBool>(0, 24);
    // The test depends on the option being on by default.
    ASSERT_TRUE(watch && watch->Get());
    ASSERT_TRUE(view.Open(media.wstring()));  // phase 2 starts the watch on the media's folder
    ASSERT_TRUE(handler.GetFolderWatcher().IsWatching());

    std::ofstream(dir_ / L"next.avi") << "x";
    MSG msg = {};
    bool added = false;
    // Waits up to about three seconds, as the report comes from another thread. Messages whose
    // wParam isn't 1 are removed and passed over, because the watcher may report more than the
    // added file.
    for (int i = 0; i < 300 && !added; ++i) {
        if (PeekMessageW(&msg, playlist.window, 0x3601, 0x3601, PM_REMOVE))
            added = msg.wParam == 1;
        else
            Sleep(10);
    }
    EXPECT_TRUE(added);
    EXPECT_EQ(playlist.notified, (dir_ / L"next.avi").wstring());

    watch->Set(false);
    handler.UpdateFolderWatch(watch);
    EXPECT_FALSE(handler.GetFolderWatcher().IsWatching());
}

// The playlist window goes while the watcher's thread reports into it: the
// detach waits for the report, then the window may go.
TEST_F(PlayerHandlerTest, APlaylistDetachedDuringAWatchReportIsLeftOnlyAfterIt)
{
    // Holds the watcher's thread inside the playlist until the test lets go, which makes the
    // overlap of report and detach certain instead of a matter of timing. The wait has a limit, so
    // a failing test doesn't hang for good.
    struct SlowPlaylist : TestPlaylist {
        void SetNotifiedPath(const std::wstring& p) override
        {
            ::SetEvent(entered);
            ::WaitForSingleObject(release, 10000);
            notified = p;
        }
        HANDLE entered = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    };
    auto slow = std::make_unique<SlowPlaylist>();
    // The handles are copied because the playlist is destroyed on the other thread, while the test
    // still has to signal one and close both.
    const HANDLE entered = slow->entered, release = slow->release;
    std::filesystem::path media = dir_ / L"clip.avi";
    std::filesystem::copy_file(Clip(), media);
    ASSERT_TRUE(view.Open(media.wstring()));
    ASSERT_TRUE(handler.GetFolderWatcher().IsWatching());
    // The watch is already running, so reports must go to whichever playlist is set at the time
    // and not to the one it started with.
    handler.SetPlaylist(slow.get());
    std::ofstream(dir_ / L"next.avi") << "x";
    ASSERT_EQ(::WaitForSingleObject(entered, 10000), WAIT_OBJECT_0);

    std::atomic<bool> detached{false};
    std::thread window([&] {
        handler.SetPlaylist(nullptr);
        // Set only once SetPlaylist has returned and before the playlist is deleted, so the flag
        // marks exactly the end of the detach.
        detached = true;
        slow.reset();
    });
    // Gives a detach that doesn't wait about half a second to show itself. When the code is right,
    // this time always passes in full.
    for (int i = 0; i < 50 && !detached; ++i)
        ::Sleep(10);
    EXPECT_FALSE(detached.load());  // not while the report is inside the playlist
    ::SetEvent(release);
    window.join();
    EXPECT_TRUE(detached.load());
    // The watcher is stopped before the fixture's playlist is put back, so no late report reaches
    // it.
    handler.GetFolderWatcher().Stop();
    handler.SetPlaylist(&playlist);
    ::CloseHandle(entered);
    ::CloseHandle(release);
}

// ---- display

TEST_F(PlayerHandlerTest, OsdMessagesAreWrappedAndHeldBackWhileStartingOrSwitchedOff)
{
    // The row's callback does run in this phase; it is the handler that withholds the message.
    handler.NotifyState(PlayerHandler::kPhaseStartup);
    EXPECT_TRUE(view.osd.empty());
    handler.NotifyOption1024();
    EXPECT_EQ(view.osd, std::vector<std::wstring>{L"[ 50% volume ]"});
    ValueOf<ValueBool>(0, 6)->Set(false);  // "ShowMessage"
    handler.NotifyOption1024();
    EXPECT_EQ(view.osd.size(), 1u);
}

TEST_F(PlayerHandlerTest, TopmostFollowsItsModeAndThePhase)
{
    auto* mode = ValueOf<ValueInt>(0, 0);
    ASSERT_TRUE(mode);
    ASSERT_TRUE(view.Open(Clip()));
    // Mode 2 is always on top and mode 0 isn't, unless the view is in screen mode 3. Mode 1
    // follows playback: on in phases 2 and 8, off in 4, 16 and 1, but screen mode 4 keeps it on
    // even in phase 16. For a change by the user, mode 1 is off only if the player is paused.
    struct Case {
        int mode;
        unsigned phase;  // 0: the user changed the value
        int screenMode;
        bool paused;
        bool topMost;
    } const cases[] = {
        {2, 16, 1, false, true}, {2, 0, 1, false, true},   {1, 2, 1, false, true},  {1, 8, 1, false, true},
        {1, 4, 1, false, false}, {1, 16, 1, false, false}, {1, 1, 1, false, false}, {1, 0, 1, false, true},
        {1, 0, 1, true, false},  {0, 2, 1, false, false},  {0, 2, 3, false, true},  {1, 16, 4, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " phase " << c.phase << " screen " << c.screenMode);
        mode->Set(c.mode);
        view.screenMode = c.screenMode;
        // The player is driven directly and not through the view, so the handler gets no phase of
        // its own from this.
        if (c.paused)
            view.GetPlayer()->Pause();
        else
            view.GetPlayer()->Stop();
        view.topMost.clear();
        if (c.phase)
            handler.NotifyState(c.phase);
        else
            handler.UpdateTopmost(mode);
        ASSERT_FALSE(view.topMost.empty());
        // Only the last call counts, since the handler may set the state more than once on the
        // way.
        EXPECT_EQ(view.topMost.back(), c.topMost);
    }
}

// ---- bookmarks and players without positions

TEST_F(PlayerHandlerTest, BookmarkSeeksInTheOpenMediaOrOpensTheFileAndSeeksOnceRunning)
{
    // Startup is what opens the media history; without it there would be no bookmarks to use.
    handler.OnStartup();
    OvMMPlayer::MediaHistoryManager* history = handler.GetMediaHistory();
    ASSERT_TRUE(history);
    std::vector<std::wstring> opened;
    handler.SetFileOpener([&](const std::wstring& path, int) {
        opened.push_back(path);
        // The current medium is closed before the next is opened, as the view holds one player and
        // the graph state is shared.
        view.Close(false);
        return view.Open(path);
    });
    ValueOf<ValueBool>(0, 25)->Set(false);  // even without "RemberPosition"

    ASSERT_TRUE(view.Open(Clip()));
    OvMMPlayer::BookmarkFile* marks = history->GetBookmarkMan()->Add(kHash);
    for (double s : {10.0, 20.0, 30.0})
        marks->Add(s, L"m", nullptr, 0);
    handler.GoToBookmark(Clip(), 30, 2);
    // The last argument is the bookmark's index from zero: 30 s is the third mark, so the cursor
    // becomes 2.
    EXPECT_EQ(marks->GetCursor(), 2);
    EXPECT_NEAR(handler.GetPosition(), 30, 1);
    EXPECT_TRUE(opened.empty());

    std::filesystem::path other = dir_ / L"other.avi";
    std::filesystem::copy_file(Clip(), other);
    handler.GoToBookmark(other.wstring(), 25, 1);
    EXPECT_EQ(opened, std::vector<std::wstring>{other.wstring()});
    // The new file isn't running yet, so the position waits here. It is used once when running
    // starts and is then set back to 0, so a later run doesn't jump again.
    EXPECT_EQ(handler.GetPendingBookmark(), 25.0f);
    view.StartRunning();
    EXPECT_NEAR(handler.GetPosition(), 25, 1);
    EXPECT_EQ(handler.GetPendingBookmark(), 0.0f);
    // Both files share one hash, so these marks belong to the second file as well. Going to a
    // bookmark in a file that had to be opened still leaves the cursor where it was.
    EXPECT_EQ(marks->GetCursor(), 2);
}

TEST_F(PlayerHandlerTest, AFlashPlayerNeverGetsAResumePosition)
{
    // Everything else matches the case that stores about 15 s, so the flag alone accounts for the
    // missing position.
    view.flash = true;
    PlayTo(20);
    view.Close(false);
    double stored = 0;
    EXPECT_FALSE(General()->GetHistoryPosition(kHash, stored));
}

// How the window follows a new video ("ScreenSize"), when running and when
// the user changes the value.
TEST_F(PlayerHandlerTest, ScreenSizeFitsTheWindowOrGoesFullScreen)
{
    // Sizes 7 and 8 run the full-screen commands 0x1612 and 0x1613 (modes 3 and 4).
    auto* size = ValueOf<ValueInt>(4, 0);
    ASSERT_TRUE(size);
    ASSERT_TRUE(view.Open(Clip()));
    struct Case {
        int value;
        unsigned phase;
        bool continuation;
        int screenMode;
        std::vector<int> fitted, screenModes;
        // With phase 2048, a continuation suppresses the fit and is used up by it; when the user
        // changes the value, the window is fitted all the same and the continuation stays. Value 3
        // chosen in screen mode 3 fits the window and goes back to the previous mode 5, while
        // value 5 fits it and leaves the mode. Values 0 and 9 do nothing.
        bool continuationAfter;
    } const cases[] = {
        {6, 2048, false, 1, {10}, {}, false},   {7, 2048, false, 1, {}, {3}, false},
        {8, 2048, false, 1, {}, {4}, false},    {2, 2048, false, 1, {0}, {}, false},
        {2, 2048, true, 1, {}, {}, false},      {0, 2048, false, 1, {}, {}, false},
        {9, 2048, false, 1, {}, {}, false},     {3, 0, false, 3, {0}, {5}, false},
        {5, 0, false, 3, {0}, {}, false},       {6, 0, true, 1, {10}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " phase " << c.phase);
        size->Set(c.value);
        playlist.continuation = c.continuation;
        view.screenMode = c.screenMode;
        view.fitted.clear();
        view.screenModes.clear();
        if (c.phase)
            handler.NotifyState(c.phase);
        else
            handler.ApplyScreenSize(size);
        EXPECT_EQ(view.fitted, c.fitted);
        EXPECT_EQ(view.screenModes, c.screenModes);
        EXPECT_EQ(playlist.continuation, c.continuationAfter);
    }
}

// Graph ready gives the handler a colour effect on this graph's video
// transform, and the volume control puts the Volume level on the audio
// transform's amplifier (the view takes no volume here); the stop takes both
// away, the amplifier switched off with its control.
TEST_F(PlayerHandlerTest, EffectAndVolumeControlsLiveFromGraphReadyToStop)
{
    EXPECT_FALSE(handler.CreateVideoEffect());  // no graph, no transform
    ASSERT_TRUE(view.Open(Clip()));
    auto controlOf = [](IBaseFilter* filter) {
        CComPtr<ovavf::ITransformControl> control;
        // QueryInterface adds a reference and writes straight into the empty smart pointer, which
        // then owns it. If the call fails, the pointer stays null and the assertion below catches
        // it.
        if (filter)
            filter->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(&control));
        return control;
    };
    FilterDirector* director = Singleton<FilterDirector>::Instance();
    CComPtr<ovavf::ITransformControl> video = controlOf(director->GetVideoTransform());
    // These references outlive the graph: the last check reads the amplifier after the view has
    // closed and the director has been reset.
    CComPtr<ovavf::ITransformControl> audio = controlOf(director->GetAudioTransform());
    ASSERT_TRUE(video && audio);

    OvMMPlayer::VideoEffect* effect = handler.GetVideoEffect();
    ASSERT_NE(effect, nullptr);
    ovavf::FeatureInfo brightness = {};
    ASSERT_EQ(video->GetFeatureInfo(OvMMPlayer::VideoEffect::kBrightnessFeature, &brightness), S_OK);
    ValuePercent full(0, L"", 100);
    EXPECT_TRUE(effect->SetBrightness(&full));
    // Despite its name, IsFeatureOn returns the feature's level and not just yes or no. 100
    // percent must arrive as the maximum the transform itself reports.
    EXPECT_EQ(video->IsFeatureOn(OvMMPlayer::VideoEffect::kBrightnessFeature), brightness.maximum);

    ASSERT_TRUE(handler.CreateVolumeControl());
    EXPECT_NE(dynamic_cast<OvMMPlayer::VolumeAMP*>(handler.GetVolumeControl()), nullptr);
    EXPECT_NE(audio->IsFeatureOn(OvMMPlayer::VolumeAMP::kAmplifyFeature), 0);
    // This tree has no Audio page: the level is the option's default.
    EXPECT_EQ(audio->IsFeatureOn(OvMMPlayer::VolumeAMP::kAmplifyLevelFeature), 100);

    view.Close(false);
    EXPECT_EQ(handler.GetVideoEffect(), nullptr);
    EXPECT_EQ(handler.GetVolumeControl(), nullptr);
    EXPECT_EQ(audio->IsFeatureOn(OvMMPlayer::VolumeAMP::kAmplifyFeature), 0);
}

TEST_F(PlayerHandlerTest, MediaHistoryFollowsTheMediaAndAFailedOpenLeavesNone)
{
    // A folder where the database file should be: it cannot be opened.
    const std::filesystem::path file = dir_ / OvMMPlayer::MediaHistoryManager::kFileName;
    // A directory under the database's name makes opening it fail reliably, without touching
    // access rights.
    std::filesystem::create_directory(file);
    handler.OnStartup();
    EXPECT_EQ(handler.GetMediaHistory(), nullptr);
    ASSERT_TRUE(view.Open(Clip()));  // plays on without a history
    view.Close(false);
    std::filesystem::remove(file);

    // Startup can be run again: with the obstacle gone, the second call opens the history that the
    // first could not.
    handler.OnStartup();
    OvMMPlayer::MediaHistoryManager* history = handler.GetMediaHistory();
    ASSERT_TRUE(history);
    EXPECT_EQ(history->GetPath(), file.wstring());
    auto* count = ValueOf<ValueInt>(4, 5);  // "HistoryNum"
    ASSERT_TRUE(count);
    count->Set(0);
    ASSERT_TRUE(view.Open(Clip()));
    EXPECT_EQ(history->GetCurrentHash(), kHash);
    // With a history length of 0 the path is still kept under its hash, so it can be looked up,
    // but the file doesn't enter the recent list.
    EXPECT_EQ(history->GetPathName(kHash), Clip());
    EXPECT_EQ(history->GetHistory()->GetCount(), 0);  // no history kept
    view.Close(false);
    EXPECT_TRUE(history->GetCurrentHash().empty());
    count->Set(20);
    ASSERT_TRUE(view.Open(Clip()));
    EXPECT_EQ(history->GetHistory()->GetRecentPath(0), Clip());
    handler.OnViewDestroy();
    // One entry is within the limit of 20, so it survives the end of the view. With the limit at
    // 0, the next call empties the list.
    EXPECT_EQ(history->GetHistory()->GetCount(), 1);
    count->Set(0);
    handler.OnViewDestroy();
    EXPECT_EQ(history->GetHistory()->GetCount(), 0);
}

}  // namespace
