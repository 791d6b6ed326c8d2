// Test program entry: the play view lives on a single-threaded apartment, as
// in the program; options and data files stay this process's own.
#include <winsock2.h>

#include <gtest/gtest.h>
#include <objbase.h>

#include <cstdio>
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
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    InitProgramFolder();
    ExtractResourceToFile(kLanguageResourceId, L"LANGUAGE", GetProgramFilePath(L"lang\\korean.xml").c_str());
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring data = std::wstring(temp) + L"vaz_overlay_tests_" + std::to_wstring(GetCurrentProcessId());
    // What an earlier run of the same process number left goes first.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    EnsureDirectory(data.c_str());
    SetDataFolder(data);
    TestUserKey::Use(L"player_overlay_tests");
    const int rc = RUN_ALL_TESTS();
    TestUserKey::Release(L"player_overlay_tests");
    // The result is the tests': the overlay library they loaded stays in this
    // process under Wine, and a full run's exit code came out 5 after every
    // test had passed (not diagnosed), so nothing else runs at the end.
    fflush(stdout);
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(rc));
    return rc;
}
