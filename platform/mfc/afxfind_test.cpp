#include "platform/mfc/afxfind.h"

#include <gtest/gtest.h>

#include <map>

TEST(CFileFind, WalksFolderAndReportsFiles)
{
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    CString dir;
    dir.Format(L"%svaz_mfc_find_%lu", tmp, GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(dir, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    CreateDirectoryW(dir + L"\\sub", nullptr);
    for (const wchar_t* name : {L"a.txt", L"b.tar.gz"}) {
        HANDLE h = CreateFileW(dir + L"\\" + name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(h, "12345", name[0] == L'a' ? 5 : 2, &put, nullptr);
        CloseHandle(h);
    }

    std::map<CString, ULONGLONG> sizes;
    std::map<CString, CString> paths, titles;
    int dots = 0, dirs = 0;
    CFileFind finder;
    BOOL more = finder.FindFile(dir + L"\\*.*");
    ASSERT_TRUE(more);
    for (int guard = 0; more && guard < 20; ++guard) {
        more = finder.FindNextFile();
        if (finder.IsDots()) {
            ++dots;
            continue;
        }
        if (finder.IsDirectory())
            ++dirs;
        sizes[finder.GetFileName()] = finder.GetLength();
        paths[finder.GetFileName()] = finder.GetFilePath();
        titles[finder.GetFileName()] = finder.GetFileTitle();
        FILETIME ft;
        EXPECT_TRUE(finder.GetLastWriteTime(&ft));
    }
    EXPECT_EQ(2, dots);
    EXPECT_EQ(1, dirs);
    ASSERT_EQ(3u, sizes.size());
    EXPECT_EQ(5u, sizes[L"a.txt"]);
    EXPECT_EQ(2u, sizes[L"b.tar.gz"]);
    EXPECT_EQ(dir + L"\\a.txt", paths[L"a.txt"]);
    EXPECT_STREQ(L"b.tar", titles[L"b.tar.gz"]);
    EXPECT_EQ(dir, finder.GetRoot());
    finder.Close();

    EXPECT_FALSE(finder.FindFile(dir + L"\\*.none"));
    EXPECT_FALSE(finder.FindNextFile());

    DeleteFileW(dir + L"\\a.txt");
    DeleteFileW(dir + L"\\b.tar.gz");
    RemoveDirectoryW(dir + L"\\sub");
    RemoveDirectoryW(dir);
}
