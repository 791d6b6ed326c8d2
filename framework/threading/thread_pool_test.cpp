#include "framework/threading/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

namespace KW::System::Threading {
namespace {

class CountingPool : public ThreadPool {
public:
    explicit CountingPool(int threads) : ThreadPool(threads) { release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~CountingPool() override
    {
        Stop();
        CloseHandle(release_);
    }

    void OnThreadBegin(Runner*) override { ++begun; }
    void OnThreadEnd(Runner*) override { ++ended; }
    void OnStart() override { ++starts; }
    void OnStop() override
    {
        ++stops;
        if (probeInStop) {
            // Runners must still dispatch while OnStop runs.
            const int before = dispatched;
            PostQueuedCompletionStatus(GetCompletionPort(), 1, 7, &probe_);
            for (int i = 0; i < 2000 && dispatched == before; ++i)
                Sleep(1);
            stopSawDispatch = dispatched > before;
        }
    }
    void OnCompletion(bool ok, DWORD bytes, ULONG_PTR key, OVERLAPPED* overlapped, Runner* runner) override
    {
        if (!overlapped)
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            seen.insert(overlapped);
            keys.insert(key);
            if (runner && runner->GetPool() == this)
                ++fromOwnRunner;
        }
        ++dispatched;
        if (key == kBlockKey)
            WaitForSingleObject(release_, INFINITE);
    }

    static constexpr ULONG_PTR kBlockKey = 99;
    std::atomic<int> begun{0}, ended{0}, starts{0}, stops{0}, dispatched{0}, fromOwnRunner{0};
    std::set<OVERLAPPED*> seen;
    std::set<ULONG_PTR> keys;
    bool probeInStop = false;
    bool stopSawDispatch = false;

private:
    std::mutex mutex_;
    HANDLE release_;
    OVERLAPPED probe_{};
};

bool WaitFor(const std::atomic<int>& value, int wanted, DWORD ms = 5000)
{
    for (DWORD i = 0; i < ms / 2 && value < wanted; ++i)
        Sleep(2);
    return value >= wanted;
}

TEST(ThreadPoolTest, DefaultCountIsTwiceTheProcessorsPlusOne)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const int expected = static_cast<int>(info.dwNumberOfProcessors) * 2 + 1;
    CountingPool pool(0);
    EXPECT_EQ(expected, pool.GetThreadCount());
    ASSERT_NE(nullptr, pool.GetCompletionPort());
    ASSERT_TRUE(pool.Start());
    EXPECT_EQ(static_cast<std::size_t>(expected), pool.GetRunnerCount());
    EXPECT_TRUE(WaitFor(pool.begun, expected));
    EXPECT_EQ(1, pool.starts.load());
    pool.Stop();
    EXPECT_EQ(0u, pool.GetRunnerCount());
    EXPECT_EQ(expected, pool.ended.load());  // every runner took its exit packet
}

TEST(ThreadPoolTest, DispatchesEveryPacketToItsRunners)
{
    CountingPool pool(3);
    ASSERT_TRUE(pool.Start());
    OVERLAPPED packets[20]{};
    for (int i = 0; i < 20; ++i)
        PostQueuedCompletionStatus(pool.GetCompletionPort(), i, 100 + i, &packets[i]);
    PostQueuedCompletionStatus(pool.GetCompletionPort(), 0, 0, nullptr);  // ignored by the handler
    EXPECT_TRUE(WaitFor(pool.dispatched, 20));
    pool.Stop();
    EXPECT_EQ(20u, pool.seen.size());
    EXPECT_EQ(20u, pool.keys.size());
    EXPECT_EQ(20, pool.fromOwnRunner.load());
}

TEST(ThreadPoolTest, OnStopRunsWhileRunnersStillDispatchAndASecondStopPostsNothing)
{
    CountingPool pool(2);
    pool.probeInStop = true;
    ASSERT_TRUE(pool.Start());
    pool.Stop();
    EXPECT_TRUE(pool.stopSawDispatch);
    EXPECT_EQ(2, pool.ended.load());
    pool.probeInStop = false;
    pool.Stop();
    EXPECT_EQ(2, pool.stops.load());
    EXPECT_EQ(2, pool.ended.load());
}

TEST(ThreadPoolTest, AStoppedPoolStartsAgainOnTheSamePort)
{
    CountingPool pool(2);
    const HANDLE port = pool.GetCompletionPort();
    ASSERT_TRUE(pool.Start());
    pool.Stop();
    ASSERT_TRUE(pool.Start());
    EXPECT_EQ(port, pool.GetCompletionPort());
    OVERLAPPED packet{};
    PostQueuedCompletionStatus(port, 1, 1, &packet);
    EXPECT_TRUE(WaitFor(pool.dispatched, 1));
    pool.Stop();
    EXPECT_EQ(4, pool.ended.load());
}

TEST(ThreadPoolTest, AHandlerThatOutlastsTheStopTimeIsTerminatedAndStopGoesOn)
{
    CountingPool pool(2);
    ASSERT_TRUE(pool.Start());
    OVERLAPPED packet{};
    PostQueuedCompletionStatus(pool.GetCompletionPort(), 0, CountingPool::kBlockKey, &packet);
    ASSERT_TRUE(WaitFor(pool.dispatched, 1));
    const ULONGLONG start = GetTickCount64();
    pool.Stop();
    const ULONGLONG spent = GetTickCount64() - start;
    EXPECT_GE(spent, 2500u);
    EXPECT_LT(spent, 6000u);
    EXPECT_EQ(1, pool.ended.load());  // the blocked runner never reached its end
    EXPECT_EQ(0u, pool.GetRunnerCount());
}

}  // namespace
}  // namespace KW::System::Threading
