// A plain TCP client of the overlay link on 127.0.0.1, as a game's overlay
// would be: it sends bytes and reads what the player sends, with bounds.
#pragma once

#include <winsock2.h>

#include <cstring>
#include <string>

namespace OverlayTest {

class LinkClient {
public:
    LinkClient() = default;
    ~LinkClient() { Close(); }
    LinkClient(const LinkClient&) = delete;
    LinkClient& operator=(const LinkClient&) = delete;

    bool Connect(unsigned short port)
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    bool Send(const std::string& bytes)
    {
        return ::send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0) == static_cast<int>(bytes.size());
    }
    // Reads until the text holds needle, the peer closes or the time is up.
    std::string ReadUntil(const std::string& needle, DWORD milliseconds)
    {
        const DWORD start = GetTickCount();
        while (received_.find(needle) == std::string::npos && GetTickCount() - start < milliseconds && !closed_)
            ReadSome(50);
        return received_;
    }
    // Whatever arrives within the time.
    std::string ReadFor(DWORD milliseconds)
    {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < milliseconds && !closed_)
            ReadSome(20);
        return received_;
    }
    // True once the player closed the connection within the time.
    bool WaitClosed(DWORD milliseconds)
    {
        const DWORD start = GetTickCount();
        while (!closed_ && GetTickCount() - start < milliseconds)
            ReadSome(50);
        return closed_;
    }
    void Clear() { received_.clear(); }
    const std::string& Received() const { return received_; }
    void Close()
    {
        if (socket_ != INVALID_SOCKET)
            ::closesocket(socket_);
        socket_ = INVALID_SOCKET;
    }

private:
    void ReadSome(long milliseconds)
    {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socket_, &readable);
        timeval wait = {0, milliseconds * 1000};
        if (::select(0, &readable, nullptr, nullptr, &wait) != 1)
            return;
        char buffer[4096];
        const int n = ::recv(socket_, buffer, sizeof buffer, 0);
        if (n <= 0)
            closed_ = true;
        else
            received_.append(buffer, n);
    }

    SOCKET socket_ = INVALID_SOCKET;
    std::string received_;
    bool closed_ = false;
};

// The token of the running server, read as an overlay reads it.
inline std::string ReadPublishedToken()
{
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, L"__OVPLAYER_ONSCREEN_TOKEN__");
    if (!mapping)
        return {};
    std::string token;
    if (auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 33))) {
        token.assign(view, strnlen(view, 33));
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return token;
}

}  // namespace OverlayTest
