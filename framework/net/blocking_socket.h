// A blocking TCP client whose connect has a time-out. Windows Sockets must have
// been started. One thread may block in Receive while others Send or Close.
#pragma once

#include <winsock2.h>

#include <atomic>

namespace KW::System::Net {

class BlockingSocket {
public:
    BlockingSocket() = default;
    ~BlockingSocket();
    BlockingSocket(const BlockingSocket&) = delete;
    BlockingSocket& operator=(const BlockingSocket&) = delete;

    bool Create();
    // The time-out counts in whole seconds; under 1000 ms it polls once.
    bool Connect(const char* dottedAddress, unsigned short port, unsigned milliseconds);
    int Send(const void* data, int length);  // one send call
    int Receive(void* buffer, int size);     // one recv call: 0 when the peer closed
    void Close();

    SOCKET GetHandle() const { return handle_.load(); }

private:
    std::atomic<SOCKET> handle_{INVALID_SOCKET};
};

}  // namespace KW::System::Net
