// The overlay's client socket to the player, with a bounded connect.
#pragma once

#include <winsock2.h>

namespace KW::System::Net {

constexpr u_short kPlayerPort = 19329;
constexpr int kConnectSeconds = 5;

class ClientSocket {
public:
    ClientSocket() = default;
    virtual ~ClientSocket() { Close(); }
    ClientSocket(const ClientSocket&) = delete;
    ClientSocket& operator=(const ClientSocket&) = delete;

    // Unblocks a pending receive or send at once, then closes the handle.
    void Close();
    bool Create();
    SOCKET Handle() const { return socket_; }

protected:
    volatile SOCKET socket_ = INVALID_SOCKET;
};

class TCPClientSocket : public ClientSocket {
public:
    // address in network order. Waits at most kConnectSeconds for the socket
    // to become writable; a refused connection waits the full time too.
    bool Connect(ULONG address, u_short port = kPlayerPort);
};

}  // namespace KW::System::Net
