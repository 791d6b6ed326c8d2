// The player on real graphs: our AVI and Matroska sources, the outside
// transforms and Wine's Video Renderer under Xvfb.
#include "player/playback/player_interfaces.h"
#include "player/playback/player.h"

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/playback/testing/playback_rig.h"
#include "player/settings/page_index.h"
#include "splitters/base/interfaces.h"

#include <gtest/gtest.h>

#include <dshow.h>

#include <cmath>
#include <vector>

using OvMMPlayer::Player::FindNearestKeyFrame;
using OvMMPlayer::Player::Player;
using PlaybackTest::ClipPath;
using PlaybackTest::Rig;

using namespace OvMMPlayer::Player;

namespace {

constexpr LONGLONG kSecond = 10000000;
using OvMMPlayer::Option::kSeekTimePage;
constexpr int kMoveKeyFrameUnit = 4;

CComPtr<IKeyFrameSetting> SourceKeyFrameSetting()
{
    CComPtr<IKeyFrameSetting> setting;
    if (CComPtr<IBaseFilter> source = Singleton<FilterDirector>::Instance()->GetSourceFilter())
        source->QueryInterface(__uuidof(IKeyFrameSetting), reinterpret_cast<void**>(&setting));
    return setting;
}

// The clips' key frames: one a second.
std::vector<LONGLONG> Seconds()
{
    std::vector<LONGLONG> keys;
    for (int i = 0; i < 10; ++i)
        keys.push_back(i * kSecond);
    return keys;
}

// The rate the source splitter plays at.
double SourceRate()
{
    CComPtr<IMediaSeeking> seeking;
    double rate = 0;
    if (CComPtr<IBaseFilter> source = Singleton<FilterDirector>::Instance()->GetSourceFilter())
        if (SUCCEEDED(source->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking))))
            seeking->GetRate(&rate);
    return rate;
}

long GraphVolume(IGraphBuilder2* graph)
{
    QIBasicAudio audio = graph;
    long level = 1;
    if (!audio || FAILED(audio->get_Volume(&level)))
        return 1;
    return level;
}

}  // namespace

// ---- the key-frame search on its own

TEST(FindNearestKeyFrame, TableOfTimesDirectionsAndEdges)
{
    const LONGLONG three[] = {0, 10, 20};
    const LONGLONG late[] = {5, 10, 20};
    const LONGLONG one[] = {7};
    struct Case {
        const LONGLONG* table;
        int count;
        LONGLONG time;
        int direction;
        LONGLONG expected;
    } const cases[] = {
        {three, 3, 12, +1, 20},                            // forward: the first key frame at or after
        {three, 3, 12, -1, 10},                            // backward: the last one before
        {three, 3, 10, -1, 10},                            // backward exactly onto a key frame stays there
        {three, 3, 20, -1, 20},                            // ... also on the last one
        {three, 3, 10, +1, 10},                            // forward exactly onto one stays there
        {three, 3, 25, +1, 20},                            // beyond the last: the last
        {three, 3, 25, -1, 20},   {three, 3, 0, +1, 0},    // a target of 0 stays 0
        {three, 3, 0, -1, 0},     {late, 3, 3, -1, 5},     // before the first: the first backward,
        {late, 3, 3, +1, 10},                              // the second forward
        {late, 3, 5, -1, 5},      {one, 1, 100, -1, 7},    // one entry takes every seek
        {one, 1, 1, +1, 7},       {three, 0, 12, +1, 12},  // no table: the time itself
        {nullptr, 0, 12, -1, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNearestKeyFrame(c.time, c.direction, c.table, c.count), c.expected)
            << "time " << c.time << " direction " << c.direction << " count " << c.count;
}

// ---- set-up, transport and the failures without a graph

class PlayerTest : public ::testing::Test {
protected:
    Rig rig_;
};

TEST_F(PlayerTest, SetupBindsTheWindowsAndTellsTheOwner)
{
    for (const wchar_t* clip : {L"keys.avi", L"keys.mkv"}) {
        SCOPED_TRACE(testing::Message() << std::string(clip, clip + wcslen(clip)));
        ASSERT_TRUE(rig_.Open(ClipPath(clip)));
        rig_.ResetGraphReadyCount();
        rig_.ResetScriptCalls();
        auto player = rig_.MakePlayer();
        EXPECT_EQ(rig_.GraphReadyCount(), 1);
        EXPECT_EQ(rig_.ScriptCalls(), 1);
        EXPECT_FALSE(player->IsAudioOnly());
        EXPECT_EQ(player->GetState(), 0);
        const SIZE native = player->GetNativeVideoSize();
        EXPECT_EQ(native.cx, 320);
        EXPECT_EQ(native.cy, 240);

        QIVideoWindow window = player->GetGraph();
        ASSERT_TRUE(window);
        OAHWND owner = 0, drain = 0;
        long visible = 0, style = 0;
        EXPECT_EQ(window->get_Owner(&owner), S_OK);
        EXPECT_EQ(reinterpret_cast<HWND>(owner), rig_.Owner());
        EXPECT_EQ(window->get_MessageDrain(&drain), S_OK);
        EXPECT_EQ(reinterpret_cast<HWND>(drain), rig_.Owner());
        EXPECT_EQ(window->get_Visible(&visible), S_OK);
        EXPECT_EQ(visible, -1);
        EXPECT_EQ(window->get_WindowStyle(&style), S_OK);
        EXPECT_TRUE(style & WS_CHILD);
        EXPECT_GT(player->GetFrameDuration(), 0);
        EXPECT_EQ(player->GetFrameDuration(), kSecond / 25);

        player->Close();
        EXPECT_EQ(player->GetGraph(), nullptr);
        EXPECT_EQ(player->GetKeyFrameCount(), 0);
        EXPECT_EQ(window->get_Owner(&owner), S_OK);
        EXPECT_EQ(owner, 0);
    }
}

TEST_F(PlayerTest, SoundOnlyMediaIsAudioOnly)
{
    ASSERT_TRUE(rig_.Open(ClipPath(L"tone.avi")));
    auto player = rig_.MakePlayer();
    EXPECT_TRUE(player->IsAudioOnly());
    EXPECT_FALSE(player->HasAllocatorPresenter());
    EXPECT_FALSE(player->HasVideoDisplayControl());
    EXPECT_TRUE(SUCCEEDED(player->Run()));
    EXPECT_EQ(player->GetState(), 2);
}

TEST_F(PlayerTest, TransportChangesTheStateOnlyWhenTheGraphDid)
{
    ASSERT_TRUE(rig_.Open(ClipPath(L"keys.avi")));
    auto player = rig_.MakePlayer();
    IGraphBuilder2* graph = player->GetGraph();
    struct Step {
        HRESULT (Player::*op)();
        int state;
        OAFilterState graphState;
    } const steps[] = {
        {&Player::Pause, 1, State_Paused}, {&Player::Run, 2, State_Running},    {&Player::Run, 2, State_Running},
        {&Player::Pause, 1, State_Paused}, {&Player::Resume, 2, State_Running}, {&Player::Stop, 0, State_Stopped},
        {&Player::Run, 2, State_Running},  {&Player::Stop, 0, State_Stopped},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(SUCCEEDED((player.get()->*s.op)()));
        EXPECT_EQ(player->GetState(), s.state);
        EXPECT_TRUE(PlaybackTest::WaitGraphState(graph, s.graphState)) << s.state;
    }
    // A stopped player does not seek.
    EXPECT_EQ(player->Seek(4.0), E_FAIL);

    // A running player is not told to run again: the graph, paused behind
    // its back, stays paused.
    EXPECT_TRUE(SUCCEEDED(player->Run()));
    QIMediaControl(graph)->Pause();
    EXPECT_EQ(player->Run(), S_OK);
    EXPECT_TRUE(PlaybackTest::WaitGraphState(graph, State_Paused));
}

TEST_F(PlayerTest, WithoutAGraphNothingHappens)
{
    Player player;
    EXPECT_EQ(player.Setup(false), E_FAIL);  // the director holds no graph
    EXPECT_EQ(player.Run(), E_NOINTERFACE);
    EXPECT_EQ(player.Pause(), E_NOINTERFACE);
    EXPECT_EQ(player.Stop(), E_NOINTERFACE);
    EXPECT_EQ(player.GetState(), 0);
    EXPECT_EQ(player.Seek(1.0), E_FAIL);
    EXPECT_EQ(player.SetVolume(50), E_FAIL);
    EXPECT_EQ(player.GetVolume(), 0);
    EXPECT_EQ(player.GetPosition(), 0.0);
    EXPECT_EQ(player.GetDuration(), 0.0);
    EXPECT_EQ(player.GetStopTime(), 0.0);
    EXPECT_EQ(player.SetRate(2.0), E_FAIL);
    EXPECT_EQ(player.GetRate(), 1.0);
    EXPECT_FALSE(player.LoadKeyFrames(nullptr, false));
}

TEST_F(PlayerTest, DurationAndStopTimeOfTheClip)
{
    ASSERT_TRUE(rig_.Open(ClipPath(L"keys.avi")));
    rig_.SetOption(kSeekTimePage, kMoveKeyFrameUnit, 0);
    auto player = rig_.MakePlayer();
    EXPECT_NEAR(player->GetDuration(), 10.0, 0.05);
    EXPECT_NEAR(player->GetStopTime(), 10.0, 0.05);
    EXPECT_EQ(player->Pause(), S_OK);
    EXPECT_EQ(player->Seek(3.3), S_OK);
    EXPECT_NEAR(player->GetPosition(), 3.3, 0.05);
    // Numbers from scripts: not a number is refused, huge ones are bounded
    // by the clip, with key-frame snapping on and off.
    for (int snap : {0, 1}) {
        rig_.SetOption(kSeekTimePage, kMoveKeyFrameUnit, snap);
        EXPECT_EQ(player->Seek(std::nan("")), E_INVALIDARG);
        EXPECT_EQ(player->Seek(HUGE_VAL), E_INVALIDARG);
        EXPECT_NEAR(player->GetPosition(), 3.3, 0.05) << snap;
        EXPECT_TRUE(SUCCEEDED(player->Seek(1e300))) << snap;
        EXPECT_GE(player->GetPosition(), 8.9) << snap;  // the end, or its last key frame
        EXPECT_TRUE(SUCCEEDED(player->Seek(-1e300))) << snap;
        EXPECT_NEAR(player->GetPosition(), 0.0, 0.05) << snap;
        EXPECT_EQ(player->Seek(3.3), S_OK);
    }
    rig_.SetOption(kSeekTimePage, kMoveKeyFrameUnit, 0);

    // A stop time further than a year away counts as none (or is cut to the
    // end by the graph): the duration either way.
    QIMediaPosition position = player->GetGraph();
    position->put_StopTime(400.0 * 24 * 3600);
    EXPECT_NEAR(player->GetStopTime(), 10.0, 0.05);
    ASSERT_EQ(position->put_StopTime(6.0), S_OK);
    EXPECT_NEAR(player->GetStopTime(), 6.0, 0.05);
}

// ---- key frames and seeking

TEST_F(PlayerTest, KeyFrameTablesAreTheFilesKeyFrames)
{
    struct Case {
        const wchar_t* clip;
        bool preferFrames;
        bool times;  // the table the splitter gives
        std::vector<LONGLONG> expected;
        LONGLONG tolerance;
    } const cases[] = {
        {L"keys.avi", false, true, Seconds(), 10},  // the splitter rounds down by a unit or two
        {L"keys.avi", true, false, {0, 25, 50, 75, 100, 125, 150, 175, 200, 225}, 0},
        {L"keys.mkv", false, true, Seconds(), kSecond / 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.clip, c.clip + wcslen(c.clip)) << " frames "
                                        << c.preferFrames);
        ASSERT_TRUE(rig_.Open(ClipPath(c.clip)));
        auto player = rig_.MakePlayer();
        // The constructor took the source's table in media time.
        EXPECT_TRUE(player->KeyFramesAreTimes());
        if (c.preferFrames) {
            CComPtr<IBaseFilter> source = Singleton<FilterDirector>::Instance()->GetSourceFilter();
            ASSERT_TRUE(player->LoadKeyFrames(source, true));
        }
        EXPECT_EQ(player->KeyFramesAreTimes(), c.times);
        ASSERT_EQ(player->GetKeyFrameCount(), static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(static_cast<double>(player->GetKeyFrames()[i]), static_cast<double>(c.expected[i]),
                        static_cast<double>(c.tolerance))
                << i;
    }
}

TEST_F(PlayerTest, SeeksLandOnTheFilesKeyFrames)
{
    struct Case {
        const wchar_t* clip;
        bool snap;        // "MoveKeyFrameUnit"
        double from, to;  // seconds
        int keyFrame;     // index into the table; -1: exactly where asked
    } const cases[] = {
        {L"keys.avi", true, 1.0, 4.5, 5},                                      // forward: the next key frame
        {L"keys.avi", true, 7.0, 4.5, 4},                                      // backward: the one before
        {L"keys.avi", true, 7.0, 4.0, 4},                                      // backward exactly onto one stays there
        {L"keys.avi", true, 2.0, 9.5, 9},                                      // beyond the last: the last
        {L"keys.avi", true, 9.8, 9.6, 9},                                      // backward beyond the last: the last
        {L"keys.avi", true, 5.0, 0.0, 0}, {L"keys.avi", false, 1.0, 4.5, -1},  // no snapping by the player
        {L"keys.mkv", true, 1.0, 4.5, 5}, {L"keys.mkv", true, 7.0, 3.5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.clip, c.clip + wcslen(c.clip)) << " " << c.from << " -> "
                                        << c.to << " snap " << c.snap);
        ASSERT_TRUE(rig_.Open(ClipPath(c.clip)));
        rig_.SetOption(kSeekTimePage, kMoveKeyFrameUnit, c.snap ? 1 : 0);
        auto player = rig_.MakePlayer();
        ASSERT_GT(player->GetKeyFrameCount(), 0);
        ASSERT_EQ(player->Pause(), S_OK);
        QIMediaPosition(player->GetGraph())->put_CurrentPosition(c.from);
        ASSERT_NEAR(player->GetPosition(), c.from, 0.05);

        EXPECT_TRUE(SUCCEEDED(player->Seek(c.to)));
        const LONGLONG expected =
            c.keyFrame < 0 ? static_cast<LONGLONG>(c.to * kSecond) : player->GetKeyFrames()[c.keyFrame];
        EXPECT_EQ(PlaybackTest::SeekingPosition(player->GetGraph()), expected);
    }
}

TEST_F(PlayerTest, AFrameNumberTableSeeksInFrames)
{
    ASSERT_TRUE(rig_.Open(ClipPath(L"keys.avi")));
    rig_.SetOption(kSeekTimePage, kMoveKeyFrameUnit, 1);
    auto player = rig_.MakePlayer();
    ASSERT_TRUE(player->LoadKeyFrames(Singleton<FilterDirector>::Instance()->GetSourceFilter(), true));
    ASSERT_FALSE(player->KeyFramesAreTimes());
    ASSERT_EQ(player->Pause(), S_OK);
    struct Case {
        double to;
        double landing;
    } const cases[] = {{4.5, 5.0}, {2.2, 2.0}, {8.0, 8.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(player->Seek(c.to), S_OK) << c.to;
        EXPECT_NEAR(player->GetPosition(), c.landing, 0.01) << c.to;
        // The graph is back in media time.
        QIMediaSeeking seeking = player->GetGraph();
        EXPECT_EQ(seeking->IsUsingTimeFormat(&TIME_FORMAT_MEDIA_TIME), S_OK);
    }
}

TEST_F(PlayerTest, WithoutATableThePositionGoesToTheSplitterAsAsked)
{
    ASSERT_TRUE(rig_.Open(ClipPath(L"keys.avi")));
    rig_.SetOption(kSeekTimePage, kMoveKeyFrameUnit, 1);
    auto player = rig_.MakePlayer();
    player->ClearKeyFrames();
    ASSERT_EQ(player->Pause(), S_OK);
    EXPECT_EQ(player->Seek(4.5), S_OK);
    EXPECT_EQ(PlaybackTest::SeekingPosition(player->GetGraph()), 45000000);
    EXPECT_TRUE(SourceKeyFrameSetting());
}

// ---- rate and volume, read back from the graph

TEST_F(PlayerTest, RateIsTheGraphsAnswer)
{
    for (bool transform : {true, false}) {
        SCOPED_TRACE(testing::Message() << "video transform " << transform);
        PlaybackTest::OpenOptions options;
        options.videoTransform = transform;
        ASSERT_TRUE(rig_.Open(ClipPath(L"keys.avi"), options));
        auto player = rig_.MakePlayer();
        ASSERT_EQ(player->Pause(), S_OK);
        QIMediaSeeking seeking = player->GetGraph();
        ASSERT_TRUE(seeking);

        EXPECT_EQ(player->SetRate(2.0), S_OK);
        EXPECT_EQ(player->GetRate(), 2.0);
        EXPECT_EQ(SourceRate(), 2.0);
        // With the video transform the player stops, seeks back and runs again.
        EXPECT_EQ(player->GetState(), transform ? 2 : 1);

        // A rate the graph refuses is reported and the stored rate stays.
        EXPECT_TRUE(FAILED(player->SetRate(0.0)));
        EXPECT_TRUE(FAILED(player->SetRate(-1.0)));
        EXPECT_EQ(player->GetRate(), 2.0);
        EXPECT_EQ(SourceRate(), 2.0);
        EXPECT_EQ(player->SetRate(0.5), S_OK);
        EXPECT_EQ(player->GetRate(), 0.5);
        EXPECT_EQ(SourceRate(), 0.5);
    }
}

TEST_F(PlayerTest, VolumeMapsPercentToHundredthsOfADecibel)
{
    ASSERT_TRUE(rig_.Open(ClipPath(L"keys.avi")));
    auto player = rig_.MakePlayer();
    IGraphBuilder2* graph = player->GetGraph();
    ASSERT_NE(GraphVolume(graph), 1) << "no IBasicAudio on the graph";
    struct Case {
        int percent;
        long level;
        int readBack;
    } const cases[] = {
        {100, 0, 100},   {10, -5000, 10}, {1, -10000, 1},  {0, -10000, 1},
        {-5, -10000, 1}, {1000, 0, 100},  {50, -1505, 50}, {INT_MIN, -10000, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(player->SetVolume(c.percent), S_OK) << c.percent;
        EXPECT_EQ(GraphVolume(graph), c.level) << c.percent;
        EXPECT_EQ(player->GetVolume(), c.readBack) << c.percent;
    }
    // Mute keeps the volume read at that moment and unmute puts it back.
    ASSERT_EQ(player->SetVolume(10), S_OK);
    EXPECT_EQ(player->SetMute(true), S_OK);
    EXPECT_EQ(GraphVolume(graph), -10000);
    EXPECT_EQ(player->SetMute(false), S_OK);
    EXPECT_EQ(GraphVolume(graph), -5000);
}
