// Output queue: batching, its own delivery thread, flushing and stream events in order.
#include <gtest/gtest.h>

#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"

using namespace vaz::dshow::testkit;
using Kind = SinkEvent::Kind;

namespace {

// Shared setup for the tests: a paused recording sink and a committed allocator. Members are
// destroyed in reverse order, so com, declared first, outlives the sink pointer. Each test
// declares its queue after the rig, so the queue goes first, while sink and allocator still exist.
struct QueueRig {
    ComScope com;
    ComPtr<RecordingSink> sink;
    IMemAllocator* alloc = nullptr;
    QueueRig()
    {
        sink.Attach(RecordingSink::Create());
        sink->Pause();  // receiving needs an active sink
        EXPECT_EQ(CreateMemoryAllocator(&alloc), S_OK);
        // 64 buffers of 16 bytes, more than the 25 samples the largest test holds at once.
        // GetBuffer is called without a no-wait flag, so with too few it would block.
        ALLOCATOR_PROPERTIES req = {64, 16, 1, 0}, actual;
        EXPECT_EQ(alloc->SetProperties(&req, &actual), S_OK);
        EXPECT_EQ(alloc->Commit(), S_OK);
    }
    ~QueueRig()
    {
        sink->Stop();
        alloc->Decommit();
        alloc->Release();
    }
    // Gives the caller a reference, which the queue's Receive then takes over. The number can be
    // read back from the start time: Sample(50) runs from 500 to 510.
    IMediaSample* Sample(int n)
    {
        IMediaSample* s = nullptr;
        EXPECT_EQ(alloc->GetBuffer(&s, nullptr, nullptr, 0), S_OK);
        BYTE* p;
        s->GetPointer(&p);
        memset(p, n, 16);
        s->SetActualDataLength(16);
        REFERENCE_TIME t = n * 10, e = t + 10;
        s->SetTime(&t, &e);
        return s;
    }
};

}  // namespace

TEST(DShowOutputQueue, ExactBatchesWaitUntilFullOrSentAnyway)
{
    QueueRig rig;
    HRESULT hr = S_OK;
    COutputQueue q(rig.sink->InputPin(), &hr, FALSE, TRUE, 10, TRUE);
    ASSERT_EQ(hr, S_OK);
    EXPECT_TRUE(q.IsQueued());
    for (int i = 0; i < 25; i++)
        EXPECT_EQ(q.Receive(rig.Sample(i)), S_OK);
    ASSERT_TRUE(rig.sink->WaitForSamples(20, 5000));
    // Gives the delivery thread time to send the short batch by mistake; without the pause the
    // count of 20 would prove little.
    Sleep(50);
    EXPECT_EQ(rig.sink->Samples().size(), 20u);  // five wait for a full batch
    q.SendAnyway();
    ASSERT_TRUE(rig.sink->WaitForSamples(25, 5000));
    EXPECT_EQ(rig.sink->Batches(), (std::vector<long>{10, 10, 5}));
    auto samples = rig.sink->Samples();
    for (int i = 0; i < 25; i++)
        EXPECT_EQ(samples[static_cast<size_t>(i)].start, i * 10);
}

// With exact batches of 4, the first four of six samples go out as a batch and two wait. The
// second NewSegment has to push those two out ahead of itself, and EOS does the same for sample 6.
TEST(DShowOutputQueue, EndOfStreamAndSegmentsKeepTheirPlace)
{
    QueueRig rig;
    HRESULT hr = S_OK;
    COutputQueue q(rig.sink->InputPin(), &hr, TRUE, TRUE, 4, TRUE);  // auto: the sink can block, so queued
    ASSERT_EQ(hr, S_OK);
    EXPECT_TRUE(q.IsQueued());
    q.NewSegment(0, 1000, 1.0);
    for (int i = 0; i < 6; i++)
        q.Receive(rig.Sample(i));
    q.NewSegment(500, 1000, 1.0);  // sends the short batch first
    q.Receive(rig.Sample(6));
    q.EOS();
    ASSERT_TRUE(rig.sink->WaitForEndOfStream(5000));
    std::vector<Kind> kinds;
    for (const SinkEvent& e : rig.sink->Events())
        kinds.push_back(e.kind);
    std::vector<Kind> want = {Kind::NewSegment, Kind::Sample, Kind::Sample,     Kind::Sample, Kind::Sample,
                              Kind::Sample,     Kind::Sample, Kind::NewSegment, Kind::Sample, Kind::EndOfStream};
    EXPECT_EQ(kinds, want);
}

TEST(DShowOutputQueue, FlushDropsWhatIsQueued)
{
    QueueRig rig;
    // At 30 ms a sample, twenty take about 600 ms, so the flush finds most of them still queued.
    rig.sink->SetReceiveDelay(30);
    HRESULT hr = S_OK;
    COutputQueue q(rig.sink->InputPin(), &hr, FALSE, TRUE, 1, FALSE);
    ASSERT_EQ(hr, S_OK);
    for (int i = 0; i < 20; i++)
        q.Receive(rig.Sample(i));
    ASSERT_TRUE(rig.sink->WaitForSamples(1, 5000));
    q.BeginFlush();
    // While flushing the queue refuses samples.
    EXPECT_EQ(q.Receive(rig.Sample(99)), S_FALSE);
    q.EndFlush();
    rig.sink->SetReceiveDelay(0);
    // Counted after the flush, so a delivery already under way is included. The later check for
    // exactly one more sample shows that nothing queued before the flush turns up afterwards.
    size_t before = rig.sink->Samples().size();
    EXPECT_LT(before, 20u);
    q.Receive(rig.Sample(50));
    // Serves as a marker: once the sink has seen it, sample 50, queued ahead of it, has arrived
    // too.
    q.EOS();
    ASSERT_TRUE(rig.sink->WaitForEndOfStream(5000));
    auto events = rig.sink->Events();
    EXPECT_EQ(rig.sink->CountOf(Kind::BeginFlush), 1u);
    EXPECT_EQ(rig.sink->CountOf(Kind::EndFlush), 1u);
    auto samples = rig.sink->Samples();
    ASSERT_EQ(samples.size(), before + 1);
    EXPECT_EQ(samples.back().start, 500);
}

TEST(DShowOutputQueue, UnqueuedDeliveryHappensOnTheCallersThread)
{
    QueueRig rig;
    HRESULT hr = S_OK;
    COutputQueue q(rig.sink->InputPin(), &hr, FALSE, FALSE, 1, FALSE);
    ASSERT_EQ(hr, S_OK);
    EXPECT_FALSE(q.IsQueued());
    EXPECT_EQ(q.Receive(rig.Sample(1)), S_OK);
    EXPECT_EQ(rig.sink->Samples().size(), 1u);  // already there, no thread involved
    // A stopped sink refuses; the failure sticks until Reset.
    rig.sink->Stop();
    EXPECT_EQ(q.Receive(rig.Sample(2)), VFW_E_WRONG_STATE);
    rig.sink->Pause();
    // The sink would accept samples again, but the queue still returns the stored failure. Sample
    // 3 never arrives, so the final count is 2, for samples 1 and 4.
    EXPECT_EQ(q.Receive(rig.Sample(3)), VFW_E_WRONG_STATE);
    q.Reset();
    EXPECT_EQ(q.Receive(rig.Sample(4)), S_OK);
    EXPECT_EQ(rig.sink->Samples().size(), 2u);
}
