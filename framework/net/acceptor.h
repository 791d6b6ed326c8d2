// The socket server for connections of class S (derived from Socket, default
// constructible). Windows Sockets must be started before one is constructed.
#pragma once

#include "framework/net/acceptor_core.h"

namespace KW::System::Net {

template <class S>
class Acceptor : public AcceptorCore {
public:
    Acceptor(unsigned short port, unsigned long address, int backlog, int acceptCount, int maximumSockets,
             int socketPoolCapacity, int acceptContexts, int disconnectContexts, int readContexts, int writeContexts,
             int receiveBufferSize, int sendBufferSize)
        : AcceptorCore(port, address, backlog, acceptCount, maximumSockets, socketPoolCapacity, acceptContexts,
                       disconnectContexts, readContexts, writeContexts, receiveBufferSize, sendBufferSize,
                       &Objects::Make)
    {}

private:
    class Objects : public SocketObjectPool {
    public:
        explicit Objects(std::size_t capacity) : pool_(capacity) {}
        Socket* Get() override { return pool_.Get(); }
        void Put(Socket* socket) override { pool_.Put(static_cast<S*>(socket)); }

        static SocketObjectPool* Make(std::size_t capacity) { return new (std::nothrow) Objects(capacity); }

    private:
        Util::ObjPooler<S> pool_;
    };
};

}  // namespace KW::System::Net
