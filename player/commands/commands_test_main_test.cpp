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
