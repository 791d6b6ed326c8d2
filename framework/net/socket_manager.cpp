#include "framework/net/acceptor_core.h"

namespace KW::System::Net {

using Threading::Sync::ScopedLock;

namespace {
std::atomic<std::uint64_t> g_lastSocketId{0};
}

AcceptorCore::SocketManager::SocketManager(std::size_t maximum, SocketObjectPoolFactory makeObjects)
    : maximum_(maximum), objects_(makeObjects(maximum))
{
    if (!objects_)
        throw "new ObjPooler error";
}

AcceptorCore::SocketManager::~SocketManager()
{
    delete objects_;
}

Socket* AcceptorCore::SocketManager::Attach(SOCKET handle)
{
    ScopedLock guard(this);
    if (sockets_.size() >= maximum_)
        return nullptr;
    Socket* socket = objects_->Get();
    if (!socket)
        return nullptr;
    socket->handle_ = handle;
    socket->id_ = ++g_lastSocketId;
    sockets_.insert(socket);
    return socket;
}

bool AcceptorCore::SocketManager::Contains(Socket* socket)
{
    ScopedLock guard(this);
    return sockets_.count(socket) != 0;
}

bool AcceptorCore::SocketManager::ContainsId(std::uint64_t id)
{
    ScopedLock guard(this);
    return FindId(id) != nullptr;
}

Socket* AcceptorCore::SocketManager::FindId(std::uint64_t id)
{
    for (Socket* socket : sockets_)
        if (socket->id_ == id)
            return socket;
    return nullptr;
}

void AcceptorCore::SocketManager::Release(Socket* socket)
{
    ScopedLock guard(this);
    if (sockets_.erase(socket))
        objects_->Put(socket);
}

std::size_t AcceptorCore::SocketManager::Count()
{
    ScopedLock guard(this);
    return sockets_.size();
}

void AcceptorCore::SocketManager::CloseAll()
{
    ScopedLock guard(this);
    for (Socket* socket : sockets_) {
        // The handle is dropped from the object so that no later step closes it again
        // after its value may already belong to a new socket.
        const SOCKET handle = socket->handle_.exchange(INVALID_SOCKET);
        if (handle != INVALID_SOCKET)
            closesocket(handle);
    }
}

}  // namespace KW::System::Net
