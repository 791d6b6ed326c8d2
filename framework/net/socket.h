// A connected socket of the socket server and the processor it sends through.
// Events arrive through the virtual operations; the processor owns the object.
#pragma once

#include <winsock2.h>

#include "framework/threading/thread_pool.h"

#include <atomic>
#include <cstdint>

namespace KW::System::Net {

class Socket;
struct IOReadContext;

class Processor : public Threading::ThreadPool {
public:
    using ThreadPool::ThreadPool;
};

class SocketProcessor : public Processor {
public:
    using Processor::Processor;

    virtual void CloseSocket(Socket* socket) = 0;
    // Queues at most one buffer of data; returns the bytes queued.
    virtual int Send(Socket* socket, const void* data, int length) = 0;
    // To every connected socket but the excepted one (none: to all); returns the total queued.
    virtual int SendTo(Socket* except, const void* data, int length) = 0;
};

// Queues data through the processor in buffer-sized pieces, in order, stopping at
// the first piece not queued: the length when all were queued, else 0.
int SendInPieces(SocketProcessor* processor, Socket* socket, const void* data, int length);

class Socket {
public:
    Socket() = default;
    virtual ~Socket() = default;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    virtual void OnConnect() {}
    virtual void OnClose() {}
    virtual void OnReceive(const char* data, DWORD length) {}
    virtual void OnSend(const char* data, DWORD length) {}
    virtual void Close();
    virtual int Send(const void* data, int length);
    virtual int SendTo(const void* data, int length, bool toAll);

    SOCKET GetHandle() const { return handle_.load(); }
    SocketProcessor* GetProcessor() const { return processor_; }
    // Unique per connection for the life of the process, unlike the object's
    // address, whose memory is recycled for later connections.
    std::uint64_t GetId() const { return id_; }

private:
    friend class AcceptorCore;

    std::atomic<SOCKET> handle_{INVALID_SOCKET};
    std::atomic<std::int32_t> pending_{0};
    std::atomic<std::int32_t> closed_{0};
    SocketProcessor* processor_ = nullptr;
    std::uint64_t id_ = 0;
    std::atomic<IOReadContext*> read_{nullptr};  // the receive in flight, if any
    bool releasing_ = false;                     // set under the registry lock once OnClose is due
};

}  // namespace KW::System::Net
