// The snapshot sheet dialog over a real graph of a playback clip: the cursor
// and the colour swatches at opening, the template editor, the running
// decoders in the text, and key-frame seeking through the player's table
// when the source does not snap.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "framework/threading/singleton.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/graph/filter_director.h"
#include "player/library/snapshot_dialog.h"
#include "player/playback/player.h"
#include "player/playback/player_handler.h"
#include "player/playback/testing/null_handler_view.h"
#include "player/playback/testing/playback_rig.h"
#include "player/settings/page_index.h"

using namespace OvMMPlayer;

namespace {

using OvMMPlayer::Option::kVideoPage;
constexpr int kTimeMargin = 58;
constexpr int kFileInfo = 52;
constexpr int kColumns = 44;
constexpr int kRows = 45;
constexpr int kFontColor = 55;

// Wine's null renderer (qedit): a filter without IKeyFrameSetting.
constexpr CLSID kNullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};

class SheetView : public NullHandlerView {
public:
    Player::Player* GetPlayer() const override { return player.get(); }
    const std::wstring& GetMediaPath() const override { return path; }
    void ShowMouseCursor(bool force) override { cursorShown += force ? 1 : 0; }
    std::unique_ptr<Player::Player> player;
    std::wstring path;
    int cursorShown = 0;
};

class SnapshotDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.path = PlaybackTest::ClipPath(L"keys.avi");
        ASSERT_TRUE(rig.Open(view.path));
        view.player = rig.MakePlayer();
        ASSERT_NE(view.player, nullptr);
    }
    void TearDown() override { view.player.reset(); }

    PlaybackTest::Rig rig;
    SheetView view;
    PlayerHandler handler{&view};
};

TEST_F(SnapshotDialogTest, OpensWithCursorAndSwatchesAndEditsATemplateOfTheRunningDecoders)
{
    rig.SetText(kVideoPage, kFileInfo, L"V=%VIDEO_CODEC% A=%AUDIO_CODEC%");
    rig.SetOption(kVideoPage, kFontColor, RGB(10, 200, 30));
    CSnapShotDialog dialog(&handler);
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.ShowWindow(SW_HIDE);
    EXPECT_EQ(view.cursorShown, 1);
    auto* swatch = dynamic_cast<CColorButton*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog.m_hWnd, IDC_SS_COLOR)));
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->GetColor(), RGB(10, 200, 30));

    // The clip's video is MPEG-4 part 2, its sound PCM.
    const std::wstring text = dialog.ExpandTemplate(320, 240);
    EXPECT_EQ(text.find(L"V= A="), std::wstring::npos) << text;
    EXPECT_NE(text.find(L"A=PCM"), std::wstring::npos) << text;

    DialogTest::ModalDriver driver({[](HWND editor) {
        ::SetDlgItemTextW(editor, 1574, L"%SRCNAME%\r\n%VIDEO_WIDTH%");
        ::SendMessageW(editor, WM_COMMAND, IDOK, 0);
    }});
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SS_FILE_INFO_EDIT, BN_CLICKED), 0);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(dialog.Template(), L"%SRCNAME%\r\n%VIDEO_WIDTH%");
    EXPECT_EQ(dialog.ExpandTemplate(320, 240), L"keys.avi\r\n320");
    dialog.DestroyWindow();
}

TEST_F(SnapshotDialogTest, KeyFrameSeekFallsBackToThePlayersTable)
{
    ASSERT_GT(view.player->GetKeyFrameCount(), 0);  // a key frame every second
    // 2 x 2 frames between 1 s and 9 s: the second is asked for at 3.67 s.
    rig.SetOption(kVideoPage, kColumns, 2);
    rig.SetOption(kVideoPage, kRows, 2);
    rig.SetOption(kVideoPage, kTimeMargin, 1);
    CComPtr<IBaseFilter> plain;
    ASSERT_EQ(S_OK, plain.CoCreateInstance(kNullRenderer));
    Singleton<Util::FilterDirector>::Instance()->SetSourceFilter(plain);
    CSnapShotDialog dialog(&handler);
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.ShowWindow(SW_HIDE);
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(dialog.IsBuilding());
    dialog.SendMessage(CSnapShotDialog::kNextFrame);
    ASSERT_EQ(dialog.RequestedTimes().size(), 2u);
    EXPECT_NEAR(dialog.RequestedTimes()[1], 8.0 / 3 + 1, 0.01);
    CComPtr<IGraphBuilder2> graph = Singleton<Util::FilterDirector>::Instance()->GetGraph();
    // On the key frame after the third whole second, not at 3.67 s.
    const LONGLONG at = PlaybackTest::SeekingPosition(graph);
    const LONGLONG* keys = view.player->GetKeyFrames();
    const int count = view.player->GetKeyFrameCount();
    EXPECT_NE(std::find(keys, keys + count, at), keys + count) << at;
    EXPECT_GE(at, 29999999);
    EXPECT_LE(at, 40000000);
    dialog.DestroyWindow();
}

}  // namespace
