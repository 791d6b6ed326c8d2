// The view's panels and the main window through the messages the system
// sends the real frame: a minimise hides the open panels, a restore brings
// them back; topmost; and the media that played before an update resumed
// once through the application's profile; opens back to back, and a close
// while an open is stuck in its source.
#include "player/app/play_view.h"

#include <winsock2.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "framework/testutil/local_http_server.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/playback/player.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"

using AppTest::Clip;
using AppTest::PumpUntil;

namespace {

class PlayViewFrame : public AppTest::ViewFrameTest {
protected:
    void SetUp() override
    {
        ViewFrameTest::SetUp();
        frame->ShowWindow(SW_SHOW);
    }
};

LONG ExStyle(HWND window)
{
    return GetWindowLongW(window, GWL_EXSTYLE);
}

// upper comes before lower in the z-order of the top-level windows.
bool Above(HWND upper, HWND lower)
{
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == lower)
            return true;
    return false;
}

}  // namespace

// Xvfb runs no window manager: the system command itself minimises and
// restores (Wine's own window positions), and the frame hears WM_SIZE.
TEST_F(PlayViewFrame, MinimiseHidesTheOpenPanelsAndRestoreShowsThemAgain)
{
    view->ShowPlayList(true);
    ASSERT_TRUE(view->IsPlayListVisible());
    ASSERT_FALSE(view->IsControlBoxVisible());

    frame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    PumpUntil([&] { return IsIconic(hwnd) != FALSE; }, 2000);
    ASSERT_TRUE(IsIconic(hwnd));
    EXPECT_FALSE(view->IsPlayListVisible());

    frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    PumpUntil([&] { return !IsIconic(hwnd); }, 2000);
    ASSERT_FALSE(IsIconic(hwnd));
    EXPECT_TRUE(view->IsPlayListVisible());
    // The control box was closed before: it stays closed.
    EXPECT_FALSE(view->IsControlBoxVisible());

    // A maximise hides them too.
    frame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    PumpUntil([&] { return IsZoomed(hwnd) != FALSE; }, 2000);
    EXPECT_FALSE(view->IsPlayListVisible());
    frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    PumpUntil([&] { return !IsZoomed(hwnd); }, 2000);
    EXPECT_TRUE(view->IsPlayListVisible());
}

// Wine lifts an owner with owned windows (here the panels) only to just
// below them and keeps WS_EX_TOPMOST off the owner itself (its server sets
// the flag on an owner only when the window below it is topmost too): what
// holds on both is the order and the panels' flag.
TEST_F(PlayViewFrame, TopMostLiftsTheMainWindowAndItsPanelsAboveOtherWindows)
{
    view->ShowPlayList(true);
    const HWND list = view->GetPlayListWindow()->GetSafeHwnd();
    ASSERT_EQ(GetWindow(list, GW_OWNER), hwnd);
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_TRUE(Above(other, hwnd));
    view->SetTopMost(true);
    EXPECT_TRUE(Above(hwnd, other));
    EXPECT_TRUE(Above(list, other));
    EXPECT_TRUE(ExStyle(list) & WS_EX_TOPMOST);
    view->SetTopMost(false);
    EXPECT_FALSE(ExStyle(list) & WS_EX_TOPMOST);
    EXPECT_FALSE(ExStyle(hwnd) & WS_EX_TOPMOST);
    DestroyWindow(other);
}

// The main frame's start-up step after an update: "playing_media" of the
// application's profile names the media and its position, read once.
TEST_F(PlayViewFrame, MediaOfAnUpdateReopensAtItsPositionOnce)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    const std::wstring clip = Clip(L"long_mpeg4_pcm.avi");
    ASSERT_FALSE(clip.empty());
    auto* threaded = static_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(0, OvMMPlayer::Option::PageGeneral::kLoadWorkThread));
    ASSERT_NE(threaded, nullptr);
    const bool wasThreaded = threaded->Get();
    CWinApp app(L"VazResumeTest");
    app.SetRegistryKey(L"VazTests");

    // On the loading thread (the default) and on the UI thread.
    for (const bool onThread : {true, false}) {
        threaded->Set(onThread);
        app.WriteProfileString(L"playing_media", L"path", clip.c_str());
        app.WriteProfileInt(L"playing_media", L"pos", 7);
        frame->ResumePlayingMedia();
        EXPECT_EQ(app.GetProfileString(L"playing_media", L"path", L"x"), L"");
        EXPECT_EQ(app.GetProfileInt(L"playing_media", L"pos", -1), 0u);
        ASSERT_TRUE(PumpUntil([&] { return view->GetPlayer() && !view->IsLoading(); }, 15000)) << onThread;
        EXPECT_EQ(view->GetMediaPath(), clip);
        const double position = view->GetPlayer()->GetPosition();
        EXPECT_GE(position, 6.9) << onThread;
        EXPECT_LT(position, 12.0) << onThread;
        view->Close(true);

        // The next start has nothing to resume.
        frame->ResumePlayingMedia();
        PumpUntil([] { return false; }, 300);
        EXPECT_EQ(view->GetPlayer(), nullptr) << onThread;
    }
    threaded->Set(wasThreaded);
}

// Two opens handed to the loading thread at once, and a Stop as the first
// has opened: the second's loading state meets the Stop's dropped player.
TEST_F(PlayViewFrame, TwoOpensBackToBackWithAStopBetweenEndWithTheSecond)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    const std::wstring first = Clip(L"app_clip.avi");
    const std::wstring second = Clip(L"long_mpeg4_pcm.avi");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    auto* threaded = static_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(0, OvMMPlayer::Option::PageGeneral::kLoadWorkThread));
    ASSERT_NE(threaded, nullptr);
    const bool wasThreaded = threaded->Get();
    threaded->Set(true);
    ASSERT_TRUE(view->OpenFile(first.c_str(), false));
    view->OpenFile(second.c_str(), false);  // refused when the first is already loading
    ASSERT_TRUE(PumpUntil([&] { return view->GetMediaPath() == first && view->GetPlayer(); }, 15000));
    view->Stop();
    if (!view->IsLoading() && view->GetMediaPath() != second)
        view->OpenFile(second.c_str(), false);  // the second was refused above
    EXPECT_TRUE(PumpUntil([&] { return view->GetMediaPath() == second && view->GetPlayer() && !view->IsLoading(); },
                          15000));
    view->Close(true);
    threaded->Set(wasThreaded);
}

namespace {

// A station on 127.0.0.1 that takes the stream's requests (those asking for
// its metadata) and never answers them until Release; other requests (the
// view's content-type look-up) get a 404 at once.
class HeldStation {
public:
    HeldStation()
    {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
        listener_ = ListenOnLoopback(&port_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~HeldStation()
    {
        Release();
        thread_.join();
        ::WSACleanup();
    }
    std::wstring Url(const wchar_t* path) const { return L"http://127.0.0.1:" + std::to_wstring(port_) + path; }
    int Held() const { return held_; }
    // Every held request and the listener are closed: the source's reads fail.
    void Release() { released_ = true; }

private:
    struct Client {
        SOCKET socket;
        std::string request;
        bool held = false;
    };
    void Serve()
    {
        std::vector<Client> clients;
        while (!released_) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(listener_, &set);
            for (const Client& c : clients)
                FD_SET(c.socket, &set);
            timeval tv{0, 20000};
            if (::select(0, &set, nullptr, nullptr, &tv) <= 0)
                continue;
            if (FD_ISSET(listener_, &set)) {
                const SOCKET s = ::accept(listener_, nullptr, nullptr);
                if (s != INVALID_SOCKET)
                    clients.push_back({s, {}});
            }
            for (auto it = clients.begin(); it != clients.end();) {
                if (!FD_ISSET(it->socket, &set)) {
                    ++it;
                    continue;
                }
                char buf[4096];
                const int n = ::recv(it->socket, buf, sizeof(buf), 0);
                if (n <= 0) {
                    ::closesocket(it->socket);
                    it = clients.erase(it);
                    continue;
                }
                it->request.append(buf, n);
                if (!it->held && it->request.find("\r\n\r\n") != std::string::npos) {
                    std::string lower = it->request;
                    for (char& ch : lower)
                        ch = char(tolower(static_cast<unsigned char>(ch)));
                    if (lower.find("icy-metadata:") == std::string::npos) {
                        static const char kNotFound[] = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
                        ::send(it->socket, kNotFound, int(sizeof(kNotFound) - 1), 0);
                        ::closesocket(it->socket);
                        it = clients.erase(it);
                        continue;
                    }
                    it->held = true;
                    ++held_;
                }
                ++it;
            }
        }
        for (const Client& c : clients)
            ::closesocket(c.socket);
        ::closesocket(listener_);
    }

    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    std::atomic<bool> released_{false};
    std::atomic<int> held_{0};
    std::thread thread_;
};

HeldStation* g_station = nullptr;
ULONGLONG g_stuckAt = 0;

// What the program would end on: here the stalled source is let go instead.
void LetTheSourceGo(CPlayView*)
{
    g_stuckAt = ::GetTickCount64();
    g_station->Release();
}

}  // namespace

// A station that never answers holds the open inside its source's load (in
// the graph build): the close waits the stop time, no longer, then ends the
// program's work.
TEST_F(PlayViewFrame, ClosingWhileAnOpenBlocksInItsSourceWaitsOnlyTheStopTime)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    HeldStation station;
    g_station = &station;
    auto* threaded = static_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(0, OvMMPlayer::Option::PageGeneral::kLoadWorkThread));
    ASSERT_NE(threaded, nullptr);
    const bool wasThreaded = threaded->Get();
    threaded->Set(true);
    ASSERT_TRUE(view->OpenURL(station.Url(L"/stalled").c_str()));
    // The source has asked the station for its stream and waits for the answer.
    ASSERT_TRUE(PumpUntil([&] { return station.Held() > 0; }, 15000));
    ASSERT_TRUE(view->IsLoading());

    g_stuckAt = 0;
    CPlayView::SetLoadingStuckHandler(LetTheSourceGo);
    const ULONGLONG closing = ::GetTickCount64();
    frame->PostMessage(WM_CLOSE);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }, 30000));
    CPlayView::SetLoadingStuckHandler(nullptr);
    threaded->Set(wasThreaded);
    g_station = nullptr;
    ASSERT_NE(g_stuckAt, 0u);
    // The frame's own wait for a running open, then the stop time.
    EXPECT_GE(g_stuckAt - closing, 5000u);
    EXPECT_LT(g_stuckAt - closing, 12000u);
}
