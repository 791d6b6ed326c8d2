// Say-again over a real graph: the subtitle line shown now becomes the
// section the position timer keeps playback in, until the command comes again.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "framework/threading/singleton.h"
#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/graph/filter_director.h"
#include "player/playback/player.h"
#include "platform/ovavf/ovavf_interfaces.h"

using AppTest::Clip;
using AppTest::GraphState;
using AppTest::PumpUntil;
using OvMMPlayer::Util::FilterDirector;

namespace {

CComQIPtr<ovavf::ISubtitleControl, &ovavf::IID_ISubtitleControl> Subtitles()
{
    return Singleton<FilterDirector>::Instance()->GetTransformControl().p;
}

class SayAgain : public AppTest::ViewFrameTest {};

}  // namespace

TEST_F(SayAgain, TheShownLineRepeatsUntilTheCommandComesAgain)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    ASSERT_TRUE(view->OpenFile(Clip(L"app_clip.avi").c_str(), false));
    ASSERT_TRUE(PumpUntil([] { return GraphState() == State_Running; }, 10000));
    OvMMPlayer::Player::Player* player = view->GetPlayer();
    ASSERT_NE(player, nullptr);

    // Without a line on screen the command does nothing.
    BYTE on = 0;
    EXPECT_FALSE(view->RepeatSubtitleLine(&on));
    EXPECT_EQ(on, 0);

    const std::filesystem::path srt = std::filesystem::temp_directory_path() / L"say_again_clip.srt";
    std::ofstream(srt, std::ios::binary) << "1\r\n00:00:01,000 --> 00:00:02,200\r\nhello\r\n";
    ASSERT_NE(Subtitles(), nullptr);
    ASSERT_EQ(Subtitles()->LoadSubtitleFile(CComBSTR(srt.c_str())), S_OK);
    LONGLONG start = 0, stop = 0;
    ASSERT_TRUE(PumpUntil([&] { return Subtitles()->GetCurrentLine(&start, &stop) == S_OK; }, 5000));

    ASSERT_TRUE(view->RepeatSubtitleLine(&on));
    EXPECT_EQ(on, 1);
    EXPECT_TRUE(view->IsSayAgainOn());
    EXPECT_EQ(view->m_subSectionStart, 1000);
    EXPECT_EQ(view->m_subSectionEnd, 2200);
    EXPECT_LT(player->GetPosition(), 1.5);  // back to the line's start second

    // Playback stays inside the line for longer than the rest of the clip.
    double furthest = 0;
    PumpUntil(
        [&] {
            furthest = std::max(furthest, player->GetPosition());
            return false;
        },
        4000);
    EXPECT_EQ(view->GetPlayer(), player);
    EXPECT_LT(furthest, 2.8);

    // The command switches it off; playback goes on past the line.
    view->ExecuteCommand(0x180F);
    EXPECT_FALSE(view->IsSayAgainOn());
    EXPECT_EQ(view->m_subSectionStart, 0);
    EXPECT_EQ(view->m_subSectionEnd, 0);
    EXPECT_TRUE(PumpUntil([&] { return view->GetPlayer() != player || player->GetPosition() > 2.8; }, 5000));
    view->Stop();
    std::filesystem::remove(srt);
}
