// The view's volume and its next and previous steps over a real graph, in the
// skinned frame as the program makes it.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include "player/app/testing/app_test_support.h"
#include "player/app/testing/view_frame.h"
#include "player/playback/player.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/pages/page_audio.h"
#include "player/settings/values.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/skin/skin_section_window.h"
#include "player/ui/widgets/xprogress.h"

using AppTest::Clip;
using AppTest::GraphState;
using AppTest::PumpUntil;

namespace {

class ViewVolume : public AppTest::ViewFrameTest {};

}  // namespace

// The setter moves the skin's volume slider and, with a graph, the player's
// volume; the getter answers the Volume option while it exists.
TEST_F(ViewVolume, SetVolumeMovesTheSliderAndThePlayerAndGetVolumeReadsTheOption)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    CSkinWnd* control = FindSkinSection(view, L"control");
    ASSERT_NE(control, nullptr);
    auto* slider = dynamic_cast<KW::Window::UI::XProgress*>(control->FindWidget(L"volume"));
    ASSERT_NE(slider, nullptr);
    OvMMPlayer::Option::Value* option = OvMMPlayer::Option::GetOptionValue(16, OvMMPlayer::Option::PageAudio::kVolume);
    ASSERT_NE(option, nullptr);

    EXPECT_FALSE(view->SetVolume(30));  // no player: only the slider
    EXPECT_EQ(slider->GetPos(), 30);
    ASSERT_TRUE(view->OpenFile(Clip(L"app_clip.avi").c_str(), false));
    ASSERT_TRUE(PumpUntil([] { return GraphState() == State_Running; }, 10000));
    // Playing, the graph's renderer takes the level.
    EXPECT_TRUE(view->SetVolume(40));
    EXPECT_EQ(slider->GetPos(), 40);
    EXPECT_EQ(view->GetPlayer()->GetVolume(), 40);
    EXPECT_EQ(GraphState(), State_Running);
    int stored = -1;
    ASSERT_TRUE(OvMMPlayer::Player::ReadOptionNumber(16, OvMMPlayer::Option::PageAudio::kVolume, &stored));
    EXPECT_EQ(view->GetVolume(), stored);
    EXPECT_EQ(view->IsMuted(), view->GetPlayerHandler()->GetMute());
    view->Stop();
}

// Without a playlist of more than one entry the steps seek right and left.
TEST_F(ViewVolume, NextAndPreviousSeekWithoutALongerPlaylist)
{
    ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
    OvMMPlayer::PlaylistPeer* playlist = view->GetPlayerHandler()->GetPlaylist();
    ASSERT_NE(playlist, nullptr);
    playlist->Clear();
    ASSERT_TRUE(view->OpenFile(Clip(L"long_mpeg4_pcm.avi").c_str(), false));
    ASSERT_TRUE(PumpUntil([] { return GraphState() == State_Running; }, 10000));
    ASSERT_TRUE(view->Pause());
    ASSERT_TRUE(PumpUntil([] { return GraphState() == State_Paused; }, 5000));
    OvMMPlayer::Player::Player* player = view->GetPlayer();
    const double start = player->GetPosition();
    EXPECT_TRUE(view->Next());
    EXPECT_TRUE(PumpUntil([&] { return player->GetPosition() > start + 0.9; }, 5000)) << player->GetPosition();
    const double ahead = player->GetPosition();
    EXPECT_TRUE(view->Previous());
    EXPECT_TRUE(PumpUntil([&] { return player->GetPosition() < ahead - 0.9; }, 5000)) << player->GetPosition();
    view->Stop();
}
