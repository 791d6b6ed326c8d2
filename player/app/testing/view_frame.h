#pragma once
// The main frame with its play view, as the program makes it, for the tests
// of the view; the frame deletes itself with its window at the end.
#include <gtest/gtest.h>

#include "framework/threading/singleton.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/graph_binding.h"
#include "player/app/main_frame.h"
#include "player/app/player_binding.h"
#include "player/graph/filter_director.h"

namespace AppTest {

class ViewFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BindGraphToPlayer();
        BindPlayerToView();
        frame = new CMainFrame;
        ASSERT_TRUE(
            frame->Create(L"", L"VazPlayer", 0x900B0000, CRect(100, 100, 700, 500), nullptr, nullptr, 0, nullptr));
        hwnd = frame->m_hWnd;
        view = frame->GetPlayView();
    }
    void TearDown() override
    {
        EXPECT_TRUE(CloseFrame(hwnd));
    }

    CMainFrame* frame = nullptr;
    HWND hwnd = nullptr;
    CPlayView* view = nullptr;
};

// The state of the current graph, -1 without one.
inline OAFilterState GraphState()
{
    CComPtr<IGraphBuilder2> graph = Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetGraph();
    CComQIPtr<IMediaControl, &IID_IMediaControl> control = graph.p;
    OAFilterState state = -1;
    if (control)
        control->GetState(200, &state);
    return state;
}

}  // namespace AppTest
