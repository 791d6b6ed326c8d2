// Test program entry: the play view lives on a single-threaded apartment,
// as it does in the program.
#include <gtest/gtest.h>
#include <objbase.h>

#include <filesystem>
#include <string>

#include "framework/files/files.h"
#include "framework/system/folders.h"
#include "framework/testutil/own_user_key.h"
#include "player/app/ov_player_app.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The language files are looked up in the program folder, where the
    // program puts its built-in one (a fresh build has none yet).
    InitProgramFolder();
    ExtractResourceToFile(kLanguageResourceId, L"LANGUAGE", GetProgramFilePath(L"lang\\korean.xml").c_str());
    // What the views save (settings file, playlist, window and panel places,
    // the media databases) goes to a folder of this process, not beside the
    // program a user starts.
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring data = std::wstring(temp) + L"player_app_tests_" + std::to_wstring(GetCurrentProcessId());
    // What an earlier run of the same process number left goes first.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    CreateDirectoryW(data.c_str(), nullptr);
    CreateDirectoryW((data + L"\\config").c_str(), nullptr);
    SetDataFolder(data);
    // Options the tests set and the view saves stay in a key of this
    // process; the program the tests start reads the real one.
    TestUserKey::Use(L"player_app_tests");
    const int rc = RUN_ALL_TESTS();
    TestUserKey::Release(L"player_app_tests");
    SetDataFolder(L"");
    std::filesystem::remove_all(data, ec);
    CoUninitialize();
    return rc;
}
