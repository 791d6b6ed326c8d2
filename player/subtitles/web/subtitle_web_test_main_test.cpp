// Test program entry: settings in a private copy of the current user's hive,
// data files in this process's own folder.
#include <gtest/gtest.h>
#include <objbase.h>
#include <commctrl.h>

#include <string>

#include "framework/system/folders.h"
#include "player/settings/test_support.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    OptionTest::UsePrivateCurrentUser();
    const std::wstring data = OptionTest::TempFolder() + L"\\data";
    CreateDirectoryW(data.c_str(), nullptr);
    SetDataFolder(data);
    const int rc = RUN_ALL_TESTS();
    OptionTest::ReleasePrivateCurrentUser();
    CoUninitialize();
    return rc;
}
