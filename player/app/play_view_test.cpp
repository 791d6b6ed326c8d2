#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include "framework/dshow/media_queries.h"
#include "framework/threading/singleton.h"
#include "player/app/graph_binding.h"
#include "player/app/main_frame.h"
#include "player/app/testing/app_test_support.h"
#include "player/graph/filter_director.h"
#include "player/playback/player.h"

using AppTest::ClassOf;
using AppTest::Clip;
using AppTest::PumpUntil;
using AppTest::TextOf;

namespace {

OAFilterState GraphState()
{
    CComPtr<IGraphBuilder2> graph = Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetGraph();
    CComQIPtr<IMediaControl, &IID_IMediaControl> control = graph.p;
    OAFilterState state = -1;
    if (control)
        control->GetState(200, &state);
    return state;
}

double GraphPosition()
{
    CComPtr<IGraphBuilder2> graph = Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetGraph();
    CComQIPtr<IMediaSeeking, &IID_IMediaSeeking> seeking = graph.p;
    LONGLONG now = -1;
    if (seeking)
        seeking->GetCurrentPosition(&now);
    return now / 1e7;
}

// The main frame with its play view, shown, as the program makes it.
class PlayViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BindGraphToPlayer();
        frame = new CMainFrame;
        ASSERT_TRUE(
            frame->Create(L"", L"VazPlayer", 0x900B0000, CRect(100, 100, 700, 500), nullptr, nullptr, 0, nullptr));
        hwnd = frame->m_hWnd;
        view = frame->GetPlayView();
    }
    void TearDown() override
    {
        if (IsWindow(hwnd))
            frame->SendMessage(WM_CLOSE);  // the frame deletes itself with its window
        EXPECT_EQ(GetPlayView(), nullptr);
    }
    bool WaitForState(OAFilterState state, DWORD ms = 10000)
    {
        return PumpUntil([&] { return GraphState() == state; }, ms);
    }

    CMainFrame* frame = nullptr;
    HWND hwnd = nullptr;
    CPlayView* view = nullptr;
};

}  // namespace

TEST_F(PlayViewTest, FrameAndViewHaveTheirClassesTextsAndTheirOneRegistration)
{
    EXPECT_EQ(ClassOf(hwnd), kMainWindowClass);
    EXPECT_EQ(TextOf(hwnd), std::wstring(CMainFrame::DefaultTitle().GetString()));
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & 0x900B0000u, 0x900B0000u);
    HWND viewWnd = GetDlgItem(hwnd, kPlayViewId);
    ASSERT_EQ(viewWnd, view->m_hWnd);
    EXPECT_EQ(ClassOf(viewWnd), kPlayViewClass);
    EXPECT_EQ(TextOf(viewWnd), kPlayViewText);
    EXPECT_TRUE(GetWindowLongW(viewWnd, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    HWND render = GetDlgItem(viewWnd, kRenderWindowId);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(TextOf(render), kRenderWindowText);
    EXPECT_FALSE(IsWindowVisible(render));

    // The frame's client area is the view's.
    RECT client, viewRect;
    GetClientRect(hwnd, &client);
    GetClientRect(viewWnd, &viewRect);
    EXPECT_EQ(client.right, viewRect.right);
    EXPECT_EQ(client.bottom, viewRect.bottom);

    EXPECT_EQ(GetPlayView(), view);
    EXPECT_EQ(GetOptionDirector(), view->GetDirector());
    EXPECT_EQ(view->GetDirector()->GetPlayView(), view);
    EXPECT_EQ(view->GetDisplayState(), kDisplayLogo);  // no start-up command
    EXPECT_NE(view->GetLoadingThread(), nullptr);

    // The title message: a text of its own, else the default.
    frame->SendMessage(kMsgSetTitle, reinterpret_cast<WPARAM>(L"clip.avi"), 0);
    EXPECT_EQ(TextOf(hwnd), L"clip.avi");
    frame->SendMessage(kMsgSetTitle, reinterpret_cast<WPARAM>(L""), 0);
    EXPECT_EQ(TextOf(hwnd), std::wstring(CMainFrame::DefaultTitle().GetString()));
}

TEST_F(PlayViewTest, OpenedFileRunsPausesSeeksAndStopsThroughTheView)
{
    const std::wstring clip = Clip(L"app_clip.avi");
    ASSERT_FALSE(clip.empty());
    ASSERT_TRUE(view->OpenFile(clip.c_str(), true));
    ASSERT_TRUE(WaitForState(State_Running));
    EXPECT_TRUE(view->IsPlaying());
    EXPECT_EQ(view->GetOpenType(), 1);
    EXPECT_STREQ(view->GetOpenTypeName(), L"file");
    EXPECT_EQ(view->GetMediaPath(), clip);
    EXPECT_EQ(view->GetDisplayState(), kDisplayVideo)
        << GetGraphFilterNames(Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetGraph()).GetString();
    EXPECT_EQ(TextOf(hwnd), L"app_clip.avi");  // the caption reaches the frame

    ASSERT_TRUE(view->Pause());
    EXPECT_TRUE(WaitForState(State_Paused));
    EXPECT_TRUE(view->IsPaused());
    ASSERT_TRUE(view->Seek(1.0));
    EXPECT_NEAR(GraphPosition(), 1.0, 0.2);
    EXPECT_FALSE(view->Seek(60.0));  // past the stop time
    ASSERT_TRUE(view->Resume());
    EXPECT_TRUE(WaitForState(State_Running));

    EXPECT_TRUE(view->Stop());
    EXPECT_EQ(view->GetPlayer(), nullptr);
    EXPECT_TRUE(view->IsStopped());
    EXPECT_EQ(view->GetDisplayState(), kDisplayLogo);
    EXPECT_EQ(view->GetOpenType(), 0);
    EXPECT_EQ(TextOf(hwnd), std::wstring(CMainFrame::DefaultTitle().GetString()));
    EXPECT_FALSE(view->Stop());   // nothing left to close
    EXPECT_FALSE(view->Pause());  // no player
    EXPECT_FALSE(view->Seek(0.5));

    // Play reopens the media that Stop kept.
    ASSERT_TRUE(view->Play(false));
    EXPECT_TRUE(WaitForState(State_Running));
    EXPECT_TRUE(view->IsPlaying());
}

TEST_F(PlayViewTest, EndOfTheMediaClosesItAndTheViewShowsItsIdleState)
{
    const std::wstring clip = Clip(L"app_clip.avi");
    ASSERT_TRUE(view->OpenFile(clip.c_str(), false));
    ASSERT_TRUE(WaitForState(State_Running));
    ASSERT_TRUE(PumpUntil([&] { return view->GetPlayer() == nullptr; }, 15000));
    EXPECT_EQ(view->GetDisplayState(), kDisplayLogo);
    EXPECT_TRUE(view->GetCaptionText().IsEmpty() || view->GetCaptionText() == CMainFrame::DefaultTitle());
    EXPECT_EQ(view->GetMediaPath(), clip);  // kept, so Play can reopen it
}

TEST_F(PlayViewTest, AFileThatCannotBeOpenedLeavesAnErrorCaptionAndNoPlayer)
{
    const std::wstring bad = Clip(L"") + L"\\no_such_clip.avi";
    EXPECT_FALSE(view->OpenFile(bad.c_str(), false));
    EXPECT_EQ(view->GetPlayer(), nullptr);
    EXPECT_EQ(view->GetDisplayState(), kDisplayLogo);
    EXPECT_EQ(TextOf(hwnd), L"Error: no_such_clip.avi");
    EXPECT_FALSE(view->IsLoading());
}

TEST_F(PlayViewTest, LanguageDocumentBuildsTheOptionTreeOnce)
{
    EXPECT_FALSE(view->LoadLanguageDocument(L"no_such_language.xml"));
    EXPECT_EQ(OvMMPlayer::Option::GetOptionValue(0, 21), nullptr);
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    EXPECT_EQ(view->GetLanguageFileName(), L"korean.xml");
    EXPECT_NE(OvMMPlayer::Option::GetOptionValue(0, 21), nullptr);
    EXPECT_EQ(view->GetDirector()->GetPageCount(), OvMMPlayer::Option::kPageCount);
}
