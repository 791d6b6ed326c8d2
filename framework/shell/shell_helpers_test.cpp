#include <winsock2.h>

#include "framework/shell/shell_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Serves one canned reply per connection on 127.0.0.1, in order.
class CannedServer {
public:
    explicit CannedServer(std::vector<std::string> replies) : replies_(std::move(replies))
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        int len = sizeof(addr);
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(listener_, 4);
        thread_ = std::thread([this] { Serve(); });
    }
    ~CannedServer()
    {
        closesocket(listener_);
        thread_.join();
        WSACleanup();
    }
    std::wstring Url(const wchar_t* path) const { return L"http://127.0.0.1:" + std::to_wstring(port_) + path; }

private:
    void Serve()
    {
        for (const std::string& reply : replies_) {
            SOCKET s = accept(listener_, nullptr, nullptr);
            if (s == INVALID_SOCKET)
                return;
            std::string request;
            char buf[1024];
            for (int i = 0; i < 50 && request.find("\r\n\r\n") == std::string::npos; ++i) {
                int n = recv(s, buf, sizeof(buf), 0);
                if (n <= 0)
                    break;
                request.append(buf, static_cast<size_t>(n));
            }
            send(s, reply.data(), static_cast<int>(reply.size()), 0);
            shutdown(s, SD_SEND);
            closesocket(s);
        }
    }
    std::vector<std::string> replies_;
    SOCKET listener_;
    unsigned short port_ = 0;
    std::thread thread_;
};

std::string Reply(const char* status, const std::string& body)
{
    return std::string("HTTP/1.0 ") + status +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

TEST(AsxProbe, RepliesDecideTheResult)
{
    const std::string late = std::string(600, 'x') + "<asx version=\"3.0\">";
    CannedServer server({Reply("404 Not Found", "gone"), Reply("200 OK", ""),
                         Reply("200 OK", "  \r\n<ASX VERSION=\"3.0\"><entry/></ASX>"), Reply("200 OK", late),
                         Reply("200 OK", "<html>no playlist</html>")});
    EXPECT_EQ(IsAsxPlaylistUrl(server.Url(L"/a.asx").c_str()), 1);
    EXPECT_EQ(IsAsxPlaylistUrl(server.Url(L"/b.asx").c_str()), 1);
    EXPECT_EQ(IsAsxPlaylistUrl(server.Url(L"/c.asx").c_str()), 0);
    EXPECT_EQ(IsAsxPlaylistUrl(server.Url(L"/d.asx").c_str()), 2);
    EXPECT_EQ(IsAsxPlaylistUrl(server.Url(L"/e.asx").c_str()), 2);
}

TEST(AsxProbe, UnreachableAddressIsUnusable)
{
    unsigned short port;
    {
        CannedServer closed({});
        port = static_cast<unsigned short>(std::stoi(closed.Url(L"").substr(17)));
    }
    const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(port) + L"/x.asx";
    EXPECT_EQ(IsAsxPlaylistUrl(url.c_str()), 1);
}

std::vector<std::wstring> g_opened;
bool g_shellAnswer = false;
UINT g_exitFlags = 0;

TEST(OpenUrl, OnlyWebAddressesReachTheShell)
{
    ShellSeams seams;
    seams.shellOpen = [](const wchar_t* a) {
        g_opened.push_back(L"shell:" + std::wstring(a));
        return g_shellAnswer;
    };
    seams.browserOpen = [](const wchar_t* a) {
        g_opened.push_back(L"browser:" + std::wstring(a));
        return true;
    };
    SetShellSeams(seams);

    g_shellAnswer = true;
    EXPECT_TRUE(OpenURL(L"https://example.invalid/page"));
    ASSERT_EQ(g_opened.size(), 1u);
    g_shellAnswer = false;
    EXPECT_TRUE(OpenURL(L"HTTP://example.invalid/"));
    ASSERT_EQ(g_opened.size(), 3u);
    EXPECT_EQ(g_opened[2], L"browser:HTTP://example.invalid/");

    for (const wchar_t* bad : {L"C:\\windows\\system32\\calc.exe", L"file:///C:/x", L"javascript:alert(1)", L"cmd /c x",
                               L"", L"http://x\" y"}) {
        EXPECT_FALSE(OpenURL(bad)) << bad;
    }
    EXPECT_FALSE(OpenURL(nullptr));
    EXPECT_EQ(g_opened.size(), 3u);
    SetShellSeams(ShellSeams{});
}

TEST(SystemHelpers, ShutdownNeverForces)
{
    ShellSeams seams;
    seams.exitWindows = [](UINT flags, DWORD) -> BOOL {
        g_exitFlags = flags;
        return TRUE;
    };
    SetShellSeams(seams);
    EXPECT_TRUE(ExitWindowsWithPrivilege(EWX_POWEROFF | EWX_FORCE | EWX_SHUTDOWN));
    EXPECT_EQ(g_exitFlags & EWX_FORCE, 0u);
    EXPECT_NE(g_exitFlags & EWX_FORCEIFHUNG, 0u);
    EXPECT_NE(g_exitFlags & EWX_POWEROFF, 0u);
    EXPECT_TRUE(ExitWindowsWithPrivilege(EWX_LOGOFF));
    EXPECT_EQ(g_exitFlags, static_cast<UINT>(EWX_LOGOFF));
    SetShellSeams(ShellSeams{});
}

TEST(SystemHelpers, ProcessorsAndThreadWakeUp)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(GetProcessorCount(), static_cast<int>(info.dwNumberOfProcessors));

    // This thread gets a queue and then the posted message.
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // WM_NULL, as the overlay stop posts it: harmless to every other thread.
    EXPECT_GE(PostMessageToAllThreads(WM_NULL, 0x5A5A, 0x7B7B), 1);
    bool got = false;
    for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
        got = got || (msg.message == WM_NULL && msg.wParam == 0x5A5A && msg.lParam == 0x7B7B);
    EXPECT_TRUE(got);
}

}  // namespace
