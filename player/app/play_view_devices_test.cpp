// The view's opens of what is not a file, as the program makes the view:
// without the Flash control, a capture device or digital TV they fail with
// their captions and leave no player. Also what the graph reads of the
// options the view holds.
#include "player/app/play_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "player/app/graph_binding.h"
#include "player/app/main_frame.h"
#include "player/app/player_binding.h"
#include "player/app/testing/app_test_support.h"
#include "player/graph/graph_neighbours.h"
#include "player/settings/values.h"

namespace {

class PlayViewDevicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BindGraphToPlayer();
        BindPlayerToView();
        frame_ = new CMainFrame;
        ASSERT_TRUE(
            frame_->Create(L"", L"VazPlayer", 0x900B0000, CRect(100, 100, 500, 400), nullptr, nullptr, 0, nullptr));
        hwnd_ = frame_->m_hWnd;
        view_ = frame_->GetPlayView();
        dir_ = std::filesystem::temp_directory_path() / (L"vaz_viewdev_" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        EXPECT_TRUE(AppTest::CloseFrame(hwnd_));
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    CMainFrame* frame_ = nullptr;
    HWND hwnd_ = nullptr;
    CPlayView* view_ = nullptr;
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(PlayViewDevicesTest, FlashMovieWithoutTheControlSaysItIsNotInstalled)
{
    const std::filesystem::path movie = dir_ / L"intro.swf";
    const unsigned char header[] = {'F', 'W', 'S', 10, 15, 0, 0, 0, 0x00, 0x00, 24, 2, 0, 0, 0};
    std::ofstream(movie, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof(header));
    EXPECT_FALSE(view_->OpenFile(movie.c_str(), false));
    EXPECT_EQ(std::wstring(view_->GetCaptionText()), L"Error: intro.swf, Shockwave Flash Control not installed");
    EXPECT_EQ(view_->GetPlayer(), nullptr);
    EXPECT_FALSE(view_->IsFlashPlayer());
    EXPECT_FALSE(view_->IsLoading());
}

TEST_F(PlayViewDevicesTest, TelevisionWithoutDevicesOpensNothing)
{
    ASSERT_TRUE(view_->LoadLanguageDocument(L"korean.xml"));  // and with it the options
    auto* capture = static_cast<OvMMPlayer::Option::ValueString*>(OvMMPlayer::Option::GetOptionValue(19, 1));
    ASSERT_TRUE(capture);
    capture->FromString(L"");
    EXPECT_FALSE(view_->OpenWDM(1));
    // A device that is not there: the caption names the capture player and the error.
    capture->FromString(L"@device:sw:{00000000-0000-0000-0000-000000000000}\\absent");
    EXPECT_FALSE(view_->OpenWDM(1));
    EXPECT_EQ(std::wstring(view_->GetCaptionText()).rfind(L"WDM: ", 0), 0u) << view_->GetCaptionText().GetString();
    EXPECT_EQ(view_->GetPlayer(), nullptr);
    // Wine has no system tuning spaces: digital TV cannot open either.
    auto* tuner = static_cast<OvMMPlayer::Option::ValueString*>(OvMMPlayer::Option::GetOptionValue(19, 0));
    ASSERT_TRUE(tuner);
    tuner->FromString(L"@device:sw:{00000000-0000-0000-0000-000000000000}\\tuner");
    EXPECT_FALSE(view_->OpenBDA(1));
    EXPECT_EQ(std::wstring(view_->GetCaptionText()).rfind(L"BDA: ", 0), 0u) << view_->GetCaptionText().GetString();
    EXPECT_EQ(view_->GetPlayer(), nullptr);
    EXPECT_FALSE(view_->IsDVDPlayer());
}

// The decoding method is an integer option: the graph reads any non-zero
// value as multi-threaded, also one whose low byte is 0.
TEST_F(PlayViewDevicesTest, GraphReadsTheDecodingMethodAsAnInteger)
{
    ASSERT_TRUE(view_->LoadLanguageDocument(L"korean.xml"));
    auto* method = dynamic_cast<OvMMPlayer::Option::ValueInt*>(OvMMPlayer::Option::GetOptionValue(4, 17));
    ASSERT_TRUE(method);
    const int kept = method->Get();
    for (int value : {0, 1, 256}) {
        method->Set(value);
        const GraphOptions options = ReadGraphOptions();
        EXPECT_TRUE(options.haveMultiThread);
        EXPECT_EQ(options.multiThreadDecode, value != 0) << value;
    }
    method->Set(kept);
}
