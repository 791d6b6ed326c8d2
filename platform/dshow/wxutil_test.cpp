// Worker thread handshake, events and the media type helpers.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/dshow/streams.h"

namespace {

// Echoes commands until 0; command 7 makes it poll with CheckRequest until the next one.
class EchoThread : public CAMThread {
public:
    std::vector<DWORD> seen;
    std::atomic<int> polls{0};
    DWORD ThreadProc() override
    {
        for (;;) {
            DWORD cmd = GetRequest();
            seen.push_back(cmd);
            if (cmd == 7) {
                Reply(70);
                DWORD next = 0;
                while (!CheckRequest(&next)) {
                    polls++;
                    Sleep(1);
                }
                // The request is still pending after CheckRequest: the loop above only peeked.
                continue;
            }
            Reply(cmd * 10);
            if (cmd == 0)
                return 0;
        }
    }
};

}  // namespace

TEST(DShowThread, CallWorkerWaitsForTheReply)
{
    EchoThread t;
    EXPECT_EQ(t.CallWorker(1), static_cast<DWORD>(E_FAIL));  // no thread yet
    ASSERT_TRUE(t.Create());
    EXPECT_FALSE(t.Create());
    EXPECT_TRUE(t.ThreadExists());
    EXPECT_EQ(t.CallWorker(3), 30u);
    EXPECT_EQ(t.CallWorker(7), 70u);
    Sleep(20);
    // CheckRequest sees this command without consuming it; GetRequest then gets it.
    EXPECT_EQ(t.CallWorker(5), 50u);
    EXPECT_GT(t.polls.load(), 0);
    EXPECT_EQ(t.CallWorker(0), 0u);
    t.Close();
    EXPECT_FALSE(t.ThreadExists());
    EXPECT_EQ(t.seen, (std::vector<DWORD>{3, 7, 5, 0}));
}

namespace {

// Notes the thread it runs on (an id can be reused, its start time cannot) and
// that thread's priority, then waits for one command.
class NotingThread : public CAMThread {
public:
    DWORD id = 0;
    ULONGLONG started = 0;
    int priority = 0;
    DWORD ThreadProc() override
    {
        id = GetCurrentThreadId();
        FILETIME created, exited, kernel, user;
        GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
        started = ULONGLONG(created.dwHighDateTime) << 32 | created.dwLowDateTime;
        priority = GetThreadPriority(GetCurrentThread());
        Reply(GetRequest());
        return 0;
    }
};

class ExitingThread : public CAMThread {
public:
    DWORD ThreadProc() override { ExitThread(3); }
};

}  // namespace

// A worker whose ThreadProc has returned leaves its thread for the next one,
// with the priority back at normal; workers at the same time get threads of their own.
TEST(DShowThread, AnEndedWorkersThreadRunsTheNextWorker)
{
    NotingThread first;
    ASSERT_TRUE(first.Create());
    ASSERT_TRUE(SetThreadPriority(first.m_hThread, THREAD_PRIORITY_HIGHEST));
    EXPECT_EQ(first.CallWorker(1), 1u);
    first.Close();
    EXPECT_FALSE(first.ThreadExists());

    NotingThread second, third;
    ASSERT_TRUE(second.Create());
    ASSERT_TRUE(third.Create());
    EXPECT_EQ(second.CallWorker(2), 2u);
    EXPECT_EQ(third.CallWorker(3), 3u);
    second.Close();
    third.Close();
    const NotingThread& reused = second.id == first.id ? second : third;
    EXPECT_EQ(reused.id, first.id);
    EXPECT_EQ(reused.started, first.started);
    EXPECT_NE(second.id, third.id);
    EXPECT_EQ(second.priority, THREAD_PRIORITY_NORMAL);
    EXPECT_EQ(third.priority, THREAD_PRIORITY_NORMAL);

    // A ThreadProc that ends its thread itself: Close still returns, and the next
    // worker gets a thread.
    ExitingThread exiting;
    ASSERT_TRUE(exiting.Create());
    exiting.Close();
    NotingThread after;
    ASSERT_TRUE(after.Create());
    EXPECT_EQ(after.CallWorker(4), 4u);
    after.Close();
}

// The thread handle a worker gets is its own thread's, whether the thread is new,
// reused after the last worker closed, or reused while the last worker still
// holds its handle; none is left open after Close.
TEST(DShowThread, AWorkersThreadHandleIsItsOwnThreads)
{
    const auto handleOf = [](CAMThread& t) { return GetThreadId(t.m_hThread); };
    DWORD before = 0, after = 0;
    ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &before));
    for (int round = 0; round < 3; ++round) {
        NotingThread first;
        ASSERT_TRUE(first.Create());
        EXPECT_EQ(first.CallWorker(1), 1u);
        EXPECT_EQ(handleOf(first), first.id);
        Sleep(20);  // its ThreadProc has returned: the thread waits for the next worker
        NotingThread second;
        ASSERT_TRUE(second.Create());
        EXPECT_EQ(second.CallWorker(2), 2u);
        EXPECT_EQ(handleOf(second), second.id);
        EXPECT_EQ(handleOf(first), first.id);
        first.Close();
        EXPECT_EQ(handleOf(second), second.id);
        second.Close();
        NotingThread third;
        ASSERT_TRUE(third.Create());
        EXPECT_EQ(third.CallWorker(3), 3u);
        EXPECT_EQ(handleOf(third), third.id);
        EXPECT_TRUE(third.id == first.id || third.id == second.id);
        third.Close();
    }
    ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &after));
    EXPECT_LE(after, before + 2);  // at most the handles the two parked threads keep
}

namespace {

// Answers each command as soon as it sees it, polling like a streaming loop, and
// notes whether the request handle was signalled while the request was pending.
class PollingThread : public CAMThread {
public:
    bool fetchHandleFirst = true;
    std::atomic<int> unsignalledWhilePending{0};
    DWORD ThreadProc() override
    {
        HANDLE request = fetchHandleFirst ? GetRequestHandle() : nullptr;
        for (;;) {
            DWORD cmd = 0;
            while (!CheckRequest(&cmd))
                YieldProcessor();
            if (!request)
                request = GetRequestHandle();
            if (WaitForSingleObject(request, 0) != WAIT_OBJECT_0)
                unsignalledWhilePending++;
            Reply(GetRequest());
            if (cmd == 0)
                return 0;
        }
    }
};

}  // namespace

// Workers that wait on the request handle beside other handles see it signalled
// exactly while a request is pending: a handle left signalled after the reply
// would end their next wait (and abort their reads) with no request there.
TEST(DShowThread, RequestHandleIsSignalledOnlyWhileARequestIsPending)
{
    for (const bool fetchHandleFirst : {true, false}) {
        SCOPED_TRACE(fetchHandleFirst ? "handle fetched before the requests" : "handle fetched during a request");
        PollingThread t;
        t.fetchHandleFirst = fetchHandleFirst;
        ASSERT_TRUE(t.Create());
        int stale = 0;
        for (DWORD i = 1; i <= 1000; ++i) {
            ASSERT_EQ(t.CallWorker(i), i);
            if (WaitForSingleObject(t.GetRequestHandle(), 0) == WAIT_OBJECT_0)
                stale++;
        }
        EXPECT_EQ(t.CallWorker(0), 0u);
        t.Close();
        EXPECT_EQ(stale, 0);
        EXPECT_EQ(t.unsignalledWhilePending.load(), 0);
    }
}

TEST(DShowThread, EventsAndMessageWaits)
{
    CAMEvent manual(TRUE);
    EXPECT_FALSE(manual.Check());
    manual.Set();
    EXPECT_TRUE(manual.Check());
    EXPECT_TRUE(manual.Check());  // manual reset stays set
    manual.Reset();
    EXPECT_FALSE(manual.Wait(10));

    CAMEvent autoEvent;
    autoEvent.Set();
    EXPECT_TRUE(autoEvent.Check());
    EXPECT_FALSE(autoEvent.Check());

    CAMMsgEvent msgEvent;
    DWORD start = GetTickCount();
    EXPECT_FALSE(msgEvent.WaitMsg(50));
    EXPECT_GE(GetTickCount() - start, 40u);
    msgEvent.Set();
    EXPECT_TRUE(msgEvent.WaitMsg(1000));
}

TEST(DShowMediaType, CopiesCompareAndFree)
{
    CMediaType a(&MEDIATYPE_Video);
    a.SetSubtype(&MEDIASUBTYPE_YUY2);
    a.SetFormatType(&FORMAT_VideoInfo);
    VIDEOINFOHEADER vih = {};
    vih.bmiHeader.biWidth = 64;
    ASSERT_TRUE(a.SetFormat(reinterpret_cast<BYTE*>(&vih), sizeof(vih)));
    CMediaType b(a);
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.Format(), b.Format());  // a deep copy
    reinterpret_cast<VIDEOINFOHEADER*>(b.Format())->bmiHeader.biWidth = 32;
    EXPECT_TRUE(a != b);
    ASSERT_NE(b.ReallocFormatBuffer(sizeof(vih) + 8), nullptr);
    EXPECT_EQ(reinterpret_cast<VIDEOINFOHEADER*>(b.Format())->bmiHeader.biWidth, 32);
    EXPECT_EQ(b.FormatLength(), sizeof(vih) + 8);

    // Partial matches: GUID_NULL fields match anything.
    CMediaType partial(&MEDIATYPE_Video);
    EXPECT_TRUE(a.MatchesPartial(&partial));
    partial.SetSubtype(&MEDIASUBTYPE_RGB32);
    EXPECT_FALSE(a.MatchesPartial(&partial));
    EXPECT_TRUE(partial.IsPartiallySpecified());
    EXPECT_FALSE(a.IsPartiallySpecified());

    AM_MEDIA_TYPE* heap = CreateMediaType(&a);
    ASSERT_NE(heap, nullptr);
    EXPECT_TRUE(a == *reinterpret_cast<CMediaType*>(heap));
    DeleteMediaType(heap);

    CMediaType defaults;
    EXPECT_TRUE(defaults.IsFixedSize());
    EXPECT_EQ(defaults.GetSampleSize(), 1u);
    defaults.SetSampleSize(0);
    EXPECT_FALSE(defaults.IsFixedSize());
    EXPECT_EQ(defaults.GetSampleSize(), 0u);
}

TEST(DShowMediaType, FourccMapAndNames)
{
    FOURCCMap yuy2(MAKEFOURCC('Y', 'U', 'Y', '2'));
    EXPECT_TRUE(IsEqualGUID(yuy2, MEDIASUBTYPE_YUY2));
    FOURCCMap back(&MEDIASUBTYPE_YUY2);
    EXPECT_EQ(back.GetFOURCC(), MAKEFOURCC('Y', 'U', 'Y', '2'));
    EXPECT_TRUE(IsEqualGUID(FOURCCMap(WAVE_FORMAT_PCM), MEDIASUBTYPE_PCM));
    EXPECT_STREQ(GuidNames[MEDIATYPE_Video], "MEDIATYPE_Video");
    EXPECT_STREQ(GuidNames[MEDIASUBTYPE_Avi], "MEDIASUBTYPE_Avi");
    GUID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_STREQ(GuidNames[unknown], "Unknown GUID Name");

    WAVEFORMATEX wfx = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    AM_MEDIA_TYPE mt = {};
    ASSERT_EQ(CreateAudioMediaType(&wfx, &mt, TRUE), S_OK);
    EXPECT_EQ(mt.subtype, MEDIASUBTYPE_PCM);
    EXPECT_EQ(mt.lSampleSize, 4u);
    EXPECT_EQ(mt.cbFormat, sizeof(WAVEFORMATEX));
    FreeMediaType(mt);
}

TEST(DShowRefTime, ConversionsAndMulDiv)
{
    CRefTime t(1500L);
    EXPECT_EQ(t.GetUnits(), 15000000);
    EXPECT_EQ(t.Millisecs(), 1500);
    t += CRefTime(500L);
    EXPECT_EQ(t.Millisecs(), 2000);
    EXPECT_EQ(llMulDiv(3000000000LL, 3000000000LL, 1000000000LL, 0), 9000000000LL);
    EXPECT_EQ(llMulDiv(10, 1, 3, 1), 3);
    EXPECT_EQ(ConvertToMilliseconds(12345678), 1234);
}
