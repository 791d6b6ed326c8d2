#pragma once
// Sockets of the class library over Winsock. CAsyncSocket reports network
// events through OnReceive/OnSend/... on the thread that created it (its
// messages must be pumped there). CSocket blocks in its calls instead; a
// blocking call ends early, failing with WSAEINTR, when CancelBlockingCall or
// Close is called from another thread.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/mfcwin/afxwin.h"

// Starts Winsock (version 1.1) for the calling process; FALSE on failure.
BOOL AfxSocketInit(WSADATA* lpwsaData = nullptr);

// Delivers one WSAAsyncSelect event to its socket object (internal).
void AfxSocketNotify(SOCKET hSocket, LPARAM lParam);

class CAsyncSocket : public CObject {
    DECLARE_DYNAMIC(CAsyncSocket)

public:
    enum { receives = 0, sends = 1, both = 2 };
    static constexpr long kAllEvents = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

    SOCKET m_hSocket = INVALID_SOCKET;

    CAsyncSocket();
    ~CAsyncSocket() override;
    operator SOCKET() const { return m_hSocket; }

    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, long lEvent = kAllEvents,
                LPCTSTR lpszSocketAddress = nullptr);
    BOOL Socket(int nSocketType = SOCK_STREAM, long lEvent = kAllEvents, int nProtocolType = 0,
                int nAddressFormat = PF_INET);
    BOOL Attach(SOCKET hSocket, long lEvent = kAllEvents);
    SOCKET Detach();
    BOOL AsyncSelect(long lEvent = kAllEvents);

    BOOL Bind(UINT nSocketPort, LPCTSTR lpszSocketAddress = nullptr);
    BOOL Bind(const SOCKADDR* lpSockAddr, int nSockAddrLen)
    {
        return bind(m_hSocket, lpSockAddr, nSockAddrLen) != SOCKET_ERROR;
    }
    BOOL Listen(int nConnectionBacklog = 5) { return listen(m_hSocket, nConnectionBacklog) != SOCKET_ERROR; }
    virtual BOOL Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr = nullptr, int* lpSockAddrLen = nullptr);
    // Host name or dotted address; an asynchronous socket answers WSAEWOULDBLOCK while connecting.
    BOOL Connect(LPCTSTR lpszHostAddress, UINT nHostPort);
    BOOL Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen) { return ConnectHelper(lpSockAddr, nSockAddrLen); }
    virtual int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
    virtual int Send(const void* lpBuf, int nBufLen, int nFlags = 0);
    virtual void Close();
    BOOL ShutDown(int nHow = sends) { return shutdown(m_hSocket, nHow) != SOCKET_ERROR; }

    BOOL GetPeerName(CString& rPeerAddress, UINT& rPeerPort);
    BOOL GetPeerName(SOCKADDR* lpSockAddr, int* lpSockAddrLen)
    {
        return getpeername(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
    }
    BOOL GetSockName(CString& rSocketAddress, UINT& rSocketPort);
    BOOL GetSockName(SOCKADDR* lpSockAddr, int* lpSockAddrLen)
    {
        return getsockname(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
    }
    BOOL SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel = SOL_SOCKET)
    {
        return setsockopt(m_hSocket, nLevel, nOptionName, static_cast<const char*>(lpOptionValue), nOptionLen) !=
               SOCKET_ERROR;
    }
    BOOL GetSockOpt(int nOptionName, void* lpOptionValue, int* lpOptionLen, int nLevel = SOL_SOCKET)
    {
        return getsockopt(m_hSocket, nLevel, nOptionName, static_cast<char*>(lpOptionValue), lpOptionLen) !=
               SOCKET_ERROR;
    }
    BOOL IOCtl(long lCommand, DWORD* lpArgument)
    {
        return ioctlsocket(m_hSocket, lCommand, reinterpret_cast<u_long*>(lpArgument)) != SOCKET_ERROR;
    }
    static int GetLastError() { return WSAGetLastError(); }

    // Network events, called on the creating thread.
    virtual void OnReceive(int nErrorCode);
    virtual void OnSend(int nErrorCode);
    virtual void OnOutOfBandData(int nErrorCode);
    virtual void OnAccept(int nErrorCode);
    virtual void OnConnect(int nErrorCode);
    virtual void OnClose(int nErrorCode);

protected:
    int m_nAddressFormat = PF_INET;
    virtual BOOL ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen);
    // How this kind of socket learns of network events.
    virtual BOOL SelectEvents(long lEvent);
    void Unregister();
    friend void AfxSocketNotify(SOCKET hSocket, LPARAM lParam);
};

class CSocket : public CAsyncSocket {
    DECLARE_DYNAMIC(CSocket)

public:
    CSocket();
    ~CSocket() override;

    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, LPCTSTR lpszSocketAddress = nullptr)
    {
        return CAsyncSocket::Create(nSocketPort, nSocketType, kAllEvents, lpszSocketAddress);
    }
    BOOL Create(UINT nSocketPort, int nSocketType, long lEvent, LPCTSTR lpszSocketAddress = nullptr)
    {
        return CAsyncSocket::Create(nSocketPort, nSocketType, lEvent, lpszSocketAddress);
    }
    BOOL Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr = nullptr, int* lpSockAddrLen = nullptr) override;
    int Receive(void* lpBuf, int nBufLen, int nFlags = 0) override;
    // Sends everything (or fails).
    int Send(const void* lpBuf, int nBufLen, int nFlags = 0) override;
    void Close() override;
    // Ends the blocking call in progress (or the next one) with WSAEINTR.
    void CancelBlockingCall();
    BOOL IsBlocking() const { return m_bBlocking; }

protected:
    BOOL ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen) override;
    BOOL SelectEvents(long lEvent) override;
    // Waits for one of the events; FALSE (error set) when cancelled.
    BOOL WaitFor(long lEvents, WSANETWORKEVENTS* pEvents);

private:
    HANDLE m_hNetEvent;
    HANDLE m_hCancel;
    volatile BOOL m_bBlocking = FALSE;
};
