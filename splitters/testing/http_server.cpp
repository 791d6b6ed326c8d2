/*
 * Serves one fixed response over loopback, one connection at a time on a single thread, and can
 * pause in the middle of the body until the test releases it. The release event and m_stop work
 * together: the event wakes a paused connection, and the flag tells it whether to send the rest or
 * give up. The listening helper also starts Winsock, so whoever calls it owes one WSACleanup,
 * which the destructor here makes.
 */
#include "splitters/testing/http_server.h"

#include <cstdio>

namespace testing_support {

SOCKET ListenOnLoopback(int backlog, int* port)
{
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, which lets the system choose a free one; getsockname then reads
    // back which it was.
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    int len = sizeof(addr);
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    listen(s, backlog);
    return s;
}

LocalHttpServer::LocalHttpServer(Response response) : m_response(std::move(response))
{
    // A manual-reset event: once released it stays set, so later requests do not pause either.
    m_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_listen = ListenOnLoopback(4, &m_port);
    m_thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

LocalHttpServer::~LocalHttpServer()
{
    // Set before the event, so that a connection woken from its pause sees the flag and returns
    // without sending the rest.
    m_stop = true;
    SetEvent(m_release);
    closesocket(m_listen);
    WaitForSingleObject(m_thread, 10000);
    CloseHandle(m_thread);
    CloseHandle(m_release);
    WSACleanup();
}

std::wstring LocalHttpServer::Url(const wchar_t* path) const
{
    wchar_t url[128];
    swprintf(url, 128, L"http://127.0.0.1:%d%ls", m_port, path);
    return url;
}

DWORD WINAPI LocalHttpServer::Run(void* p)
{
    auto* self = static_cast<LocalHttpServer*>(p);
    while (!self->m_stop) {
        SOCKET client = accept(self->m_listen, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            break;
        // Served inline, so a paused connection keeps the next client waiting in the backlog.
        self->Serve(client);
        closesocket(client);
    }
    return 0;
}

void LocalHttpServer::Serve(SOCKET client)
{
    // Read the request head (bounded).
    std::string head;
    char buf[1024];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        int n = recv(client, buf, sizeof(buf), 0);
        if (n <= 0)
            return;
        head.append(buf, n);
    }
    m_requests++;
    char line[256];
    const Response& r = m_response;
    int n = snprintf(line, sizeof(line), "HTTP/1.0 %d %s\r\nContent-Type: application/octet-stream\r\n", r.status,
                     r.status == 200 ? "OK" : "Not Found");
    std::string reply(line, n);
    if (r.announceLength) {
        n = snprintf(line, sizeof(line), "Content-Length: %zu\r\n", r.body.size());
        reply.append(line, n);
    }
    reply += "Connection: close\r\n\r\n";
    send(client, reply.data(), static_cast<int>(reply.size()), 0);
    if (r.status != 200)
        return;
    // With a 100-byte body and sendBeforeHold 40, 40 bytes go out before the pause and 60 after
    // it. The default SIZE_MAX is cut to 100, and there is no pause.
    size_t first = std::min(r.sendBeforeHold, r.body.size());
    for (size_t sent = 0; sent < first;) {
        int k = send(client, reinterpret_cast<const char*>(r.body.data()) + sent,
                     static_cast<int>(std::min<size_t>(first - sent, 8192)), 0);
        if (k <= 0)
            return;
        sent += k;
    }
    if (first == r.body.size() || r.closeAtHold)
        return;
    // The result is not looked at: after 20 seconds the rest goes out even without a release.
    WaitForSingleObject(m_release, 20000);
    if (m_stop)
        return;
    send(client, reinterpret_cast<const char*>(r.body.data()) + first, static_cast<int>(r.body.size() - first), 0);
}

}  // namespace testing_support
