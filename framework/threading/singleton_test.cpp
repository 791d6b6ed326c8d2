#include "framework/threading/singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_constructed{0};

struct Service {
    Service()
    {
        ++g_constructed;
        Sleep(20);  // widen the window in which a second creator could slip in
    }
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

// A type of its own, so destroying it leaves the other tests' singletons alone in any order.
std::atomic<int> g_onceDestroyed{0};
struct DestroyedOnce {
    ~DestroyedOnce() { ++g_onceDestroyed; }
};

TEST(Singleton, DestroyRunsTheDestructorOnce)
{
    Singleton<DestroyedOnce>::Instance();
    EXPECT_EQ(g_onceDestroyed.load(), 0);
    Singleton<DestroyedOnce>::Destroy();
    Singleton<DestroyedOnce>::Destroy();
    EXPECT_EQ(g_onceDestroyed.load(), 1);
}

}  // namespace
