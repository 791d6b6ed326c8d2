/*
 * Checks that work handed to a UiThreadPoster runs on the thread that created it, whether it
 * arrives through Post or Send. Posted work waits until the owner dispatches its messages, so the
 * tests call PumpPending where a UI loop would otherwise run. The closures record counts and
 * thread ids by reference, and the test thread compares them once the work has run or been
 * dropped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "player/settings/ui_thread_poster.h"

using OvMMPlayer::Option::UiThreadPoster;

namespace {

// Empties the calling thread's message queue without waiting; PeekMessageW returns zero once
// nothing is left.
void PumpPending()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&msg);
}

}  // namespace

TEST(UiThreadPoster, RunsWorkFromAnotherThreadOnItsOwnInOrder)
{
    UiThreadPoster poster;
    std::vector<int> ran;
    DWORD ranOn = 0;
    std::thread([&] {
        EXPECT_FALSE(poster.IsOwnThread());
        // i is captured by value because the closures run after this loop has ended.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(poster.Post([&, i] {
                ran.push_back(i);
                ranOn = ::GetCurrentThreadId();
            }));
    }).join();
    PumpPending();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ranOn, ::GetCurrentThreadId());
}

// The window's message is only a wake-up: parameters posted by anyone else
// (another process could name any address) are never used.
TEST(UiThreadPoster, AForeignMessageWithAnAddressIsOnlyAWakeUp)
{
    UiThreadPoster poster;
    ASSERT_NE(poster.Window(), nullptr);
    int runs = 0;
    for (LPARAM bogus : {LPARAM(0x1), LPARAM(0xDEADBEEF), LPARAM(-1)})
        ASSERT_TRUE(::PostMessageW(poster.Window(), WM_APP + 0x31, WPARAM(bogus), bogus));
    PumpPending();
    EXPECT_EQ(runs, 0);
    // One queued item and two wake-ups must still give a single run.
    ASSERT_TRUE(poster.Post([&] { ++runs; }));
    ASSERT_TRUE(::PostMessageW(poster.Window(), WM_APP + 0x31, 0, LPARAM(0xDEADBEEF)));
    PumpPending();
    EXPECT_EQ(runs, 1);
}

TEST(UiThreadPoster, WorkQueuedAtDestructionIsDroppedNotRun)
{
    // Declared outside the block so that the count outlives the poster and the closure.
    int runs = 0;
    {
        UiThreadPoster poster;
        ASSERT_TRUE(poster.Post([&] { ++runs; }));
    }
    PumpPending();
    EXPECT_EQ(runs, 0);
}

TEST(UiThreadPoster, SendRunsOnTheOwnerAndReturnsOnceDone)
{
    UiThreadPoster poster;
    DWORD ranOn = 0;
    EXPECT_TRUE(poster.Send([&] { ranOn = ::GetCurrentThreadId(); }));  // the owner itself: at once
    EXPECT_EQ(ranOn, ::GetCurrentThreadId());

    ranOn = 0;
    std::atomic<bool> returned{false};
    bool ranBeforeReturn = false;
    std::thread other([&] {
        poster.Send([&] { ranOn = ::GetCurrentThreadId(); });
        ranBeforeReturn = ranOn != 0;
        returned = true;
    });
    // The other thread waits in its send while this one answers it.
    for (int i = 0; i < 500 && !returned; ++i) {
        // PM_QS_SENDMESSAGE lets the peek answer calls sent from other threads, and PM_NOREMOVE
        // leaves the queue as it is. 500 rounds of up to 10 ms end after about five seconds.
        MSG msg;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    other.join();
    EXPECT_TRUE(ranBeforeReturn);
    EXPECT_EQ(ranOn, ::GetCurrentThreadId());
}
