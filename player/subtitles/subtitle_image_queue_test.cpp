// The picture queue against a scripted provider, with real Direct3D 9 pictures:
// rendering ahead, lookups, capacity, the horizon, rewinds, invalidation and
// stopping the worker.
#include <gtest/gtest.h>

#include <memory>

#include "player/subtitles/subtitle_image_d3d9.h"
#include "player/subtitles/subtitle_image_queue.h"
#include "player/subtitles/testing/d3d9_target.h"
#include "player/subtitles/testing/scripted_provider.h"

using namespace subtitles_testing;

namespace {

// Drives a real SubtitleImageQueue and its worker thread with scripted spans, and checks which
// pictures get queued, what lookups find and when the worker ends. A test builds a provider, hands
// it to Start and then moves the playback time with SetTime, which leads the worker to paint what
// follows that time. The worker runs on its own schedule, so tests poll with WaitFor or Settles
// before they read the queue. TearDown releases the queue while the providers still exist. Times
// are in 100-ns units, so 10,000,000 make a second.
constexpr SubtitleTime kSecond = 10000000;

// Span i starts at first + 2i s and lasts one second, so spans alternate with gaps of the same
// length: n = 3 gives 0-1, 2-3 and 4-5 s. The gaps give the tests times at which a lookup has to
// miss.
std::vector<ScriptedSpan> EverySecondSpans(int n, SubtitleTime first = 0)
{
    std::vector<ScriptedSpan> spans;
    for (int i = 0; i < n; ++i)
        spans.push_back(ScriptedSpan{first + 2 * i * kSecond, first + (2 * i + 1) * kSecond});
    return spans;
}

struct QueueFixture : ::testing::Test {
    // Declared first and therefore destroyed last, after TearDown has released the queue and the
    // allocator made on this device.
    D3D9Target target;
    D3D9SubtitleImageAllocator* allocator = nullptr;
    SubtitleImageQueue* queue = nullptr;
    // Outlive the queue, which TearDown stops first.
    std::vector<std::unique_ptr<ScriptedProvider>> providers;

    void SetUp() override
    {
        ASSERT_TRUE(target.Ok());
        allocator = new D3D9SubtitleImageAllocator(target.Device(), SIZE{64, 32}, 1, 1, true);
        allocator->AddRef();
    }
    void TearDown() override
    {
        // Null when the test never called Start or has released the queue itself. The queue goes
        // before the allocator because its worker paints into the allocator's pictures until it is
        // stopped.
        if (queue)
            queue->Release();
        allocator->Release();
    }
    ScriptedProvider& Provider(std::vector<ScriptedSpan> spans)
    {
        // Held by pointer so that a provider keeps its address when the vector grows; the
        // reference from an earlier call stays valid after a second provider is added.
        providers.push_back(std::make_unique<ScriptedProvider>(std::move(spans)));
        return *providers.back();
    }
    void Start(ScriptedProvider& provider, int capacity = 3)
    {
        // Starts as a failure, so the S_OK checked below must have been written by the
        // constructor.
        HRESULT hr = E_FAIL;
        queue = new SubtitleImageQueue(capacity, allocator, &hr);
        // A CUnknown object starts with a count of zero; this makes the fixture the owner. It
        // comes before the check so that TearDown can release the queue even when the constructor
        // reported an error.
        queue->AddRef();
        ASSERT_EQ(hr, S_OK);
        queue->SetProvider(&provider);
    }
    std::vector<std::pair<SubtitleTime, SubtitleTime>> Queued()
    {
        std::vector<std::pair<SubtitleTime, SubtitleTime>> r;
        SubtitleTime a, b;
        // Runs until an index past the last picture is refused. Each index is a separate call, and
        // the worker may change the queue between two of them, so call this on a settled queue or
        // inside a polling condition.
        for (int i = 0; queue->GetImageTimes(i, &a, &b) == S_OK; ++i)
            r.emplace_back(a, b);
        return r;
    }
    int Count()
    {
        int n = 0;
        queue->GetStats(&n, nullptr, nullptr, nullptr);
        return n;
    }
    // The queue settled: n pictures, and nothing more arrives for a while.
    bool Settles(int n)
    {
        if (!WaitFor([&] { return Count() == n; }))
            return false;
        // A queue that overshoots also passes through n. With n = 3, a worker that goes on to a
        // fourth picture satisfies the wait above but fails the second count.
        Sleep(100);
        return Count() == n;
    }
};

}  // namespace

TEST_F(QueueFixture, RefusesWithoutCapacityOrAllocator)
{
    HRESULT hr = S_OK;
    auto* q = new SubtitleImageQueue(0, allocator, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
    EXPECT_EQ(q->WorkerThread(), nullptr);
    // Takes the count from zero to one and back, which destroys the object even though its
    // constructor failed.
    q->AddRef();
    q->Release();
    q = new SubtitleImageQueue(3, nullptr, &hr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(q->WorkerThread(), nullptr);
    q->AddRef();
    q->Release();
}

TEST_F(QueueFixture, RendersUpToCapacityAheadAndLooksPicturesUpByTime)
{
    auto spans = EverySecondSpans(6);
    spans[1].text = L"second";
    ScriptedProvider& provider = Provider(spans);
    Start(provider);
    EXPECT_TRUE(WaitFor([&] { return GetThreadPriority(queue->WorkerThread()) == THREAD_PRIORITY_LOWEST; }));
    ISubtitleImageProvider* got = nullptr;
    ASSERT_EQ(queue->GetProvider(&got), S_OK);
    EXPECT_EQ(got, &provider);
    got->Release();
    queue->SetTime(0);
    ASSERT_TRUE(Settles(3));
    const auto q = Queued();
    ASSERT_EQ(q.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(q[i].first, SubtitleTime(2 * i) * kSecond);
        EXPECT_EQ(q[i].second, SubtitleTime(2 * i + 1) * kSecond);
    }
    // Each span is painted at its middle.
    const auto times = provider.RenderTimes();
    // The first span is 0-1 s, so its paint time is 5,000,000; the second, 2-3 s, is painted at
    // 25,000,000.
    ASSERT_GE(times.size(), 3u);
    EXPECT_EQ(times[0], kSecond / 2);
    EXPECT_EQ(times[1], 2 * kSecond + kSecond / 2);

    ISubtitleImage* p = nullptr;
    ASSERT_TRUE(queue->LookupImage(2 * kSecond + 1, &p));
    EXPECT_EQ(p->GetStart(), 2 * kSecond);
    SubtitleTextEntry e;
    ASSERT_EQ(p->GetText(0, &e), S_OK);
    EXPECT_STREQ(e.text, L"second");
    RECT dirty;
    p->GetDirtyRect(&dirty);
    // The picture's dirty rectangle reaches one pixel further left than the rectangle the provider
    // painted.
    EXPECT_EQ(dirty.left, spans[1].paint.left - 1);
    p->Release();
    EXPECT_FALSE(queue->LookupImage(kSecond + kSecond / 2, &p));  // in a gap
    // p still held the address of the picture released above, so null shows that a miss clears the
    // output.
    EXPECT_EQ(p, nullptr);
    EXPECT_FALSE(queue->LookupImage(3 * kSecond, &p));  // stop is exclusive
    EXPECT_FALSE(queue->LookupImage(0, nullptr));

    SubtitleTime a, b;
    // Three pictures have indices 0 to 2. A refused index still writes both outputs, as -1.
    EXPECT_EQ(queue->GetImageTimes(3, &a, &b), E_INVALIDARG);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(queue->GetImageTimes(-1, &a, &b), E_INVALIDARG);

    // Playing on drops what was shown and renders the next span.
    queue->SetTime(kSecond + 1);
    ASSERT_TRUE(WaitFor([&] { return Queued().size() == 3 && Queued()[0].first == 2 * kSecond; }));
    SubtitleTime now, qs, qe;
    int n;
    queue->GetStats(&n, &now, &qs, &qe);
    EXPECT_EQ(now, kSecond + 1);
    // The reported start is the current time, not the 2 s at which the first picture starts. The
    // stop is that of the last picture, 6-7 s, which took the place of the dropped one.
    EXPECT_EQ(qs, kSecond + 1);
    EXPECT_EQ(qe, 7 * kSecond);
    EXPECT_EQ(provider.LockDepth(), 0);
}

// The provider's streaming thread takes the same lock to add subtitles: the
// worker, at the lowest priority, lets go of it after every painted span.
TEST_F(QueueFixture, TheProviderLockIsLetGoAfterEverySpan)
{
    ScriptedProvider& provider = Provider(EverySecondSpans(6));
    provider.SetRenderDelay(20);
    Start(provider);
    queue->SetTime(0);
    ASSERT_TRUE(Settles(3));
    EXPECT_EQ(provider.MostRendersInOneHold(), 1);
    // Together with three settled pictures, a sum of three means that no span was painted twice.
    EXPECT_EQ(provider.Renders(0) + provider.Renders(1) + provider.Renders(2), 3);
    EXPECT_EQ(provider.Renders(3), 0);
    EXPECT_EQ(provider.LockDepth(), 0);
}

TEST_F(QueueFixture, SpansThatPaintNothingGetNoPicture)
{
    auto spans = EverySecondSpans(3);
    // S_FALSE is a success code, yet the span must yield no picture. The worker moves on to 4-5 s
    // and does not try this span again.
    spans[1].result = S_FALSE;
    ScriptedProvider& provider = Provider(spans);
    Start(provider);
    queue->SetTime(0);
    ASSERT_TRUE(Settles(2));
    const auto q = Queued();
    EXPECT_EQ(q[0].first, 0);
    EXPECT_EQ(q[1].first, 4 * kSecond);
    EXPECT_EQ(provider.Renders(1), 1);
}

TEST_F(QueueFixture, RendersNoFurtherThanSixtySecondsAhead)
{
    // The horizon is 600,000,000 units. From time 0 the second span is 61 s away; from 1 s + 1 it
    // is 599,999,999 units away and comes within reach.
    ScriptedProvider& provider = Provider({{0, kSecond}, {61 * kSecond, 62 * kSecond}});
    Start(provider);
    queue->SetTime(0);
    ASSERT_TRUE(Settles(1));
    queue->SetTime(kSecond);  // 61 s is exactly 60 s ahead: still out of reach
    EXPECT_TRUE(Settles(0));
    queue->SetTime(kSecond + 1);
    ASSERT_TRUE(Settles(1));
    EXPECT_EQ(Queued()[0].first, 61 * kSecond);
}

TEST_F(QueueFixture, RewindKeepsPicturesUnlessAFlushWasAskedFor)
{
    ScriptedProvider& provider = Provider(EverySecondSpans(10));  // 0-1, 2-3, ... 18-19 s
    Start(provider);
    queue->SetTime(10 * kSecond);
    ASSERT_TRUE(Settles(3));
    EXPECT_EQ(Queued()[0].first, 10 * kSecond);
    queue->SetTime(4 * kSecond);  // back: the queued pictures still lie ahead
    EXPECT_TRUE(Settles(3));
    EXPECT_EQ(Queued()[0].first, 10 * kSecond);
    ISubtitleImage* p = nullptr;
    // The worker does not go back to fill in 4-5 s while the queue holds three later pictures, so
    // this lookup misses.
    EXPECT_FALSE(queue->LookupImage(4 * kSecond + 1, &p));

    // Only arms the flush; the step back from 4 s to 3 s below carries it out, and rendering
    // restarts with the span at 4 s.
    EXPECT_EQ(queue->RequestFlushOnRewind(0), S_OK);
    queue->SetTime(3 * kSecond);
    ASSERT_TRUE(WaitFor([&] { return Count() == 3 && Queued()[0].first == 4 * kSecond; }));
    // Only once: the next rewind keeps the queue again.
    queue->SetTime(kSecond);
    EXPECT_TRUE(Settles(3));
    // The span at 2 s lies closer to the new time, so 4 s at the front shows that nothing was
    // rendered again.
    EXPECT_EQ(Queued()[0].first, 4 * kSecond);
}

TEST_F(QueueFixture, InvalidateDropsOnlyPicturesEndingAfterTheTime)
{
    ScriptedProvider& provider = Provider(EverySecondSpans(3));  // stops at 1, 3 and 5 s
    Start(provider);
    queue->SetTime(0);
    ASSERT_TRUE(Settles(3));
    ASSERT_TRUE(WaitFor([&] { return provider.Renders(2) == 1; }));
    // A picture that stops exactly at the given time stays. Only 4-5 s is dropped, and its second
    // paint is what the next line waits for.
    queue->Invalidate(3 * kSecond);  // keeps the pictures ending at 1 and 3 s
    ASSERT_TRUE(WaitFor([&] { return provider.Renders(2) == 2; }));
    EXPECT_TRUE(Settles(3));
    EXPECT_EQ(provider.Renders(0), 1);
    EXPECT_EQ(provider.Renders(1), 1);
    queue->Invalidate(-1);  // everything
    ASSERT_TRUE(WaitFor([&] { return provider.Renders(0) == 2 && provider.Renders(2) == 3; }));
    EXPECT_TRUE(Settles(3));
    // A new provider drops every picture too.
    ScriptedProvider& other = Provider(EverySecondSpans(3, kSecond / 2));
    queue->SetProvider(&other);
    ASSERT_TRUE(WaitFor([&] { return Count() == 3 && Queued()[0].first == kSecond / 2; }));
    queue->Flush();
    EXPECT_EQ(Count(), 0);
    queue->SetProvider(nullptr);
}

TEST_F(QueueFixture, StoppingWaitsForTheWorkerEvenMidPaint)
{
    // Destroyed before its worker ever ran: it still ends (on a helper thread, so
    // a queue that waits forever fails the test instead of hanging it).
    struct Loop {
        ISubtitleImageAllocator* allocator;
        int ended = 0;
    } loop{allocator};
    HANDLE helper = CreateThread(
        nullptr, 0,
        [](void* arg) -> DWORD {
            auto* l = static_cast<Loop*>(arg);
            for (int i = 0; i < 20; ++i) {
                HRESULT hr;
                auto* q = new SubtitleImageQueue(3, l->allocator, &hr);
                HANDLE worker = nullptr;
                // The duplicate stays valid after the queue is gone. Waiting on it with a zero
                // timeout then asks whether the thread had already ended when Release returned.
                DuplicateHandle(GetCurrentProcess(), q->WorkerThread(), GetCurrentProcess(), &worker, SYNCHRONIZE,
                                FALSE, 0);
                q->AddRef();
                q->Release();
                l->ended += WaitForSingleObject(worker, 0) == WAIT_OBJECT_0;
                CloseHandle(worker);
            }
            return 0;
        },
        &loop, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(helper, 20000), WAIT_OBJECT_0) << "a queue never saw its worker end";
    CloseHandle(helper);
    EXPECT_EQ(loop.ended, 20);
    // Destroyed while the provider paints: the paint finishes, nothing follows it.
    ScriptedProvider& provider = Provider(EverySecondSpans(5));
    provider.SetRenderDelay(300);
    Start(provider);
    queue->SetTime(0);
    // Releasing only once a paint is under way puts the stop inside the 300 ms delay.
    ASSERT_TRUE(WaitFor([&] { return provider.Rendering(); }));
    HANDLE worker = nullptr;
    DuplicateHandle(GetCurrentProcess(), queue->WorkerThread(), GetCurrentProcess(), &worker, SYNCHRONIZE, FALSE, 0);
    queue->Release();
    // Keeps TearDown from releasing the queue a second time.
    queue = nullptr;
    EXPECT_EQ(WaitForSingleObject(worker, 0), WAIT_OBJECT_0);
    CloseHandle(worker);
    EXPECT_FALSE(provider.Rendering());
    EXPECT_EQ(provider.LockDepth(), 0);
    Sleep(50);
    EXPECT_EQ(provider.CallsAfterRelease(), 0);
}
