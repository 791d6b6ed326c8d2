#include "framework/util/obj_pooler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using KW::System::Util::ObjPooler;
using KW::System::Util::Stack;

namespace {

TEST(Stack, PushPopIsLastInFirstOutWithinCapacity)
{
    Stack<int> stack(2);
    EXPECT_TRUE(stack.Push(1));
    EXPECT_TRUE(stack.Push(2));
    EXPECT_FALSE(stack.Push(3));
    EXPECT_EQ(stack.Count(), 2u);
    int v = 0;
    EXPECT_TRUE(stack.Pop(v));
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(stack.Pop(v));
    EXPECT_EQ(v, 1);
    v = 77;
    EXPECT_FALSE(stack.Pop(v));
    EXPECT_EQ(v, 77);  // untouched on empty
}

TEST(Stack, ZeroCapacityRefusesEveryPush)
{
    Stack<int> stack(0);
    EXPECT_FALSE(stack.Push(1));
    EXPECT_EQ(stack.Count(), 0u);
}

struct Record {
    static inline std::atomic<int> alive{0};  // objects are built on the callers' threads
    int value = 5;
    Record() { ++alive; }
    ~Record() { --alive; }
};

TEST(ObjPooler, RecyclesTheSameBlockFreshlyConstructed)
{
    ObjPooler<Record> pool(4);
    Record* a = pool.Get();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool.InUse(), 1);
    a->value = 99;
    pool.Put(a);
    EXPECT_EQ(Record::alive, 0);  // destroyed on Put
    EXPECT_EQ(pool.InUse(), 0);
    EXPECT_EQ(pool.IdleCount(), 1u);

    Record* b = pool.Get();
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->value, 5);
    pool.Put(b);
}

TEST(ObjPooler, FullStackFreesTheBlockAndStillCountsDown)
{
    ObjPooler<Record> pool(1);
    Record* a = pool.Get();
    Record* b = pool.Get();
    EXPECT_EQ(pool.InUse(), 2);
    pool.Put(a);
    pool.Put(b);  // no room: freed
    EXPECT_EQ(pool.InUse(), 0);
    EXPECT_EQ(pool.IdleCount(), 1u);
    pool.Put(nullptr);  // ignored
    EXPECT_EQ(pool.InUse(), 0);
}

TEST(ObjPooler, ZeroCapacityFreesEveryReturnedBlock)
{
    ObjPooler<Record> pool(0);
    pool.Put(pool.Get());
    EXPECT_EQ(pool.IdleCount(), 0u);
    EXPECT_EQ(pool.InUse(), 0);
}

TEST(ObjPooler, ConcurrentGetPutKeepsTheCount)
{
    ObjPooler<Record> pool(16);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                Record* r = pool.Get();
                ASSERT_NE(r, nullptr);
                pool.Put(r);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(pool.InUse(), 0);
    EXPECT_EQ(Record::alive, 0);
    EXPECT_LE(pool.IdleCount(), 4u);
}

}  // namespace
