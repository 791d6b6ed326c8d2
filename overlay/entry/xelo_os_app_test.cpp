#include "overlay/entry/xelo_os_app.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OverlayApp, ExcludedHosts)
{
    const struct {
        const wchar_t* path;
        bool excluded;
    } kCases[] = {{L"C:\\windows\\EXPLORER.EXE", true},   {L"C:\\tools\\devenv.exe", true},
                  {L"D:\\VazPlayer\\VazPlayer.exe", true}, {L"C:\\x\\Fraps.exe", true},
                  {L"C:\\x\\iexplore.exe", true},         {L"C:\\windows\\Bubbles.SCR", true},
                  {L"C:\\games\\game.exe", false},        {L"C:\\games\\explorer.exe.bak", false},
                  {L"C:\\games\\myexplorer.exe", false},  {L"C:\\games\\scr.exe", false}};
    for (const auto& c : kCases)
        EXPECT_EQ(IsExcludedHostPath(c.path), c.excluded) << testing::PrintToString(std::wstring(c.path));
}

}  // namespace
