#include "framework/threading/thread.h"

#include "framework/threading/counting_window_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace KW::System::Threading {
namespace {

HANDLE Duplicate(HANDLE h)
{
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
    return copy;
}

DWORD ExitCodeOf(HANDLE h)
{
    DWORD code = 0;
    WaitForSingleObject(h, 5000);
    GetExitCodeThread(h, &code);
    CloseHandle(h);
    return code;
}

class RecordingThread : public Thread {
public:
    ~RecordingThread() override { Stop(INFINITE); }
    void OnBegin() override { trace += "begin,"; }
    void Run() override
    {
        trace += "run,";
        ranOn = GetCurrentThreadId();
    }
    void OnEnd() override { trace += "end"; }
    void OnStop() override { ++stops; }

    std::string trace;
    DWORD ranOn = 0;
    std::atomic<int> stops{0};
};

TEST(ThreadTest, RunsBeginRunEndOnItsOwnThreadAndExitsWithZero)
{
    RecordingThread t;
    ASSERT_TRUE(t.Start());
    ASSERT_NE(nullptr, t.GetHandle());
    HANDLE h = Duplicate(t.GetHandle());
    t.Stop(5000);
    EXPECT_EQ(nullptr, t.GetHandle());
    EXPECT_EQ(0u, ExitCodeOf(h));
    EXPECT_EQ("begin,run,end", t.trace);
    EXPECT_EQ(t.GetThreadId(), t.ranOn);
    EXPECT_NE(GetCurrentThreadId(), t.ranOn);
    EXPECT_EQ(1, t.stops.load());
}

TEST(ThreadTest, StopOfANeverStartedThreadOnlyCallsOnStop)
{
    RecordingThread t;
    t.Stop(0);
    t.Stop(0);
    EXPECT_EQ(2, t.stops.load());
    EXPECT_EQ("", t.trace);
}

// Waits in Run until OnStop signals it; optionally ignores the signal.
class WaitingThread : public Thread {
public:
    explicit WaitingThread(bool honourStop) : honourStop_(honourStop)
    {
        wake_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        never_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~WaitingThread() override
    {
        Stop(INFINITE);
        CloseHandle(wake_);
        CloseHandle(never_);
    }
    void Run() override { WaitForSingleObject(honourStop_ ? wake_ : never_, INFINITE); }
    void OnEnd() override { ended = true; }
    void OnStop() override { SetEvent(wake_); }

    std::atomic<bool> ended{false};

private:
    bool honourStop_;
    HANDLE wake_;
    HANDLE never_;
};

TEST(ThreadTest, OnStopMakesRunReturnWithinTheWait)
{
    WaitingThread t(true);
    ASSERT_TRUE(t.Start());
    HANDLE h = Duplicate(t.GetHandle());
    t.Stop(5000);
    EXPECT_EQ(0u, ExitCodeOf(h));
    EXPECT_TRUE(t.ended);
}

TEST(ThreadTest, AThreadThatDoesNotEndInTimeIsTerminatedWithDead)
{
    WaitingThread t(false);
    ASSERT_TRUE(t.Start());
    HANDLE h = Duplicate(t.GetHandle());
    const ULONGLONG start = GetTickCount64();
    t.Stop(200);
    const ULONGLONG spent = GetTickCount64() - start;
    EXPECT_EQ(Thread::kTerminatedExitCode, ExitCodeOf(h));
    EXPECT_FALSE(t.ended);
    EXPECT_GE(spent, 150u);
    EXPECT_LT(spent, 3000u);
}

class SelfStoppingThread : public Thread {
public:
    ~SelfStoppingThread() override { Stop(INFINITE); }
    void Run() override
    {
        Sleep(100);  // the starter stores the handle after creation returns
        const ULONGLONG start = GetTickCount64();
        Stop(INFINITE);  // must not wait for itself
        selfStopMs = GetTickCount64() - start;
        handleAfter = GetHandle();
    }
    ULONGLONG selfStopMs = ~0ull;
    HANDLE handleAfter = INVALID_HANDLE_VALUE;
};

TEST(ThreadTest, StopOnTheThreadItselfClosesTheHandleWithoutWaiting)
{
    SelfStoppingThread t;
    ASSERT_TRUE(t.Start());
    const DWORD id = t.GetThreadId();
    HANDLE waitable = OpenThread(SYNCHRONIZE, FALSE, id);
    ASSERT_NE(nullptr, waitable);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(waitable, 5000));
    CloseHandle(waitable);
    EXPECT_LT(t.selfStopMs, 1000u);
    EXPECT_EQ(nullptr, t.handleAfter);
}

// The owner of a window stops a thread that is blocked sending to it.
class SendingThread : public Thread {
public:
    explicit SendingThread(const Testing::CountingWindow& target) : target_(target) {}
    ~SendingThread() override { Stop(INFINITE); }
    void Run() override
    {
        Sleep(50);  // let the owner enter Stop first
        result = target_.Send();
    }
    std::atomic<LRESULT> result{0};

private:
    const Testing::CountingWindow& target_;
};

TEST(ThreadTest, StopDeliversMessagesTheThreadSendsToTheStoppingThread)
{
    Testing::CountingWindow window;
    ASSERT_NE(nullptr, window.Handle());
    SendingThread t(window);
    ASSERT_TRUE(t.Start());
    HANDLE h = Duplicate(t.GetHandle());
    const ULONGLONG start = GetTickCount64();
    t.Stop(3000);
    EXPECT_LT(GetTickCount64() - start, 2500u);
    EXPECT_EQ(0u, ExitCodeOf(h));
    EXPECT_EQ(1, window.Count());
    EXPECT_EQ(Testing::CountingWindow::kAnswer, t.result.load());
}

}  // namespace
}  // namespace KW::System::Threading
