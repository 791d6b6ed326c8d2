#include "framework/net/blocking_socket.h"

namespace KW::System::Net {

BlockingSocket::~BlockingSocket()
{
    if (handle_ != INVALID_SOCKET)
        Close();
}

bool BlockingSocket::Create()
{
    handle_ = socket(AF_INET, SOCK_STREAM, 0);
    return handle_ != INVALID_SOCKET;
}

bool BlockingSocket::Connect(const char* dottedAddress, unsigned short port, unsigned milliseconds)
{
    const SOCKET s = handle_;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = inet_addr(dottedAddress);
    peer.sin_port = htons(port);

    u_long nonBlocking = 1;
    if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0)
        return false;
    if (connect(s, reinterpret_cast<sockaddr*>(&peer), sizeof(peer)) != 0 && WSAGetLastError() != WSAEWOULDBLOCK)
        return false;

    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    FD_SET(s, &failed);
    timeval wait{static_cast<long>(milliseconds / 1000), 0};
    // A refused connection shows in the failure set; it must not count as connected.
    const int ready = select(0, nullptr, &writable, &failed, &wait);
    if (ready == SOCKET_ERROR)
        return false;
    if (ready > 0 && FD_ISSET(s, &writable) && !FD_ISSET(s, &failed)) {
        u_long blocking = 0;
        return ioctlsocket(s, FIONBIO, &blocking) == 0;
    }
    closesocket(s);
    handle_ = INVALID_SOCKET;
    return false;
}

int BlockingSocket::Send(const void* data, int length)
{
    return send(handle_, static_cast<const char*>(data), length, 0);
}

int BlockingSocket::Receive(void* buffer, int size)
{
    return recv(handle_, static_cast<char*>(buffer), size, 0);
}

void BlockingSocket::Close()
{
    const SOCKET s = handle_.exchange(INVALID_SOCKET);
    shutdown(s, SD_BOTH);
    if (s != 0 && s != INVALID_SOCKET)
        closesocket(s);
}

}  // namespace KW::System::Net
