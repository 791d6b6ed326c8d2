#include "player/web/overlay/os_server.h"

#include <bcrypt.h>
#include <ws2tcpip.h>

#include <cstring>
#include <vector>

namespace OvMMPlayer::Web {

namespace {

using KW::System::Net::XMLElement;

unsigned long LoopbackAddress()
{
    return htonl(INADDR_LOOPBACK);
}

bool PeerIsLoopback(SOCKET handle)
{
    sockaddr_storage peer = {};
    int length = sizeof peer;
    if (getpeername(handle, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        return false;
    if (peer.ss_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in&>(peer).sin_addr.s_addr) >> 24) == 127;
    return false;
}

bool EqualInConstantTime(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace

ServerSocket::ServerSocket()
{
    SetDecodeEntities(true);
}

OSServer* ServerSocket::Server() const
{
    return static_cast<OSServer*>(GetProcessor());
}

void ServerSocket::OnConnect()
{
    // Objects are recycled for later connections.
    m_authenticated = false;
    m_received = false;
    m_refused = false;
    Reset();
    if (!PeerIsLoopback(GetHandle()))
        Refuse();
    else if (OSServer* server = Server())
        server->AwaitHello(GetId());
}

void ServerSocket::Refuse()
{
    m_refused = true;
    Close();
}

void ServerSocket::OnClose()
{
    if (OSServer* server = Server())
        server->HelloDone(GetId());
    if (!m_authenticated.exchange(false))
        return;
    if (OSServer* server = Server())
        if (HWND view = server->GetViewWindow())
            ::PostMessageW(view, kMsgOverlayClose, 0, static_cast<LPARAM>(GetId()));
}

void ServerSocket::OnReceive(const char* data, DWORD length)
{
    if (length == 0 || m_refused)
        return;
    if (!m_received) {
        m_received = true;
        // The hello is the first thing on the link: a browser's request
        // (or anything else) is no overlay.
        if (data[0] != '<') {
            Refuse();
            return;
        }
    }
    XMLServerSocket::OnReceive(data, length);
}

void ServerSocket::OnXML(const XMLElement& element)
{
    OSServer* server = Server();
    // The rest of a refused peer's bytes still come through the parser.
    if (!server || m_refused || GetHandle() == INVALID_SOCKET)
        return;
    HWND view = server->GetViewWindow();
    if (!m_authenticated) {
        if (element.name != "hello" || !server->CheckToken(element.GetAttribute("token"))) {
            Refuse();
            return;
        }
        m_authenticated = true;
        server->HelloDone(GetId());
        if (view)
            ::PostMessageW(view, kMsgOverlayConnect, 0, static_cast<LPARAM>(GetId()));
        return;
    }
    if (!view)
        return;
    // A copy goes to the view's thread; this pool thread never waits for it.
    server->PutElement(element, GetId());
    ::PostMessageW(view, kMsgOverlayElement, 0, static_cast<LPARAM>(GetId()));
}

void OSServer::PutElement(const XMLElement& element, std::uint64_t socketId)
{
    std::lock_guard<std::mutex> guard(m_inboxLock);
    m_inbox.emplace_back(element, socketId);
}

bool OSServer::TakeElement(XMLElement& element, std::uint64_t* socketId)
{
    std::lock_guard<std::mutex> guard(m_inboxLock);
    if (m_inbox.empty())
        return false;
    element = std::move(m_inbox.front().first);
    if (socketId)
        *socketId = m_inbox.front().second;
    m_inbox.pop_front();
    return true;
}

void OSServer::AwaitHello(std::uint64_t socketId)
{
    std::lock_guard<std::mutex> guard(m_helloLock);
    m_awaitingHello[socketId] = ::GetTickCount();
}

void OSServer::HelloDone(std::uint64_t socketId)
{
    std::lock_guard<std::mutex> guard(m_helloLock);
    m_awaitingHello.erase(socketId);
}

void CALLBACK OSServer::CloseSilentPeers(PVOID self, BOOLEAN)
{
    auto* server = static_cast<OSServer*>(self);
    std::vector<std::uint64_t> late;
    {
        std::lock_guard<std::mutex> guard(server->m_helloLock);
        const DWORD now = ::GetTickCount();
        for (auto it = server->m_awaitingHello.begin(); it != server->m_awaitingHello.end();)
            if (now - it->second >= kOverlayHelloLimitMs) {
                late.push_back(it->first);
                it = server->m_awaitingHello.erase(it);
            } else {
                ++it;
            }
    }
    // Outside the lock: a close reports back through HelloDone.
    for (std::uint64_t id : late)
        server->CloseConnection(id);
}

OSServer::OSServer(unsigned short port)
    : Acceptor<ServerSocket>(port, LoopbackAddress(), 10, 10, 1000, 1000, 1000, 1000, 1000, 1000, 0, 0)
{
    std::memset(&m_hooks._dll.m_block, 0, sizeof m_hooks._dll.m_block);
    // Nothing in the system opens it; it only says a server exists.
    m_mutex = ::CreateMutexW(nullptr, TRUE, kOverlayMutexName);
}

OSServer::~OSServer()
{
    Stop();
    if (m_mutex) {
        ::ReleaseMutex(m_mutex);
        ::CloseHandle(m_mutex);
        m_mutex = nullptr;
    }
    if (m_tokenMapping) {
        ::CloseHandle(m_tokenMapping);
        m_tokenMapping = nullptr;
    }
    std::memset(&m_hooks._dll.m_block, 0, sizeof m_hooks._dll.m_block);
}

bool OSServer::PublishToken()
{
    unsigned char random[KW::kOverlayTokenLength / 2];
    if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, random, sizeof random, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return false;
    char text[KW::kOverlayTokenLength + 1] = {};
    for (size_t i = 0; i < sizeof random; ++i) {
        text[2 * i] = "0123456789abcdef"[random[i] >> 4];
        text[2 * i + 1] = "0123456789abcdef"[random[i] & 15];
    }
    m_tokenMapping =
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof text, KW::kOverlayTokenMapping);
    if (!m_tokenMapping)
        return false;
    void* view = ::MapViewOfFile(m_tokenMapping, FILE_MAP_WRITE, 0, 0, sizeof text);
    if (!view)
        return false;
    std::memcpy(view, text, sizeof text);
    ::UnmapViewOfFile(view);
    m_token = text;
    return true;
}

bool OSServer::CheckToken(const std::string& token) const
{
    return !m_token.empty() && EqualInConstantTime(token, m_token);
}

bool OSServer::Start(HWND view, Direct3DCreate9Entry create9, const wchar_t* languageFile)
{
    m_view = view;
    if (!m_hooks.begin(view, create9, languageFile) || !PublishToken())
        return false;
    const std::wstring path =
        m_libraryPath.empty() ? std::wstring(m_hooks._dll.m_block.playerFolder) + L"\\" + kOverlayLibraryName
                              : m_libraryPath;
    if (!m_hooks.LoadHookDll(path.c_str()))
        return false;
    return StartLink(view);
}

bool OSServer::StartLink(HWND view)
{
    m_view = view;
    if ((m_token.empty() && !PublishToken()) || !Acceptor<ServerSocket>::Start())
        return false;
    return m_helloTimer ||
           ::CreateTimerQueueTimer(&m_helloTimer, nullptr, CloseSilentPeers, this, 500, 500, WT_EXECUTEDEFAULT);
}

void OSServer::Stop()
{
    m_hooks.Unload();
    if (m_helloTimer) {
        ::DeleteTimerQueueTimer(nullptr, m_helloTimer, INVALID_HANDLE_VALUE);  // waits for a running sweep
        m_helloTimer = nullptr;
    }
    Acceptor<ServerSocket>::Stop();
    std::lock_guard<std::mutex> guard(m_helloLock);
    m_awaitingHello.clear();
}

bool OSServer::ReceivesBroadcast(KW::System::Net::Socket* socket)
{
    return static_cast<ServerSocket*>(socket)->IsAuthenticated();
}

}  // namespace OvMMPlayer::Web
