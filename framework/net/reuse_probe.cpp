#include "framework/net/reuse_probe.h"

#include <winsock2.h>
#include <mswsock.h>

#include <mutex>

namespace KW::System::Net {

namespace {

constexpr DWORD kProbeWait = 500;  // loopback data arrives in far less

template <class F>
F LookUp(SOCKET s, GUID id)
{
    F f = nullptr;
    DWORD bytes = 0;
    WSAIoctl(s, SIO_GET_EXTENSION_FUNCTION_POINTER, &id, sizeof(id), &f, sizeof(f), &bytes, nullptr, nullptr);
    return f;
}

// Kept in static storage: a receive that never completes still refers to its
// OVERLAPPED after the sockets are closed.
class Probe {
public:
    bool Run()
    {
        const bool works = Try();
        for (SOCKET s : {client_, listener_, accepted_})
            if (s != INVALID_SOCKET)
                closesocket(s);
        if (port_)
            CloseHandle(port_);
        return works;
    }

private:
    bool Try()
    {
        listener_ = WSASocketW(AF_INET, SOCK_STREAM, 0, nullptr, 0, WSA_FLAG_OVERLAPPED);
        accepted_ = WSASocketW(AF_INET, SOCK_STREAM, 0, nullptr, 0, WSA_FLAG_OVERLAPPED);
        port_ = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 0);
        if (listener_ == INVALID_SOCKET || accepted_ == INVALID_SOCKET || !port_)
            return false;
        acceptEx_ = LookUp<LPFN_ACCEPTEX>(listener_, WSAID_ACCEPTEX);
        disconnectEx_ = LookUp<LPFN_DISCONNECTEX>(listener_, WSAID_DISCONNECTEX);
        address_.sin_family = AF_INET;
        address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof(address_);
        if (!acceptEx_ || !disconnectEx_ ||
            bind(listener_, reinterpret_cast<sockaddr*>(&address_), sizeof(address_)) != 0 ||
            listen(listener_, 2) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address_), &size) != 0 ||
            !CreateIoCompletionPort(reinterpret_cast<HANDLE>(listener_), port_, 0, 0) ||
            !CreateIoCompletionPort(reinterpret_cast<HANDLE>(accepted_), port_, 0, 0))
            return false;

        if (!AcceptOne())
            return false;
        closesocket(client_);
        client_ = INVALID_SOCKET;
        if (!disconnectEx_(accepted_, &disconnect_, TF_REUSE_SOCKET, 0) && WSAGetLastError() != WSA_IO_PENDING)
            return false;
        if (!Completed(&disconnect_))
            return false;

        // The receive is posted before the data arrives, as the server does.
        if (!AcceptOne())
            return false;
        WSABUF buffer{1, &byte_};
        DWORD received = 0, flags = 0;
        if (WSARecv(accepted_, &buffer, 1, &received, &flags, &read_, nullptr) != 0 &&
            WSAGetLastError() != WSA_IO_PENDING)
            return false;
        send(client_, "p", 1, 0);
        DWORD bytes = 0;
        return Completed(&read_, &bytes) && bytes == 1 && byte_ == 'p';
    }

    bool AcceptOne()
    {
        DWORD bytes = 0;
        accept_ = OVERLAPPED{};
        if (!acceptEx_(listener_, accepted_, addresses_, 0, 32, 32, &bytes, &accept_) &&
            WSAGetLastError() != WSA_IO_PENDING)
            return false;
        client_ = socket(AF_INET, SOCK_STREAM, 0);
        if (client_ == INVALID_SOCKET ||
            connect(client_, reinterpret_cast<sockaddr*>(&address_), sizeof(address_)) != 0)
            return false;
        return Completed(&accept_);
    }

    // Waits for the completion of this operation; others of the probe come first.
    bool Completed(OVERLAPPED* wanted, DWORD* bytesOut = nullptr)
    {
        for (;;) {
            DWORD bytes = 0;
            ULONG_PTR key = 0;
            OVERLAPPED* done = nullptr;
            const BOOL ok = GetQueuedCompletionStatus(port_, &bytes, &key, &done, kProbeWait);
            if (!done)
                return false;
            if (done == wanted) {
                if (bytesOut)
                    *bytesOut = bytes;
                return ok != FALSE;
            }
        }
    }

    SOCKET listener_ = INVALID_SOCKET;
    SOCKET accepted_ = INVALID_SOCKET;
    SOCKET client_ = INVALID_SOCKET;
    HANDLE port_ = nullptr;
    sockaddr_in address_{};
    LPFN_ACCEPTEX acceptEx_ = nullptr;
    LPFN_DISCONNECTEX disconnectEx_ = nullptr;
    OVERLAPPED accept_{};
    OVERLAPPED disconnect_{};
    OVERLAPPED read_{};
    char addresses_[64]{};
    char byte_ = 0;
};

}  // namespace

bool DisconnectedHandlesAcceptAgain()
{
    static std::once_flag once;
    static bool works = false;
    std::call_once(once, [] {
        static Probe probe;
        works = probe.Run();
    });
    return works;
}

}  // namespace KW::System::Net
