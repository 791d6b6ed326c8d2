// The media file dialog's filters, buffer and remembered folder, with the
// dialogs built but not shown.
#include <gtest/gtest.h>

#include "framework/system/folders.h"
#include "player/app/open_dialogs/media_file_dialog.h"

namespace {

class MediaFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ::DeleteFileW(GetDataFilePath(L"VazPlayer.ini").c_str()); }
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

}  // namespace
