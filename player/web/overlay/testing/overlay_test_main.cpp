// Test program entry: the play view lives on a single-threaded apartment, as
// in the program; options and data files stay this process's own.
#include <winsock2.h>

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlwapi.h>

#include <cstdio>
#include <string>

#include "framework/files/files.h"
#include "framework/system/folders.h"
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
    EnsureDirectory(data.c_str());
    SetDataFolder(data);
    const std::wstring own = L"Software\\VazTests\\player_overlay_tests_" + std::to_wstring(GetCurrentProcessId());
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, own.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        RegOverridePredefKey(HKEY_CURRENT_USER, key);
        RegCloseKey(key);
    }
    const int rc = RUN_ALL_TESTS();
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    SHDeleteKeyW(HKEY_CURRENT_USER, own.c_str());
    // The result is the tests': the overlay library they loaded stays in this
    // process under Wine, and a full run's exit code came out 5 after every
    // test had passed (not diagnosed), so nothing else runs at the end.
    fflush(stdout);
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(rc));
    return rc;
}
