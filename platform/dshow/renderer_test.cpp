// Renderer base on the graph's clock, and the in-place transform sharing one allocator.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "platform/dshow/testkit/test_filters.h"

using namespace vaz::dshow::testkit;

namespace {

// {7E1D2C3B-0A4F-4E5D-8C6B-1F2E3D4C5B20}
const GUID CLSID_TestRenderer = {0x7e1d2c3b, 0x0a4f, 0x4e5d, {0x8c, 0x6b, 0x1f, 0x2e, 0x3d, 0x4c, 0x5b, 0x20}};
// {7E1D2C3B-0A4F-4E5D-8C6B-1F2E3D4C5B21}
const GUID CLSID_TestInPlace = {0x7e1d2c3b, 0x0a4f, 0x4e5d, {0x8c, 0x6b, 0x1f, 0x2e, 0x3d, 0x4c, 0x5b, 0x21}};

// Records, for every frame drawn, its start time and the stream time it was drawn at.
class TimingRenderer : public CBaseVideoRenderer {
public:
    // Both times are in 100 ns units, so they can be compared directly.
    struct Draw {
        REFERENCE_TIME start;
        REFERENCE_TIME streamTime;
    };
    TimingRenderer(HRESULT* phr) : CBaseVideoRenderer(CLSID_TestRenderer, NAME("Timing renderer"), nullptr, phr) {}
    HRESULT CheckMediaType(const CMediaType* pmt) override { return pmt->majortype == MEDIATYPE_Video ? S_OK : E_FAIL; }
    // The stream time is read before the mutex is taken, so waiting for a reader cannot make a
    // frame look late. Both times start at 0 because the result of GetTime is not checked.
    HRESULT DoRenderSample(IMediaSample* sample) override
    {
        REFERENCE_TIME start = 0, stop = 0;
        sample->GetTime(&start, &stop);
        CRefTime now;
        StreamTime(now);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_draws.push_back({start, now});
        return S_OK;
    }
    void OnReceiveFirstSample(IMediaSample*) override { m_firstSamples++; }
    // Returns a copy made under the lock, so a test can walk it while frames are still being
    // drawn.
    std::vector<Draw> Draws()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_draws;
    }
    int FirstSamples() const { return m_firstSamples; }

private:
    std::mutex m_mutex;
    std::vector<Draw> m_draws;
    // Atomic because the count goes up on the streaming thread and is read by the test's thread.
    std::atomic<int> m_firstSamples{0};
};

// Adds one to every byte, in place.
class IncrementInPlace : public CTransInPlaceFilter {
public:
    explicit IncrementInPlace(HRESULT* phr) : CTransInPlaceFilter(NAME("Increment"), nullptr, CLSID_TestInPlace, phr) {}
    HRESULT CheckInputType(const CMediaType* mt) override { return mt->majortype == MEDIATYPE_Video ? S_OK : S_FALSE; }
    // Touches just the bytes in use, not the whole buffer. A byte of 255 wraps to 0, as it does in
    // the test's own expected frame.
    HRESULT Transform(IMediaSample* s) override
    {
        BYTE* p;
        s->GetPointer(&p);
        for (long i = 0, n = s->GetActualDataLength(); i < n; i++)
            p[i]++;
        return S_OK;
    }
    bool SharesAllocator() { return !UsingDifferentAllocators(); }
};

// Push source straight into a TimingRenderer.
struct RendererRig {
    // Declared first and so destroyed last: COM stays initialised while the filters and the graph
    // are released.
    ComScope com;
    Graph graph;
    ComPtr<PushSource> source;
    ComPtr<TimingRenderer> renderer;
    // The default of 400000 units is 40 ms, or 25 frames a second.
    explicit RendererRig(LONGLONG frames, REFERENCE_TIME frameDuration = 400000)
    {
        PushSource::Config config;
        config.frames = frames;
        config.frameDuration = frameDuration;
        source.Attach(PushSource::Create(config));
        HRESULT hr = S_OK;
        // A new base-class filter starts with no references, so the assignment takes the first
        // one. The source is attached instead, which adds none.
        renderer = new TimingRenderer(&hr);
    }
    // Kept out of the constructor because the fatal ASSERT macros return from the function, which
    // a constructor does not allow.
    void Build()
    {
        ASSERT_EQ(graph.Create(), S_OK);
        ASSERT_EQ(graph.Add(source.Get(), L"Source"), S_OK);
        ASSERT_EQ(graph.Add(renderer.Get(), L"Renderer"), S_OK);
        ASSERT_EQ(graph.ConnectDirect(source.Get(), renderer.Get()), S_OK);
    }
};

}  // namespace

TEST(DShowRenderer, DrawsEachFrameAtItsTimeAndCompletes)
{
    RendererRig rig(10);
    rig.Build();
    Graph& graph = rig.graph;
    auto& renderer = rig.renderer;

    // Seeking through the renderer reaches the source.
    LONGLONG duration = 0;
    ASSERT_EQ(graph.Seeking()->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, 10 * 400000);

    DWORD start = GetTickCount();
    long code = 0;
    ASSERT_EQ(graph.RunToCompletion(10000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    // Ten frames 40 ms apart take about 360 ms until the last is drawn.
    EXPECT_GE(GetTickCount() - start, 300u);
    // A frame already past its end on a busy machine is dropped, never drawn early.
    auto draws = renderer->Draws();
    int drawn = 0, dropped = 0;
    ComPtr<IQualProp> qp;
    ASSERT_EQ(renderer->QueryInterface(IID_IQualProp, reinterpret_cast<void**>(qp.GetAddressOf())), S_OK);
    qp->get_FramesDrawn(&drawn);
    qp->get_FramesDroppedInRenderer(&dropped);
    EXPECT_EQ(drawn, static_cast<int>(draws.size()));
    // The two counters must account for all ten frames: a frame is either drawn or counted as
    // dropped.
    EXPECT_EQ(drawn + dropped, 10);
    EXPECT_GE(drawn, 5);
    for (size_t i = 0; i < draws.size(); i++) {
        EXPECT_EQ(draws[i].start % 400000, 0);
        if (i > 0) {
            EXPECT_GT(draws[i].start, draws[i - 1].start);
        }
        // Never early by more than the clock's granularity.
        EXPECT_GE(draws[i].streamTime, draws[i].start - 20 * 10000) << i;
    }
}

TEST(DShowRenderer, PauseCompletesWithTheFirstFrame)
{
    RendererRig rig(5);
    rig.Build();
    Graph& graph = rig.graph;
    auto& renderer = rig.renderer;

    // Alone, the renderer's pause is intermediate until a frame arrives.
    FILTER_STATE fs;
    EXPECT_EQ(renderer->Pause(), S_FALSE);
    EXPECT_EQ(renderer->GetState(0, &fs), VFW_S_STATE_INTERMEDIATE);
    // Puts the renderer back to stopped, so the graph's own pause below starts from a clean state.
    renderer->Stop();

    HRESULT hr = graph.Pause();
    EXPECT_TRUE(hr == S_OK || hr == S_FALSE);
    OAFilterState state;
    ASSERT_EQ(graph.WaitState(&state, 5000), S_OK);
    EXPECT_EQ(state, State_Paused);
    EXPECT_EQ(renderer->FirstSamples(), 1);
    EXPECT_TRUE(renderer->Draws().empty());  // paused: held, not drawn
    long code = 0;
    // The first frame is already held, so running has nothing left to wait for and must return
    // S_OK, not S_FALSE.
    ASSERT_EQ(graph.Run(), S_OK);
    ASSERT_EQ(graph.WaitForCompletion(10000, &code), S_OK);
    graph.Stop();
    EXPECT_EQ(renderer->Draws().size(), 5u);
}

TEST(DShowRenderer, StopReleasesAWaitingFrame)
{
    RendererRig rig(100, 10000000);  // a second per frame
    rig.Build();
    Graph& graph = rig.graph;
    auto& renderer = rig.renderer;
    ASSERT_TRUE(SUCCEEDED(graph.Run()));  // S_FALSE: the renderer still waits for its first frame
    // By now frame 0 is due and frame 1 is held until the one-second mark, so Stop meets a blocked
    // Receive.
    Sleep(300);
    DWORD start = GetTickCount();
    ASSERT_EQ(graph.Stop(), S_OK);
    EXPECT_LT(GetTickCount() - start, 2000u);
    // Frame 1 was not yet due, so drawing it during the stop would make the count 2.
    EXPECT_LE(renderer->Draws().size(), 1u);
}

TEST(DShowTransInPlace, ModifiesSamplesInTheSharedAllocator)
{
    ComScope com;
    Graph graph;
    ASSERT_EQ(graph.Create(), S_OK);
    PushSource::Config config;
    config.frames = 8;
    ComPtr<PushSource> source;
    source.Attach(PushSource::Create(config));
    HRESULT hr = S_OK;
    ComPtr<IncrementInPlace> inplace = new IncrementInPlace(&hr);
    ComPtr<RecordingSink> sink;
    sink.Attach(RecordingSink::Create());
    ASSERT_EQ(graph.Add(source.Get(), L"Source"), S_OK);
    ASSERT_EQ(graph.Add(inplace.Get(), L"InPlace"), S_OK);
    ASSERT_EQ(graph.Add(sink.Get(), L"Sink"), S_OK);
    ASSERT_EQ(graph.ConnectDirect(source.Get(), inplace.Get()), S_OK);
    ASSERT_EQ(graph.ConnectDirect(inplace.Get(), sink.Get()), S_OK);
    // With one allocator on both sides the filter can edit the source's buffer and pass the same
    // sample on.
    EXPECT_TRUE(inplace->SharesAllocator());
    EXPECT_EQ(sink->ConnectedType().subtype, MEDIASUBTYPE_VazTestA);
    ASSERT_EQ(graph.RunToCompletion(10000), S_OK);
    auto samples = sink->Samples();
    ASSERT_EQ(samples.size(), 8u);
    std::vector<BYTE> frame(1024);
    for (size_t i = 0; i < samples.size(); i++) {
        // Rebuilds source frame i and adds one to its bytes, so the hash matches only if the
        // transform ran exactly once on it.
        FillFrame(frame.data(), 1024, static_cast<LONGLONG>(i));
        for (BYTE& b : frame)
            b++;
        EXPECT_EQ(samples[i].hash, HashBytes(frame.data(), frame.size())) << i;
    }
}

TEST(DShowRenderer, SeekWhileAFrameWaitsFlushesItAndGoesOn)
{
    RendererRig rig(20, 2000000);  // 200 ms per frame
    rig.Build();
    ASSERT_TRUE(SUCCEEDED(rig.graph.Run()));
    Sleep(250);  // frame 1 or 2 is waiting for its time
    // 18 x 200 ms is 3.6 s into a stream of 4 s, which leaves two frames to play.
    LONGLONG pos = 18 * 2000000;
    DWORD start = GetTickCount();
    ASSERT_EQ(
        rig.graph.Seeking()->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
        S_OK);
    // The seek has to flush the held frame; this bound catches a flush that hangs on it.
    EXPECT_LT(GetTickCount() - start, 2000u);
    long code = 0;
    ASSERT_EQ(rig.graph.WaitForCompletion(10000, &code), S_OK);
    rig.graph.Stop();
    // Frames 18 and 19 come after the seek, restamped from zero.
    auto draws = rig.renderer->Draws();
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(draws[draws.size() - 2].start, 0);
    EXPECT_EQ(draws.back().start, 2000000);
    // At most frames 0, 1 and 2 before the seek, plus the two after it.
    EXPECT_LE(draws.size(), 5u);
}
