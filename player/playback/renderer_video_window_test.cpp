// The renderer's window bound from the loading thread while the view thread,
// which owns the windows, keeps asking the graph for its state: a real graph
// with Wine's Video Renderer, made on the view thread as the program makes it.
#include "player/playback/renderer_video_window.h"

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/playback/player.h"
#include "player/playback/player_interfaces.h"
#include "player/playback/testing/playback_rig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using OvMMPlayer::Player::Player;
using OvMMPlayer::Player::QIMediaControl;
using OvMMPlayer::Player::QIVideoWindow;
using OvMMPlayer::Player::RendererVideoWindow;

namespace {

// The view thread: the rig's windows and graph, then state queries and its
// messages in turn until told to end.
struct ViewThread {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> end{false};
    std::atomic<bool> opened{false};
    std::unique_ptr<Player> player;
    HWND owner = nullptr;

    static DWORD WINAPI Run(void* self) { return static_cast<ViewThread*>(self)->Body(); }
    DWORD Body()
    {
        {
            PlaybackTest::Rig rig;
            opened = rig.Open(PlaybackTest::ClipPath(L"keys.avi"));
            if (opened) {
                player = rig.MakePlayer(false);
                owner = rig.Owner();
            }
            SetEvent(ready);
            QIMediaControl control = Singleton<FilterDirector>::Instance()->GetGraph().p;
            while (!end) {
                OAFilterState state = 0;
                if (control)
                    control->GetState(0, &state);
                MSG msg;
                while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageW(&msg);
            }
            player.reset();
        }
        return 0;
    }
};

DWORD WINAPI SetUpTenTimes(void* player)
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    for (int i = 0; i < 10; ++i)
        static_cast<Player*>(player)->Setup(false);
    CoUninitialize();
    return 0;
}

}  // namespace

TEST(RendererVideoWindow, IsTheRenderersOwnAndNullWithoutOne)
{
    PlaybackTest::Rig rig;
    ASSERT_TRUE(rig.Open(PlaybackTest::ClipPath(L"keys.avi")));
    CComPtr<IGraphBuilder2> graph = Singleton<FilterDirector>::Instance()->GetGraph();
    CComPtr<IVideoWindow> window = RendererVideoWindow(graph.p);
    ASSERT_TRUE(window);
    QIVideoWindow forwarded = graph.p;
    ASSERT_TRUE(forwarded);
    EXPECT_NE(static_cast<IVideoWindow*>(window.p), static_cast<IVideoWindow*>(forwarded.p));
    // The same window the graph forwards to.
    EXPECT_EQ(window->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS), S_OK);
    long style = 0;
    EXPECT_EQ(forwarded->get_WindowStyle(&style), S_OK);
    EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS), WS_CHILD | WS_CLIPSIBLINGS);

    CComPtr<IGraphBuilder> empty;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               reinterpret_cast<void**>(&empty)),
              S_OK);
    EXPECT_FALSE(RendererVideoWindow(empty.p));
    EXPECT_FALSE(RendererVideoWindow(nullptr));
}

// Before, one of the ten set-ups stood still within the first few: the
// loading thread inside the graph's lock waiting for the view thread, the view
// thread's state query waiting for that lock.
TEST(RendererVideoWindow, ASetUpOnTheLoadingThreadNeverWaitsInsideTheGraphForTheViewThread)
{
    auto* view = new ViewThread;  // left behind, as its thread may be, if the set-ups stand still
    HANDLE viewThread = CreateThread(nullptr, 0, ViewThread::Run, view, 0, nullptr);
    ASSERT_TRUE(viewThread);
    ASSERT_EQ(WaitForSingleObject(view->ready, 60000), WAIT_OBJECT_0);
    ASSERT_TRUE(view->opened);
    HANDLE loading = CreateThread(nullptr, 0, SetUpTenTimes, view->player.get(), 0, nullptr);
    ASSERT_TRUE(loading);
    ASSERT_EQ(WaitForSingleObject(loading, 60000), WAIT_OBJECT_0) << "the set-ups stood still";
    CloseHandle(loading);
    CComPtr<IVideoWindow> window = RendererVideoWindow(Singleton<FilterDirector>::Instance()->GetGraph().p);
    ASSERT_TRUE(window);
    OAHWND owner = 0;
    EXPECT_EQ(window->get_Owner(&owner), S_OK);
    EXPECT_EQ(reinterpret_cast<HWND>(owner), view->owner);
    view->end = true;
    EXPECT_EQ(WaitForSingleObject(viewThread, 30000), WAIT_OBJECT_0);
    CloseHandle(viewThread);
    CloseHandle(view->ready);
    delete view;
}
