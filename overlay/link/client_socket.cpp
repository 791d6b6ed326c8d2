#include "overlay/link/client_socket.h"

namespace KW::System::Net {

void ClientSocket::Close()
{
    SOCKET s = static_cast<SOCKET>(InterlockedExchange64(reinterpret_cast<volatile LONG64*>(&socket_),
                                                         static_cast<LONG64>(INVALID_SOCKET)));
    if (s != INVALID_SOCKET && s != 0) {
        shutdown(s, SD_BOTH);
        closesocket(s);
    }
}

bool ClientSocket::Create()
{
    Close();
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    return socket_ != INVALID_SOCKET;
}

bool TCPClientSocket::Connect(ULONG address, u_short port)
{
    u_long nonBlocking = 1;
    if (ioctlsocket(socket_, FIONBIO, &nonBlocking) != 0)
        return false;
    sockaddr_in peer = {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = address;
    if (connect(socket_, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0 &&
        WSAGetLastError() != WSAEWOULDBLOCK)
        return false;
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(socket_, &writable);
    timeval wait = {kConnectSeconds, 0};
    int ready = select(0, nullptr, &writable, nullptr, &wait);
    if (ready < 0)
        return false;
    if (ready == 0 || !FD_ISSET(socket_, &writable)) {
        Close();
        return false;
    }
    u_long blocking = 0;
    return ioctlsocket(socket_, FIONBIO, &blocking) == 0;
}

}  // namespace KW::System::Net
