#include "framework/net/acceptor_core.h"

#include "framework/net/reuse_probe.h"
#include "framework/threading/message_wait.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace KW::System::Net {

using Threading::Sync::ScopedLock;

namespace {

template <class F>
bool LookUpExtension(SOCKET s, GUID id, F* out)
{
    DWORD bytes = 0;
    *out = nullptr;
    return WSAIoctl(s, SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof(id), out, sizeof(*out), &bytes, nullptr,
                    nullptr) == 0 &&
           *out != nullptr;
}

bool Queued(int result)
{
    return result == 0 || WSAGetLastError() == WSA_IO_PENDING;
}

}  // namespace

AcceptorCore::AcceptorCore(unsigned short port, unsigned long address, int backlog, int acceptCount, int maximumSockets,
                           int socketPoolCapacity, int acceptContexts, int disconnectContexts, int readContexts,
                           int writeContexts, int receiveBufferSize, int sendBufferSize,
                           SocketObjectPoolFactory makeObjects)
    : SocketProcessor(0), acceptCount_(acceptCount), reuseHandles_(DisconnectedHandlesAcceptAgain())
{
    listen_ = WSASocketW(AF_INET, SOCK_STREAM, 0, nullptr, 0, WSA_FLAG_OVERLAPPED);
    if (listen_ == INVALID_SOCKET)
        throw "Acceptor::Acceptor() - WSASocket() error";

    if (!LookUpExtension(listen_, WSAID_ACCEPTEX, &acceptEx_)) {
        CloseListeningSocket();
        throw "Acceptor::Acceptor() - WSAIoctl(AcceptEx) error";
    }
    LookUpExtension(listen_, WSAID_DISCONNECTEX, &disconnectEx_);
    if (!LookUpExtension(listen_, WSAID_GETACCEPTEXSOCKADDRS, &getAcceptExSockaddrs_)) {
        CloseListeningSocket();
        throw "Acceptor::Acceptor() - WSAIoctl(GetAcceptExSockaddrs) error";
    }

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = address;
    local.sin_port = htons(port);
    if (bind(listen_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
        CloseListeningSocket();
        static thread_local char text[64];
        std::snprintf(text, sizeof(text), "Acceptor::Acceptor() - bind() error, port %d", port);
        throw static_cast<const char*>(text);
    }
    if (listen(listen_, backlog) != 0) {
        CloseListeningSocket();
        throw "Acceptor::Acceptor() - listen() error";
    }

    try {
        manager_ = new (std::nothrow) SocketManager(maximumSockets, makeObjects);
    } catch (...) {
        CloseListeningSocket();
        throw;
    }
    socketPool_ = new (std::nothrow) SocketPool(this, socketPoolCapacity, receiveBufferSize, sendBufferSize);
    acceptContexts_ = new (std::nothrow) Util::ObjPooler<IOAcceptContext>(acceptContexts);
    disconnectContexts_ = new (std::nothrow) Util::ObjPooler<IODisconnectContext>(disconnectContexts);
    readContexts_ = new (std::nothrow) Util::ObjPooler<IOReadContext>(readContexts);
    writeContexts_ = new (std::nothrow) Util::ObjPooler<IOWriteContext>(writeContexts);
    if (!manager_ || !socketPool_ || !acceptContexts_ || !disconnectContexts_ || !readContexts_ || !writeContexts_) {
        FreeParts();
        throw "Acceptor::Acceptor() - new Pooler() error";
    }
}

AcceptorCore::~AcceptorCore()
{
    Stop();
    FreeParts();
}

void AcceptorCore::FreeParts()
{
    CloseListeningSocket();
    delete manager_;
    delete socketPool_;
    delete acceptContexts_;
    delete disconnectContexts_;
    delete readContexts_;
    delete writeContexts_;
    manager_ = nullptr;
    socketPool_ = nullptr;
    acceptContexts_ = nullptr;
    disconnectContexts_ = nullptr;
    readContexts_ = nullptr;
    writeContexts_ = nullptr;
}

void AcceptorCore::CloseListeningSocket()
{
    if (listen_ != INVALID_SOCKET) {
        closesocket(listen_);
        listen_ = INVALID_SOCKET;
    }
}

unsigned short AcceptorCore::GetListeningPort() const
{
    sockaddr_in local{};
    int size = sizeof(local);
    if (listen_ == INVALID_SOCKET || getsockname(listen_, reinterpret_cast<sockaddr*>(&local), &size) != 0)
        return 0;
    return ntohs(local.sin_port);
}

void AcceptorCore::OnStart()
{
    stopping_ = false;
    CreateIoCompletionPort(reinterpret_cast<HANDLE>(listen_), GetCompletionPort(), 0, 0);
    ReplenishAccepts();
    // Accepts that could not be posted are posted again from here as well as after
    // every completion, so a quiet server does not stay short of accepts.
    CreateTimerQueueTimer(&retryTimer_, nullptr, &AcceptorCore::OnRetryTimer, this, kAcceptRetryMilliseconds,
                          kAcceptRetryMilliseconds, WT_EXECUTEDEFAULT);
}

void CALLBACK AcceptorCore::OnRetryTimer(PVOID self, BOOLEAN)
{
    static_cast<AcceptorCore*>(self)->ReplenishAccepts();
}

void AcceptorCore::OnStop()
{
    stopping_ = true;
    if (retryTimer_) {
        DeleteTimerQueueTimer(nullptr, retryTimer_, INVALID_HANDLE_VALUE);
        retryTimer_ = nullptr;
    }
    // A runner may be blocked handing an element to this very thread; the waits
    // deliver such sent messages so that it can finish.
    manager_->CloseAll();
    for (int i = 0; i < kStopChecks && manager_->Count() > 0; ++i)
        Threading::SleepDeliveringSentMessages(1);
    CloseListeningSocket();
    for (int i = 0; i < kStopChecks && acceptContexts_->InUse() > 0; ++i)
        Threading::SleepDeliveringSentMessages(1);
}

void AcceptorCore::ReplenishAccepts()
{
    while (!stopping_) {
        int posted = posted_.load();
        if (posted >= acceptCount_)
            return;
        if (!posted_.compare_exchange_weak(posted, posted + 1))
            continue;
        if (!PostAccept()) {
            --posted_;
            return;
        }
    }
}

bool AcceptorCore::CallAcceptEx(IOAcceptContext* context)
{
    DWORD bytes = 0;
    return acceptEx_(listen_, context->socket, context->buffer, 0, kAcceptAddressSize, kAcceptAddressSize, &bytes,
                     &context->overlapped) ||
           WSAGetLastError() == WSA_IO_PENDING;
}

bool AcceptorCore::PostAccept()
{
    bool recycled = false;
    SOCKET handle = socketPool_->Take(&recycled);
    if (handle == INVALID_SOCKET)
        return false;
    IOAcceptContext* context = acceptContexts_->Get();
    if (!context) {
        socketPool_->Give(handle);
        return false;
    }
    context->socket = handle;
    if (CallAcceptEx(context))
        return true;
    if (recycled) {
        // A handle that cannot accept again is replaced by a fresh one.
        closesocket(handle);
        context->socket = socketPool_->Create();
        if (context->socket != INVALID_SOCKET && CallAcceptEx(context))
            return true;
        handle = context->socket;
    }
    if (handle != INVALID_SOCKET)
        closesocket(handle);
    acceptContexts_->Put(context);
    return false;
}

void AcceptorCore::OnCompletion(bool ok, DWORD bytes, ULONG_PTR, OVERLAPPED* overlapped, Runner*)
{
    if (!overlapped)
        return;
    IOContext* context = IOContext::From(overlapped);
    switch (context->kind) {
    case kIOAccept: OnAccepted(ok, static_cast<IOAcceptContext*>(context)); break;
    case kIODisconnect: OnDisconnected(ok, static_cast<IODisconnectContext*>(context)); break;
    case kIORead: OnRead(ok, bytes, static_cast<IOReadContext*>(context)); break;
    case kIOWrite: OnWritten(ok, bytes, static_cast<IOWriteContext*>(context)); break;
    default: return;
    }
    if (posted_.load() < acceptCount_)
        ReplenishAccepts();
}

void AcceptorCore::OnAccepted(bool ok, IOAcceptContext* context)
{
    --posted_;
    const SOCKET handle = context->socket;
    context->socket = INVALID_SOCKET;
    Socket* socket = nullptr;
    if (ok && !stopping_) {
        // Replace this accept; should that fail, the connection is still served
        // and the missing accept is posted again later.
        ReplenishAccepts();
        ScopedLock guard(manager_);
        // Checked under the registry lock: either the stop's CloseAll sees this
        // socket, or this sees the stop.
        if (!stopping_)
            socket = manager_->Attach(handle);
        if (socket) {
            socket->processor_ = this;
            // Held across OnConnect so that neither a Close there nor a send from
            // another thread releases the object before its first receive is posted.
            ++socket->pending_;
        }
    }
    if (!socket) {
        closesocket(handle);
    } else {
        // Lets the connection answer getpeername and getsockname.
        SOCKET listening = listen_;
        setsockopt(handle, SOL_SOCKET, SO_UPDATE_ACCEPT_CONTEXT, reinterpret_cast<const char*>(&listening),
                   sizeof(listening));
        socket->OnConnect();
        PostRead(socket);
        DropReference(socket);
    }
    acceptContexts_->Put(context);
}

void AcceptorCore::OnDisconnected(bool ok, IODisconnectContext* context)
{
    const SOCKET handle = context->socket;
    if (ok && handle != 0 && handle != INVALID_SOCKET) {
        // Where a reused handle would accept but never receive, a fresh one serves instead.
        if (reuseHandles_)
            socketPool_->Give(handle);
        else
            closesocket(handle);
    } else if (!ok) {
        closesocket(handle);
    }
    disconnectContexts_->Put(context);
}

void AcceptorCore::OnRead(bool ok, DWORD bytes, IOReadContext* context)
{
    Socket* socket = context->socket;
    IOReadContext* expected = context;
    socket->read_.compare_exchange_strong(expected, nullptr);
    if (ok && bytes > 0) {
        // Handed over before the next receive is posted, so the bytes of one socket
        // reach OnReceive in the order they arrived.
        socket->OnReceive(context->buffer, bytes);
        if (!socket->closed_)
            PostRead(socket);
    } else {
        CloseSocket(socket);
    }
    readContexts_->Put(context);
    DropReference(socket);
}

void AcceptorCore::OnWritten(bool ok, DWORD bytes, IOWriteContext* context)
{
    Socket* socket = context->socket;
    if (ok && bytes > 0)
        socket->OnSend(context->buffer, bytes);
    else
        CloseSocket(socket);
    writeContexts_->Put(context);
    DropReference(socket);
}

void AcceptorCore::DropReference(Socket* socket, bool close)
{
    // Under the registry lock, so the object cannot be released (and its memory
    // reused) between the decrement and the close.
    ScopedLock guard(manager_);
    if (--socket->pending_ < 1 || close)
        CloseSocket(socket);
}

bool AcceptorCore::PostRead(Socket* socket)
{
    IOReadContext* context = readContexts_->Get();
    if (!context) {
        CloseSocket(socket);
        return false;
    }
    context->socket = socket;
    ++socket->pending_;
    socket->read_ = context;
    WSABUF buffer{kIOBufferSize, context->buffer};
    DWORD received = 0;
    DWORD flags = 0;
    if (Queued(WSARecv(socket->handle_, &buffer, 1, &received, &flags, &context->overlapped, nullptr))) {
        // A close that came while this receive was being posted may have missed it.
        if (socket->closed_)
            CancelRead(socket);
        return true;
    }
    IOReadContext* expected = context;
    socket->read_.compare_exchange_strong(expected, nullptr);
    readContexts_->Put(context);
    DropReference(socket, true);
    return false;
}

void AcceptorCore::CancelRead(Socket* socket)
{
    IOReadContext* read = socket->read_.load();
    const SOCKET handle = socket->handle_.load();
    // Without this a receive stays pending on a handle that is disconnected and
    // then reused for another connection.
    if (read && handle != INVALID_SOCKET)
        CancelIoEx(reinterpret_cast<HANDLE>(handle), &read->overlapped);
}

bool AcceptorCore::PostDisconnect(SOCKET handle)
{
    if (handle == 0 || handle == INVALID_SOCKET)
        return false;
    IODisconnectContext* context = disconnectContexts_->Get();
    if (!context) {
        closesocket(handle);
        return false;
    }
    context->socket = handle;
    const BOOL started = disconnectEx_ ? disconnectEx_(handle, &context->overlapped, TF_REUSE_SOCKET, 0)
                                       : TransmitFile(handle, nullptr, 0, 0, &context->overlapped, nullptr,
                                                      TF_DISCONNECT | TF_REUSE_SOCKET);
    if (started || WSAGetLastError() == WSA_IO_PENDING)
        return true;
    closesocket(handle);
    disconnectContexts_->Put(context);
    return false;
}

void AcceptorCore::CloseConnection(std::uint64_t socketId)
{
    // Under the registry lock: the object cannot be handed to a new connection meanwhile.
    ScopedLock guard(manager_);
    if (Socket* socket = manager_->FindId(socketId))
        CloseSocket(socket);
}

void AcceptorCore::CloseSocket(Socket* socket)
{
    ScopedLock guard(manager_);
    if (!manager_->Contains(socket) || socket->releasing_)
        return;
    if (socket->closed_.exchange(1) == 0)
        CancelRead(socket);
    if (socket->pending_ <= 0) {
        // OnClose may send or close again; that must not run it a second time.
        socket->releasing_ = true;
        socket->OnClose();
        // Disconnected only now that nothing is outstanding on the handle.
        PostDisconnect(socket->handle_.exchange(INVALID_SOCKET));
        manager_->Release(socket);
    }
}

int AcceptorCore::Send(Socket* socket, const void* data, int length)
{
    if (length <= 0 || length > kIOBufferSize)
        return 0;
    IOWriteContext* context = writeContexts_->Get();
    if (!context) {
        CloseSocket(socket);
        return 0;
    }
    context->socket = socket;
    std::memcpy(context->buffer, data, length);
    ++socket->pending_;
    WSABUF buffer{static_cast<ULONG>(length), context->buffer};
    DWORD sent = 0;
    if (!socket->closed_ && Queued(WSASend(socket->handle_, &buffer, 1, &sent, 0, &context->overlapped, nullptr)))
        return length;
    writeContexts_->Put(context);
    DropReference(socket, true);
    return 0;
}

int AcceptorCore::SendTo(Socket* except, const void* data, int length)
{
    ScopedLock guard(manager_);
    int total = 0;
    manager_->ForEachLocked([&](Socket* socket) {
        if (socket != except && ReceivesBroadcast(socket))
            total += SendInPieces(this, socket, data, length);
    });
    return total;
}

}  // namespace KW::System::Net
