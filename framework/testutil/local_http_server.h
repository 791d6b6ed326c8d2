// A small HTTP server on 127.0.0.1 for tests: canned answers per path, the
// raw bytes of every request, and stalls. One connection at a time; every
// wait is bounded.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A socket listening on 127.0.0.1 at a port the system chooses (Windows
// Sockets started).
inline SOCKET ListenOnLoopback(int* port)
{
    SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::listen(listener, 8);
    int len = sizeof(addr);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return listener;
}

class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string headers;  // extra lines, each ending in CR LF
        std::string body;
        int stallMs = 0;         // before anything is sent
        bool sendLength = true;  // a Content-Length header
        size_t bodyStallAt = 0;  // with bodyStallMs: body bytes sent before a pause
        int bodyStallMs = 0;
        bool bodyHeld = false;  // the pause ends at ReleaseHeldBodies (bodyStallMs bounds it)
        bool endless = false;  // the body again and again, until the client stops reading
    };

    LocalHttpServer()
    {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = ListenOnLoopback(&port_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer()
    {
        stop_ = true;
        thread_.join();
        ::closesocket(listener_);
        ::WSACleanup();
    }

    int port() const { return port_; }
    std::wstring Base() const { return L"http://127.0.0.1:" + std::to_wstring(port_); }
    std::wstring HostPort() const { return L"127.0.0.1:" + std::to_wstring(port_); }

    // path is the request target, query included when the answer depends on it.
    void Set(const std::string& path, const Answer& answer)
    {
        std::lock_guard lock(mutex_);
        answers_[path] = answer;
    }
    std::vector<std::string> Requests()
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Waits up to timeoutMs for at least count requests.
    bool WaitForRequests(size_t count, int timeoutMs)
    {
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            if (Requests().size() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return Requests().size() >= count;
    }
    // Held bodies (Answer::bodyHeld) go on from their pause.
    void ReleaseHeldBodies() { released_ = true; }
    // Waits up to timeoutMs until count answers have been sent whole.
    bool WaitForAnswers(int count, int timeoutMs)
    {
        for (int waited = 0; waited < timeoutMs && answered_ < count; waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return answered_ >= count;
    }

private:
    void Serve()
    {
        for (int idle = 0; !stop_ && idle < 12000; ++idle) {  // at most about two minutes
            fd_set set;
            FD_ZERO(&set);
            FD_SET(listener_, &set);
            timeval tv{0, 10000};
            if (::select(0, &set, nullptr, nullptr, &tv) != 1)
                continue;
            SOCKET s = ::accept(listener_, nullptr, nullptr);
            if (s == INVALID_SOCKET)
                continue;
            Handle(s);
            ::closesocket(s);
            ++answered_;
        }
    }

    static size_t ContentLength(const std::string& head)
    {
        for (const char* name : {"\r\nContent-Length:", "\r\ncontent-length:", "\r\nCONTENT-LENGTH:"}) {
            size_t at = head.find(name);
            if (at != std::string::npos)
                return std::strtoull(head.c_str() + at + strlen(name), nullptr, 10);
        }
        return 0;
    }

    void Handle(SOCKET s)
    {
        DWORD timeout = 5000;
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof(timeout));
        std::string request;
        char buf[8192];
        size_t headEnd = std::string::npos;
        while ((headEnd = request.find("\r\n\r\n")) == std::string::npos && request.size() < 65536) {
            int n = ::recv(s, buf, sizeof(buf), 0);
            if (n <= 0)
                return;
            request.append(buf, n);
        }
        if (headEnd == std::string::npos)
            return;
        const size_t total = headEnd + 4 + ContentLength(request.substr(0, headEnd + 2));
        while (request.size() < total && request.size() < (64u << 20)) {
            int n = ::recv(s, buf, sizeof(buf), 0);
            if (n <= 0)
                break;
            request.append(buf, n);
        }
        const size_t sp1 = request.find(' ');
        const size_t sp2 = request.find(' ', sp1 + 1);
        const std::string target = request.substr(sp1 + 1, sp2 - sp1 - 1);
        Answer answer;
        answer.status = 404;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            auto it = answers_.find(target);
            if (it == answers_.end())
                it = answers_.find(target.substr(0, target.find('?')));
            if (it != answers_.end())
                answer = it->second;
        }
        for (int waited = 0; waited < answer.stallMs && !stop_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string reply =
            "HTTP/1.1 " + std::to_string(answer.status) + " Status\r\nConnection: close\r\n" + answer.headers;
        if (answer.sendLength && !answer.endless)
            reply += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
        reply += "\r\n";
        const size_t pauseAt = answer.bodyStallMs > 0 ? reply.size() + answer.bodyStallAt : std::string::npos;
        reply += answer.body;
        for (size_t sent = 0; sent < reply.size();) {
            const size_t end = sent < pauseAt ? std::min(pauseAt, reply.size()) : reply.size();
            int n = ::send(s, reply.data() + sent, static_cast<int>(end - sent), 0);
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
            if (sent == pauseAt)
                for (int waited = 0; waited < answer.bodyStallMs && !stop_ && !(answer.bodyHeld && released_);
                     waited += 10)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Up to 1 GiB: far more than any reply a client should take.
        for (size_t sent = 0; answer.endless && !answer.body.empty() && !stop_ && sent < (1u << 30);) {
            const int n = ::send(s, answer.body.data(), static_cast<int>(answer.body.size()), 0);
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
        ::shutdown(s, SD_SEND);
    }

    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> released_{false};
    std::atomic<int> answered_{0};
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> requests_;
};
