// The overlay as the program runs it: the real play view starts the server
// with the real overlay library and its global hooks, serves the control
// link, and a game's overlay drives it.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/dshow/media_queries.h"
#include "framework/threading/singleton.h"
#include "overlay/testing/game_run.h"
#include "player/app/overlay_script_player.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/commands/command_bindings.h"
#include "player/commands/command_handler.h"
#include "player/graph/filter_director.h"
#include "player/web/overlay/os_server.h"
#include "player/web/overlay/testing/link_client.h"

namespace {

using OverlayTest::LinkClient;

class RecordingScriptPlayer : public OvMMPlayer::OverlayScriptPlayer {
public:
    bool IsBoundToView() const override { return true; }
    void Stop() override { calls.push_back("stop"); }
    void Pause() override { calls.push_back("pause"); }
    void Forward() override { calls.push_back("forward"); }
    void Backward() override { calls.push_back("backward"); }
    void Seek(int seconds) override { calls.push_back("seek " + std::to_string(seconds)); }
    void SetVolume(int percent) override { calls.push_back("volume " + std::to_string(percent)); }
    void Mute() override { calls.push_back("mute"); }
    std::vector<std::string> calls;
};

std::string GraphFilters()
{
    CComPtr<IGraphBuilder2> graph = Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetGraph();
    return std::string(CStringA(GetGraphFilterNames(graph)).GetString());
}

class ViewOverlay : public AppTest::ViewFrameTest {
protected:
    void SetUp() override
    {
        AppTest::ViewFrameTest::SetUp();
        // The option tree comes with the language, as at the program's start.
        ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
        OvMMPlayer::Web::SetOverlayErrorReporter([this](const wchar_t* text) { errors.push_back(text); });
        OvMMPlayer::GetCommandBindings().overlayAgreement = [] { return IDOK; };
    }
    void TearDown() override
    {
        AppTest::ViewFrameTest::TearDown();
        OvMMPlayer::Web::SetOverlayErrorReporter(nullptr);
        OvMMPlayer::GetCommandBindings().overlayAgreement = nullptr;
        OvMMPlayer::SetOverlayScriptPlayer(OvMMPlayer::GetViewScriptPlayer());
    }
    bool Pump(const std::function<bool()>& done, DWORD ms = 10000) { return AppTest::PumpUntil(done, ms); }
    // A client past its hello, with the connect reports read.
    bool Join(LinkClient& client)
    {
        if (!client.Connect(OvMMPlayer::Web::kOverlayPort) ||
            !client.Send("<hello token='" + OverlayTest::ReadPublishedToken() + "'/>"))
            return false;
        bool done = false;
        Pump([&] { return client.ReadFor(20).find("<togglekey") != std::string::npos; }, 5000);
        done = client.Received().find("<togglekey") != std::string::npos;
        return done;
    }
    // Sends one command and pumps until the reply holds needle (or a while, when empty).
    std::string Command(LinkClient& client, const std::string& element, const std::string& needle = "")
    {
        client.Clear();
        client.Send(element);
        Pump([&] { return !needle.empty() && client.ReadFor(20).find(needle) != std::string::npos; },
             needle.empty() ? 400 : 10000);
        return client.Received();
    }

    std::vector<std::wstring> errors;
};

}  // namespace

TEST_F(ViewOverlay, StartRunsTheServerOnceAndStopLeavesNothing)
{
    EXPECT_FALSE(view->IsOverlayRunning());
    EXPECT_EQ(view->GetOverlayServer(), nullptr);
    ASSERT_TRUE(view->StartOverlay()) << (errors.empty() ? "" : CStringA(errors[0].c_str()).GetString());
    KW::System::Net::SocketProcessor* server = view->GetOverlayServer();
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(view->IsOverlayRunning());
    EXPECT_TRUE(view->StartOverlay());
    EXPECT_EQ(view->GetOverlayServer(), server);
    EXPECT_NE(GetModuleHandleW(L"VazRV.dll"), nullptr);
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, OvMMPlayer::Web::kOverlayMutexName);
    EXPECT_NE(mutex, nullptr);
    CloseHandle(mutex);
    EXPECT_EQ(OverlayTest::ReadPublishedToken().size(), 32u);

    view->StopOverlay(true);
    EXPECT_FALSE(view->IsOverlayRunning());
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, OvMMPlayer::Web::kOverlayMutexName), nullptr);
    EXPECT_EQ(OverlayTest::ReadPublishedToken(), "");
    LinkClient late;
    EXPECT_FALSE(late.Connect(OvMMPlayer::Web::kOverlayPort));
    EXPECT_TRUE(errors.empty());
    // Stopping again only resets the seek wait.
    view->StopOverlay(false);
}

TEST_F(ViewOverlay, EveryCommandIsActedOnAndAnswered)
{
    RecordingScriptPlayer script;
    OvMMPlayer::SetOverlayScriptPlayer(&script);
    ASSERT_TRUE(view->StartOverlay());
    LinkClient client;
    ASSERT_TRUE(Join(client)) << client.Received();
    // Nothing open: no play row; the status row as one send.
    const std::string& connect = client.Received();
    EXPECT_EQ(connect.find("<play "), std::string::npos) << connect;
    EXPECT_NE(connect.find("<status type='stopped'/><volume value='"), std::string::npos) << connect;
    EXPECT_NE(connect.find("<togglekey value='121'/>"), std::string::npos) << connect;

    struct Case {
        const char* element;
        const char* call;  // what the script player was asked, "" for nothing
    } cases[] = {
        {"<pause/>", "pause"},          {"<stop/>", "stop"},        {"<seek value='12'/>", "seek 12"},
        {"<volume value='55'/>", "volume 55"}, {"<MUTE/>", "mute"}, {"<forward/>", "forward"},
        {"<backward/>", "backward"},    {"<bogus/>", ""},
    };
    for (const Case& c : cases) {
        script.calls.clear();
        Command(client, c.element);
        if (*c.call)
            EXPECT_EQ(script.calls, std::vector<std::string>{c.call}) << c.element;
        else
            EXPECT_TRUE(script.calls.empty()) << c.element;
    }
    // Without media only the status row answers.
    std::string reply = Command(client, "<req_status/>", "<caption");
    EXPECT_EQ(reply.find("<play "), std::string::npos) << reply;
    EXPECT_NE(reply.find("<status type='stopped'/><volume value='"), std::string::npos) << reply;
    // An unknown kind still says it is opening, then fails.
    reply = Command(client, "<open type='nonsense' src='C:\\x &amp; y'/>", "<open result");
    EXPECT_NE(reply.find("<openning type='nonsense' src='C:\\x &amp; y'/>"), std::string::npos) << reply;
    EXPECT_NE(reply.find("<open result='false' type='nonsense' src='C:\\x &amp; y'/>"), std::string::npos) << reply;

    // A file opens through the playlist and the texture renderer and is reported.
    ASSERT_NE(view->GetPlayerHandler()->GetPlaylist(), nullptr);
    ASSERT_NE(view->GetPlayerHandler()->GetPlaylist()->GetWindow(), nullptr);
    const std::string clip = CStringA(AppTest::Clip(L"app_clip.avi").c_str()).GetString();
    reply = Command(client, "<open type='FILE' src=\"" + clip + "\"/>", "<open result");
    EXPECT_NE(reply.find("<open result='true' type='FILE'"), std::string::npos) << reply;
    // The controller reports the opened media unasked.
    EXPECT_TRUE(Pump([&] { return client.ReadFor(20).find("<play src='") != std::string::npos; })) << client.Received();
    EXPECT_NE(GraphFilters().find("MORVA Texture Renderer"), std::string::npos) << GraphFilters();
    ASSERT_TRUE(Pump([&] { return view->IsPlaying(); }));
    // "play" toggles: playing pauses, paused plays.
    reply = Command(client, "<play/>", "<status type='paused'/>");
    EXPECT_NE(reply.find("<status type='paused'/>"), std::string::npos) << reply;
    EXPECT_TRUE(view->IsPaused());
    reply = Command(client, "<resume/>", "<status type='running'/>");
    EXPECT_TRUE(Pump([&] { return view->IsPlaying(); }));
    reply = Command(client, "<req_status/>", "<caption");
    EXPECT_NE(reply.find("<play src='"), std::string::npos) << reply;
    EXPECT_NE(reply.find("<position start='0' stop='"), std::string::npos) << reply;
    EXPECT_NE(reply.find("<status type='running'/>"), std::string::npos) << reply;
    view->StopOverlay(false);
}

TEST_F(ViewOverlay, TheToggleReopensTheMediaThroughTheOtherRenderer)
{
    ASSERT_TRUE(view->OpenFile(AppTest::Clip(L"app_clip.avi").c_str(), false));
    ASSERT_TRUE(Pump([&] { return view->IsPlaying(); }));
    EXPECT_EQ(GraphFilters().find("MORVA Texture Renderer"), std::string::npos);
    view->ToggleOverlay();
    ASSERT_TRUE(view->IsOverlayRunning());
    EXPECT_NE(GraphFilters().find("MORVA Texture Renderer"), std::string::npos) << GraphFilters();
    EXPECT_TRUE(Pump([&] { return view->IsPaused(); }));
    view->ToggleOverlay();
    EXPECT_FALSE(view->IsOverlayRunning());
    EXPECT_EQ(GraphFilters().find("MORVA Texture Renderer"), std::string::npos) << GraphFilters();
    // Declined terms leave it off.
    OvMMPlayer::GetCommandBindings().overlayAgreement = [] { return IDCANCEL; };
    view->ToggleOverlay();
    EXPECT_FALSE(view->IsOverlayRunning());
}

TEST_F(ViewOverlay, AGamesOverlayConnectsWithTheTokenAndStaysConnected)
{
    ASSERT_TRUE(view->StartOverlay());
    auto* server = static_cast<OvMMPlayer::Web::OSServer*>(view->GetOverlayServer());
    ASSERT_TRUE(view->OpenFile(AppTest::Clip(L"long_mpeg4_pcm.avi").c_str(), false));
    ASSERT_TRUE(Pump([&] { return view->IsPlaying(); }));
    Pump([] { return false; }, 500);
    EXPECT_EQ(server->GetConnectedCount(), 0u);
    GameRun game(L"");
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(Pump([&] { return server->GetConnectedCount() == 1; }, 30000)) << game.Lines();
    ASSERT_TRUE(game.WaitForLine("hooked-present=1")) << game.Lines();
    // A peer without the token would have been closed at its first element.
    Pump([] { return false; }, 1500);
    EXPECT_EQ(server->GetConnectedCount(), 1u) << game.Lines();
    view->StopOverlay(false);
    game.PostToGame(WM_APP + 3);
    EXPECT_EQ(game.WaitExit(10000), 0u) << game.Lines();
}
