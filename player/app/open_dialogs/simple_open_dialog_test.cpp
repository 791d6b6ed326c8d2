// The simple open window over a folder the test makes: what it lists per
// mode and in which order, and what a click, Enter or a call opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/system/folders.h"
#include "framework/testutil/temp_folder_test.h"
#include "player/app/open_dialogs/media_file_dialog.h"
#include "player/app/open_dialogs/open_dialogs_res.h"
#include "player/app/open_dialogs/simple_open_dialog.h"

namespace {

// A floppy A:, the system's C:, a removable E: without a medium and a CD-ROM Y:.
std::vector<std::wstring> FakeRoots()
{
    return {L"A:\\", L"C:\\", L"E:\\", L"Y:\\"};
}
UINT FakeType(const wchar_t* root)
{
    switch (towupper(root[0])) {
    case L'A':
    case L'E': return DRIVE_REMOVABLE;
    case L'Y': return DRIVE_CDROM;
    default: return DRIVE_FIXED;
    }
}
const CSimpleFileListCtrl::DriveQueries kFakeDrives = {FakeRoots, FakeType};

struct Listed {
    int kind;
    std::wstring name;
    std::wstring size;
};

class SimpleOpenTest : public TempFolderTest {
protected:
    SimpleOpenTest() : TempFolderTest(L"simple_open") {}
    void SetUp() override
    {
        TempFolderTest::SetUp();
        ::DeleteFileW(GetDataFilePath(L"VazPlayer.ini").c_str());
        CSimpleFileListCtrl::SetDriveQueries(&kFakeDrives);
        folder_ = dir_ / L"shows";
        std::filesystem::create_directories(folder_ / L"b season");
        std::filesystem::create_directories(folder_ / L"A season");
        std::filesystem::create_directories(folder_ / L"secret");
        Write(L"small.avi", 500);
        Write(L"Middle.mkv", 1536);
        Write(L"big.mp4", 5242880);
        Write(L"episode.srt", 20);
        Write(L"notes.txt", 20);
        Write(L"readme.doc", 20);
        Write(L"noextension", 20);
        Write(L"hidden.avi", 20);
        ::SetFileAttributesW((folder_ / L"hidden.avi").c_str(), FILE_ATTRIBUTE_HIDDEN);
        ::SetFileAttributesW((folder_ / L"secret").c_str(), FILE_ATTRIBUTE_HIDDEN);
    }
    void TearDown() override
    {
        for (auto& dialog : dialogs_)
            if (dialog->GetSafeHwnd())
                dialog->DestroyWindow();
        dialogs_.clear();
        CSimpleFileListCtrl::SetDriveQueries(nullptr);
        TempFolderTest::TearDown();
    }
    void Write(const wchar_t* name, size_t bytes)
    {
        std::ofstream(folder_ / name, std::ios::binary) << std::string(bytes, 'x');
    }
    CSimpleOpenDialog& Open(int mode)
    {
        dialogs_.push_back(std::make_unique<CSimpleOpenDialog>(mode, nullptr));
        EXPECT_TRUE(dialogs_.back()->Create());
        return *dialogs_.back();
    }
    static std::vector<Listed> Rows(CSimpleFileListCtrl& list)
    {
        std::vector<Listed> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back({list.GetRowKind(i), list.GetItemText(i, 0).GetString(), list.GetItemText(i, 1).GetString()});
        return rows;
    }
    static int RowNamed(CSimpleFileListCtrl& list, const wchar_t* name)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == name)
                return i;
        return -1;
    }
    static void Pump()
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
    }
    static std::wstring Caption(CWnd& window)
    {
        CString text;
        window.GetWindowText(text);
        return text.GetString();
    }

    std::filesystem::path folder_;
    std::vector<std::unique_ptr<CSimpleOpenDialog>> dialogs_;
};

// The drives as the fake lists them: no floppy A:, C: with its label if any.
void ExpectDrives(const std::vector<Listed>& rows, size_t from)
{
    ASSERT_EQ(rows.size(), from + 3);
    EXPECT_EQ(L"C:", rows[from].name.substr(0, 2));
    EXPECT_EQ(L"E:", rows[from + 1].name);  // no medium: the letter alone
    EXPECT_EQ(L"Y:", rows[from + 2].name);
    for (size_t i = from; i < rows.size(); ++i) {
        EXPECT_EQ(CSimpleFileListCtrl::kDriveRow, rows[i].kind);
        EXPECT_TRUE(rows[i].size.empty());
    }
}

TEST_F(SimpleOpenTest, ListsParentFoldersKnownFilesAndDrivesInOrderPerMode)
{
    struct Case {
        int mode;
        std::vector<Listed> expected;
    };
    const Case cases[] = {
        {CSimpleFileListCtrl::kMediaFiles,
         {{0, L"..", L""},
          {1, L"A season", L""},
          {1, L"b season", L""},
          {2, L"Middle.mkv", L"1.50 KB"},
          {2, L"big.mp4", L"5.00 MB"},
          {2, L"small.avi", L"500"}}},
        {CSimpleFileListCtrl::kSubtitleFiles,
         {{0, L"..", L""}, {1, L"A season", L""}, {1, L"b season", L""}, {2, L"episode.srt", L"20"},
          {2, L"notes.txt", L"20"}}},
    };
    for (const Case& c : cases) {
        CSimpleOpenDialog& dialog = Open(c.mode);
        CSimpleFileListCtrl& list = dialog.GetList();
        // A new window lists the drives only.
        ExpectDrives(Rows(list), 0);
        list.FillFolder((folder_.wstring() + L"\\\\").c_str());
        const std::vector<Listed> rows = Rows(list);
        ASSERT_GE(rows.size(), c.expected.size()) << "mode " << c.mode;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(c.expected[i].kind, rows[i].kind) << "mode " << c.mode << " row " << i;
            EXPECT_EQ(c.expected[i].name, rows[i].name) << "mode " << c.mode << " row " << i;
            EXPECT_EQ(c.expected[i].size, rows[i].size) << "mode " << c.mode << " row " << i;
        }
        ExpectDrives(rows, c.expected.size());
        // The folder without its trailing backslashes names the window; row 0 is chosen.
        EXPECT_EQ(folder_.wstring(), Caption(dialog));
        EXPECT_EQ(folder_.wstring(), std::wstring(list.GetCurrentFolder()));
        EXPECT_EQ(0, list.GetNextItem(-1, LVNI_SELECTED));
        const size_t lastFile = c.expected.size() - 1;
        EXPECT_EQ((folder_ / c.expected[lastFile].name).wstring(), std::wstring(list.GetItemText(lastFile, 3)));
        CRect row;
        list.GetItemRect(0, &row, LVIR_BOUNDS);
        EXPECT_EQ(CSimpleFileListCtrl::kRowHeight, row.Height());
    }
}

TEST_F(SimpleOpenTest, FileSizesAreShortenedByTheirUnit)
{
    const std::pair<LONGLONG, const wchar_t*> cases[] = {
        {0, L"0"},
        {-5, L"-5"},
        {1023, L"1023"},
        {1024, L"1.00 KB"},
        {1536, L"1.50 KB"},
        {5242880, L"5.00 MB"},
        {3LL << 30, L"3.00 GB"},
        {(1LL << 40) + (1LL << 39), L"1.50 TB"},
        {1LL << 50, L""},
    };
    for (const auto& [size, text] : cases)
        EXPECT_EQ(std::wstring(text), std::wstring(CSimpleFileListCtrl::FormatFileSize(size))) << size;
}

TEST_F(SimpleOpenTest, FoldersAndDrivesOpenInPlaceWhileAFileOrADiscClosesTheWindow)
{
    CSimpleOpenDialog& dialog = Open(CSimpleFileListCtrl::kMediaFiles);
    CSimpleFileListCtrl& list = dialog.GetList();
    dialog.ShowWindow(SW_SHOW);
    list.FillFolder(folder_.wstring().c_str());

    // A folder lists itself, and ".." leads back to the real parent.
    list.ActivateRow(RowNamed(list, L"A season"));
    EXPECT_EQ((folder_ / L"A season").wstring(), Caption(dialog));
    list.ActivateRow(RowNamed(list, L".."));
    EXPECT_EQ(folder_.wstring(), std::wstring(list.GetCurrentFolder()));
    EXPECT_EQ((folder_ / L"small.avi").wstring(), std::wstring(list.GetItemText(RowNamed(list, L"small.avi"), 3)));

    // One click on a folder's row opens it.
    CRect row;
    ASSERT_TRUE(list.GetItemRect(RowNamed(list, L"b season"), &row, LVIR_LABEL));
    const LPARAM at = MAKELPARAM(row.left + 40, row.CenterPoint().y);
    list.SendMessage(WM_MOUSEMOVE, 0, at);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    list.SendMessage(WM_LBUTTONUP, 0, at);
    Pump();
    EXPECT_EQ((folder_ / L"b season").wstring(), std::wstring(list.GetCurrentFolder()));

    // Enter reaches the list past the dialog and opens the selected row.
    list.SetFocus();
    list.SetItemState(RowNamed(list, L".."), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
    list.PostMessage(WM_KEYUP, VK_RETURN, 0xC0000001);
    Pump();
    EXPECT_EQ(folder_.wstring(), std::wstring(list.GetCurrentFolder()));
    EXPECT_TRUE(dialog.IsWindowVisible());

    // A drive that cannot be read lists the drives alone, with no folder named.
    list.ActivateRow(RowNamed(list, L"E:"));
    EXPECT_TRUE(list.GetCurrentFolder().IsEmpty());
    EXPECT_EQ(L"", Caption(dialog));
    ExpectDrives(Rows(list), 0);

    // A CD-ROM drive closes (hides) the window and keeps the list.
    list.ActivateRow(RowNamed(list, L"Y:"));
    Pump();
    EXPECT_FALSE(dialog.IsWindowVisible());
    ASSERT_TRUE(dialog.GetSafeHwnd());
    EXPECT_EQ(3, list.GetItemCount());

    // A file closes it too and is remembered by its folder.
    dialog.ShowWindow(SW_SHOW);
    list.FillFolder(folder_.wstring().c_str());
    list.ActivateRow(RowNamed(list, L"big.mp4"));
    Pump();
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_EQ(folder_.wstring(), GetLastOpenFolder());
}

TEST_F(SimpleOpenTest, KeysMoveTheSelectionWithinTheRows)
{
    CSimpleOpenDialog& dialog = Open(CSimpleFileListCtrl::kSubtitleFiles);
    CSimpleFileListCtrl& list = dialog.GetList();
    list.FillFolder(folder_.wstring().c_str());
    list.SelectPrevious();
    EXPECT_EQ(0, list.GetNextItem(-1, LVNI_SELECTED));
    list.SelectNext();
    list.SelectNext();
    EXPECT_EQ(2, list.GetNextItem(-1, LVNI_SELECTED));
    const int last = list.GetItemCount() - 1;
    for (int i = 0; i < last + 2; ++i)
        list.SelectNext();
    EXPECT_EQ(last, list.GetNextItem(-1, LVNI_SELECTED));
    EXPECT_EQ(LVIS_FOCUSED, list.GetItemState(last, LVIS_FOCUSED));
}

TEST_F(SimpleOpenTest, RestingOnTheEdgeRowsScrollsOneRowAtATime)
{
    for (int i = 0; i < 40; ++i)
        Write((L"clip" + std::to_wstring(100 + i) + L".avi").c_str(), 10);
    CSimpleOpenDialog& dialog = Open(CSimpleFileListCtrl::kMediaFiles);
    CSimpleFileListCtrl& list = dialog.GetList();
    dialog.ShowWindow(SW_SHOW);
    list.FillFolder(folder_.wstring().c_str());
    const int perPage = list.GetCountPerPage();
    ASSERT_LT(perPage, list.GetItemCount());
    ASSERT_EQ(0, list.GetTopIndex());
    auto restOn = [&](int row) {
        CRect bounds;
        list.GetItemRect(row, &bounds, LVIR_BOUNDS);
        NMLISTVIEW hover{};
        hover.hdr.hwndFrom = list.m_hWnd;
        hover.hdr.idFrom = IDC_SIMPLE_FILE_LIST;
        hover.hdr.code = LVN_HOTTRACK;
        hover.iItem = -1;
        hover.ptAction = CPoint(bounds.left + 40, bounds.top + 2);
        dialog.SendMessage(WM_NOTIFY, IDC_SIMPLE_FILE_LIST, reinterpret_cast<LPARAM>(&hover));
    };
    // The last row in view brings the next one in; the first brings the one above.
    restOn(perPage - 1);
    EXPECT_EQ(1, list.GetTopIndex());
    restOn(list.GetTopIndex() + perPage - 1);
    EXPECT_EQ(2, list.GetTopIndex());
    restOn(list.GetTopIndex());
    EXPECT_EQ(1, list.GetTopIndex());
    // A row in the middle moves nothing but the next row's view, already there.
    restOn(list.GetTopIndex() + 2);
    EXPECT_EQ(1, list.GetTopIndex());
}

}  // namespace
