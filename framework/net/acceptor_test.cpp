#include "framework/net/acceptor_test_support.h"
#include "framework/threading/counting_window_test_support.h"

#include <algorithm>
#include <memory>
#include <set>

namespace KW::System::Net::Testing {
namespace {

class AcceptorTest : public ::testing::Test {
protected:
    void StartServer(int acceptCount = 4, int maximum = 100)
    {
        server = std::make_unique<TestServer>(acceptCount, maximum);
        ASSERT_TRUE(server->Start());
        port = server->GetListeningPort();
        ASSERT_NE(0, port);
    }

    void ExpectHandlesRecycledWherePossible()
    {
        const auto handles = recorder.Handles();
        const std::set<SOCKET> distinct(handles.begin(), handles.end());
        if (server->ReusesHandles()) {
            EXPECT_LT(distinct.size(), handles.size());
        } else {
            EXPECT_EQ(0u, server->GetSocketPool().Count());
        }
    }

    void TearDown() override
    {
        if (server)
            server->Stop();
        server.reset();
    }

    Recorder recorder;
    std::unique_ptr<TestServer> server;
    unsigned short port = 0;
};

TEST_F(AcceptorTest, SequentialConnectionsAreServedAndTheirHandlesReused)
{
    StartServer(2);
    constexpr int kCycles = 60;
    for (int i = 0; i < kCycles; ++i) {
        Client client;
        ASSERT_TRUE(client.Connect(port)) << "cycle " << i;
        ASSERT_TRUE(client.SendText("<ping n='" + std::to_string(i) + "'/>"));
        ASSERT_TRUE(WaitFor([&] { return recorder.ElementCount() == std::size_t(i + 1); })) << "cycle " << i;
        client.Close();
        ASSERT_TRUE(WaitFor([&] { return recorder.CloseCount() == std::size_t(i + 1); })) << "cycle " << i;
    }
    const auto elements = recorder.Elements();
    for (int i = 0; i < kCycles; ++i)
        EXPECT_EQ(std::to_string(i), elements[i].attributes.at("n"));

    // Every connection had its own id; disconnected handles were reused where the
    // platform serves them again, and closed otherwise.
    const auto ids = recorder.Ids();
    EXPECT_EQ(std::size_t(kCycles), std::set<std::uint64_t>(ids.begin(), ids.end()).size());
    ExpectHandlesRecycledWherePossible();
    for (std::uint64_t id : ids)
        EXPECT_FALSE(server->IsConnected(id));
    EXPECT_TRUE(WaitFor([&] { return server->GetPostedAccepts() == 2; }));
    EXPECT_EQ(0u, server->GetConnectedCount());
}

TEST_F(AcceptorTest, BroadcastsToAllAndToAllButTheSender)
{
    StartServer();
    constexpr int kClients = 5;
    Client clients[kClients];
    for (auto& c : clients)
        ASSERT_TRUE(c.Connect(port));
    ASSERT_TRUE(WaitFor([&] { return server->GetConnectedCount() == kClients; }));

    const std::string hello = "<hello/>";
    EXPECT_EQ(kClients * int(hello.size()), server->SendTo(nullptr, hello.data(), int(hello.size())));
    for (auto& c : clients)
        EXPECT_EQ(hello, c.ReceiveBytes(hello.size()));

    // The first client's element is echoed to the others only.
    std::atomic<int> echoed{-1};
    const std::string echo = "<echo/>";
    recorder.onElement = [&](TestSocket* socket, const XMLElement&) {
        echoed = socket->SendTo(echo.data(), int(echo.size()), false);
    };
    ASSERT_TRUE(clients[0].SendText("<say/>"));
    ASSERT_TRUE(WaitFor([&] { return echoed >= 0; }));
    EXPECT_EQ((kClients - 1) * int(echo.size()), echoed.load());
    for (int i = 1; i < kClients; ++i)
        EXPECT_EQ(echo, clients[i].ReceiveBytes(echo.size()));

    const std::string end = "<end/>";
    recorder.onElement = [&](TestSocket* socket, const XMLElement&) {
        socket->SendTo(end.data(), int(end.size()), true);
    };
    ASSERT_TRUE(clients[1].SendText("<done/>"));
    EXPECT_EQ(end, clients[0].ReceiveBytes(end.size()));  // nothing else came before it
    recorder.onElement = nullptr;
}

TEST_F(AcceptorTest, SendToWithoutClientsQueuesNothing)
{
    StartServer();
    EXPECT_EQ(0, server->SendTo(nullptr, "x", 1));
}

TEST_F(AcceptorTest, LongSendsGoOutInBufferSizedPiecesInOrder)
{
    StartServer();
    Client client;
    ASSERT_TRUE(client.Connect(port));
    ASSERT_TRUE(WaitFor([&] { return recorder.ConnectCount() == 1; }));
    std::string data(10000, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('a' + i % 23);
    TestSocket* socket = recorder.Live(recorder.Ids()[0]);
    ASSERT_NE(nullptr, socket);
    EXPECT_EQ(10000, socket->Send(data.data(), int(data.size())));
    EXPECT_EQ(data, client.ReceiveBytes(data.size()));
    ASSERT_TRUE(WaitFor([&] { return recorder.Sends().size() == 3; }));
    auto sends = recorder.Sends();  // completions run on any runner, in any order
    std::sort(sends.begin(), sends.end());
    EXPECT_EQ((std::vector<DWORD>{1808, 4096, 4096}), sends);
    EXPECT_EQ(0, socket->Send(data.data(), 0));
}

TEST_F(AcceptorTest, ElementsSplitByteByByteOrJoinedArriveWholeAndInOrder)
{
    StartServer();
    Client client;
    ASSERT_TRUE(client.Connect(port));
    const std::string split = "<volume value='50'/>";
    for (char c : split) {
        ASSERT_TRUE(client.SendText(std::string(1, c)));
        Sleep(1);
    }
    const std::string joined = "<a n='1'/><b n='2'/><c n='3'>text</c>";
    ASSERT_TRUE(client.SendText(joined));
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += "<m n='" + std::to_string(i) + "'/>";
    ASSERT_TRUE(client.SendText(many));

    ASSERT_TRUE(WaitFor([&] { return recorder.ElementCount() == 204; }));
    const auto e = recorder.Elements();
    EXPECT_EQ("volume", e[0].name);
    EXPECT_EQ("50", e[0].attributes.at("value"));
    EXPECT_EQ("a", e[1].name);
    EXPECT_EQ("b", e[2].name);
    EXPECT_EQ("c", e[3].name);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(std::to_string(i), e[4 + i].attributes.at("n")) << i;
}

TEST_F(AcceptorTest, PendingBytesBeyondTheLimitCloseTheConnection)
{
    StartServer();
    Client atLimit;
    ASSERT_TRUE(atLimit.Connect(port));
    ASSERT_TRUE(atLimit.SendText("<" + std::string(8192, 'n') + "/>"));
    ASSERT_TRUE(WaitFor([&] { return recorder.ElementCount() == 1; }));
    EXPECT_EQ(8192u, recorder.Elements()[0].name.size());

    Client overLimit;
    ASSERT_TRUE(overLimit.Connect(port));
    ASSERT_TRUE(overLimit.SendText("<" + std::string(8193, 'n') + "/><after/>"));
    char byte;
    EXPECT_EQ(0, overLimit.ReceiveOnce(&byte, 1));  // the server closed it
    ASSERT_TRUE(WaitFor([&] { return recorder.CloseCount() == 1; }));
    EXPECT_EQ(1u, recorder.ElementCount());  // nothing after the overflow was parsed

    ASSERT_TRUE(atLimit.SendText("<still/>"));
    EXPECT_TRUE(WaitFor([&] { return recorder.ElementCount() == 2; }));
}

TEST_F(AcceptorTest, AServerAtItsMaximumClosesNewConnectionsAtOnce)
{
    StartServer(4, 2);
    Client a, b, c;
    ASSERT_TRUE(a.Connect(port));
    ASSERT_TRUE(b.Connect(port));
    ASSERT_TRUE(WaitFor([&] { return server->GetConnectedCount() == 2; }));
    ASSERT_TRUE(c.Connect(port));
    char byte;
    EXPECT_EQ(0, c.ReceiveOnce(&byte, 1));
    ASSERT_TRUE(a.SendText("<a/>"));
    ASSERT_TRUE(b.SendText("<b/>"));
    EXPECT_TRUE(WaitFor([&] { return recorder.ElementCount() == 2; }));
    EXPECT_EQ(2u, recorder.ConnectCount());
}

TEST_F(AcceptorTest, ServerSideCloseEndsTheClientAndTheHandleServesTheNextOne)
{
    StartServer(1);
    Client first;
    ASSERT_TRUE(first.Connect(port));
    ASSERT_TRUE(WaitFor([&] { return recorder.ConnectCount() == 1; }));
    const std::uint64_t firstId = recorder.Ids()[0];
    // A receive is outstanding while the test thread closes the connection.
    recorder.Live(firstId)->Close();
    char byte;
    EXPECT_EQ(0, first.ReceiveOnce(&byte, 1));
    ASSERT_TRUE(WaitFor([&] { return recorder.CloseCount() == 1; }));
    EXPECT_FALSE(server->IsConnected(firstId));

    for (int i = 0; i < 5; ++i) {
        Client next;
        ASSERT_TRUE(next.Connect(port));
        ASSERT_TRUE(next.SendText("<n/>"));
        ASSERT_TRUE(WaitFor([&] { return recorder.ElementCount() == std::size_t(i + 1); }));
        EXPECT_NE(firstId, recorder.Elements()[i].socketId);
        next.Close();
        ASSERT_TRUE(WaitFor([&] { return recorder.CloseCount() == std::size_t(i + 2); }));
    }
    ExpectHandlesRecycledWherePossible();
}

TEST_F(AcceptorTest, OnCloseThatSendsOrClosesAgainRunsOnce)
{
    StartServer();
    std::atomic<int> sent{-1};
    recorder.onClose = [&](TestSocket* socket) {
        sent = socket->Send("bye", 3);
        socket->Close();
    };
    Client client;
    ASSERT_TRUE(client.Connect(port));
    ASSERT_TRUE(WaitFor([&] { return recorder.ConnectCount() == 1; }));
    client.Close();
    ASSERT_TRUE(WaitFor([&] { return recorder.CloseCount() == 1; }));
    EXPECT_EQ(0, sent.load());
    recorder.onClose = nullptr;

    Client next;
    ASSERT_TRUE(next.Connect(port));
    ASSERT_TRUE(next.SendText("<after/>"));
    EXPECT_TRUE(WaitFor([&] { return recorder.ElementCount() == 1; }));
    EXPECT_EQ(1u, recorder.CloseCount());
}

TEST_F(AcceptorTest, AFailedReplacementAcceptKeepsTheConnectionAndIsPostedAgain)
{
    StartServer(2);
    ASSERT_EQ(2, server->GetPostedAccepts());
    server->failAccepts = 3;
    Client first;
    ASSERT_TRUE(first.Connect(port));
    ASSERT_TRUE(first.SendText("<kept/>"));
    ASSERT_TRUE(WaitFor([&] { return recorder.ElementCount() == 1; }));
    EXPECT_EQ("kept", recorder.Elements()[0].name);
    // The retry brings the posted accepts back once posting works again.
    EXPECT_TRUE(WaitFor([&] { return server->failAccepts == 0 && server->GetPostedAccepts() == 2; }));

    Client more[3];
    for (auto& c : more) {
        ASSERT_TRUE(c.Connect(port));
        ASSERT_TRUE(c.SendText("<more/>"));
    }
    EXPECT_TRUE(WaitFor([&] { return recorder.ElementCount() == 4; }));
}

TEST_F(AcceptorTest, ARecycledHandleThatCannotAcceptIsReplacedByAFreshOne)
{
    server = std::make_unique<TestServer>(2);
    // Handle values that were never sockets stand for handles that cannot accept again.
    for (UINT_PTR bogus = 0x7FFFFF00; bogus < 0x7FFFFF00 + 4 * 4; bogus += 4)
        server->GetSocketPool().Give(static_cast<SOCKET>(bogus));
    ASSERT_TRUE(server->Start());
    port = server->GetListeningPort();
    EXPECT_EQ(2, server->GetPostedAccepts());
    for (int i = 0; i < 4; ++i) {
        Client c;
        ASSERT_TRUE(c.Connect(port));
        ASSERT_TRUE(c.SendText("<x/>"));
        ASSERT_TRUE(WaitFor([&] { return recorder.ElementCount() == std::size_t(i + 1); }));
    }
}

TEST_F(AcceptorTest, WithoutDisconnectExConnectionsStillCycle)
{
    server = std::make_unique<TestServer>(2);
    server->UseTransmitFile();
    ASSERT_TRUE(server->Start());
    port = server->GetListeningPort();
    for (int i = 0; i < 10; ++i) {
        Client c;
        ASSERT_TRUE(c.Connect(port));
        ASSERT_TRUE(c.SendText("<x/>"));
        ASSERT_TRUE(WaitFor([&] { return recorder.ElementCount() == std::size_t(i + 1); }));
        c.Close();
        ASSERT_TRUE(WaitFor([&] { return recorder.CloseCount() == std::size_t(i + 1); }));
    }
}

TEST_F(AcceptorTest, StopClosesConnectedClientsAndEndsEveryRunner)
{
    StartServer();
    Client clients[3];
    for (auto& c : clients)
        ASSERT_TRUE(c.Connect(port));
    ASSERT_TRUE(WaitFor([&] { return server->GetConnectedCount() == 3; }));
    const int runners = static_cast<int>(server->GetRunnerCount());
    const ULONGLONG start = GetTickCount64();
    server->Stop();
    EXPECT_LT(GetTickCount64() - start, 3000u);
    EXPECT_EQ(3u, recorder.CloseCount());
    EXPECT_EQ(0u, server->GetConnectedCount());
    EXPECT_EQ(runners, server->runnersEnded.load());  // none was terminated
    for (auto& c : clients) {
        char byte;
        EXPECT_LE(c.ReceiveOnce(&byte, 1), 0);
    }
}

// The element handler sends to a window of the thread that stops the server.
TEST_F(AcceptorTest, StopWhileAHandlerWaitsForTheStoppingThreadDoesNotDeadlock)
{
    Threading::Testing::CountingWindow view;
    ASSERT_NE(nullptr, view.Handle());

    StartServer();
    std::atomic<int> entered{0};
    std::atomic<LRESULT> answer{0};
    recorder.onElement = [&](TestSocket*, const XMLElement&) {
        ++entered;
        answer = view.Send();
    };
    Client client;
    ASSERT_TRUE(client.Connect(port));
    ASSERT_TRUE(client.SendText("<open type='file' src=\"a.avi\"/>"));
    ASSERT_TRUE(WaitFor([&] { return entered == 1; }));
    const int runners = static_cast<int>(server->GetRunnerCount());
    const ULONGLONG start = GetTickCount64();
    server->Stop();  // this thread does not pump on its own
    EXPECT_LT(GetTickCount64() - start, 3000u);
    EXPECT_EQ(1, view.Count());
    EXPECT_EQ(Threading::Testing::CountingWindow::kAnswer, answer.load());
    EXPECT_EQ(1u, recorder.CloseCount());
    EXPECT_EQ(runners, server->runnersEnded.load());
    recorder.onElement = nullptr;
}

TEST(AcceptorConstructionTest, ADetachedSocketNeitherSendsNorCloses)
{
    TestSocket socket;
    socket.Close();
    EXPECT_EQ(0, socket.Send("x", 1));
    EXPECT_EQ(0, socket.SendTo("x", 1, true));
    EXPECT_EQ(INVALID_SOCKET, socket.GetHandle());
}

TEST(AcceptorConstructionTest, DestroyingARunningServerStopsIt)
{
    Recorder recorder;
    Client client;
    {
        Acceptor<TestSocket> server(0, Loopback(), 10, 4, 100, 100, 100, 100, 100, 100, 0, 0);
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(client.Connect(server.GetListeningPort()));
        ASSERT_TRUE(WaitFor([&] { return recorder.ConnectCount() == 1; }));
    }
    EXPECT_EQ(1u, recorder.CloseCount());
    char byte;
    EXPECT_LE(client.ReceiveOnce(&byte, 1), 0);
}

TEST(AcceptorConstructionTest, ABusyPortRaisesTheBindError)
{
    Recorder recorder;
    TestServer first;
    const unsigned short port = first.GetListeningPort();
    try {
        Acceptor<TestSocket> second(port, Loopback(), 10, 1, 10, 10, 10, 10, 10, 10, 0, 0);
        FAIL() << "bind succeeded";
    } catch (const char* text) {
        EXPECT_EQ("Acceptor::Acceptor() - bind() error, port " + std::to_string(port), std::string(text));
    }
}

}  // namespace
}  // namespace KW::System::Net::Testing
