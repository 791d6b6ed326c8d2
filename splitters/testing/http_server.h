// A one-thread HTTP/1.0 server on 127.0.0.1 for reader tests.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

namespace testing_support {

// A listening socket on 127.0.0.1 at a free port (Winsock started here).
SOCKET ListenOnLoopback(int backlog, int* port);

class LocalHttpServer {
public:
    struct Response {
        int status = 200;
        std::vector<BYTE> body;
        bool announceLength = true;
        size_t sendBeforeHold = SIZE_MAX;  // bytes sent before waiting for Release()
        bool closeAtHold = false;          // end the connection there instead of waiting
    };

    explicit LocalHttpServer(Response response);
    ~LocalHttpServer();
    std::wstring Url(const wchar_t* path = L"/media.avi") const;
    void Release() { SetEvent(m_release); }
    int Requests() const { return m_requests; }

private:
    static DWORD WINAPI Run(void* self);
    void Serve(SOCKET client);

    Response m_response;
    SOCKET m_listen = INVALID_SOCKET;
    int m_port = 0;
    HANDLE m_thread = nullptr;
    HANDLE m_release;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
};

}  // namespace testing_support
