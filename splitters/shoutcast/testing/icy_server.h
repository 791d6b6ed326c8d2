// An ICY (Shoutcast) server on 127.0.0.1 for the network source tests: one
// thread per connection, answers by path.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

class IcyServer {
public:
    struct Route {
        int status = 200;                 // 200 answers ICY, others plain HTTP
        std::string location;             // with 301/302: the Location header
        bool icy = true;                  // false: a plain "HTTP/1.0 200 OK"
        int announcedKbps = 128;          // icy-br; 0 leaves the header out
        int metaInterval = 0;             // icy-metaint; 0 none
        std::vector<BYTE> body;           // the MP3 bytes, sent once (metadata added)
        bool endless = false;             // send the body again and again
        bool resetAgents = false;         // reset a request with a User-Agent
        int slipEvery = 0;                // insert blocks every N bytes instead of metaInterval
        std::vector<std::string> titles;  // one per block, in turn; "" sends a zero length byte
        std::string headerFlood;          // sent without end as the header of the source's own request
    };

    IcyServer();
    ~IcyServer();
    void Add(const std::string& path, Route route);
    std::wstring Url(const char* path, bool scheme = true) const;
    int Port() const { return m_port; }
    std::vector<std::string> Requests();
    long long BytesSent() const { return m_sent; }

private:
    static DWORD WINAPI Accept(void* self);
    static DWORD WINAPI ServeOne(void* arg);
    void Serve(SOCKET client);
    bool SendAll(SOCKET s, const char* p, size_t n);

    std::mutex m_lock;
    std::map<std::string, Route> m_routes;
    std::vector<std::string> m_requests;
    std::vector<HANDLE> m_clients;
    std::vector<SOCKET> m_open;
    SOCKET m_listen = INVALID_SOCKET;
    int m_port = 0;
    HANDLE m_thread = nullptr;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_sent{0};
};

// MP3 bytes with the metadata blocks put in every `interval` bytes, as the
// server sends them; `titles` as in Route.
std::vector<BYTE> WithIcyMetadata(const std::vector<BYTE>& mp3, int interval, const std::vector<std::string>& titles);

}  // namespace testing_support
