#include "framework/net/blocking_socket.h"
#include "framework/net/net_test_support.h"

#include <process.h>

#include <memory>
#include <vector>

namespace KW::System::Net::Testing {
namespace {

// A plain listening socket on an OS-chosen loopback port.
class Listener {
public:
    explicit Listener(int backlog)
    {
        handle_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = Loopback();
        bind(handle_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        listen(handle_, backlog);
        int size = sizeof(a);
        getsockname(handle_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
    }
    ~Listener() { closesocket(handle_); }

    SOCKET Accept()
    {
        SOCKET s = accept(handle_, nullptr, nullptr);
        if (s != INVALID_SOCKET)
            SetReceiveTimeout(s, 3000);
        return s;
    }
    unsigned short Port() const { return port_; }

private:
    SOCKET handle_;
    unsigned short port_;
};

TEST(BlockingSocketTest, ConnectsSendsAndReceivesUntilThePeerCloses)
{
    Listener listener(5);
    BlockingSocket client;
    ASSERT_TRUE(client.Create());
    ASSERT_TRUE(client.Connect("127.0.0.1", listener.Port(), 3000));
    SetReceiveTimeout(client.GetHandle(), 3000);
    SOCKET peer = listener.Accept();
    ASSERT_NE(INVALID_SOCKET, peer);

    const char note[] = "usage note";
    EXPECT_EQ(int(sizeof(note)), client.Send(note, sizeof(note)));  // with its NUL
    char got[32] = {};
    EXPECT_EQ(int(sizeof(note)), recv(peer, got, sizeof(got), 0));
    EXPECT_STREQ(note, got);

    send(peer, "ok", 2, 0);
    char reply[8] = {};
    EXPECT_EQ(2, client.Receive(reply, sizeof(reply)));
    EXPECT_STREQ("ok", reply);

    closesocket(peer);
    EXPECT_EQ(0, client.Receive(reply, sizeof(reply)));
    client.Close();
    EXPECT_EQ(INVALID_SOCKET, client.GetHandle());
}

TEST(BlockingSocketTest, ARefusedConnectFailsInsteadOfCountingAsConnected)
{
    unsigned short freePort;
    {
        Listener probe(1);
        freePort = probe.Port();
    }
    BlockingSocket client;
    ASSERT_TRUE(client.Create());
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(client.Connect("127.0.0.1", freePort, 2000));
    EXPECT_LT(GetTickCount64() - start, 4000u);
}

// Fills the listener's queue; the kernel then drops further connection attempts,
// so a connect there can only time out.
std::vector<std::unique_ptr<BlockingSocket>> FillQueue(const Listener& listener)
{
    std::vector<std::unique_ptr<BlockingSocket>> fillers;
    for (int i = 0; i < 16; ++i) {
        auto s = std::make_unique<BlockingSocket>();
        if (!s->Create() || !s->Connect("127.0.0.1", listener.Port(), 1000))
            break;
        fillers.push_back(std::move(s));
    }
    return fillers;
}

TEST(BlockingSocketTest, ConnectToAListenerThatDoesNotAcceptTimesOut)
{
    Listener listener(1);
    const auto fillers = FillQueue(listener);
    ASSERT_LT(fillers.size(), 16u);

    BlockingSocket client;
    ASSERT_TRUE(client.Create());
    ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(client.Connect("127.0.0.1", listener.Port(), 2000));
    const ULONGLONG spent = GetTickCount64() - start;
    EXPECT_GE(spent, 1800u);
    EXPECT_LT(spent, 5000u);
    EXPECT_EQ(INVALID_SOCKET, client.GetHandle());

    // Under a second only one poll is made.
    BlockingSocket quick;
    ASSERT_TRUE(quick.Create());
    start = GetTickCount64();
    EXPECT_FALSE(quick.Connect("127.0.0.1", listener.Port(), 999));
    EXPECT_LT(GetTickCount64() - start, 500u);
    EXPECT_EQ(INVALID_SOCKET, quick.GetHandle());
}

unsigned __stdcall CloseLater(void* socket)
{
    Sleep(200);
    static_cast<BlockingSocket*>(socket)->Close();
    return 0;
}

TEST(BlockingSocketTest, CloseFromAnotherThreadEndsAWaitingReceive)
{
    Listener listener(5);
    BlockingSocket client;
    ASSERT_TRUE(client.Create());
    ASSERT_TRUE(client.Connect("127.0.0.1", listener.Port(), 3000));
    SOCKET peer = listener.Accept();
    HANDLE closer = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &CloseLater, &client, 0, nullptr));
    char byte;
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(SOCKET_ERROR, client.Receive(&byte, 1));
    EXPECT_LT(GetTickCount64() - start, 3000u);
    WaitForSingleObject(closer, 5000);
    CloseHandle(closer);
    closesocket(peer);
}

TEST(BlockingSocketTest, CloseWithoutAHandleOnlyMarksIt)
{
    BlockingSocket s;
    s.Close();
    EXPECT_EQ(INVALID_SOCKET, s.GetHandle());
    EXPECT_EQ(SOCKET_ERROR, s.Send("x", 1));
}

}  // namespace
}  // namespace KW::System::Net::Testing
