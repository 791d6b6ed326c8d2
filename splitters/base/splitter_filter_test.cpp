// The splitter framework in Wine's filter graph manager: a test container
// delivering to recording sinks.
#include "splitters/testing/temp_dir.h"
#include "splitters/testing/test_container.h"

#include <gtest/gtest.h>

#include "platform/dshow/testkit/async_sources.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "splitters/base/buffering.h"
#include "splitters/testing/splitter_rig.h"

using namespace testcontainer;
using namespace vaz::dshow::testkit;
using testing_support::SamplesAfterLastSegment;
using testing_support::TempDir;
using Ev = SinkEvent::Kind;

namespace {
// REFERENCE_TIME counts 100 ns units, so one step is 40 ms. It is both the length of a packet and
// the distance between neighbouring packets of a track, which lets the tests write times as packet
// indexes.
constexpr REFERENCE_TIME kStep = 400000;

// The factory lambda captures sourceForm by value, so the base may call it at any later time. True
// gives the form that loads a file by name, false the one that has an input pin and takes an
// upstream reader.
struct Rig : testing_support::SplitterRig<CTestContainer> {
    explicit Rig(bool sourceForm = true)
        : SplitterRig([sourceForm] {
              HRESULT hr = E_FAIL;
              return new CTestContainer(nullptr, &hr, sourceForm);
          })
    {}
    void Connect() { SplitterRig::Connect(L"container"); }
    // An alias of the base's pointer, not a copy: when the base changes filter, this name follows.
    CTestContainer*& container = filter;
};

std::vector<Track> TwoTracks()
{
    return {{1, kVideo, 4096}, {2, kAudio, 4096}};
}

std::wstring WriteClip(const TempDir& dir, const std::vector<Track>& tracks, int perTrack, DWORD size = 64,
                       const wchar_t* name = L"clip.vztc")
{
    auto records = Interleaved(tracks, perTrack, size);
    // The duration written to the clip is perTrack steps, which ends exactly with the last packet:
    // 30 packets give 30 * 400000 = 12000000 units, or 1.2 s. The tests count on this when they
    // compare a segment's stop or a clamped position with the packet count.
    return dir.Write(name, Serialize(tracks, perTrack * kStep, records));
}

}  // namespace

TEST(SplitterFilter, DeliversEveryPacketInOrderWithSegmentAndEndOfStream)
{
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(WriteClip(dir, TwoTracks(), 30)), S_OK);
    rig.Connect();
    long code = 0;
    ASSERT_EQ(rig.graph.RunToCompletion(20000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);

    for (RecordingSink* sink : rig.sinks) {
        std::vector<SinkEvent> events = sink->Events();
        ASSERT_FALSE(events.empty());
        SinkEvent segment;
        // Also fills in the segment those samples belong to. The bounds are checked first, because
        // sample stamps are relative to the segment start.
        std::vector<SinkEvent> samples = SamplesAfterLastSegment(sink, &segment);
        EXPECT_EQ(segment.start, 0);
        EXPECT_EQ(segment.stop, 30 * kStep);
        EXPECT_EQ(segment.rate, 1.0);
        // Fatal on a wrong count, since the loop below indexes 30 entries without looking at the
        // size.
        ASSERT_EQ(samples.size(), 30u);
        for (int i = 0; i < 30; i++) {
            // Packet i covers step i to i + 1, so the last one, 29, stops at 30 steps, the
            // segment's own stop. With a segment start of 0, stream times and stamps are the same
            // numbers here.
            EXPECT_EQ(samples[i].start, i * kStep);
            EXPECT_EQ(samples[i].stop, (i + 1) * kStep);
            // Only the first packet of a pass carries the discontinuity mark. A second one would
            // mean that the pass restarted or that a packet was taken for a jump.
            EXPECT_EQ(samples[i].discontinuity, i == 0) << i;
            EXPECT_EQ(samples[i].syncPoint, i % 5 == 0) << i;
            EXPECT_EQ(samples[i].size, 64);
        }
        EXPECT_EQ(sink->CountOf(Ev::EndOfStream), 1u);
        // End of stream follows the last sample (the stop at the end flushes after it).
        size_t lastSample = 0, eos = 0;
        for (size_t i = 0; i < events.size(); i++) {
            if (events[i].kind == Ev::Sample)
                lastSample = i;
            if (events[i].kind == Ev::EndOfStream)
                eos = i;
        }
        EXPECT_GT(eos, lastSample);
    }
    // Starting a pass repositions the container once even without a seek, so the seek tests count
    // from 1, not from 0.
    EXPECT_EQ(rig.container->repositions, 1);
}

TEST(SplitterFilter, SeekFlushesOnceAndRestartsAtTheNewStart)
{
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(WriteClip(dir, TwoTracks(), 50)), S_OK);
    rig.Connect();
    ASSERT_EQ(rig.graph.Pause(), S_OK);
    // The first pass must have run to its end before the seek. Otherwise the event counts below
    // could mix samples and ends of stream of the two passes.
    for (RecordingSink* sink : rig.sinks)
        ASSERT_TRUE(sink->WaitForEvent(Ev::EndOfStream, 1, 10000));

    // The graph passes the request to every filter that seeks (the container and
    // both sinks, which forward to their pins): one seek only.
    LONGLONG target = 20 * kStep;
    ASSERT_EQ(
        rig.graph.Seeking()->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
        S_OK);
    // The wait is for the second end of stream in total: events are kept across the flush, so the
    // one from the first pass still counts.
    for (RecordingSink* sink : rig.sinks)
        ASSERT_TRUE(sink->WaitForEvent(Ev::EndOfStream, 2, 10000));
    // One for the first pass and one for the seek. Had the copies forwarded by the sinks been
    // obeyed too, the count would be higher.
    EXPECT_EQ(rig.container->repositions, 2);
    EXPECT_EQ(rig.container->lastReposition, target);

    for (RecordingSink* sink : rig.sinks) {
        EXPECT_EQ(sink->CountOf(Ev::BeginFlush), 1u);
        EXPECT_EQ(sink->CountOf(Ev::EndFlush), 1u);
        SinkEvent segment;
        std::vector<SinkEvent> samples = SamplesAfterLastSegment(sink, &segment);
        EXPECT_EQ(segment.start, target);
        // Packets 20 to 49 of 50 are left from the target on, so 30.
        ASSERT_EQ(samples.size(), 30u);
        EXPECT_EQ(samples[0].start, 0);  // stamps are relative to the segment
        // The mark is set anew for each pass, so the first packet after a seek has it although the
        // track had already sent one before.
        EXPECT_TRUE(samples[0].discontinuity);
        EXPECT_FALSE(samples[1].discontinuity);
    }

    // Every pin forwarding the same start: absorbed. The same pin again after
    // the position moved: a new seek.
    LONGLONG again = 10 * kStep;
    IMediaSeeking* pin0 = nullptr;
    IMediaSeeking* pin1 = nullptr;
    rig.container->OutputPin(0)->NonDelegatingQueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&pin0));
    rig.container->OutputPin(1)->NonDelegatingQueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&pin1));
    // A start other than the last one sought, so this is a seek of its own and brings the
    // repositions to 3.
    EXPECT_EQ(pin0->SetPositions(&again, AM_SEEKING_AbsolutePositioning, nullptr, 0), S_OK);
    // Same start as pin 0 just asked for, but from a pin that has not asked yet: it counts as a
    // forwarded copy. The different stop is there to show that the whole request is dropped, not
    // only its start.
    LONGLONG otherStop = 45 * kStep;
    EXPECT_EQ(pin1->SetPositions(&again, AM_SEEKING_AbsolutePositioning, &otherStop, AM_SEEKING_AbsolutePositioning),
              S_OK);
    // Read without waiting, so the test relies on the container having been repositioned by the
    // time SetPositions returns.
    EXPECT_EQ(rig.container->repositions, 3);
    LONGLONG stop = 0;
    rig.container->GetPositions(nullptr, &stop);
    EXPECT_EQ(stop, 50 * kStep);  // the absorbed request's stop is not applied
    for (RecordingSink* sink : rig.sinks)
        ASSERT_TRUE(sink->WaitForEvent(Ev::EndOfStream, 3, 10000));
    // The value is unchanged, but pin 0 has already asked for this start, so its request cannot be
    // another pin's copy of the same seek.
    EXPECT_EQ(pin0->SetPositions(&again, AM_SEEKING_AbsolutePositioning, nullptr, 0), S_OK);
    EXPECT_EQ(rig.container->repositions, 4);
    pin0->Release();
    pin1->Release();
    EXPECT_EQ(rig.graph.Stop(), S_OK);
}

// Packets the container cannot stamp reach the sink without times, and a seek
// shifts only the stamped ones onto the new segment.
TEST(SplitterFilter, UntimedPacketsStayUntimedAcrossASeek)
{
    TempDir dir;
    Rig rig;
    std::vector<Track> one = {{1, kVideo, 4096}};
    auto records = Interleaved(one, 40, 32);
    // Odd records lose their times and even ones keep them, so each stamped packet has unstamped
    // neighbours on both sides of the seek.
    for (size_t i = 0; i < records.size(); i++)
        if (i % 2)
            records[i].flags |= kUntimed;
    ASSERT_EQ(rig.Load(dir.Write(L"untimed.vztc", Serialize(one, 40 * kStep, records))), S_OK);
    rig.Connect();
    ASSERT_EQ(rig.graph.Pause(), S_OK);
    RecordingSink* sink = rig.sinks[0];
    ASSERT_TRUE(sink->WaitForEvent(Ev::EndOfStream, 1, 10000));

    // A failed ASSERT inside the lambda returns from the lambda only, and the test goes on after
    // it. The parameter first is the index of the packet the pass starts with, so parity is judged
    // on the packet's index in the file, not on its place in the pass.
    auto check = [](const std::vector<SinkEvent>& samples, int first) {
        ASSERT_EQ(samples.size(), size_t(40 - first));
        for (size_t k = 0; k < samples.size(); k++) {
            int i = first + int(k);
            EXPECT_EQ(samples[k].hasTime, i % 2 == 0) << i;
            // Checked for the untimed packets as well: having no time must not make a packet look
            // as if it lay before the segment start.
            EXPECT_FALSE(samples[k].preroll) << i;
            if (i % 2 == 0) {
                // After the seek to packet 20, packet 22 is stamped (22 - 20) steps = 800000.
                EXPECT_EQ(samples[k].start, (i - first) * kStep) << i;
            }
        }
    };
    check(SamplesAfterLastSegment(sink), 0);

    LONGLONG target = 20 * kStep;
    ASSERT_EQ(
        rig.graph.Seeking()->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
        S_OK);
    ASSERT_TRUE(sink->WaitForEvent(Ev::EndOfStream, 2, 10000));
    check(SamplesAfterLastSegment(sink), 20);
    EXPECT_EQ(rig.graph.Stop(), S_OK);
}

TEST(SplitterFilter, QueueStopsAtTheBufferingLimitAndStopUnblocks)
{
    TempDir dir;
    Rig rig;
    std::vector<Track> one = {{1, kVideo, 64}};
    ASSERT_EQ(rig.Load(WriteClip(dir, one, 3000, 16)), S_OK);
    rig.Connect();
    // A slow sink keeps the queue from draining as fast as the container can fill it; with a fast
    // one the limit might never be reached.
    rig.sinks[0]->SetReceiveDelay(20);
    ASSERT_EQ(rig.graph.Run(), S_OK);
    IBufferInfo* info = rig.Query<IBufferInfo>(__uuidof(IBufferInfo));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetBufferCount(), 1);
    // Watch the queue until it has filled (slow on a loaded machine) and a while after.
    int most = 0;
    // Zero in filledAt means not filled yet. The tick differences are unsigned, so they stay right
    // when the counter wraps.
    DWORD watchStart = GetTickCount(), filledAt = 0;
    // Gives up after 20 s. Otherwise it keeps sampling for 300 ms after the queue reached 900,
    // time enough for an overrun of the limit to show up in most.
    while (GetTickCount() - watchStart < 20000 && !(filledAt && GetTickCount() - filledAt > 300)) {
        int samples = 0, bytes = 0;
        EXPECT_EQ(info->GetBufferState(0, &samples, &bytes), S_OK);
        most = std::max(most, samples);
        if (!filledAt && most >= 900)
            filledAt = GetTickCount();
        Sleep(10);
    }
    EXPECT_GE(most, 900);   // the demultiplexer ran ahead ...
    EXPECT_LE(most, 1001);  // ... up to the limit and no further
    // Nothing routed beyond the limit ahead of the sink (bar the packets in hand).
    int routed = rig.container->packetsRouted;
    EXPECT_LE(routed - int(rig.sinks[0]->CountOf(Ev::Sample)), 1004);
    EXPECT_EQ(info->GetBufferState(1, nullptr, nullptr), E_INVALIDARG);
    info->Release();
    // Most of the 3000 packets are still undelivered. The stop has to end the demultiplexer's wait
    // for room instead of letting the queue play out.
    DWORD begin = GetTickCount();
    EXPECT_EQ(rig.graph.Stop(), S_OK);
    EXPECT_LT(GetTickCount() - begin, 5000u);
}

TEST(SplitterFilter, PartListPlaysAsOneStream)
{
    TempDir dir;
    std::vector<Track> one = {{1, kVideo, 4096}};
    std::vector<BYTE> clip = Serialize(one, 20 * kStep, Interleaved(one, 20, 100));
    // With the cut inside a record, neither part can be parsed alone: the reader has to join the
    // bytes across the boundary for that record to come out whole.
    size_t half = clip.size() / 2 + 3;  // cut inside a record
    std::vector<BYTE> a(clip.begin(), clip.begin() + half), b(clip.begin() + half, clip.end());
    Rig rig;
    rig.container->partList = {{dir.Write(L"p1.vztc", a).c_str(), 0, 10 * kStep},
                               {dir.Write(L"p2.vztc", b).c_str(), 10 * kStep, 20 * kStep}};
    // The name stands for the list and no such file is written. The data comes from the two
    // entries of partList.
    ASSERT_EQ(rig.Load(L"playlist"), S_OK);
    rig.Connect();
    ASSERT_EQ(rig.graph.RunToCompletion(20000), S_OK);
    std::vector<SinkEvent> samples = SamplesAfterLastSegment(rig.sinks[0]);
    ASSERT_EQ(samples.size(), 20u);
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(samples[i].hash, HashBytes(Interleaved(one, 20, 100)[i].data.data(), 100)) << i;
}

TEST(SplitterFilter, SplitterFormBuildsOutputsFromTheUpstreamReader)
{
    TempDir dir;
    Rig rig(false);
    EXPECT_EQ(rig.Query<IFileSourceFilter>(IID_IFileSourceFilter), nullptr);
    // Before it is connected this form has its input pin and no outputs.
    EXPECT_EQ(rig.container->GetPinCount(), 1);
    EXPECT_NE(rig.container->GetPin(0), nullptr);  // the input pin
    EXPECT_EQ(rig.container->GetPin(-1), nullptr);

    FileAsyncSource* source = FileAsyncSource::Create();
    IFileSourceFilter* fs = nullptr;
    source->NonDelegatingQueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs));
    ASSERT_EQ(fs->Load(WriteClip(dir, TwoTracks(), 10).c_str(), nullptr), S_OK);
    fs->Release();
    IBaseFilter* src = static_cast<IBaseFilter*>(source);
    ASSERT_EQ(rig.graph.Add(src, L"source"), S_OK);
    ASSERT_EQ(rig.graph.Add(rig.Filter(), L"splitter"), S_OK);
    ASSERT_EQ(rig.graph.ConnectDirect(src, rig.Filter()), S_OK);
    // Connecting the input is what builds the outputs, so both exist before there is a sink to
    // connect them to.
    EXPECT_EQ(rig.container->OutputPinCount(), 2u);
    // One input and two outputs make a count of 3, so index 2 has to be the last pin.
    EXPECT_EQ(rig.container->GetPin(2), rig.container->GetPin(rig.container->GetPinCount() - 1));
    // Rig::Connect is not used in this form, so the sinks are made here and added to rig.sinks by
    // hand for the check below.
    for (int i = 0; i < 2; i++) {
        RecordingSink* sink = RecordingSink::Create();
        rig.sinks.push_back(sink);
        rig.graph.Add(sink, i ? L"sink 1" : L"sink 0");
        ASSERT_EQ(rig.graph.ConnectDirect(rig.Filter(), sink), S_OK);
    }
    ASSERT_EQ(rig.graph.RunToCompletion(20000), S_OK);
    EXPECT_EQ(SamplesAfterLastSegment(rig.sinks[1]).size(), 10u);
    rig.graph.Stop();
    source->Release();
}

TEST(SplitterFilter, InformationInterfaces)
{
    TempDir dir;
    Rig rig;
    // A failed load must leave the filter usable: the same instance loads a real clip further
    // down.
    EXPECT_EQ(rig.Load(dir.File(L"absent.vztc")), E_FAIL);
    LPOLESTR name = nullptr;
    IFileSourceFilter* fs = rig.Query<IFileSourceFilter>(IID_IFileSourceFilter);
    ASSERT_EQ(fs->GetCurFile(&name, nullptr), S_OK);
    EXPECT_STREQ(name, L"");  // cleared on failure
    // GetCurFile hands the caller a CoTaskMemAlloc string, even when no file is open.
    CoTaskMemFree(name);
    fs->Release();
    ASSERT_EQ(rig.Load(WriteClip(dir, TwoTracks(), 10)), S_OK);

    rig.container->StoreText(L"TITL", L"A title");
    IAMMediaContent* content = rig.Query<IAMMediaContent>(__uuidof(IAMMediaContent));
    BSTR text = nullptr;
    ASSERT_EQ(content->get_Title(&text), S_OK);
    EXPECT_STREQ(text, L"A title");
    SysFreeString(text);
    // Nothing was stored under the author's key, so this fails with E_FAIL. E_NOTIMPL is kept for
    // the fields that are not supported at all.
    EXPECT_EQ(content->get_AuthorName(&text), E_FAIL);
    EXPECT_EQ(content->get_BaseURL(&text), E_NOTIMPL);
    content->Release();

    IAMExtendedSeeking* ex = rig.Query<IAMExtendedSeeking>(__uuidof(IAMExtendedSeeking));
    long caps = 0, marker = 0;
    ex->get_ExSeekCapabilities(&caps);
    // Marker seeking is offered only once there are chapters, so the same query is made before and
    // after adding them.
    EXPECT_EQ(caps, AM_EXSEEK_CANSEEK);
    rig.container->AddChapter(0, L"start");
    rig.container->AddChapter(2 * kStep, L"middle");
    ex->get_ExSeekCapabilities(&caps);
    EXPECT_EQ(caps, AM_EXSEEK_CANSEEK | AM_EXSEEK_MARKERSEEK);
    ex->get_MarkerCount(&marker);
    EXPECT_EQ(marker, 2);
    // Step 3 lies past both chapters, at steps 0 and 2. The current marker is the last one begun,
    // number 2, as markers count from 1.
    LONGLONG at = 3 * kStep;
    rig.container->SetPositions(&at, AM_SEEKING_AbsolutePositioning, nullptr, 0);
    ASSERT_EQ(ex->get_CurrentMarker(&marker), S_OK);
    EXPECT_EQ(marker, 2);
    double seconds = 0;
    ASSERT_EQ(ex->GetMarkerTime(2, &seconds), S_OK);
    // Markers are given in seconds: 2 * 400000 / 10000000 = 0.08.
    EXPECT_DOUBLE_EQ(seconds, 0.08);
    // Zero is below the first marker number and is refused, not taken for the first chapter.
    EXPECT_EQ(ex->GetMarkerTime(0, &seconds), E_FAIL);
    ASSERT_EQ(ex->GetMarkerName(1, &text), S_OK);
    EXPECT_STREQ(text, L"start");
    SysFreeString(text);
    ex->Release();

    IBufferInfo* buffers = rig.Query<IBufferInfo>(__uuidof(IBufferInfo));
    // Preset to -1 so that the zero checked below must have been written by the call, although it
    // returns S_FALSE.
    int samples = -1, bytes = -1;
    EXPECT_EQ(buffers->GetBufferState(0, &samples, &bytes), S_FALSE);  // not connected
    EXPECT_EQ(samples, 0);
    EXPECT_EQ(buffers->GetBufferPriority(), 0u);
    buffers->Release();

    IBrokenFile* broken = rig.Query<IBrokenFile>(__uuidof(IBrokenFile));
    EXPECT_FALSE(broken->IsBroken());
    broken->Release();
    IAMOpenProgress* progress = rig.Query<IAMOpenProgress>(IID_IAMOpenProgress);
    LONGLONG total = 0, current = 0;
    EXPECT_EQ(progress->QueryProgress(&total, &current), S_OK);
    EXPECT_EQ(total, 100);
    EXPECT_EQ(current, 100);
    progress->Release();
    IKeyFrameInfo* kf = rig.Query<IKeyFrameInfo>(__uuidof(IKeyFrameInfo));
    UINT n = 0;
    EXPECT_EQ(kf->CountKeyFrames(&n), E_NOTIMPL);
    kf->Release();
    for (const IID& iid : {IID_IPropertyBag, IID_IPropertyBag2, __uuidof(IDSMPropertyBag), __uuidof(IDSMResourceBag),
                           __uuidof(IDSMChapterBag), IID_IMediaSeeking}) {
        IUnknown* unk = rig.Query<IUnknown>(iid);
        EXPECT_NE(unk, nullptr);
        if (unk)
            unk->Release();
    }
}

TEST(SplitterFilter, SeekingRules)
{
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(WriteClip(dir, TwoTracks(), 10)), S_OK);
    IMediaSeeking* s = rig.Query<IMediaSeeking>(IID_IMediaSeeking);
    DWORD caps = 0;
    s->GetCapabilities(&caps);
    // Absolute 0x01, forwards 0x02, backwards 0x04, stop position 0x10 and duration 0x20. The bit
    // left out, 0x08, is the one for getting the current position.
    EXPECT_EQ(caps, 0x37u);
    struct {
        DWORD ask;
        HRESULT result;
    } checks[] = {{0, S_OK}, {0x37, S_OK}, {0x01, S_FALSE}, {0x08, E_FAIL}, {0x3F, S_FALSE}};
    for (auto& c : checks) {
        DWORD v = c.ask;
        EXPECT_EQ(s->CheckCapabilities(&v), c.result) << c.ask;
        EXPECT_EQ(v, c.ask);
    }
    EXPECT_EQ(s->SetTimeFormat(&TIME_FORMAT_FRAME), E_INVALIDARG);
    EXPECT_EQ(s->IsFormatSupported(&TIME_FORMAT_MEDIA_TIME), S_OK);
    EXPECT_EQ(s->ConvertTimeFormat(nullptr, nullptr, 0, nullptr), E_NOTIMPL);
    EXPECT_EQ(s->SetRate(0), E_INVALIDARG);
    EXPECT_EQ(s->SetRate(-1), E_INVALIDARG);
    double rate = 0;
    s->GetRate(&rate);
    // The refused rates must not have been stored.
    EXPECT_EQ(rate, 1.0);

    LONGLONG cur = 2 * kStep, stop = 0;
    // With no positioning on either side the values passed are ignored, so the position stays at 0
    // and not at step 2.
    EXPECT_EQ(s->SetPositions(&cur, AM_SEEKING_NoPositioning, &stop, AM_SEEKING_NoPositioning), S_OK);
    s->GetCurrentPosition(&cur);
    EXPECT_EQ(cur, 0);
    cur = 2 * kStep;
    s->SetPositions(&cur, AM_SEEKING_AbsolutePositioning, nullptr, 0);
    LONGLONG delta = kStep;
    // Relative to the present position: step 2 plus 1 is 3.
    s->SetPositions(&delta, AM_SEEKING_RelativePositioning, nullptr, 0);
    s->GetCurrentPosition(&cur);
    EXPECT_EQ(cur, 3 * kStep);
    // Current moves from step 3 to 4 first, and the stop is then counted from there: 4 + 1 = 5.
    s->SetPositions(&delta, AM_SEEKING_IncrementalPositioning, &delta, AM_SEEKING_IncrementalPositioning);
    s->GetPositions(&cur, &stop);
    EXPECT_EQ(cur, 4 * kStep);
    EXPECT_EQ(stop, 5 * kStep);  // incremental stop is relative to the new current

    LONGLONG beyond = 100 * kStep, farStop = 200 * kStep;
    // Past the 10-step clip on both sides. The calls below differ in what they report:
    // GetPositions still gives the stop as asked, 200 steps, while GetStopPosition gives 10.
    s->SetPositions(&beyond, AM_SEEKING_AbsolutePositioning, &farStop, AM_SEEKING_AbsolutePositioning);
    s->GetPositions(&cur, &stop);
    EXPECT_EQ(cur, 10 * kStep);  // reported no further than the duration
    EXPECT_EQ(stop, 200 * kStep);
    s->GetStopPosition(&stop);
    EXPECT_EQ(stop, 10 * kStep);
    LONGLONG earliest = -1, latest = 0;
    s->GetAvailable(&earliest, &latest);
    EXPECT_EQ(earliest, 0);
    EXPECT_EQ(latest, 10 * kStep);
    s->Release();
}

namespace {

// Waits until the pins' queues are full (the demultiplexer is waiting for room). A
// holding pin may take its one packet off after the queues filled: the demultiplexer
// is not woken for one packet, so that one is missing from the count.
bool WaitForFullQueues(IBufferInfo* info, int holdingPins, DWORD timeoutMs)
{
    const int count = Buffering::kFullCount - holdingPins;
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        int total = 0;
        // Summed over the pins, as the limit tested here is for the queues together: with two
        // tracks neither pin need reach it alone.
        for (int i = 0; i < info->GetBufferCount(); i++) {
            int samples = 0, bytes = 0;
            info->GetBufferState(i, &samples, &bytes);
            total += samples;
        }
        // Tested before the deadline, so a queue that is already full is recognised even with a
        // timeout of 0.
        if (total >= count)
            return true;
        if (GetTickCount64() >= end)
            return false;
        Sleep(1);
    }
}

// Every sample of the sink's last segment, in order, from the given index on.
void ExpectEveryPacketFrom(RecordingSink* sink, int first, int perTrack)
{
    std::vector<SinkEvent> samples = SamplesAfterLastSegment(sink);
    // Must stop the function on a mismatch, for samples[0] is read at the end. Callers therefore
    // pass a first below perTrack.
    ASSERT_EQ(samples.size(), size_t(perTrack - first));
    for (size_t k = 0; k < samples.size(); k++)
        ASSERT_EQ(samples[k].start, REFERENCE_TIME(k) * kStep) << k;
    EXPECT_TRUE(samples[0].discontinuity);
}

}  // namespace

// Full queues and a downstream filter that holds its sample: the demultiplexer waits
// for room. A stop ends that wait and the held delivery; the next play loses nothing.
TEST(SplitterFilter, StopWhileTheQueueIsFullAndDownstreamHoldsEnds)
{
    TempDir dir;
    Rig rig;
    std::vector<Track> one = {{1, kVideo, 64}};
    ASSERT_EQ(rig.Load(WriteClip(dir, one, 3000, 16)), S_OK);
    rig.Connect();
    RecordingSink* sink = rig.sinks[0];
    // Set before the graph runs, so that the very first sample is held and the queue behind it can
    // only fill.
    sink->SetHold(true);
    ASSERT_EQ(rig.graph.Run(), S_OK);
    IBufferInfo* info = rig.Query<IBufferInfo>(__uuidof(IBufferInfo));
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(sink->WaitForHeldReceive(10000));
    EXPECT_TRUE(WaitForFullQueues(info, 1, 20000));
    EXPECT_EQ(rig.graph.Stop(), S_OK);
    // The -1 shows that the call really wrote the value. The pin is still connected after the
    // stop, hence S_OK, and its queue has been emptied.
    int samples = -1, bytes = -1;
    EXPECT_EQ(info->GetBufferState(0, &samples, &bytes), S_OK);
    EXPECT_EQ(samples, 0);
    info->Release();

    // With the hold left on, the second play would stick at its first sample and never complete.
    sink->SetHold(false);
    LONGLONG zero = 0;
    ASSERT_EQ(rig.graph.Seeking()->SetPositions(&zero, AM_SEEKING_AbsolutePositioning, nullptr, 0), S_OK);
    long code = 0;
    ASSERT_EQ(rig.graph.RunToCompletion(60000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    ExpectEveryPacketFrom(sink, 0, 3000);
}

// A seek flushes full queues past held deliveries; the new pass, once downstream takes
// samples again, delivers every packet from the target on: the demultiplexer, waiting on
// full queues again, is woken as they drain.
TEST(SplitterFilter, SeekWhileTheQueuesAreFullAndDownstreamHoldsDeliversEveryPacketAfter)
{
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(WriteClip(dir, TwoTracks(), 3000, 16)), S_OK);
    rig.Connect();
    for (RecordingSink* sink : rig.sinks)
        sink->SetHold(true);
    ASSERT_EQ(rig.graph.Pause(), S_OK);
    IBufferInfo* info = rig.Query<IBufferInfo>(__uuidof(IBufferInfo));
    ASSERT_NE(info, nullptr);
    for (RecordingSink* sink : rig.sinks)
        ASSERT_TRUE(sink->WaitForHeldReceive(10000));
    // Both pins hold, so up to two packets may be missing from the count.
    EXPECT_TRUE(WaitForFullQueues(info, 2, 20000));

    LONGLONG target = 1000 * kStep;
    ASSERT_EQ(
        rig.graph.Seeking()->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
        S_OK);
    EXPECT_EQ(rig.container->lastReposition, target);
    // The seek's flush emptied the queues, so full queues here show that the new pass is running
    // and has itself come to wait for room.
    EXPECT_TRUE(WaitForFullQueues(info, 2, 20000));  // full again, downstream still holding
    info->Release();
    for (RecordingSink* sink : rig.sinks) {
        // Checked before the sinks let go: the flush had to reach downstream while deliveries were
        // still held.
        EXPECT_EQ(sink->CountOf(Ev::BeginFlush), 1u);
        sink->SetHold(false);
    }
    for (RecordingSink* sink : rig.sinks) {
        ASSERT_TRUE(sink->WaitForEndOfStream(60000));
        // Each sink should get packets 1000 to 2999, which is 2000 samples with none missing or
        // out of order.
        ExpectEveryPacketFrom(sink, 1000, 3000);
    }
    EXPECT_EQ(rig.graph.Stop(), S_OK);
}

// A fault inside a downstream EndFlush stays there: the stop reports it, the other pin's
// flush ends, and the faulting filter is not called again.
TEST(SplitterFilter, FaultInADownstreamEndFlushFailsTheStopAndThatPinGivesUp)
{
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(WriteClip(dir, TwoTracks(), 30)), S_OK);
    rig.Connect();
    RecordingSink* faulty = rig.sinks[0];
    RecordingSink* healthy = rig.sinks[1];
    faulty->SetFaultInEndFlush(true);
    ASSERT_EQ(rig.graph.Pause(), S_OK);
    for (RecordingSink* sink : rig.sinks)
        ASSERT_TRUE(sink->WaitForEndOfStream(10000));
    // Called on the filter itself, since it is this filter's own result that must report the
    // fault.
    EXPECT_EQ(rig.container->Stop(), E_FAIL);
    EXPECT_EQ(healthy->CountOf(Ev::EndFlush), 1u);
    // A snapshot of the faulting sink's events: the two stops that follow must add nothing to it.
    const size_t faultySeen = faulty->Events().size();
    EXPECT_EQ(rig.graph.Stop(), S_OK);
    // The failure belongs to the stop in which the fault happened. With that pin given up, a later
    // stop succeeds.
    EXPECT_EQ(rig.container->Stop(), S_OK);
    EXPECT_EQ(faulty->Events().size(), faultySeen);
    EXPECT_EQ(faulty->CountOf(Ev::BeginFlush), 1u);
}
