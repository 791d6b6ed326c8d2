// The control link on a real socket: the hello with this start's token
// opens it; anything else closes it before a byte is handled or sent.
#include "player/web/overlay/os_server.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/app/testing/app_test_support.h"
#include "player/web/overlay/testing/link_client.h"

namespace {

using KW::System::Net::XMLElement;
using OverlayTest::LinkClient;
using AppTest::PumpUntil;
using OvMMPlayer::Web::OSServer;

// The play view as the server sees it: a window that takes the elements.
struct Recorder {
    int connects = 0;
    int closes = 0;
    std::vector<XMLElement> elements;
    OSServer* server = nullptr;
};

Recorder* g_recorder = nullptr;

LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_recorder) {
        if (message == OvMMPlayer::Web::kMsgOverlayConnect)
            ++g_recorder->connects;
        if (message == OvMMPlayer::Web::kMsgOverlayClose)
            ++g_recorder->closes;
        if (message == OvMMPlayer::Web::kMsgOverlayElement) {
            XMLElement element;
            while (g_recorder->server && g_recorder->server->TakeElement(element, nullptr))
                g_recorder->elements.push_back(element);
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class OverlayLink : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = RecorderProc;
        wc.lpszClassName = L"VazOverlayLinkRecorder";
        RegisterClassW(&wc);
        window = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        g_recorder = &recorder;
        server = std::make_unique<OSServer>(0);
        recorder.server = server.get();
        ASSERT_TRUE(server->StartLink(window));
        port = server->GetListeningPort();
        token = server->GetToken();
    }
    void TearDown() override
    {
        server.reset();
        g_recorder = nullptr;
        DestroyWindow(window);
    }
    bool Pump(const std::function<bool()>& done, DWORD ms = 5000) { return PumpUntil(done, ms); }
    std::string Hello() const { return "<hello token='" + token + "'/>"; }

    HWND window = nullptr;
    Recorder recorder;
    std::unique_ptr<OSServer> server;
    unsigned short port = 0;
    std::string token;
};

}  // namespace

TEST_F(OverlayLink, TheTokenIsRandomPerStartAndPublishedWhileTheServerLives)
{
    ASSERT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(OverlayTest::ReadPublishedToken(), token);
    {
        OSServer second(0);
        ASSERT_TRUE(second.StartLink(window));
        EXPECT_NE(second.GetToken(), token);
    }
    server.reset();
    EXPECT_EQ(OverlayTest::ReadPublishedToken(), "");
}

TEST_F(OverlayLink, AfterTheHelloElementsArriveInOrderHoweverTheyAreCut)
{
    LinkClient client;
    ASSERT_TRUE(client.Connect(port));
    ASSERT_TRUE(client.Send(Hello() + "<play/><seek val"));
    ASSERT_TRUE(Pump([&] { return recorder.connects == 1 && recorder.elements.size() == 1; }));
    ASSERT_TRUE(client.Send("ue='42'/><open type='file' src=\"C:\\a &amp; b &#xD55C;.avi\"/>"));
    ASSERT_TRUE(Pump([&] { return recorder.elements.size() == 3; }));
    EXPECT_EQ(recorder.elements[0].name, "play");
    EXPECT_EQ(recorder.elements[1].GetAttribute("value"), "42");
    EXPECT_EQ(recorder.elements[2].GetAttribute("src"), "C:\\a & b \xED\x95\x9C.avi");
    // Reports reach the authenticated client.
    const std::string status = "<status type='running'/>";
    EXPECT_EQ(server->SendTo(nullptr, status.data(), int(status.size())), int(status.size()));
    EXPECT_EQ(client.ReadUntil(status, 3000), status);
    client.Close();
    EXPECT_TRUE(Pump([&] { return recorder.closes == 1; }));
}

TEST_F(OverlayLink, PeersWithoutTheRightHelloAreClosedUnheardAndGetNoReports)
{
    const std::string kFirstBytes[] = {
        "GET / HTTP/1.1\r\nHost: 127.0.0.1:19329\r\n\r\n",
        "POST /x HTTP/1.1\r\n\r\n<hello token='" + token + "'/>",
        "<hello token='" + std::string(32, '0') + "'/><play/>",
        "<hello/><play/>",
        "<play/>" + Hello(),
        " " + Hello(),
        "<hello token='" + token + "0'/>",
    };
    for (const std::string& bytes : kFirstBytes) {
        LinkClient client;
        ASSERT_TRUE(client.Connect(port));
        ASSERT_TRUE(client.Send(bytes));
        EXPECT_TRUE(client.WaitClosed(5000)) << bytes;
        EXPECT_EQ(client.Received(), "") << bytes;
    }
    // One silent peer stays open but hears nothing of the reports.
    LinkClient silent, overlay;
    ASSERT_TRUE(silent.Connect(port));
    ASSERT_TRUE(overlay.Connect(port));
    ASSERT_TRUE(overlay.Send(Hello()));
    ASSERT_TRUE(Pump([&] { return recorder.connects == 1; }));
    const std::string report = "<volume value='7'/>";
    server->SendTo(nullptr, report.data(), int(report.size()));
    EXPECT_EQ(overlay.ReadUntil(report, 3000), report);
    EXPECT_EQ(silent.ReadFor(300), "");
    Pump([] { return false; }, 200);
    EXPECT_TRUE(recorder.elements.empty());
    EXPECT_EQ(recorder.connects, 1);
    EXPECT_EQ(recorder.closes, 0);  // refused peers were never connected
}

TEST_F(OverlayLink, AnElementOverTheLimitClosesTheConnection)
{
    LinkClient client;
    ASSERT_TRUE(client.Connect(port));
    ASSERT_TRUE(client.Send(Hello()));
    ASSERT_TRUE(Pump([&] { return recorder.connects == 1; }));
    // 8192 bytes of one element still pass; 9000 do not.
    ASSERT_TRUE(client.Send("<open type='file' src=\"" + std::string(8192 - 26, 'x') + "\"/>"));
    ASSERT_TRUE(Pump([&] { return recorder.elements.size() == 1; }));
    ASSERT_TRUE(client.Send("<open type='file' src=\"" + std::string(9000, 'y') + "\"/>"));
    EXPECT_TRUE(client.WaitClosed(5000));
    EXPECT_TRUE(Pump([&] { return recorder.closes == 1; }));
    EXPECT_EQ(recorder.elements.size(), 1u);
}

// Silent peers would fill the pool: one that has not said hello within the limit is
// closed, whether it sent nothing or half an element; the overlay after them connects.
TEST_F(OverlayLink, PeersSilentPastTheHelloLimitAreClosed)
{
    LinkClient idle, partial, overlay;
    ASSERT_TRUE(idle.Connect(port));
    ASSERT_TRUE(partial.Connect(port));
    ASSERT_TRUE(overlay.Connect(port));
    const DWORD start = GetTickCount();
    ASSERT_TRUE(partial.Send("<hello token='" + token.substr(0, 8)));
    ASSERT_TRUE(overlay.Send(Hello()));
    ASSERT_TRUE(Pump([&] { return recorder.connects == 1; }));
    EXPECT_TRUE(idle.WaitClosed(OvMMPlayer::Web::kOverlayHelloLimitMs + 5000));
    EXPECT_GE(GetTickCount() - start, OvMMPlayer::Web::kOverlayHelloLimitMs - 100);
    EXPECT_TRUE(partial.WaitClosed(2000));
    // The overlay that said hello stays, past another sweep.
    EXPECT_FALSE(overlay.WaitClosed(800));
    Pump([] { return false; }, 100);
    EXPECT_EQ(recorder.closes, 0);
    EXPECT_EQ(server->GetConnectedCount(), 1u);
}

TEST(OverlayServer, AFailedStartLeavesNoMutexTokenHooksOrPort)
{
    std::vector<std::wstring> errors;
    OvMMPlayer::Web::SetOverlayErrorReporter([&](const wchar_t* text) { errors.push_back(text); });
    HWND view = CreateWindowW(L"STATIC", L"view", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    auto create9 = reinterpret_cast<OvMMPlayer::Web::Direct3DCreate9Entry>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"d3d9.dll"), "Direct3DCreate9")));
    {
        OSServer server(OvMMPlayer::Web::kOverlayPort);
        HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, OvMMPlayer::Web::kOverlayMutexName);
        EXPECT_NE(mutex, nullptr);
        if (mutex)
            CloseHandle(mutex);
        server.SetLibraryPath(L"C:\\nowhere\\VazRV.dll");
        EXPECT_FALSE(server.Start(view, create9, L"korean.xml"));
        EXPECT_FALSE(server.GetHookServer()._dll.HasHooks());
    }
    ASSERT_EQ(errors, std::vector<std::wstring>{L"HookServer::begin error - 'C:\\nowhere\\VazRV.dll' load fail.."});
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, OvMMPlayer::Web::kOverlayMutexName), nullptr);
    EXPECT_EQ(OverlayTest::ReadPublishedToken(), "");
    // The port is free for the next start.
    OSServer again(OvMMPlayer::Web::kOverlayPort);
    EXPECT_EQ(again.GetListeningPort(), OvMMPlayer::Web::kOverlayPort);
    OvMMPlayer::Web::SetOverlayErrorReporter(nullptr);
    DestroyWindow(view);
}
