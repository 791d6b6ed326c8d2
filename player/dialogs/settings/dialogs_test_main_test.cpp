// Test program entry: the option keys live in a private copy of the current
// user's hive, the data files in this process's own folder and the built-in
// language document beside the program.
#include <gtest/gtest.h>
#include <objbase.h>

#include <filesystem>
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
    // Installed here, as far as the pages know, so they keep their values in
    // the registry; the view loads its language document from the program
    // folder, where the program puts its built-in one.
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    const std::wstring folder = std::filesystem::path(module).parent_path().wstring();
    RegSetKeyValueW(HKEY_CURRENT_USER, ProgramFolders::kInstallKey, nullptr, REG_SZ, folder.c_str(),
                    static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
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
