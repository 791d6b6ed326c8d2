// The player's overlay server: the control link's acceptor on 127.0.0.1, the
// hook server with the data block, the named mutex, and the per-start token
// an overlay must send in its first element before anything else happens.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "framework/net/acceptor.h"
#include "framework/net/xml_server_socket.h"
#include "player/web/overlay/hook_server.h"

namespace OvMMPlayer::Web {

// Posted to the play view: lParam is the connection's id (Socket::GetId).
inline constexpr UINT kMsgOverlayConnect = 0x9700;
inline constexpr UINT kMsgOverlayClose = 0x9701;
// An element waits in the server's inbox (TakeElement); the message carries
// nothing a window message from elsewhere could forge into a pointer.
inline constexpr UINT kMsgOverlayElement = 0x9702;

inline constexpr unsigned short kOverlayPort = 19329;
// A connection that has not sent its hello by then is closed: silent peers would
// otherwise fill the pool and keep the overlay out.
inline constexpr DWORD kOverlayHelloLimitMs = 5000;
inline constexpr wchar_t kOverlayMutexName[] = L"Global\\__OVPLAYER_ONSCREEN_MUTEX__";
inline constexpr wchar_t kOverlayLibraryName[] = L"VazRV.dll";

class OSServer;

// One overlay connection. Closed before anything is handled when the peer is
// not on this machine, when it starts like an HTTP request, or when its first
// element is not the hello with this start's token.
class ServerSocket : public KW::System::Net::XMLServerSocket<8192> {
public:
    ServerSocket();
    void OnConnect() override;
    void OnClose() override;
    void OnReceive(const char* data, DWORD length) override;
    void OnXML(const KW::System::Net::XMLElement& element) override;

    bool IsAuthenticated() const { return m_authenticated.load(); }

private:
    OSServer* Server() const;

    // Closes the connection; nothing after it on this connection is handled.
    void Refuse();

    std::atomic<bool> m_authenticated{false};
    bool m_received = false;
    bool m_refused = false;
};

class OSServer : public KW::System::Net::Acceptor<ServerSocket> {
public:
    // Throws the acceptor's text when the port cannot be served.
    explicit OSServer(unsigned short port = kOverlayPort);
    ~OSServer() override;

    // Probes, block, library with its hooks, then the pool; false at the first failure.
    bool Start(HWND view, Direct3DCreate9Entry create9, const wchar_t* languageFile);
    // The link alone: this start's token published and the pool started.
    bool StartLink(HWND view);
    void Stop() override;

    HWND GetViewWindow() const { return m_view; }
    const std::string& GetToken() const { return m_token; }
    bool CheckToken(const std::string& token) const;
    HookServer& GetHookServer() { return m_hooks; }
    // Received elements of authenticated connections, oldest first.
    void PutElement(const KW::System::Net::XMLElement& element, std::uint64_t socketId);
    bool TakeElement(KW::System::Net::XMLElement& element, std::uint64_t* socketId);
    // A new connection's hello is awaited; it is heard, or the connection closed.
    void AwaitHello(std::uint64_t socketId);
    void HelloDone(std::uint64_t socketId);
    // Where the library is looked for (the program folder's "VazRV.dll" unless changed).
    void SetLibraryPath(const std::wstring& path) { m_libraryPath = path; }

protected:
    bool ReceivesBroadcast(KW::System::Net::Socket* socket) override;

private:
    bool PublishToken();
    static void CALLBACK CloseSilentPeers(PVOID self, BOOLEAN);

    HookServer m_hooks;
    HANDLE m_mutex = nullptr;
    HANDLE m_tokenMapping = nullptr;
    std::string m_token;
    std::wstring m_libraryPath;
    HWND m_view = nullptr;
    std::mutex m_inboxLock;
    std::deque<std::pair<KW::System::Net::XMLElement, std::uint64_t>> m_inbox;
    std::mutex m_helloLock;
    std::map<std::uint64_t, DWORD> m_awaitingHello;  // connection id, tick of its connect
    HANDLE m_helloTimer = nullptr;
};

}  // namespace OvMMPlayer::Web
