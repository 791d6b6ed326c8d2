/*
 * Checks the system's monitor list against Windows itself, then a fake list of two, then the
 * return to the system's list. The fake list is shared by the whole process, so order matters:
 * system is built before it is set, and it is emptied at the end.
 */
#include "platform/mfcwin/multimon.h"

#include <gtest/gtest.h>

// The system's list answers as the system does; a fake list stands in for it
// until it is emptied.
TEST(Monitors, SystemListOrTheFakeListInItsPlace)
{
    const CMonitors system;
    ASSERT_GE(system.GetCount(), 1);
    const CMonitorInfo* first = system.GetMonitor(0);
    ASSERT_NE(first, nullptr);
    // The handle is found from the rectangle alone, so name and bounds are compared with a
    // separate query.
    HMONITOR handle = ::MonitorFromRect(&first->monitor, MONITOR_DEFAULTTONULL);
    MONITORINFOEXW info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetMonitorInfoW(handle, &info));
    EXPECT_EQ(first->device, info.szDevice);
    EXPECT_TRUE(EqualRect(&first->monitor, &info.rcMonitor));
    EXPECT_EQ(system.GetMonitor(system.GetCount()), nullptr);
    EXPECT_EQ(system.GetMonitor(-1), nullptr);

    CMonitorInfo left{L"\\\\.\\DISPLAY1", {0, 0, 1024, 768}, {0, 0, 1024, 740}, true};
    // Right edges are exclusive: this one starts at x = 1024, where the first ends, and is 2304 -
    // 1024 = 1280 wide.
    CMonitorInfo right{L"\\\\.\\DISPLAY2", {1024, 0, 2304, 1024}, {1024, 0, 2304, 1024}, false};
    CMonitors::SetFakeList({left, right});
    const CMonitors fake;
    EXPECT_EQ(fake.GetCount(), 2);
    EXPECT_EQ(fake.GetDeviceNames(), (std::vector<std::wstring>{left.device, right.device}));
    const CMonitorInfo* found = fake.FindMonitor(L"\\\\.\\display2");  // case ignored
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(EqualRect(&found->monitor, &right.monitor));
    EXPECT_EQ(fake.FindMonitor(L"\\\\.\\DISPLAY3"), nullptr);
    EXPECT_EQ(fake.FindMonitor(nullptr), nullptr);
    EXPECT_EQ(system.GetMonitor(0)->device, info.szDevice);  // a list taken earlier keeps its entries

    CMonitors::SetFakeList({});
    EXPECT_EQ(CMonitors().GetDeviceNames(), system.GetDeviceNames());
}
