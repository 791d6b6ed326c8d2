#include "framework/threading/singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_constructed{0};
std::atomic<int> g_destroyed{0};

struct Service {
    Service()
    {
        ++g_constructed;
        Sleep(20);  // widen the window in which a second creator could slip in
    }
    ~Service() { ++g_destroyed; }
    int value = 42;
};

struct Other {};

TEST(Singleton, ConcurrentFirstUseCreatesOneInstance)
{
    std::vector<std::thread> threads;
    std::vector<Service*> seen(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { seen[i] = Singleton<Service>::Instance(); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(g_constructed.load(), 1);
    for (Service* p : seen)
        EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(seen[0]->value, 42);
}

TEST(Singleton, UseAfterDestructionThrowsItsText)
{
    Singleton<Other>::Instance();
    ASSERT_TRUE(Singleton<Other>::IsAlive());
    Singleton<Other>::Destroy();
    EXPECT_TRUE(Singleton<Other>::IsDestroyed());
    EXPECT_FALSE(Singleton<Other>::IsAlive());
    try {
        Singleton<Other>::Instance();
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "Singleton::Instance - _destroyed is true");
    }
    // The exit list's second run of the destroyer is harmless.
    Singleton<Other>::Destroy();
}

TEST(Singleton, DestroyRunsTheDestructorOnce)
{
    Singleton<Service>::Instance();
    const int before = g_destroyed.load();
    Singleton<Service>::Destroy();
    Singleton<Service>::Destroy();
    EXPECT_EQ(g_destroyed.load(), before + 1);
}

}  // namespace
