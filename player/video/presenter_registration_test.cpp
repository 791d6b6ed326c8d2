// The presenters plugged into the graph director: the renderer kinds that
// need one get it from our factory.
#include "player/video/presenter_factory.h"

#include <gtest/gtest.h>

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/graph/graph_neighbours.h"
#include "player/video/renderer_pin_hooks.h"
#include "player/video/testing/video_rig.h"

using OvMMPlayer::Util::FilterDirector;

namespace {

TEST(PresenterRegistration, DirectorGetsTheRenderersOfOurPresenters)
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    video_testing::UseTestSettings();
    GetGraphNeighbours() = GraphNeighbours{};
    RegisterVideoPresenters();
    HWND window = video_testing::CreateVideoWindow(80, 64);
    FilterDirector* director = Singleton<FilterDirector>::Instance();
    struct Case {
        int kind;
        bool added;  // on Wine
    } const cases[] = {
        {6, true},   // VMR-9 renderless
        {8, true},   // EVR with our presenter
        {4, false},  // Wine's VMR-7 takes no allocator of ours
        {9, false},  // no outside-renderer presenter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(director->CreateGraph(), S_OK);
        const HRESULT hr = director->AddVideoRenderer(c.kind, window);
        EXPECT_EQ(SUCCEEDED(hr), c.added) << std::hex << hr;
        if (c.added) {
            EXPECT_EQ(director->GetRendererKind(), c.kind);
            EXPECT_TRUE(director->GetVideoRenderer());
            EXPECT_TRUE(director->GetAllocatorPresenter());
        }
        director->Reset();
        UnhookRendererInputPin();
    }
    GetGraphNeighbours() = GraphNeighbours{};
    DestroyWindow(window);
    SetPresenterSettingsReader(nullptr);
    CoUninitialize();
}

}  // namespace
