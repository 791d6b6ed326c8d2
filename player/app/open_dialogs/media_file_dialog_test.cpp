// The media file dialog's filters, buffer and remembered folder, and the
// folder browser's answer, with the dialogs built but not shown.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <filesystem>

#include "framework/system/folders.h"
#include "framework/text/media_files.h"
#include "player/app/open_dialogs/media_file_dialog.h"

namespace {

class MediaFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ::DeleteFileW(GetDataFilePath(L"VazPlayer.ini").c_str()); }
    void TearDown() override { SetBrowseForFolderFunction(nullptr); }
};

// Chooses a file the way the dialog leaves it: the buffer holds the path.
void Choose(CMediaFileDialog& dialog, const wchar_t* path)
{
    wcscpy(dialog.m_ofn.lpstrFile, path);
    dialog.m_ofn.nFileOffset = static_cast<WORD>(wcsrchr(path, L'\\') - path + 1);
}

TEST_F(MediaFileDialogTest, RemembersTheChosenFilesFolder)
{
    {
        CMediaFileDialog dialog(TRUE, false, nullptr);
        EXPECT_EQ(CMediaFileDialog::kFileBufferChars, dialog.m_ofn.nMaxFile);
        EXPECT_TRUE(dialog.m_ofn.Flags & OFN_ALLOWMULTISELECT);
        ASSERT_NE(nullptr, dialog.m_ofn.lpstrFilter);
        // NUL-separated pairs: a description, then its patterns.
        EXPECT_NE(nullptr, wcsstr(dialog.m_ofn.lpstrFilter + wcslen(dialog.m_ofn.lpstrFilter) + 1, L"*."));
        // "StartLatestPos" is not on without options: the documents folder.
        EXPECT_STREQ(GetMyDocumentsFolder().c_str(), dialog.m_ofn.lpstrInitialDir);
        Choose(dialog, L"D:\\Movies\\a.mkv");
    }
    EXPECT_EQ(L"D:\\Movies", GetLastOpenFolder());
    {
        // The DVD's own filter: no remembered start, but the folder is still kept.
        CMediaFileDialog dvd(TRUE, false, L"IFO File(*.ifo)|*.ifo||");
        EXPECT_EQ(nullptr, dvd.m_ofn.lpstrInitialDir);
        Choose(dvd, L"E:\\VIDEO_TS\\VIDEO_TS.IFO");
    }
    EXPECT_EQ(L"E:\\VIDEO_TS", GetLastOpenFolder());
    {
        // Cancelled: nothing chosen, nothing changes.
        CMediaFileDialog cancelled(TRUE, true, nullptr);
    }
    EXPECT_EQ(L"E:\\VIDEO_TS", GetLastOpenFolder());
}

std::wstring g_pick;
PIDLIST_ABSOLUTE PickStub(BROWSEINFOW*)
{
    return g_pick.empty() ? nullptr : ::ILCreateFromPathW(g_pick.c_str());
}

TEST_F(MediaFileDialogTest, FolderBrowserAnswersOnlyFileSystemFolders)
{
    SetBrowseForFolderFunction(PickStub);
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    const std::wstring temp = std::filesystem::temp_directory_path().wstring();
    g_pick = temp.substr(0, temp.find_last_not_of(L'\\') + 1);
    ShellFolderBrowser chosen(&owner, 0x41);
    EXPECT_EQ(1, chosen.DoModal());
    EXPECT_EQ(g_pick, std::wstring(chosen.GetPath()));
    g_pick.clear();
    ShellFolderBrowser cancelled(&owner, 0x41);
    EXPECT_EQ(2, cancelled.DoModal());
    EXPECT_TRUE(cancelled.GetPath().IsEmpty());
    // No owner: nothing is shown.
    ShellFolderBrowser orphan(nullptr, 0x41);
    EXPECT_EQ(2, orphan.DoModal());

    // The callback follows the selection; an item without a file-system path
    // empties it (Wine gives even the printers folder a path, so the test
    // moves the selection to no item).
    ShellFolderBrowser browser(&owner, 0x41);
    PIDLIST_ABSOLUTE folder = ::ILCreateFromPathW(temp.c_str());
    ShellFolderBrowser::BrowseCallback(nullptr, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(folder),
                                       reinterpret_cast<LPARAM>(&browser));
    EXPECT_FALSE(browser.GetPath().IsEmpty());
    ShellFolderBrowser::BrowseCallback(nullptr, BFFM_SELCHANGED, 0, reinterpret_cast<LPARAM>(&browser));
    EXPECT_TRUE(browser.GetPath().IsEmpty());
    EXPECT_EQ(0, ShellFolderBrowser::BrowseCallback(nullptr, BFFM_INITIALIZED, 0, reinterpret_cast<LPARAM>(&browser)));
    ::ILFree(folder);
    owner.DestroyWindow();
}

}  // namespace
