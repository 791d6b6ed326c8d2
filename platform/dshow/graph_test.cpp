// Source -> transform -> sink graphs under the system filter graph manager.
#include <gtest/gtest.h>

#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "platform/dshow/testkit/test_filters.h"

using namespace vaz::dshow::testkit;
using Kind = SinkEvent::Kind;

namespace {

// In milliseconds, as it is also compared with GetTickCount differences. It is an upper bound for
// a hanging graph, not a delay: the waits end as soon as their condition is met.
constexpr DWORD kWait = 10000;

// Owns one graph and its three filters. Members are destroyed in reverse order, so com has to stay
// first: the filters and the graph must be released while COM is still initialised. Construction
// and Build are separate steps so that a test can set allocator requirements, an acceptor or a
// delay before the pins connect.
struct Chain {
    ComScope com;
    Graph graph;
    ComPtr<PushSource> source;
    ComPtr<CopyTransform> transform;
    ComPtr<RecordingSink> sink;

    explicit Chain(PushSource::Config config = {})
    {
        // Attach takes over the reference that Create returns; plain assignment would add another
        // and leak the filter.
        source.Attach(PushSource::Create(config));
        transform.Attach(CopyTransform::Create());
        sink.Attach(RecordingSink::Create());
    }

    // ASSERT_EQ returns from the function it stands in and so needs a void one, which rules out a
    // constructor. The filters must be in the graph before ConnectDirect can join their pins.
    void Build()
    {
        ASSERT_EQ(graph.Create(), S_OK);
        ASSERT_EQ(graph.Add(source.Get(), L"Source"), S_OK);
        ASSERT_EQ(graph.Add(transform.Get(), L"Transform"), S_OK);
        ASSERT_EQ(graph.Add(sink.Get(), L"Sink"), S_OK);
        ASSERT_EQ(graph.ConnectDirect(source.Get(), transform.Get()), S_OK);
        ASSERT_EQ(graph.ConnectDirect(transform.Get(), sink.Get()), S_OK);
    }
};

// What the source would have sent for frames [first, last).
void ExpectFrames(const std::vector<SinkEvent>& samples, LONGLONG first, LONGLONG last, REFERENCE_TIME base,
                  const PushSource::Config& c = {})
{
    // Checked first and fatally, because the loop indexes samples by f - first.
    ASSERT_EQ(samples.size(), static_cast<size_t>(last - first));
    std::vector<BYTE> buf(static_cast<size_t>(c.frameSize));
    for (LONGLONG f = first; f < last; f++) {
        const SinkEvent& e = samples[static_cast<size_t>(f - first)];
        // Rebuilds the expected payload from the frame number, so comparing hashes also catches a
        // frame delivered in the wrong place.
        FillFrame(buf.data(), c.frameSize, f);
        EXPECT_EQ(e.size, c.frameSize) << "frame " << f;
        EXPECT_EQ(e.hash, HashBytes(buf.data(), buf.size())) << "frame " << f;
        EXPECT_TRUE(e.hasTime && e.hasStop);
        // Times count from the start of the segment. With frames of 400000 units and a base of
        // 12000000, frame 30 starts at 0 and stops at 400000.
        EXPECT_EQ(e.start, f * c.frameDuration - base) << "frame " << f;
        EXPECT_EQ(e.stop, (f + 1) * c.frameDuration - base);
        // Key frames go by the absolute frame number, so a stream that starts at a seek target
        // need not begin with a sync point.
        EXPECT_EQ(e.syncPoint, f % c.keyFrameInterval == 0) << "frame " << f;
        // Only the first frame after a start or a seek follows a gap.
        EXPECT_EQ(e.discontinuity, f == first) << "frame " << f;
    }
}

}  // namespace

TEST(DShowGraph, ConnectsAndNegotiatesTheAllocators)
{
    Chain c;
    ALLOCATOR_PROPERTIES req = {};
    req.cBuffers = 4;
    req.cbBuffer = 3000;
    req.cbAlign = 16;
    // Has to come before Build, since allocators are negotiated while the pins connect.
    c.sink->SetAllocatorRequirements(req);
    c.Build();

    // The transform's output buffers honour the sink's requirements.
    ALLOCATOR_PROPERTIES got = c.transform->LastAllocatorProperties();
    // An allocator may grant more or larger buffers than asked for, hence the lower bounds; the
    // alignment must match exactly.
    EXPECT_GE(got.cBuffers, 4);
    EXPECT_GE(got.cbBuffer, 3000);
    EXPECT_EQ(got.cbAlign, 16);
    // Source buffers: at least what the source asked for.
    ComPtr<IMemAllocator> in;
    ComPtr<IMemInputPin> mem;
    ASSERT_EQ(FindPin(c.transform.Get(), PINDIR_INPUT, false).As(&mem), S_OK);
    ASSERT_EQ(mem->GetAllocator(&in), S_OK);
    ALLOCATOR_PROPERTIES inProps;
    in->GetProperties(&inProps);
    EXPECT_GE(inProps.cBuffers, 3);
    EXPECT_GE(inProps.cbBuffer, 1024);

    // Both ends of each connection agree on the type.
    AM_MEDIA_TYPE mt;
    ComPtr<IPin> out = FindPin(c.source.Get(), PINDIR_OUTPUT, false);
    ASSERT_EQ(out->ConnectionMediaType(&mt), S_OK);
    EXPECT_EQ(mt.subtype, MEDIASUBTYPE_VazTestA);
    // ConnectionMediaType fills a local struct with its own copy of the format block, which the
    // caller has to free.
    FreeMediaType(mt);
    EXPECT_EQ(c.sink->ConnectedType().subtype, MEDIASUBTYPE_VazTestA);

    // A connected pin refuses a second connection and disconnecting needs a stopped filter.
    ComPtr<IPin> sinkIn = FindPin(c.sink.Get(), PINDIR_INPUT, false);
    EXPECT_EQ(out->Connect(sinkIn.Get(), nullptr), VFW_E_ALREADY_CONNECTED);
    ASSERT_EQ(c.graph.Pause(), S_OK);
    EXPECT_EQ(out->Disconnect(), VFW_E_NOT_STOPPED);
    c.graph.Stop();
}

TEST(DShowGraph, RunsToEndOfStreamWithEveryFrameIntact)
{
    Chain c;
    c.Build();
    long code = 0;
    ASSERT_EQ(c.graph.RunToCompletion(kWait, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    // A default Config yields 20 frames.
    ExpectFrames(c.sink->Samples(), 0, 20, 0);
    EXPECT_EQ(c.sink->CountOf(Kind::EndOfStream), 1u);
    auto events = c.sink->Events();
    // Connection type, then the first segment before any sample.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::MediaType);
    EXPECT_EQ(events[1].kind, Kind::NewSegment);
    EXPECT_EQ(events[1].start, 0);
    EXPECT_EQ(events.back().kind, Kind::EndOfStream);
    EXPECT_EQ(c.transform->Starts(), 1);
    // Nothing here calls Stop, so RunToCompletion must have stopped the graph itself.
    EXPECT_EQ(c.transform->Stops(), 1);

    // A second run after stop plays the stream again from the start.
    c.sink->Clear();
    ASSERT_EQ(c.graph.RunToCompletion(kWait, &code), S_OK);
    EXPECT_EQ(c.sink->Samples().size(), 20u);
    // Each run starts the streaming thread afresh, which makes two after the second run.
    EXPECT_EQ(c.source->ThreadStarts(), 2);
}

TEST(DShowGraph, PausedGraphHoldsDataUntilRun)
{
    PushSource::Config config;
    config.frames = 10;
    Chain c(config);
    c.Build();
    ASSERT_EQ(c.graph.Pause(), S_OK);
    OAFilterState state;
    // Pause may return before the filters have finished the change; waiting here makes the state
    // below settled.
    EXPECT_EQ(c.graph.WaitState(&state, kWait), S_OK);
    EXPECT_EQ(state, State_Paused);
    // The sink records without a clock, so paused streaming already delivers; the end of
    // stream must however not complete the graph before it runs.
    ASSERT_TRUE(c.sink->WaitForEndOfStream(kWait));
    long code = 0;
    // This wait is meant to run out: E_ABORT is the timeout result, and the short limit keeps the
    // test quick.
    EXPECT_EQ(c.graph.WaitForCompletion(300, &code), E_ABORT);
    ASSERT_EQ(c.graph.Run(), S_OK);
    EXPECT_EQ(c.graph.WaitForCompletion(kWait, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    c.graph.Stop();
    // Still ten: running the paused graph must not deliver the frames again.
    EXPECT_EQ(c.sink->Samples().size(), 10u);
}

TEST(DShowGraph, SeekFlushesAndStartsANewSegment)
{
    PushSource::Config config;
    config.frames = 50;
    Chain c(config);
    c.sink->SetReceiveDelay(20);  // keep the stream running while we seek
    c.Build();

    LONGLONG duration = 0;
    ASSERT_EQ(c.graph.Seeking()->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, 50 * config.frameDuration);
    ASSERT_EQ(c.graph.Run(), S_OK);
    // Makes sure that data is flowing, so that the seek has something to flush.
    ASSERT_TRUE(c.sink->WaitForSamples(3, kWait));

    // At the default 400000 units of 100 ns per frame this is 12000000, or 1.2 seconds into a
    // stream of 2 seconds.
    LONGLONG pos = 30 * config.frameDuration;
    ASSERT_EQ(c.graph.Seeking()->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
              S_OK);
    // The seek is done, so the remaining 20 frames can pass at full speed.
    c.sink->SetReceiveDelay(0);
    long code = 0;
    ASSERT_EQ(c.graph.WaitForCompletion(kWait, &code), S_OK);
    c.graph.Stop();

    // After the flush: one new segment at 30 frames, then frames 30.. with times from 0.
    auto events = c.sink->Events();
    // Ends up as the index of the last EndFlush. Zero means that none was found, and ruling it out
    // also makes the endFlush - 1 lookup below valid.
    size_t endFlush = 0;
    for (size_t i = 0; i < events.size(); i++) {
        if (events[i].kind == Kind::EndFlush)
            endFlush = i;
    }
    ASSERT_GT(endFlush, 0u);
    // Adjacent events show that no sample slipped in between the start and the end of the flush.
    ASSERT_EQ(events[endFlush - 1].kind, Kind::BeginFlush);
    std::vector<SinkEvent> after;
    bool segment = false;
    for (size_t i = endFlush + 1; i < events.size(); i++) {
        if (events[i].kind == Kind::NewSegment) {
            EXPECT_FALSE(segment);
            EXPECT_TRUE(after.empty()) << "segment must come before the samples";
            EXPECT_EQ(events[i].start, pos);
            segment = true;
        }
        if (events[i].kind == Kind::Sample)
            after.push_back(events[i]);
    }
    EXPECT_TRUE(segment);
    ExpectFrames(after, 30, 50, pos);
    // One only, as the part before the seek was cut off before it reached its end.
    EXPECT_EQ(c.sink->CountOf(Kind::EndOfStream), 1u);
}

TEST(DShowGraph, ReconnectsWithAnotherMediaType)
{
    Chain c;
    c.Build();
    ASSERT_EQ(c.graph.RunToCompletion(kWait), S_OK);

    // Offer another type and rebuild the connections.
    ComPtr<IPin> out = FindPin(c.source.Get(), PINDIR_OUTPUT, false);
    ComPtr<IPin> xin = FindPin(c.transform.Get(), PINDIR_INPUT, false);
    ComPtr<IPin> xout = FindPin(c.transform.Get(), PINDIR_OUTPUT, false);
    ComPtr<IPin> sinkIn = FindPin(c.sink.Get(), PINDIR_INPUT, false);
    // Disconnect on the graph releases just the pin it is given, so both ends of both connections
    // need a call.
    ASSERT_EQ(c.graph.Builder()->Disconnect(out.Get()), S_OK);
    ASSERT_EQ(c.graph.Builder()->Disconnect(xin.Get()), S_OK);
    ASSERT_EQ(c.graph.Builder()->Disconnect(xout.Get()), S_OK);
    ASSERT_EQ(c.graph.Builder()->Disconnect(sinkIn.Get()), S_OK);
    c.source->SetSubtype(MEDIASUBTYPE_VazTestB);
    // Drops the 20 samples of the first run, so that the count below covers the second run alone.
    c.sink->Clear();
    // The sink now insists on the new type; the old one must be refused.
    c.sink->SetAcceptor([](const CMediaType& mt) { return mt.subtype == MEDIASUBTYPE_VazTestB ? S_OK : S_FALSE; });
    ASSERT_EQ(c.graph.ConnectDirect(c.source.Get(), c.transform.Get()), S_OK);
    ASSERT_EQ(c.graph.ConnectDirect(c.transform.Get(), c.sink.Get()), S_OK);
    EXPECT_EQ(c.sink->ConnectedType().subtype, MEDIASUBTYPE_VazTestB);
    ASSERT_EQ(c.graph.RunToCompletion(kWait), S_OK);
    EXPECT_EQ(c.sink->Samples().size(), 20u);

    // A type the sink refuses does not connect.
    c.graph.Builder()->Disconnect(xout.Get());
    c.graph.Builder()->Disconnect(sinkIn.Get());
    c.sink->SetAcceptor([](const CMediaType&) { return S_FALSE; });
    EXPECT_TRUE(FAILED(c.graph.ConnectDirect(c.transform.Get(), c.sink.Get())));
    ComPtr<IPin> peer;
    // The failed attempt must not leave the output pin half connected.
    EXPECT_EQ(xout->ConnectedTo(&peer), VFW_E_NOT_CONNECTED);
}

TEST(DShowGraph, InStreamTypeChangeReachesTheSink)
{
    PushSource::Config config;
    config.frames = 10;
    config.typeChangeAtFrame = 4;
    Chain c(config);
    c.Build();
    ASSERT_EQ(c.graph.RunToCompletion(kWait), S_OK);
    auto events = c.sink->Events();
    size_t samples = 0;
    bool changed = false;
    for (const SinkEvent& e : events) {
        if (e.kind == Kind::Sample)
            samples++;
        // The type set at connection time is recorded before any sample and is passed over by
        // samples > 0. Frames 0 to 3 then make the count 4 when the change arrives.
        if (e.kind == Kind::MediaType && samples > 0) {
            EXPECT_EQ(samples, 4u) << "the type change rides on frame 4";
            EXPECT_EQ(e.subtype, MEDIASUBTYPE_VazTestB);
            changed = true;
        }
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(samples, 10u);
    EXPECT_EQ(c.sink->ConnectedType().subtype, MEDIASUBTYPE_VazTestB);
}

TEST(DShowGraph, RefusedInStreamTypeAbortsTheStream)
{
    PushSource::Config config;
    config.frames = 10;
    config.typeChangeAtFrame = 3;
    Chain c(config);
    // S_FALSE counts as a refusal. The initial type passes, so Build still connects, and only the
    // change at frame 3 is turned down.
    c.sink->SetAcceptor([](const CMediaType& mt) { return mt.subtype == MEDIASUBTYPE_VazTestA ? S_OK : S_FALSE; });
    c.Build();
    long code = 0;
    HRESULT hr = c.graph.RunToCompletion(kWait, &code);
    EXPECT_EQ(code, EC_ERRORABORT);
    EXPECT_EQ(hr, VFW_E_TYPE_NOT_ACCEPTED);
    // Frames 0, 1 and 2 arrived; frame 3 carried the refused type and is not recorded.
    EXPECT_EQ(c.sink->Samples().size(), 3u);
}

TEST(DShowGraph, SkippedSamplesReportAQualityChangeOnce)
{
    Chain c;
    c.transform->SetDropEvery(4);
    c.Build();
    ASSERT_EQ(c.graph.Run(), S_OK);
    long ev = 0, quality = 0;
    LONG_PTR p1, p2;
    DWORD start = GetTickCount();
    bool complete = false;
    HANDLE h;
    // The handle belongs to the graph and must not be closed here.
    c.graph.Events()->GetEventHandle(reinterpret_cast<OAEVENT*>(&h));
    // Unsigned subtraction stays correct when the tick counter wraps: from 0xFFFFFFF0 to 0x10
    // gives 32.
    while (!complete && GetTickCount() - start < kWait) {
        // A zero timeout empties the queue without blocking; the waiting is done on the handle
        // below.
        while (c.graph.Events()->GetEvent(&ev, &p1, &p2, 0) == S_OK) {
            if (ev == EC_QUALITY_CHANGE)
                quality++;
            if (ev == EC_COMPLETE)
                complete = true;
            // Event parameters can own strings or interface references, so each event fetched is
            // freed, whatever its code.
            c.graph.Events()->FreeEventParams(ev, p1, p2);
        }
        // The short wait brings the loop back regularly to check the overall time limit even if no
        // event comes.
        if (!complete)
            WaitForSingleObject(h, 100);
    }
    c.graph.Stop();
    EXPECT_TRUE(complete);
    // Five samples are dropped, yet the change is reported for the first of them only.
    EXPECT_EQ(quality, 1);
    // Every fourth of 20 dropped.
    auto samples = c.sink->Samples();
    EXPECT_EQ(samples.size(), 15u);
}

TEST(DShowGraph, RunChainReportsWhatTheSinkSaw)
{
    // Declared first so that COM outlives the filter pointers below.
    ComScope com;
    PushSource::Config config;
    config.frames = 6;
    ComPtr<PushSource> source;
    source.Attach(PushSource::Create(config));
    ComPtr<CopyTransform> transform;
    transform.Attach(CopyTransform::Create());
    ComPtr<RecordingSink> sink;
    sink.Attach(RecordingSink::Create());
    // RunChain builds, connects and runs its own graph, so the filters are passed unconnected, in
    // stream order, with the sink given separately.
    RunReport report = RunChain({source.Get(), transform.Get()}, sink.Get(), kWait);
    EXPECT_EQ(report.connect, S_OK);
    EXPECT_EQ(report.run, S_OK);
    EXPECT_EQ(report.code, EC_COMPLETE);
    ExpectFrames(report.Samples(), 0, 6, 0);
}
