// Test program entry: COM, GDI+, a private current-user hive and every data
// file in this program's own folder.
#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <gdiplus.h>

#include "framework/system/folders.h"
#include "player/settings/test_support.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    OptionTest::UsePrivateCurrentUser();
    const std::wstring data = OptionTest::TempFolder() + L"\\data";
    CreateDirectoryW(data.c_str(), nullptr);
    SetDataFolder(data);
    const int rc = RUN_ALL_TESTS();
    OptionTest::ReleasePrivateCurrentUser();
    Gdiplus::GdiplusShutdown(token);
    CoUninitialize();
    return rc;
}
