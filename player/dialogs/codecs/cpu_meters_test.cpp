// Processor meters: the percent rule, a busy thread against an idle one,
// and counters that cannot be opened.
#include <gtest/gtest.h>

#include "player/dialogs/codecs/cpu_meters.h"

#include <algorithm>
#include <atomic>
#include <thread>

TEST(CpuMeters, PercentRule)
{
    struct Case {
        std::uint64_t process;
        std::int64_t clock;
        int processors;
        int percent;
    };
    const Case cases[] = {
        {10000000, 10000000, 1, 100},  // one processor busy for the whole second
        {10000000, 10000000, 4, 25},   // the same on four processors
        {5000000, 10000000, 8, 6},     // 6.25 truncated
        {39999999, 10000000, 4, 99},   // truncated toward zero
        {10000000, 0, 1, 0},           // the clock did not advance
        {10000000, -5, 1, 0},
        {0, 10000000, 1, 0},
        {10000000, 10000000, 0, 100},  // no processor count reads as one
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcessCpuMeter::Percent(c.process, c.clock, c.processors), c.percent)
            << c.process << " " << c.clock << " " << c.processors;
}

TEST(CpuMeters, ProcessMeterSeesABusyThread)
{
    ProcessCpuMeter meter(GetCurrentProcessId());
    EXPECT_GT(ProcessCpuMeter::ReadClock(), 0);
    std::atomic<bool> stop{false};
    HANDLE busy = CreateThread(
        nullptr, 0,
        [](void* flag) -> DWORD {
            volatile unsigned long long x = 0;
            while (!static_cast<std::atomic<bool>*>(flag)->load())
                x = x + 1;
            return 0;
        },
        &stop, 0, nullptr);
    ASSERT_NE(busy, nullptr);
    Sleep(400);
    const int busyPercent = meter.Sample();
    FILETIME created, ended, kernel, user;
    GetThreadTimes(busy, &created, &ended, &kernel, &user);
    stop = true;
    WaitForSingleObject(busy, INFINITE);
    CloseHandle(busy);
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // The whole process's share holds at least what the busy thread got of
    // n processors in about 400 ms; on a loaded machine that may be little.
    auto ticks = [](const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    const ULONGLONG threadTime = ticks(kernel) + ticks(user);
    const int threadPercent = static_cast<int>(threadTime * 100 / (4000000ULL * info.dwNumberOfProcessors));
    EXPECT_GT(threadTime, 0u);
    EXPECT_GE(busyPercent + 1, threadPercent / 2) << threadPercent;
    EXPECT_LE(busyPercent, 100);
    Sleep(300);
    EXPECT_LT(meter.Sample(), std::max(busyPercent, 1));
    EXPECT_GT(meter.GetProcessTime(), 0u);
}

TEST(CpuMeters, UnopenedCountersGiveZero)
{
    ProcessCpuMeter gone(0xFFFFFFF0);
    EXPECT_EQ(gone.GetProcessTime(), 0u);
    EXPECT_EQ(gone.Sample(), 0);
    SystemCpuCounter bogus(L"\\No Such Object(_TOTAL)\\Nothing");
    EXPECT_EQ(bogus.Sample(), 0);
    bogus.Close();
    EXPECT_EQ(bogus.Sample(), 0);
    // The real counter (Wine may not answer it, then 0).
    SystemCpuCounter total(L"\\Processor(_TOTAL)\\% Processor Time");
    total.Sample();
    Sleep(200);
    const int percent = total.Sample();
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
}
