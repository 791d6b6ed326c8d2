// Internet sessions against a small HTTP server on 127.0.0.1 run by the test.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/mfcwin/afxinet.h"

namespace {

// Answers one request per connection: /hello 200, /moved 302 to /hello,
// anything else 404. Keeps the request heads it saw.
class TinyHttpServer {
public:
    TinyHttpServer()
    {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::listen(listener_, 8);
        int len = sizeof(addr);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TinyHttpServer()
    {
        stop_ = true;
        thread_.join();
        ::closesocket(listener_);
        ::WSACleanup();
    }
    INTERNET_PORT port() const { return port_; }
    std::vector<std::string> requests()
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Serve()
    {
        for (int idle = 0; !stop_ && idle < 3000; ++idle) {  // bounded: at most about 30 s
            fd_set set;
            FD_ZERO(&set);
            FD_SET(listener_, &set);
            timeval tv{0, 10000};
            if (::select(0, &set, nullptr, nullptr, &tv) != 1)
                continue;
            SOCKET s = ::accept(listener_, nullptr, nullptr);
            if (s == INVALID_SOCKET)
                continue;
            Answer(s);
            ::closesocket(s);
        }
    }
    void Answer(SOCKET s)
    {
        std::string head;
        char buf[1024];
        DWORD timeout = 5000;
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            int n = ::recv(s, buf, sizeof(buf), 0);
            if (n <= 0)
                return;
            head.append(buf, n);
        }
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(head);
        }
        std::string path = head.substr(head.find(' ') + 1);
        path = path.substr(0, path.find(' '));
        std::string reply;
        if (path == "/hello") {
            reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 17\r\nConnection: close\r\n\r\n"
                    "hello world\nline2";
        } else if (path == "/moved") {
            reply = "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + std::to_string(port_) +
                    "/hello\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        } else {
            reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnope";
        }
        ::send(s, reply.data(), static_cast<int>(reply.size()), 0);
        ::shutdown(s, SD_SEND);
    }

    SOCKET listener_;
    INTERNET_PORT port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

CString Url(const TinyHttpServer& server, LPCTSTR path)
{
    CString url;
    url.Format(L"http://127.0.0.1:%u%s", server.port(), path);
    return url;
}

constexpr DWORD kNoCache = INTERNET_FLAG_TRANSFER_BINARY | INTERNET_FLAG_RELOAD | INTERNET_FLAG_DONT_CACHE;

TEST(InternetTest, OpenUrlGivesAnHttpFileWithStatusAndBody)
{
    TinyHttpServer server;
    CInternetSession session(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS);
    EXPECT_TRUE(session.SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, 5000));
    EXPECT_TRUE(session.SetOption(INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT, 5000));
    DWORD timeout = 0;
    EXPECT_TRUE(session.QueryOption(INTERNET_OPTION_CONNECT_TIMEOUT, timeout));
    EXPECT_EQ(5000u, timeout);

    CStdioFile* file = session.OpenURL(Url(server, L"/hello"), 1, kNoCache, L"X-Test: yes\r\n");
    auto* http = DYNAMIC_DOWNCAST(CHttpFile, file);
    ASSERT_NE(nullptr, http);
    DWORD status = 0;
    EXPECT_TRUE(http->QueryInfoStatusCode(status));
    EXPECT_EQ(200u, status);
    CString type;
    EXPECT_TRUE(http->QueryInfo(HTTP_QUERY_CONTENT_TYPE, type));
    EXPECT_EQ(L"text/plain", type);
    CString line;
    EXPECT_TRUE(http->ReadString(line));
    EXPECT_EQ(L"hello world", line);
    char rest[32] = {};
    EXPECT_EQ(5u, http->Read(rest, sizeof(rest)));
    EXPECT_STREQ("line2", rest);
    EXPECT_EQ(0u, http->Read(rest, sizeof(rest)));
    http->Close();
    delete file;
    session.Close();
    auto requests = server.requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_NE(std::string::npos, requests[0].find("X-Test: yes"));
}

TEST(InternetTest, ExplicitRequestReportsStatusAndRedirectLocation)
{
    TinyHttpServer server;
    CInternetSession session;
    CHttpConnection* connection = session.GetHttpConnection(L"127.0.0.1", server.port());
    ASSERT_NE(nullptr, connection);
    struct Case {
        LPCTSTR path;
        DWORD status;
    } cases[] = {{L"/missing", 404}, {L"/moved", 302}, {L"/hello", 200}};
    for (const Case& c : cases) {
        CHttpFile* file =
            connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, c.path, nullptr, 1, nullptr, nullptr,
                                    INTERNET_FLAG_RELOAD | INTERNET_FLAG_DONT_CACHE | INTERNET_FLAG_NO_AUTO_REDIRECT);
        ASSERT_NE(nullptr, file);
        EXPECT_TRUE(file->SendRequest());
        DWORD status = 0;
        EXPECT_TRUE(file->QueryInfoStatusCode(status));
        EXPECT_EQ(c.status, status) << CStringA(c.path).GetString();
        if (c.status == 302) {
            CString location;
            EXPECT_TRUE(file->QueryInfo(HTTP_QUERY_LOCATION, location));
            EXPECT_EQ(Url(server, L"/hello"), location);
        }
        EXPECT_EQ(L"GET", file->GetVerb());
        delete file;
    }
    delete connection;
}

TEST(InternetTest, FailuresRaiseInternetExceptions)
{
    // A port nobody listens on: take one from a socket and close it again.
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    int len = sizeof(addr);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::closesocket(s);
    ::WSACleanup();

    CInternetSession session;
    session.SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, 3000);
    CString url;
    url.Format(L"http://127.0.0.1:%u/x", ntohs(addr.sin_port));
    DWORD error = 0;
    try {
        delete session.OpenURL(url, 1, kNoCache);
    } catch (CInternetException* e) {
        error = e->m_dwError;
        EXPECT_EQ(1u, e->m_dwContext);
        EXPECT_FALSE(e->GetErrorMessage().IsEmpty());
        e->Delete();
    }
    EXPECT_NE(0u, error);

    error = 0;
    try {
        delete session.OpenURL(L"not a url", 7, kNoCache);
    } catch (CInternetException* e) {
        error = e->m_dwError;
        EXPECT_EQ(7u, e->m_dwContext);
        e->Delete();
    }
    EXPECT_NE(0u, error);
}

}  // namespace
