#include "framework/threading/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace KW::System::Threading::Sync;

namespace {

// Counts calls so the guard's pairing rules can be checked.
struct CountingLock : SyncObj {
    int locks = 0;
    int unlocks = 0;
    bool Lock() override
    {
        ++locks;
        return true;
    }
    bool Unlock() override
    {
        ++unlocks;
        return true;
    }
};

TEST(SyncObj, BaseOperationsSucceedAndDoNothing)
{
    SyncObj base;
    EXPECT_TRUE(base.Lock());
    EXPECT_TRUE(base.Unlock());
}

TEST(ScopedLock, PairsLockAndUnlockExactlyOnce)
{
    CountingLock lock;
    {
        ScopedLock guard(&lock);
        EXPECT_EQ(lock.locks, 1);
        guard.Unlock();
        guard.Unlock();  // already released: no second unlock
        EXPECT_EQ(lock.unlocks, 1);
    }
    EXPECT_EQ(lock.unlocks, 1);

    {
        ScopedLock guard(&lock);
        guard.Unlock();
        guard.Lock();
        guard.Lock();  // already held: no second lock
        EXPECT_EQ(lock.locks, 3);
    }
    EXPECT_EQ(lock.unlocks, 3);
}

TEST(ScopedLock, NullTargetDoesNothing)
{
    // Without a target the guard counts as held from construction, and neither call changes that.
    ScopedLock guard(nullptr);
    EXPECT_TRUE(guard.IsLocked());
    guard.Unlock();
    EXPECT_TRUE(guard.IsLocked());
    guard.Lock();
    EXPECT_TRUE(guard.IsLocked());
}

TEST(CriticalSection, IsRecursiveForTheOwner)
{
    CriticalSection cs;
    EXPECT_TRUE(cs.Lock());
    EXPECT_TRUE(cs.Lock());
    {
        ScopedLock inner(cs);
    }
    EXPECT_TRUE(cs.Unlock());
    EXPECT_TRUE(cs.Unlock());
    // Fully released: another thread can take it now.
    std::thread other([&] { ScopedLock g(cs); });
    other.join();
}

TEST(CriticalSection, ExcludesOtherThreads)
{
    CriticalSection cs;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                ScopedLock g(cs);
                long v = counter;
                counter = v + 1;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 80000);
}

}  // namespace
