#include "framework/net/acceptor_core.h"

namespace KW::System::Net {

AcceptorCore::SocketPool::SocketPool(AcceptorCore* acceptor, std::size_t capacity, int receiveBufferSize,
                                     int sendBufferSize)
    : Stack<SOCKET>(capacity), acceptor_(acceptor), receiveBufferSize_(receiveBufferSize),
      sendBufferSize_(sendBufferSize)
{}

AcceptorCore::SocketPool::~SocketPool()
{
    SOCKET handle;
    while (Pop(handle))
        closesocket(handle);
}

SOCKET AcceptorCore::SocketPool::Create()
{
    SOCKET handle = WSASocketW(AF_INET, SOCK_STREAM, 0, nullptr, 0, WSA_FLAG_OVERLAPPED);
    if (handle == INVALID_SOCKET)
        return INVALID_SOCKET;
    const bool ready =
        setsockopt(handle, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receiveBufferSize_), sizeof(int)) ==
            0 &&
        setsockopt(handle, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&sendBufferSize_), sizeof(int)) == 0 &&
        CreateIoCompletionPort(reinterpret_cast<HANDLE>(handle), acceptor_->GetCompletionPort(), 0, 0) != nullptr;
    if (!ready) {
        closesocket(handle);
        return INVALID_SOCKET;
    }
    return handle;
}

SOCKET AcceptorCore::SocketPool::Take(bool* recycled)
{
    SOCKET handle = INVALID_SOCKET;
    *recycled = Pop(handle);
    return *recycled ? handle : Create();
}

void AcceptorCore::SocketPool::Give(SOCKET handle)
{
    if (!Push(handle))
        closesocket(handle);
}

}  // namespace KW::System::Net
