// The view's simple open windows reached by the player's commands: made once,
// kept while hidden, recentred and refilled only when the remembered folder
// changed, sharing that folder with the media file dialog; a file opens and plays.
#include "player/app/testing/app_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/files/files.h"
#include "framework/system/folders.h"
#include "framework/testutil/program_copy.h"
#include "player/app/open_dialogs/media_file_dialog.h"
#include "player/app/open_dialogs/simple_open_dialog.h"
#include "player/app/ov_player_app.h"
#include "player/app/play_view.h"
#include "player/app/testing/view_frame.h"
#include "player/settings/page.h"
#include "player/settings/values.h"

using AppTest::PumpUntil;
using AppTest::TextOf;

namespace {

// Sent as the WM_COMMAND id: this one brings up window 0 of GetSimpleOpenDialog, the next one
// window 1.
constexpr int kShowSimpleOpen = 0x1204;
constexpr int kShowSimpleOpenSubtitle = 0x1206;

// Adds to the view fixture a loaded language document, no settings file left over, and option
// value 9 of page 0 switched on for the length of a test.
class SimpleOpenToggles : public AppTest::ViewFrameTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because view is used from here on.
        AppTest::ViewFrameTest::SetUp();
        // The option tree comes with the language document, from the program folder.
        InitProgramFolder();
        // Writes the document that the next step loads by name, so the test does not depend on
        // what the lang folder already holds.
        ExtractResourceToFile(kLanguageResourceId, L"LANGUAGE", GetProgramFilePath(L"lang\\korean.xml").c_str());
        ASSERT_TRUE(view->LoadLanguageDocument(L"korean.xml"));
        ::DeleteFileW(GetDataFilePath(L"VazPlayer.ini").c_str());
        // The value is found by number only; the cast gives null for a value of another type, and
        // the assertion then stops the set-up.
        latest_ = dynamic_cast<OvMMPlayer::Option::ValueBool*>(view->GetDirector()->GetPage(0)->GetValue(9));
        ASSERT_NE(latest_, nullptr);
        kept_ = latest_->Get();
        latest_->Set(true);  // "StartLatestPos"
    }
    void TearDown() override
    {
        // An assertion in SetUp can stop it before latest_ is set, and TearDown still runs, so
        // null has to be allowed.
        if (latest_)
            latest_->Set(kept_);
        AppTest::ViewFrameTest::TearDown();
    }
    // SendMessage returns after the view has handled the command, so a test can check the result
    // at once.
    void Command(int id) { view->SendMessage(WM_COMMAND, id, 0); }
    // The midpoint in screen coordinates, comparable between any two windows. Halves are dropped:
    // edges 100 and 201 give 150.
    static POINT Centre(HWND window)
    {
        RECT r;
        GetWindowRect(window, &r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // Points into the view's option tree and is not owned here.
    OvMMPlayer::Option::ValueBool* latest_ = nullptr;
    bool kept_ = false;
};

// Takes the subtitle window through making, a repeated command, hiding and showing again, then
// checks that the media window is a separate one.
TEST_F(SimpleOpenToggles, EachCommandMakesItsWindowOnceAndShowsItCentredAgain)
{
    EXPECT_EQ(nullptr, view->GetSimpleOpenDialog(0));
    EXPECT_EQ(nullptr, view->GetSimpleOpenDialog(1));
    Command(kShowSimpleOpenSubtitle);
    CSimpleOpenDialog* subtitles = view->GetSimpleOpenDialog(1);
    ASSERT_NE(subtitles, nullptr);
    const HWND window = subtitles->GetSafeHwnd();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(CSimpleFileListCtrl::kSubtitleFiles, subtitles->GetList().GetMode());
    EXPECT_EQ(nullptr, view->GetSimpleOpenDialog(0));
    Command(kShowSimpleOpenSubtitle);
    EXPECT_EQ(subtitles, view->GetSimpleOpenDialog(1));
    // The handle is compared as well as the object, since one object could have destroyed its
    // window and made another.
    EXPECT_EQ(window, subtitles->GetSafeHwnd());

    // Hidden, then shown over the view where it is now.
    view->ShowSimpleOpenSubtitleDialog(0);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(subtitles, view->GetSimpleOpenDialog(1));
    // Moves without resizing, so a position kept from the first showing would now be off centre.
    SetWindowPos(hwnd, nullptr, 260, 180, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Command(kShowSimpleOpenSubtitle);
    EXPECT_TRUE(IsWindowVisible(window));
    const POINT shown = Centre(window), under = Centre(view->m_hWnd);
    // Odd and even sizes cannot share an exact centre, hence the one pixel allowed.
    EXPECT_LE(std::abs(shown.x - under.x), 1);
    EXPECT_LE(std::abs(shown.y - under.y), 1);

    Command(kShowSimpleOpen);
    ASSERT_NE(view->GetSimpleOpenDialog(0), nullptr);
    EXPECT_EQ(CSimpleFileListCtrl::kMediaFiles, view->GetSimpleOpenDialog(0)->GetList().GetMode());
    EXPECT_NE(window, view->GetSimpleOpenDialog(0)->GetSafeHwnd());
    view->ShowSimpleOpenDialog(0);
    view->ShowSimpleOpenSubtitleDialog(0);
}

// Passes the remembered folder from the setting to the window, to the file dialog and back, and
// lastly from a played file to the setting.
TEST_F(SimpleOpenToggles, TheRememberedFolderIsSharedWithTheFileDialogAndAFilePlays)
{
    const std::filesystem::path first = ProgramCopy::FreshTempFolder(L"simple_first");
    const std::filesystem::path second = ProgramCopy::FreshTempFolder(L"simple_second");
    std::error_code ec;
    std::filesystem::copy_file(AppTest::Clip(L"app_clip.avi"), second / L"app_clip.avi", ec);
    ASSERT_FALSE(ec);
    // The first folder gets only a subfolder, no clip, so finding the clip later proves that the
    // list moved to the second.
    std::filesystem::create_directories(first / L"inner");
    SetLastOpenFolder(first.wstring());

    Command(kShowSimpleOpen);
    CSimpleOpenDialog* dialog = view->GetSimpleOpenDialog(0);
    ASSERT_NE(dialog, nullptr);
    CSimpleFileListCtrl& list = dialog->GetList();
    EXPECT_EQ(first.wstring(), std::wstring(list.GetCurrentFolder()));
    EXPECT_EQ(first.wstring(), TextOf(dialog->GetSafeHwnd()));

    // Shown again with nothing changed: no refill, the selection stays.
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    view->ShowSimpleOpenDialog(0);
    Command(kShowSimpleOpen);
    EXPECT_EQ(1, list.GetNextItem(-1, LVNI_SELECTED));

    // The file dialog starts there and, after a choice, remembers its own folder.
    {
        // The dialog is never shown. Its result fields are filled as a user's choice would fill
        // them, and leaving the block destroys it.
        CMediaFileDialog files(TRUE, false, nullptr);
        EXPECT_STREQ(first.wstring().c_str(), files.m_ofn.lpstrInitialDir);
        const std::wstring chosen = (second / L"app_clip.avi").wstring();
        wcscpy(files.m_ofn.lpstrFile, chosen.c_str());
        // The offset is the index of the file name in the path: in "C:\a\b.avi" the last backslash
        // is at 4, so it is 5.
        files.m_ofn.nFileOffset = static_cast<WORD>(chosen.find_last_of(L'\\') + 1);
    }
    view->ShowSimpleOpenDialog(0);
    Command(kShowSimpleOpen);
    EXPECT_EQ(second.wstring(), std::wstring(list.GetCurrentFolder()));

    // A file closes the window and plays; its folder is remembered.
    SetLastOpenFolder(first.wstring());
    // Searched by name, since other rows may stand before the clip.
    int row = -1;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemText(i, 0) == L"app_clip.avi")
            row = i;
    ASSERT_GE(row, 0);
    list.ActivateRow(row);
    // Closing and opening may finish after ActivateRow returns, so both are waited for with a time
    // limit.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(dialog->GetSafeHwnd()); }, 5000));
    EXPECT_TRUE(PumpUntil([&] { return TextOf(hwnd) == L"app_clip.avi"; }, 20000)) << TextOf(hwnd).c_str();
    // The setting was put back to the first folder above, so only playing the file can have
    // changed it.
    EXPECT_EQ(second.wstring(), GetLastOpenFolder());
    // The clip is closed before its folder is removed, as an open file would block the removal.
    view->Close(false);
    std::filesystem::remove_all(first, ec);
    std::filesystem::remove_all(second, ec);
}

}  // namespace
