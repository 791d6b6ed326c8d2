// Class-library sockets on the loopback interface.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/mfcwin/afxsock.h"
#include "platform/mfcwin/mfcwin_testutil.h"

namespace {

class SocketTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AfxSocketInit()); }
    void TearDown() override { ::WSACleanup(); }

    // A listening socket on 127.0.0.1 with a system-chosen port.
    template <class T>
    UINT Listen(T& listener)
    {
        EXPECT_TRUE(listener.Create(0, SOCK_STREAM, CAsyncSocket::kAllEvents, L"127.0.0.1"));
        EXPECT_TRUE(listener.Listen());
        CString address;
        UINT port = 0;
        EXPECT_TRUE(listener.GetSockName(address, port));
        EXPECT_EQ(L"127.0.0.1", address);
        return port;
    }
};

TEST_F(SocketTest, BlockingSocketsEchoOverLoopback)
{
    CSocket listener;
    UINT port = Listen(listener);
    std::atomic<int> serverResult{0};
    std::thread server([&] {
        CSocket peer;
        if (!listener.Accept(peer))
            return;
        char buf[16] = {};
        // A peek leaves the bytes for the real read.
        int peeked = peer.Receive(buf, 4, MSG_PEEK);
        int got = peer.Receive(buf, sizeof(buf));
        if (peeked == 4 && got == 4 && std::memcmp(buf, "ping", 4) == 0 && peer.Send("pong", 4) == 4)
            serverResult = 1;
        if (peer.Receive(buf, sizeof(buf)) == 0)
            serverResult = serverResult == 1 ? 2 : -1;  // orderly close seen
    });
    CSocket client;
    ASSERT_TRUE(client.Create());
    ASSERT_TRUE(client.Connect(L"127.0.0.1", port));
    CString peerAddress;
    UINT peerPort = 0;
    EXPECT_TRUE(client.GetPeerName(peerAddress, peerPort));
    EXPECT_EQ(port, peerPort);
    EXPECT_EQ(4, client.Send("ping", 4));
    char reply[8] = {};
    EXPECT_EQ(4, client.Receive(reply, sizeof(reply)));
    EXPECT_EQ(0, std::memcmp(reply, "pong", 4));
    client.ShutDown();
    server.join();
    EXPECT_EQ(2, serverResult.load());
    client.Close();
    EXPECT_EQ(INVALID_SOCKET, client.m_hSocket);
}

TEST_F(SocketTest, CancelBlockingCallEndsAReceiveOnAnotherThread)
{
    CSocket listener;
    UINT port = Listen(listener);
    CSocket client;
    ASSERT_TRUE(client.Create());
    std::thread connector([&] { client.Connect(L"127.0.0.1", port); });
    CSocket peer;
    ASSERT_TRUE(listener.Accept(peer));
    connector.join();
    std::atomic<int> result{1};
    std::atomic<int> error{0};
    std::thread reader([&] {
        char buf[8];
        result = peer.Receive(buf, sizeof(buf));
        error = CAsyncSocket::GetLastError();
    });
    for (int i = 0; i < 500 && !peer.IsBlocking(); ++i)
        ::Sleep(10);
    EXPECT_TRUE(peer.IsBlocking());
    peer.CancelBlockingCall();
    reader.join();
    EXPECT_EQ(SOCKET_ERROR, result.load());
    EXPECT_EQ(WSAEINTR, error.load());
    // The connection still works afterwards.
    EXPECT_EQ(3, client.Send("abc", 3));
    char buf[8] = {};
    EXPECT_EQ(3, peer.Receive(buf, sizeof(buf)));
}

TEST_F(SocketTest, ConnectToAClosedPortFails)
{
    // Bound but not listening: the port stays this socket's, where a port
    // closed again could be taken by a listener of another test program.
    CSocket probe;
    ASSERT_TRUE(probe.Create(0, SOCK_STREAM, CAsyncSocket::kAllEvents, L"127.0.0.1"));
    CString address;
    UINT port = 0;
    ASSERT_TRUE(probe.GetSockName(address, port));
    CSocket client;
    ASSERT_TRUE(client.Create());
    EXPECT_FALSE(client.Connect(L"127.0.0.1", port));
    EXPECT_EQ(WSAECONNREFUSED, CAsyncSocket::GetLastError());
}

// Asynchronous sockets report through their virtual handlers on this thread.
class EventSocket : public CAsyncSocket {
public:
    int accepts = 0, connects = 0, receives = 0, closes = 0;
    int connectError = -1;
    CStringA received;
    void OnAccept(int) override { ++accepts; }
    void OnConnect(int nErrorCode) override
    {
        ++connects;
        connectError = nErrorCode;
    }
    void OnReceive(int) override
    {
        ++receives;
        char buf[64];
        int n = Receive(buf, sizeof(buf));
        if (n > 0)
            received += CStringA(buf, n);
    }
    void OnClose(int) override { ++closes; }
};

TEST_F(SocketTest, AsyncSocketsReportAcceptConnectReceiveAndClose)
{
    EventSocket listener;
    UINT port = Listen(listener);
    EventSocket client;
    ASSERT_TRUE(client.Create());
    EXPECT_FALSE(client.Connect(L"127.0.0.1", port));
    EXPECT_EQ(WSAEWOULDBLOCK, CAsyncSocket::GetLastError());
    ASSERT_TRUE(PumpUntil([&] { return listener.accepts > 0 && client.connects > 0; }));
    EXPECT_EQ(0, client.connectError);
    EventSocket peer;
    ASSERT_TRUE(listener.Accept(peer));
    EXPECT_EQ(5, client.Send("hello", 5));
    ASSERT_TRUE(PumpUntil([&] { return peer.received == "hello"; }));
    client.Close();
    ASSERT_TRUE(PumpUntil([&] { return peer.closes > 0; }));
    // Events still queued for a closed socket are dropped, not delivered.
    peer.Close();
    DrainMessages();
}

}  // namespace
