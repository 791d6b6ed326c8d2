// Test program entry: the option keys live in a private copy of the current
// user's hive and every data file in this program's own folder.
#include <gtest/gtest.h>
#include <objbase.h>

#include "framework/system/folders.h"
#include "player/settings/pages/page_shortcut.h"
#include "player/settings/test_support.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    OptionTest::UsePrivateCurrentUser();
    // An installed program, not a portable one, for the graph tests' program
    // folder too: the options stay in the (private) registry.
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring program = module;
    program.resize(program.rfind(L'\\'));
    RegSetKeyValueW(HKEY_CURRENT_USER, ProgramFolders::kInstallKey, nullptr, REG_SZ, program.c_str(),
                    static_cast<DWORD>((program.size() + 1) * sizeof(wchar_t)));
    InitProgramFolder();
    const std::wstring folder = OptionTest::TempFolder() + L"\\";
    const std::wstring data = folder + L"data";
    CreateDirectoryW(data.c_str(), nullptr);
    SetDataFolder(data);
    OvMMPlayer::Option::PageShortcut::SetKeyMapPath((folder + L"CustKey.ini").c_str());
    const int rc = RUN_ALL_TESTS();
    OptionTest::ReleasePrivateCurrentUser();
    CoUninitialize();
    return rc;
}
