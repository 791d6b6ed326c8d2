// Class-library sockets over Winsock.
#include "platform/mfcwin/afxsock.h"
#include "platform/mfcwin/thread_store.h"

#include <mutex>
#include <unordered_map>

IMPLEMENT_DYNAMIC(CAsyncSocket, CObject)
IMPLEMENT_DYNAMIC(CSocket, CAsyncSocket)

namespace {

constexpr UINT WM_SOCKET_NOTIFY = WM_USER + 0x373;

// Each thread has its own notification window, since WSAAsyncSelect reports
// to a window of the thread that selected the events.
struct SocketThreadState {
    HWND hWndSink = nullptr;
    ~SocketThreadState()
    {
        if (hWndSink)
            ::DestroyWindow(hWndSink);
    }
};
SocketThreadState& SocketState()
{
    return vaz_afx::ThreadStore::Get<SocketThreadState>();
}

// Live socket objects by handle, so queued events of closed sockets are dropped.
std::mutex g_socketLock;
std::unordered_map<SOCKET, CAsyncSocket*>& Sockets()
{
    static auto* map = new std::unordered_map<SOCKET, CAsyncSocket*>;
    return *map;
}

CAsyncSocket* LookupSocket(SOCKET s)
{
    std::lock_guard lock(g_socketLock);
    auto it = Sockets().find(s);
    return it == Sockets().end() ? nullptr : it->second;
}

LRESULT CALLBACK SinkProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SOCKET_NOTIFY) {
        AfxSocketNotify(static_cast<SOCKET>(wParam), lParam);
        return 0;
    }
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

HWND SinkWindow()
{
    SocketThreadState& st = SocketState();
    if (!st.hWndSink) {
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = SinkProc;
            wc.hInstance = AfxGetInstanceHandle();
            wc.lpszClassName = L"VazAfxSocketSink";
            return ::RegisterClassW(&wc);
        }();
        (void)atom;
        st.hWndSink = ::CreateWindowExW(0, L"VazAfxSocketSink", L"", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        AfxGetInstanceHandle(), nullptr);
    }
    return st.hWndSink;
}

CString AddressText(const SOCKADDR* sa, UINT& port)
{
    wchar_t text[INET6_ADDRSTRLEN] = {};
    port = 0;
    if (sa->sa_family == AF_INET) {
        auto* in = reinterpret_cast<const sockaddr_in*>(sa);
        ::InetNtopW(AF_INET, &in->sin_addr, text, INET6_ADDRSTRLEN);
        port = ntohs(in->sin_port);
    } else if (sa->sa_family == AF_INET6) {
        auto* in6 = reinterpret_cast<const sockaddr_in6*>(sa);
        ::InetNtopW(AF_INET6, &in6->sin6_addr, text, INET6_ADDRSTRLEN);
        port = ntohs(in6->sin6_port);
    }
    return text;
}

}  // namespace

BOOL AfxSocketInit(WSADATA* lpwsaData)
{
    WSADATA data{};
    if (::WSAStartup(MAKEWORD(1, 1), &data) != 0)
        return FALSE;
    if (lpwsaData)
        *lpwsaData = data;
    return TRUE;
}

void AfxSocketNotify(SOCKET hSocket, LPARAM lParam)
{
    CAsyncSocket* pSocket = LookupSocket(hSocket);
    if (!pSocket)
        return;  // closed since the event was queued
    int error = WSAGETSELECTERROR(lParam);
    switch (WSAGETSELECTEVENT(lParam)) {
    case FD_READ: pSocket->OnReceive(error); break;
    case FD_WRITE: pSocket->OnSend(error); break;
    case FD_OOB: pSocket->OnOutOfBandData(error); break;
    case FD_ACCEPT: pSocket->OnAccept(error); break;
    case FD_CONNECT: pSocket->OnConnect(error); break;
    case FD_CLOSE: pSocket->OnClose(error); break;
    default: break;
    }
}

// ---- CAsyncSocket
CAsyncSocket::CAsyncSocket() = default;

CAsyncSocket::~CAsyncSocket()
{
    if (m_hSocket != INVALID_SOCKET)
        CAsyncSocket::Close();
}

BOOL CAsyncSocket::Socket(int nSocketType, long lEvent, int nProtocolType, int nAddressFormat)
{
    if (m_hSocket != INVALID_SOCKET)
        return FALSE;
    SOCKET s = ::socket(nAddressFormat, nSocketType, nProtocolType);
    if (s == INVALID_SOCKET)
        return FALSE;
    m_nAddressFormat = nAddressFormat;
    if (!Attach(s, lEvent)) {
        int error = WSAGetLastError();
        ::closesocket(s);
        m_hSocket = INVALID_SOCKET;
        WSASetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long lEvent, LPCTSTR lpszSocketAddress)
{
    if (!Socket(nSocketType, lEvent))
        return FALSE;
    if (Bind(nSocketPort, lpszSocketAddress))
        return TRUE;
    int error = WSAGetLastError();
    Close();
    WSASetLastError(error);
    return FALSE;
}

BOOL CAsyncSocket::Attach(SOCKET hSocket, long lEvent)
{
    if (hSocket == INVALID_SOCKET || m_hSocket != INVALID_SOCKET)
        return FALSE;
    m_hSocket = hSocket;
    {
        std::lock_guard lock(g_socketLock);
        Sockets()[hSocket] = this;
    }
    return SelectEvents(lEvent);
}

SOCKET CAsyncSocket::Detach()
{
    SOCKET s = m_hSocket;
    if (s != INVALID_SOCKET) {
        SelectEvents(0);
        Unregister();
    }
    m_hSocket = INVALID_SOCKET;
    return s;
}

void CAsyncSocket::Unregister()
{
    std::lock_guard lock(g_socketLock);
    auto it = Sockets().find(m_hSocket);
    if (it != Sockets().end() && it->second == this)
        Sockets().erase(it);
}

BOOL CAsyncSocket::AsyncSelect(long lEvent)
{
    return SelectEvents(lEvent);
}

BOOL CAsyncSocket::SelectEvents(long lEvent)
{
    HWND hWnd = lEvent ? SinkWindow() : SocketState().hWndSink;
    if (!hWnd)
        return lEvent == 0;
    return ::WSAAsyncSelect(m_hSocket, hWnd, WM_SOCKET_NOTIFY, lEvent) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Bind(UINT nSocketPort, LPCTSTR lpszSocketAddress)
{
    SOCKADDR_STORAGE storage{};
    int len;
    if (m_nAddressFormat == PF_INET6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(static_cast<u_short>(nSocketPort));
        if (lpszSocketAddress && ::InetPtonW(AF_INET6, lpszSocketAddress, &in6->sin6_addr) != 1) {
            WSASetLastError(WSAEINVAL);
            return FALSE;
        }
        len = sizeof(sockaddr_in6);
    } else {
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(static_cast<u_short>(nSocketPort));
        in->sin_addr.s_addr = htonl(INADDR_ANY);
        if (lpszSocketAddress && ::InetPtonW(AF_INET, lpszSocketAddress, &in->sin_addr) != 1) {
            WSASetLastError(WSAEINVAL);
            return FALSE;
        }
        len = sizeof(sockaddr_in);
    }
    return Bind(reinterpret_cast<SOCKADDR*>(&storage), len);
}

BOOL CAsyncSocket::Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr, int* lpSockAddrLen)
{
    SOCKET s = ::accept(m_hSocket, lpSockAddr, lpSockAddrLen);
    if (s == INVALID_SOCKET)
        return FALSE;
    if (!rConnectedSocket.Attach(s)) {
        ::closesocket(s);
        return FALSE;
    }
    return TRUE;
}

BOOL CAsyncSocket::ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen)
{
    return ::connect(m_hSocket, lpSockAddr, nSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Connect(LPCTSTR lpszHostAddress, UINT nHostPort)
{
    ADDRINFOW hints{};
    hints.ai_family = m_nAddressFormat == PF_INET6 ? AF_INET6 : AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    wchar_t port[8];
    swprintf(port, 8, L"%u", nHostPort & 0xFFFF);
    ADDRINFOW* result = nullptr;
    if (::GetAddrInfoW(lpszHostAddress, port, &hints, &result) != 0 || !result) {
        WSASetLastError(WSAHOST_NOT_FOUND);
        return FALSE;
    }
    BOOL ok = ConnectHelper(result->ai_addr, static_cast<int>(result->ai_addrlen));
    int error = WSAGetLastError();
    ::FreeAddrInfoW(result);
    WSASetLastError(error);
    return ok;
}

int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags)
{
    return ::recv(m_hSocket, static_cast<char*>(lpBuf), nBufLen, nFlags);
}

int CAsyncSocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
    return ::send(m_hSocket, static_cast<const char*>(lpBuf), nBufLen, nFlags);
}

void CAsyncSocket::Close()
{
    if (m_hSocket == INVALID_SOCKET)
        return;
    Unregister();
    ::closesocket(m_hSocket);
    m_hSocket = INVALID_SOCKET;
}

namespace {
// getpeername or getsockname as text and port.
BOOL NameOf(SOCKET s, int(WSAAPI* query)(SOCKET, sockaddr*, int*), CString& rAddress, UINT& rPort)
{
    SOCKADDR_STORAGE storage{};
    int len = sizeof(storage);
    if (query(s, reinterpret_cast<SOCKADDR*>(&storage), &len) == SOCKET_ERROR)
        return FALSE;
    rAddress = AddressText(reinterpret_cast<SOCKADDR*>(&storage), rPort);
    return TRUE;
}
}  // namespace

BOOL CAsyncSocket::GetPeerName(CString& rPeerAddress, UINT& rPeerPort)
{
    return NameOf(m_hSocket, &::getpeername, rPeerAddress, rPeerPort);
}

BOOL CAsyncSocket::GetSockName(CString& rSocketAddress, UINT& rSocketPort)
{
    return NameOf(m_hSocket, &::getsockname, rSocketAddress, rSocketPort);
}

void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnOutOfBandData(int) {}
void CAsyncSocket::OnAccept(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}

// ---- CSocket
CSocket::CSocket() : m_hNetEvent(::WSACreateEvent()), m_hCancel(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

CSocket::~CSocket()
{
    CSocket::Close();
    ::WSACloseEvent(m_hNetEvent);
    ::CloseHandle(m_hCancel);
}

BOOL CSocket::SelectEvents(long lEvent)
{
    // Events signal a kernel event rather than a window, so any thread may block.
    if (lEvent)
        ::ResetEvent(m_hCancel);  // a new socket starts without a stale cancel
    return ::WSAEventSelect(m_hSocket, lEvent ? m_hNetEvent : nullptr, lEvent) != SOCKET_ERROR;
}

BOOL CSocket::WaitFor(long lEvents, WSANETWORKEVENTS* pEvents)
{
    HANDLE handles[2] = {m_hCancel, m_hNetEvent};
    m_bBlocking = TRUE;
    for (;;) {
        DWORD r = ::WaitForMultipleObjects(2, handles, FALSE, INFINITE);
        if (r != WAIT_OBJECT_0 + 1 || m_hSocket == INVALID_SOCKET) {
            m_bBlocking = FALSE;
            WSASetLastError(WSAEINTR);
            return FALSE;
        }
        *pEvents = WSANETWORKEVENTS{};
        if (::WSAEnumNetworkEvents(m_hSocket, m_hNetEvent, pEvents) == SOCKET_ERROR) {
            m_bBlocking = FALSE;
            return FALSE;
        }
        if (pEvents->lNetworkEvents & (lEvents | FD_CLOSE)) {
            m_bBlocking = FALSE;
            return TRUE;
        }
    }
}

void CSocket::CancelBlockingCall()
{
    ::SetEvent(m_hCancel);
}

void CSocket::Close()
{
    if (m_hSocket == INVALID_SOCKET)
        return;
    ::SetEvent(m_hCancel);  // wake a call blocked on another thread
    CAsyncSocket::Close();
}

BOOL CSocket::ConnectHelper(const SOCKADDR* lpSockAddr, int nSockAddrLen)
{
    if (::connect(m_hSocket, lpSockAddr, nSockAddrLen) != SOCKET_ERROR)
        return TRUE;
    if (WSAGetLastError() != WSAEWOULDBLOCK)
        return FALSE;
    WSANETWORKEVENTS events;
    for (;;) {
        if (!WaitFor(FD_CONNECT, &events))
            return FALSE;
        if (events.lNetworkEvents & FD_CONNECT) {
            int error = events.iErrorCode[FD_CONNECT_BIT];
            if (error)
                WSASetLastError(error);
            return error == 0;
        }
    }
}

BOOL CSocket::Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr, int* lpSockAddrLen)
{
    WSANETWORKEVENTS events;
    for (;;) {
        if (CAsyncSocket::Accept(rConnectedSocket, lpSockAddr, lpSockAddrLen))
            return TRUE;
        if (WSAGetLastError() != WSAEWOULDBLOCK)
            return FALSE;
        if (!WaitFor(FD_ACCEPT, &events))
            return FALSE;
    }
}

int CSocket::Receive(void* lpBuf, int nBufLen, int nFlags)
{
    WSANETWORKEVENTS events;
    for (;;) {
        int n = ::recv(m_hSocket, static_cast<char*>(lpBuf), nBufLen, nFlags);
        if (n != SOCKET_ERROR || WSAGetLastError() != WSAEWOULDBLOCK)
            return n;
        if (!WaitFor(FD_READ, &events))
            return SOCKET_ERROR;
    }
}

int CSocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
    auto* data = static_cast<const char*>(lpBuf);
    int sent = 0;
    WSANETWORKEVENTS events;
    while (sent < nBufLen) {
        int n = ::send(m_hSocket, data + sent, nBufLen - sent, nFlags);
        if (n == SOCKET_ERROR) {
            if (WSAGetLastError() != WSAEWOULDBLOCK)
                return SOCKET_ERROR;
            if (!WaitFor(FD_WRITE, &events))
                return SOCKET_ERROR;
            if (events.lNetworkEvents & FD_CLOSE) {
                WSASetLastError(WSAECONNRESET);
                return SOCKET_ERROR;
            }
            continue;
        }
        sent += n;
    }
    return sent;
}
