// Per-operation records of the socket server. Each begins with its OVERLAPPED, so
// the address the completion port hands back is the context's own address.
#pragma once

#include <winsock2.h>

#include <cstdint>

namespace KW::System::Net {

class Socket;

constexpr int kIOBufferSize = 4096;
constexpr int kAcceptAddressSize = 32;  // sockaddr_in plus the 16 bytes AcceptEx requires

enum IOKind : std::uint32_t {
    kIOAccept = 1,
    kIODisconnect = 2,
    kIORead = 3,
    kIOWrite = 4,
};

struct IOContext {
    OVERLAPPED overlapped{};
    std::uint32_t kind;

    explicit IOContext(std::uint32_t k) : kind(k) {}
    static IOContext* From(OVERLAPPED* o) { return reinterpret_cast<IOContext*>(o); }
};

struct IOAcceptContext : IOContext {
    IOAcceptContext() : IOContext(kIOAccept) {}
    SOCKET socket = INVALID_SOCKET;
    char buffer[2 * kAcceptAddressSize]{};
};

struct IODisconnectContext : IOContext {
    IODisconnectContext() : IOContext(kIODisconnect) {}
    SOCKET socket = INVALID_SOCKET;
};

struct IOReadContext : IOContext {
    IOReadContext() : IOContext(kIORead) {}
    Socket* socket = nullptr;
    char buffer[kIOBufferSize];
};

struct IOWriteContext : IOContext {
    IOWriteContext() : IOContext(kIOWrite) {}
    Socket* socket = nullptr;
    char buffer[kIOBufferSize];
};

}  // namespace KW::System::Net
