// The play view's options window: made on first need, shown on a page, and
// the play history cleared by "Close" only when none is kept, and the page
// buttons that open the view's own windows.
#include <gtest/gtest.h>

#include "player/app/command_record.h"
#include "player/app/play_view.h"
#include "player/dialogs/settings/message_box.h"
#include "player/dialogs/settings/settings_dialogs_res.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/library/media_history.h"
#include "framework/system/folders.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/values.h"
#include "player/video/pixel_shader_dialog.h"

using namespace DialogTest;

namespace {

// A data folder of the test's own, so the view's media database is a fresh file.
struct OwnDataFolder {
    OwnDataFolder()
    {
        folder = OptionTest::TempFolder() + L"\\options_history";
        ::CreateDirectoryW(folder.c_str(), nullptr);
        ::DeleteFileW((folder + L"\\" + OvMMPlayer::MediaHistoryManager::kFileName).c_str());
        SetDataFolder(folder);
    }
    ~OwnDataFolder() { SetDataFolder(L""); }
    std::wstring folder;
};

}  // namespace

TEST(PlayViewOptions, CloseClearsTheHistoryWhenNoneIsKeptAndEscapeDoesNot)
{
    OptionTest::ClearOptionKeys();
    OwnDataFolder data;
    CPlayView view;
    view.GetPlayerHandler()->OnStartup();
    OvMMPlayer::MediaHistoryManager* history = view.GetPlayerHandler()->GetMediaHistory();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(history->SetCurrentMedia(L"C:\\clips\\a.avi", L"00112233445566778899AABBCCDDEEFF"));
    ASSERT_TRUE(history->GetHistory()->Touch(L"C:\\clips\\a.avi", 10));
    ASSERT_EQ(history->GetHistory()->GetCount(), 1);
    ASSERT_TRUE(view.GetDirector()->BuildPages());
    // Made on first use, hidden until shown.
    CDlgSettingFrame* frame = view.GetSettingFrame();
    ASSERT_NE(frame->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(frame->IsWindowVisible());

    view.ShowSettingFrame(2);
    ASSERT_NE(frame->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(frame->GetCurrentTreeItem(), 2);
    auto* kept = dynamic_cast<OvMMPlayer::Option::ValueInt*>(
        view.GetDirector()->GetValue(4, OvMMPlayer::Option::PagePlay::kHistoryNum));
    ASSERT_NE(kept, nullptr);
    kept->Set(0);

    // Escape in the page hides the window and keeps the history.
    ::SendMessageW(frame->GetPageDialog(2)->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_EQ(history->GetHistory()->GetCount(), 1);

    view.ShowSettingFrame(-1);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(frame->GetCurrentTreeItem(), 2);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FRAME_CLOSE, BN_CLICKED), 0);
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_EQ(history->GetHistory()->GetCount(), 0);

    ASSERT_TRUE(history->GetHistory()->Touch(L"C:\\clips\\a.avi", 10));
    kept->Set(5);
    view.ShowSettingFrame(4);
    EXPECT_EQ(frame->GetCurrentTreeItem(), 4);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FRAME_CLOSE, BN_CLICKED), 0);
    EXPECT_EQ(history->GetHistory()->GetCount(), 1);
}

TEST(PlayViewOptions, ASettingsFileHandedInIsImportedOnlyWhenTheUserAgrees)
{
    OptionTest::ClearOptionKeys();
    CPlayView view;
    ASSERT_TRUE(view.GetDirector()->BuildPages());
    auto* kept = dynamic_cast<OvMMPlayer::Option::ValueInt*>(
        view.GetDirector()->GetValue(4, OvMMPlayer::Option::PagePlay::kHistoryNum));
    const std::wstring path = OptionTest::TempFolder() + L"\\handed_in.xfg";
    kept->Set(7);
    ASSERT_TRUE(view.GetSettingFrame()->ExportSettings(path.c_str()));

    std::vector<std::wstring> asked;
    for (int answer : {IDCANCEL, IDOK}) {
        SetMessageBoxHandler([&](int kind, const wchar_t*, const wchar_t* message) {
            EXPECT_EQ(kind, 2);
            asked.push_back(message);
            return answer;
        });
        kept->Set(3);
        CommandRecord record;
        ASSERT_TRUE(record.MatchWord(L"-lc"));
        record.SetArgument(path.c_str());
        EXPECT_TRUE(record.Execute(&view));
        EXPECT_EQ(kept->Get(), answer == IDOK ? 7 : 3);
    }
    SetMessageBoxHandler(nullptr);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].find(path), std::wstring::npos);  // the box names the file
}

TEST(PlayViewOptions, LanguageChosenOnTheGeneralPageIsKeptInTheRebuiltOptions)
{
    OptionTest::ClearOptionKeys();
    CPlayView view;
    ASSERT_TRUE(view.LoadLanguageDocument(L"korean.xml"));  // and with it the options
    // Stored as another file, which the rebuilt options read back.
    auto* stored = dynamic_cast<OvMMPlayer::Option::ValueString*>(
        view.GetDirector()->GetValue(0, OvMMPlayer::Option::PageGeneral::kLangFile));
    ASSERT_NE(stored, nullptr);
    stored->FromString(L"before.xml");
    view.GetDirector()->SaveRegistry();
    view.ShowSettingFrame(0);
    CDlgSettingFrame* frame = view.GetSettingFrame();
    CWnd* page = frame->GetPageDialog(0);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetSafeHwnd(), nullptr);
    HWND list = ::GetDlgItem(page->m_hWnd, 1653);
    ASSERT_NE(list, nullptr);
    const LRESULT at = ::SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(L"korean.xml"));
    ASSERT_GE(at, 0);
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // The switch rebuilds every page and value the page was showing.
    ::SendMessageW(page->m_hWnd, WM_COMMAND, MAKEWPARAM(1653, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    auto* language = dynamic_cast<OvMMPlayer::Option::ValueString*>(
        view.GetDirector()->GetValue(0, OvMMPlayer::Option::PageGeneral::kLangFile));
    ASSERT_NE(language, nullptr);
    EXPECT_STREQ(language->Get().GetString(), L"korean.xml");
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FRAME_CLOSE, BN_CLICKED), 0);
}

TEST(PlayViewOptions, VideoPagesPixelShaderButtonShowsTheShaderDialog)
{
    OptionTest::ClearOptionKeys();
    CPlayView view;
    ASSERT_TRUE(view.GetDirector()->BuildPages());
    view.ShowSettingFrame(3);
    CDialog* page = view.GetSettingFrame()->GetPageDialog(3);
    ASSERT_NE(page, nullptr);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(1699, BN_CLICKED), 0);
    ASSERT_NE(view.GetPixelShaderDialog(), nullptr);
    EXPECT_TRUE(view.GetPixelShaderDialog()->IsWindowVisible());
}
