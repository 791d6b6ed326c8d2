// Media opened over a real graph: the subtitles the user sees are hidden
// while the view sets the opened media up, and shown again afterwards;
// subtitles the user had hidden stay hidden.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/graph/filter_director.h"

using AppTest::Clip;
using AppTest::GraphState;
using AppTest::PumpUntil;

namespace {

CComQIPtr<ovavf::ISubtitleControl, &ovavf::IID_ISubtitleControl> Subtitles()
{
    return Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetTransformControl().p;
}

// The subtitles' hidden state at every message sent while the handler runs.
ovavf::ISubtitleControl* g_subtitles = nullptr;
std::vector<BOOL> g_seen;

LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && g_subtitles && sent->message != kMsgMediaOpened) {
        BOOL hidden = -1;
        g_subtitles->GetHideSubtitles(&hidden);
        g_seen.push_back(hidden);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class MediaOpened : public AppTest::ViewFrameTest {};

}  // namespace

TEST_F(MediaOpened, ShownSubtitlesAreHiddenWhileTheMediaIsSetUp)
{
    frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(view->OpenFile(Clip(L"app_clip.avi").c_str(), false));
    ASSERT_TRUE(PumpUntil([] { return GraphState() == State_Running; }, 10000));
    CComQIPtr<ovavf::ISubtitleControl, &ovavf::IID_ISubtitleControl> subtitles = Subtitles();
    ASSERT_NE(subtitles, nullptr);
    for (const BOOL before : {FALSE, TRUE}) {
        ASSERT_EQ(subtitles->PutHideSubtitles(before), S_OK);
        g_seen.clear();
        g_subtitles = subtitles;
        HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, Record, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook, nullptr);
        view->SendMessage(kMsgMediaOpened, 0, 0);
        UnhookWindowsHookEx(hook);
        g_subtitles = nullptr;
        ASSERT_FALSE(g_seen.empty()) << "the handler sends messages as it lays the video out";
        for (const BOOL hidden : g_seen)
            EXPECT_EQ(hidden, TRUE) << before;
        BOOL after = -1;
        subtitles->GetHideSubtitles(&after);
        EXPECT_EQ(after, before);
    }
    view->Stop();
}
