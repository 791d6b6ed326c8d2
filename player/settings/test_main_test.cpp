// Test program entry: the option keys live in a private copy of the current
// user's hive. With --portable the program is set up as a portable copy (no
// installation key) and runs only the Portable* tests; without it those are
// skipped, because portable mode is settled once per process.
#include <gtest/gtest.h>
#include <objbase.h>

#include <cstring>
#include <string>

#include "framework/system/folders.h"
#include "player/settings/history_pos_store.h"
#include "player/settings/pages/page_shortcut.h"
#include "player/settings/test_support.h"

int main(int argc, char** argv)
{
    bool portable = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--portable") == 0)
            portable = true;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(filter) = portable ? "Portable*" : ::testing::GTEST_FLAG(filter) + "-Portable*";
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    OptionTest::UsePrivateCurrentUser();
    if (portable)
        InitProgramFolder();
    // Every data file the pages write (presets, settings file, codec lists,
    // resume positions, user key map) lives in this process's own folder.
    // Without a program folder they went to the root of the drive, where any
    // other run of this program on the machine rewrote them under a test.
    const std::wstring folder = OptionTest::TempFolder() + (portable ? L"\\portable_" : L"\\");
    const std::wstring data = OptionTest::TempFolder() + (portable ? L"\\portable_data" : L"\\data");
    CreateDirectoryW(data.c_str(), nullptr);
    SetDataFolder(data);
    OvMMPlayer::HistoryPosStore::SetDefaultPath(folder + L"VazPlayerHistoryPos.stg");
    OvMMPlayer::Option::PageShortcut::SetKeyMapPath((folder + L"CustKey.ini").c_str());
    const int rc = RUN_ALL_TESTS();
    OptionTest::ReleasePrivateCurrentUser();
    CoUninitialize();
    return rc;
}
