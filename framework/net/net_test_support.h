// Helpers shared by the socket tests: Windows Sockets start-up, bounded waits and
// loopback clients.
#pragma once

#include "framework/net/blocking_socket.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <functional>
#include <string>

namespace KW::System::Net::Testing {

class WinsockEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    }
    void TearDown() override { WSACleanup(); }
};

inline const bool kWinsockRegistered = (::testing::AddGlobalTestEnvironment(new WinsockEnvironment), true);

inline unsigned long Loopback()
{
    return htonl(INADDR_LOOPBACK);
}

// Polls until the condition holds or the time is up; returns the last result.
inline bool WaitFor(const std::function<bool()>& condition, DWORD milliseconds = 5000)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount64() >= end)
            return condition();
        Sleep(2);
    }
}

inline void SetReceiveTimeout(SOCKET s, DWORD milliseconds)
{
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&milliseconds), sizeof(milliseconds));
}

// A loopback client with a receive time-out, so no test can hang in recv.
class Client {
public:
    bool Connect(unsigned short port)
    {
        if (!socket_.Create() || !socket_.Connect("127.0.0.1", port, 3000))
            return false;
        SetReceiveTimeout(socket_.GetHandle(), 3000);
        BOOL noDelay = TRUE;
        setsockopt(socket_.GetHandle(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
                   sizeof(noDelay));
        return true;
    }

    bool SendText(const std::string& text)
    {
        return socket_.Send(text.data(), static_cast<int>(text.size())) == static_cast<int>(text.size());
    }

    // Reads until the given number of bytes arrived, the peer closed or a receive timed out.
    std::string ReceiveBytes(std::size_t count)
    {
        std::string got;
        char buffer[4096];
        while (got.size() < count) {
            const int n = socket_.Receive(buffer, sizeof(buffer));
            if (n <= 0)
                break;
            got.append(buffer, n);
        }
        return got;
    }

    // 0 when the peer closed, SOCKET_ERROR on time-out or error, else bytes read.
    int ReceiveOnce(char* buffer, int size) { return socket_.Receive(buffer, size); }

    void Close() { socket_.Close(); }
    BlockingSocket& Raw() { return socket_; }

private:
    BlockingSocket socket_;
};

}  // namespace KW::System::Net::Testing
