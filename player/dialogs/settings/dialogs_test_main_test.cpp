// Test program entry: the option keys live in a private copy of the current
// user's hive, the data files in this process's own folder and the built-in
// language document beside the program.
#include <gtest/gtest.h>
#include <objbase.h>

#include <string>

#include "framework/files/files.h"
#include "framework/system/folders.h"
#include "player/app/ov_player_app.h"
#include "player/settings/test_support.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    OptionTest::UsePrivateCurrentUser();
    // The view loads its language document from the program folder, where
    // the program puts its built-in one.
    InitProgramFolder();
    ExtractResourceToFile(kLanguageResourceId, L"LANGUAGE", GetProgramFilePath(L"lang\\korean.xml").c_str());
    const std::wstring data = OptionTest::TempFolder() + L"\\data";
    CreateDirectoryW(data.c_str(), nullptr);
    SetDataFolder(data);
    const int rc = RUN_ALL_TESTS();
    OptionTest::ReleasePrivateCurrentUser();
    CoUninitialize();
    return rc;
}
