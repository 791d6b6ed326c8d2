/*
 * Serves canned MP3 streams over loopback to test clients. An accept thread starts one thread per
 * connection; that thread reads a single request head, logs it, looks up the path among the routes
 * and sends what the route asks for. Routes, the request log and the socket and thread lists are
 * shared under m_lock, while the sending itself runs outside it on a copy of the route. m_stop
 * ends the accept and send loops, and the destructor relies on a fixed order to bring the threads
 * down.
 */
#include "splitters/shoutcast/testing/icy_server.h"

#include "splitters/testing/http_server.h"

#include <algorithm>
#include <cstdio>

namespace testing_support {

namespace {
struct ClientArg {
    IcyServer* server;
    SOCKET socket;
};

// Builds a count byte followed by text padded with zeros to whole 16-byte units. Title "A" gives
// 47 characters, so (47 + 15) / 16 = 3 units: 48 bytes of text and 49 in all. The count is one
// byte, so the text must stay within 255 * 16 = 4080 bytes.
std::vector<BYTE> MetadataBlock(const std::string& title)
{
    if (title.empty())
        return {0};
    std::string text = "StreamTitle='" + title + "';StreamUrl='http://radio.test/';";
    const size_t blocks = (text.size() + 15) / 16;
    text.resize(blocks * 16, '\0');
    std::vector<BYTE> out{BYTE(blocks)};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}
}  // namespace

std::vector<BYTE> WithIcyMetadata(const std::vector<BYTE>& mp3, int interval, const std::vector<std::string>& titles)
{
    if (interval <= 0)
        return mp3;
    std::vector<BYTE> out;
    size_t block = 0;
    // Ten bytes at interval 4 come out as 4 bytes, block, 4 bytes, block, 2 bytes. A body that is
    // sent repeatedly keeps this spacing across the joins only if its length is a multiple of the
    // interval.
    for (size_t at = 0; at < mp3.size(); at += size_t(interval)) {
        const size_t n = std::min(size_t(interval), mp3.size() - at);
        out.insert(out.end(), mp3.begin() + long(at), mp3.begin() + long(at + n));
        if (n == size_t(interval)) {
            // The counter wraps over the titles, so two titles and five blocks use 0, 1, 0, 1, 0.
            // With no titles each block is the single zero byte.
            const std::vector<BYTE> meta = MetadataBlock(titles.empty() ? "" : titles[block++ % titles.size()]);
            out.insert(out.end(), meta.begin(), meta.end());
        }
    }
    return out;
}

IcyServer::IcyServer()
{
    // The socket must exist before the thread starts, since Accept uses m_listen at once.
    m_listen = ListenOnLoopback(8, &m_port);
    m_thread = CreateThread(nullptr, 0, Accept, this, 0, nullptr);
}

IcyServer::~IcyServer()
{
    m_stop = true;
    // Closing the listener makes the blocked accept() fail, which ends the accept loop.
    closesocket(m_listen);
    // Waited for before the lists are walked, because Accept is what adds to them.
    WaitForSingleObject(m_thread, 10000);
    CloseHandle(m_thread);
    {
        // The shutdown wakes threads blocked in recv or send. The lock is dropped again before the
        // waits below, as a thread in Serve may still need it to look up its route.
        std::lock_guard<std::mutex> lock(m_lock);
        for (SOCKET s : m_open)
            shutdown(s, SD_BOTH);
    }
    for (HANDLE h : m_clients) {
        WaitForSingleObject(h, 10000);
        CloseHandle(h);
    }
    WSACleanup();
}

void IcyServer::Add(const std::string& path, Route route)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A second Add for a path replaces the first; a connection that has already copied its route
    // carries on with the old one.
    m_routes[path] = std::move(route);
}

std::wstring IcyServer::Url(const char* path, bool scheme) const
{
    wchar_t url[160];
    swprintf(url, 160, L"%ls127.0.0.1:%d%hs", scheme ? L"http://" : L"", m_port, path);
    return url;
}

std::vector<std::string> IcyServer::Requests()
{
    // Returns a copy, since connection threads may append while the caller looks at it.
    std::lock_guard<std::mutex> lock(m_lock);
    return m_requests;
}

DWORD WINAPI IcyServer::Accept(void* p)
{
    auto* self = static_cast<IcyServer*>(p);
    while (!self->m_stop) {
        SOCKET client = accept(self->m_listen, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            break;
        std::lock_guard<std::mutex> lock(self->m_lock);
        self->m_open.push_back(client);
        // The ClientArg passes to the new thread, and ServeOne deletes it.
        self->m_clients.push_back(CreateThread(nullptr, 0, ServeOne, new ClientArg{self, client}, 0, nullptr));
    }
    return 0;
}

DWORD WINAPI IcyServer::ServeOne(void* p)
{
    auto* arg = static_cast<ClientArg*>(p);
    arg->server->Serve(arg->socket);
    closesocket(arg->socket);
    delete arg;
    return 0;
}

// Sends in pieces of at most 4096 bytes so that m_stop is checked and m_sent grows along the way.
// False means a send failed or the stop came before the last byte; zero bytes count as success.
bool IcyServer::SendAll(SOCKET s, const char* p, size_t n)
{
    while (n > 0 && !m_stop) {
        const int k = send(s, p, int(std::min<size_t>(n, 4096)), 0);
        if (k <= 0)
            return false;
        m_sent += k;
        p += k;
        n -= size_t(k);
    }
    return n == 0;
}

void IcyServer::Serve(SOCKET client)
{
    std::string head;
    char buf[1024];
    // A client that closes before the blank line gets no answer and is not logged.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        const int n = recv(client, buf, sizeof(buf), 0);
        if (n <= 0)
            return;
        head.append(buf, size_t(n));
    }
    // For "GET /a HTTP/1.0" the first space is at 3, so the path starts at 4 and runs to the space
    // at 6, giving "/a".
    const size_t pathStart = head.find(' ') + 1;
    const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
    Route route;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_requests.push_back(head);
        auto it = m_routes.find(path);
        if (it == m_routes.end()) {
            route.status = 404;
        } else {
            route = it->second;
        }
    }
    if (route.resetAgents && head.find("User-Agent:") != std::string::npos) {
        // Lingering switched on with a zero timeout turns the closesocket in ServeOne into a
        // connection reset instead of an orderly close.
        linger hard = {1, 0};
        setsockopt(client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof(hard));
        return;
    }
    char line[512];
    std::string reply;
    if (route.status != 200) {
        snprintf(line, sizeof(line), "HTTP/1.0 %d Moved\r\n", route.status);
        reply = line;
        if (!route.location.empty())
            reply += "Location: " + route.location + "\r\n";
        reply += "Content-Length: 0\r\n\r\n";
        SendAll(client, reply.data(), reply.size());
        return;
    }
    reply = route.icy ? "ICY 200 OK\r\n" : "HTTP/1.0 200 OK\r\n";
    // Only to the source's own request: the probe before it goes through WinINet, which
    // reads an endless header as long as it comes (Wine's does).
    if (!route.headerFlood.empty() && head.find(" HTTP/1.0\r\n") != std::string::npos) {
        // The reply has not been sent at this point, so the flood text is the first thing the
        // client receives and has to bring its own status line if one is wanted.
        while (!m_stop && SendAll(client, route.headerFlood.data(), route.headerFlood.size())) {}
        return;
    }
    reply += "icy-name:Test Radio\r\n";
    if (route.announcedKbps) {
        snprintf(line, sizeof(line), "icy-br:%d\r\n", route.announcedKbps);
        reply += line;
    }
    if (route.metaInterval) {
        snprintf(line, sizeof(line), "icy-metaint:%d\r\n", route.metaInterval);
        reply += line;
    }
    reply += "\r\n";
    if (!SendAll(client, reply.data(), reply.size()))
        return;
    // The header above still announces metaInterval. With metaInterval 1000 and slipEvery 1001 a
    // client looks for each block too early and drifts one byte further every time.
    const int every = route.slipEvery ? route.slipEvery : route.metaInterval;
    const std::vector<BYTE> body = WithIcyMetadata(route.body, every, route.titles);
    do {
        if (!SendAll(client, reinterpret_cast<const char*>(body.data()), body.size()))
            return;
    } while (route.endless && !m_stop);
    shutdown(client, SD_SEND);
    // Let the client read to the end before the socket goes.
    while (recv(client, buf, sizeof(buf), 0) > 0) {}
}

}  // namespace testing_support
