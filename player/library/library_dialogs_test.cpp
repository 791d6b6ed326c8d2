// The bookmark and capture dialogs over a seeded media database, driven
// modeless with messages; the capture dialog closes without a prompt.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/testutil/temp_folder_test.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "platform/ovavf/frame_capture.h"
#include "player/library/bookmarks.h"
#include "player/library/capture_dialog.h"
#include "player/library/dlg_add_bookmark.h"
#include "player/library/dlg_edit_bookmark.h"
#include "player/library/dlg_update_bookmark.h"
#include "player/library/media_history.h"
#include "player/playback/testing/null_handler_view.h"
#include "player/playback/player.h"
#include "player/playback/player_handler.h"

using namespace OvMMPlayer;

namespace {

// A view with a player and a medium open, as far as the dialogs ask.
class OpenView : public NullHandlerView {
public:
    // The view does not own the player. A test points it at a Player of its own that has to
    // outlive the view's use; until then the view reports none.
    Player::Player* GetPlayer() const override { return player; }
    const std::wstring& GetMediaHash() const override { return hash; }
    const std::wstring& GetMediaPath() const override { return path; }
    Player::Player* player = nullptr;
    std::wstring hash;
    std::wstring path;
};

// CB_GETLBTEXT is given no buffer size, so the entries must stay under 260 characters. An error
// count of -1 skips the loop and gives an empty list.
std::vector<std::wstring> ComboTexts(HWND combo)
{
    std::vector<std::wstring> texts;
    const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t text[260] = {};
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

// Joins the first two columns of each row as name|time, so that one comparison checks both order
// and content.
std::vector<std::wstring> Rows(CListCtrl& list)
{
    std::vector<std::wstring> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        rows.push_back(std::wstring(list.GetItemText(i, 0).GetString()) + L"|" + list.GetItemText(i, 1).GetString());
    return rows;
}

// A control that does not exist also reads as disabled, so a false result alone does not prove
// that it is there.
bool Enabled(CWnd& dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog.m_hWnd, id)) != FALSE;
}

// Seeds the library with three files of two marks each and leaves no medium current. The library
// outlives a single test, so marks are wiped both before and after.
class BookmarkDialogTest : public TempFolderTest {
protected:
    BookmarkDialogTest() : TempFolderTest(L"vaz_bmdlg_") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        handler_.OnStartup();
        library_ = handler_.GetMediaHistory();
        ASSERT_TRUE(library_);
        library_->GetBookmarkMan()->RemoveAll();
        // Three bookmarked files; the middle one is gone from its folder.
        for (const wchar_t* name : {L"alpha.avi", L"beta.avi", L"gamma.avi"}) {
            const std::wstring path = (dir_ / name).wstring();
            std::ofstream(std::filesystem::path(path)) << "x";
            const std::wstring hash = std::wstring(L"HASH_") + name;
            // This stores the path under the hash, which is what lets a bookmark's hash be turned
            // back into a file later.
            library_->SetCurrentMedia(path, hash);
            BookmarkFile* file = library_->GetBookmarkMan()->Add(hash);
            // The later mark is added first, so a list in time order shows that the marks were
            // sorted and not just kept as added.
            file->Add(3725.8, L"late", nullptr, 0);
            file->Add(10, L"early", nullptr, 0);
            paths_.push_back(path);
        }
        library_->ClearCurrentMedia();
        // The file goes only after its rows are written, so the dialog meets a bookmarked file
        // that no longer exists.
        std::filesystem::remove(paths_[1]);
    }
    void TearDown() override
    {
        // The asker is set on the class, not on one dialog, so it would stay in force for later
        // tests.
        CDlgEditBookmark::SetRenameAsker(nullptr);
        library_->GetBookmarkMan()->RemoveAll();
        TempFolderTest::TearDown();
    }

    PlayerHandler handler_;
    MediaHistoryManager* library_ = nullptr;
    std::vector<std::wstring> paths_;
};

TEST_F(BookmarkDialogTest, TheManagerListsPresentFilesAndChangesTheirBookmarks)
{
    CDlgEditBookmark dialog(&handler_);
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(ComboTexts(dialog.Files().m_hWnd), (std::vector<std::wstring>{L"alpha.avi", L"gamma.avi"}));
    EXPECT_EQ(dialog.Files().GetCurSel(), -1);  // no medium open
    EXPECT_FALSE(Enabled(dialog, IDC_EB_ADD));
    EXPECT_FALSE(Enabled(dialog, IDC_EB_EDIT));
    EXPECT_FALSE(Enabled(dialog, IDC_EB_DELETE));

    dialog.SelectFile(1);
    EXPECT_TRUE(Enabled(dialog, IDC_EB_EDIT));
    // The fraction is dropped for display: 3725.8 seconds show as 01:02:05.
    EXPECT_EQ(Rows(dialog.List()), (std::vector<std::wstring>{L"early|00:00:10", L"late|01:02:05"}));

    // Edit: a new name renames; the same or an empty one does nothing.
    static std::wstring answer;
    // The lambda captures nothing and reads the static string instead, so each round of the loop
    // below can change the reply.
    CDlgEditBookmark::SetRenameAsker([](CDlgEditBookmark*, void*, CString& name) {
        name = answer.c_str();
        return true;
    });
    dialog.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // The first two replies must leave the row alone. The apostrophe in the third would end a
    // quoted SQL literal early if the name were pasted into the statement.
    for (const wchar_t* name : {L"", L"late", L"it's later"}) {
        answer = name;
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EB_EDIT, BN_CLICKED), 0);
    }
    EXPECT_EQ(Rows(dialog.List()), (std::vector<std::wstring>{L"early|00:00:10", L"it's later|01:02:05"}));

    // Remove, down to an empty list; the file stays in the box.
    for (int i = 0; i < 2; ++i) {
        // Row 0 is chosen both times, because the remaining mark moves up after the first removal.
        dialog.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EB_DELETE, BN_CLICKED), 0);
    }
    EXPECT_TRUE(Rows(dialog.List()).empty());
    // The file's entry stays findable with no marks left, so the pointer can be used here.
    EXPECT_EQ(library_->GetBookmarkMan()->Find(L"HASH_gamma.avi")->GetCount(), 0);
    EXPECT_EQ(dialog.Files().GetCount(), 2);
    dialog.DestroyWindow();
}

TEST_F(BookmarkDialogTest, TheCurrentMediaIsChosenAndADoubleClickPlaysItsBookmark)
{
    // View and player are declared before the handler that points to them, so they are destroyed
    // after it.
    OpenView view;
    Player::Player player;
    view.player = &player;
    view.hash = L"HASH_gamma.avi";
    view.path = paths_[2];
    PlayerHandler handler(&view);
    handler.OnStartup();
    std::vector<std::wstring> opened;
    // Replaces the real opening of a file: the path is recorded and success reported, so nothing
    // has to be playable.
    handler.SetFileOpener([&](const std::wstring& path, int) {
        opened.push_back(path);
        return true;
    });

    CDlgEditBookmark dialog(&handler);
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(dialog.Files().GetCurSel(), 1);  // gamma, though beta before it was left out
    EXPECT_TRUE(Enabled(dialog, IDC_EB_DELETE));
    ASSERT_EQ(dialog.List().GetItemCount(), 2);
    dialog.List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // The notification carries no row of its own here, so the row to play is given by the
    // selection made just before.
    NMHDR hdr = {dialog.List().m_hWnd, IDC_EB_LIST, static_cast<UINT>(NM_DBLCLK)};
    dialog.SendMessage(WM_NOTIFY, IDC_EB_LIST, reinterpret_cast<LPARAM>(&hdr));
    // Not the open media's graph here: the file is opened to play from the mark.
    EXPECT_EQ(opened, std::vector<std::wstring>{paths_[2]});
    // The mark keeps its fraction although the list shows whole seconds.
    EXPECT_FLOAT_EQ(handler.GetPendingBookmark(), 3725.8f);
    dialog.DestroyWindow();
}


TEST(BookmarkSmallDialogs, AddShowsTheTimeAndFrameEditShowsThePicture)
{
    CDlgAddBookmark add;
    add.SetPosition(3725);
    add.SetName(L"Bookmark 2");
    // The dialog's picture points into these bytes, as the pointer comparison below shows, so they
    // must outlive the dialog.
    auto dib = ovavf::NewPackedDib(160, 90);
    add.SetThumbnail(dib.data(), static_cast<long>(dib.size()));
    ASSERT_TRUE(add.Create(nullptr));
    wchar_t text[64] = {};
    GetDlgItemTextW(add.m_hWnd, IDC_AB_POS, text, 64);
    EXPECT_STREQ(text, L"01:02:05");
    RECT r;
    GetClientRect(GetDlgItem(add.m_hWnd, IDC_AB_PICTURE), &r);
    EXPECT_EQ(r.right, 128);
    EXPECT_EQ(r.bottom, 128);
    // The image static shows the caller's frame.
    auto* picture = dynamic_cast<CImageStatic*>(CWnd::FromHandlePermanent(GetDlgItem(add.m_hWnd, IDC_AB_PICTURE)));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetImage(), reinterpret_cast<const BITMAPINFOHEADER*>(dib.data()));
    SetDlgItemTextW(add.m_hWnd, IDC_AB_NAME, L"my mark");
    add.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(add.GetName(), L"my mark");
    add.DestroyWindow();

    Mark without;
    without.position = 65.9;
    without.name = L"no picture";
    // The mark is handed over by address and has to stay alive while the dialog uses it.
    CDlgUpdateBookmark edit(&without);
    ASSERT_TRUE(edit.Create(nullptr));
    GetDlgItemTextW(edit.m_hWnd, IDC_UB_TIME, text, 64);
    EXPECT_STREQ(text, L"00:01:05");
    GetDlgItemTextW(edit.m_hWnd, IDC_UB_NAME, text, 64);
    EXPECT_STREQ(text, L"no picture");
    EXPECT_FALSE(edit.HasPicture());
    edit.DestroyWindow();
}

TEST(CaptureDialog, ReadsItsOptionsAndKeepsTheFrameCountToItself)
{
    CCaptureDialog dialog(nullptr);
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_FALSE(dialog.GetFolder().IsEmpty());
    EXPECT_EQ(SendDlgItemMessageW(dialog.m_hWnd, IDC_CD_FORMAT, CB_GETCOUNT, 0, 0), 3);
    SetDlgItemTextW(dialog.m_hWnd, IDC_CD_COUNT, L"25");
    EXPECT_EQ(dialog.GetFrameCount(), 25);
    // No video transform filter: neither capture runs.
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CD_CONTINUOUS, BN_CLICKED), 0);
    EXPECT_FALSE(dialog.IsRunning());
    // Closed with a count out of range: no prompt opens over the closing window.
    dialog.ShowWindow(SW_HIDE);
    {
        // Typing it is answered at once.
        DialogTest::ModalDriver typing({[](HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); }});
        // The text change opens the prompt before this call returns, so the driver that answers it
        // has to be in place first.
        SetDlgItemTextW(dialog.m_hWnd, IDC_CD_COUNT, L"0");
    }
    bool prompted = false;
    // Records any box that opens during the close and also answers it, so a failure shows up as a
    // failed check instead of a test that hangs.
    DialogTest::ModalDriver driver({[&](HWND box) {
        prompted = true;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }});
    dialog.DestroyWindow();
    EXPECT_FALSE(prompted);
}

}  // namespace
