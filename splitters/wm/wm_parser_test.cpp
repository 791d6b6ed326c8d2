// The WM parser over a scripted reader (Wine's runtime cannot open ASF on
// this system): pins per selected stream in stream-number order, sample
// flags and times, the user clock's stop, seeking, rates, and bounded waits.
#include "splitters/wm/wm_parser.h"

#include <gtest/gtest.h>
#include <mmreg.h>
#include <uuids.h>

#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "splitters/base/async_file_reader.h"
#include "splitters/testing/temp_dir.h"
#include "splitters/wm/testing/fake_wm_reader.h"

using namespace vaz::dshow::testkit;
using namespace testing_support;

namespace {
CMediaType AudioType()
{
    CMediaType mt;
    mt.SetType(&MEDIATYPE_Audio);
    mt.SetSubtype(&MEDIASUBTYPE_PCM);
    mt.SetFormatType(&FORMAT_WaveFormatEx);
    WAVEFORMATEX wfx = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    mt.SetFormat(reinterpret_cast<BYTE*>(&wfx), sizeof(wfx));
    return mt;
}

CMediaType VideoType()
{
    CMediaType mt;
    mt.SetType(&MEDIATYPE_Video);
    mt.SetSubtype(&MEDIASUBTYPE_RGB24);
    mt.SetFormatType(&FORMAT_VideoInfo);
    VIDEOINFOHEADER vih = {};
    vih.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, 8, 1, 24, BI_RGB, 192, 0, 0, 0, 0};
    mt.SetFormat(reinterpret_cast<BYTE*>(&vih), sizeof(vih));
    return mt;
}

// Stream 2 (audio) is listed before stream 1 (video); stream 3 is not selected.
FakeWmScript TwoStreams()
{
    FakeWmScript s;
    s.streams = {{2, L"Audio Stream", AudioType(), true, 400},
                 {1, L"Video Stream", VideoType(), true, 192},
                 {3, L"Other", AudioType(), false, 100}};
    s.duration = 30000000;
    for (int i = 0; i < 30; i++) {
        const QWORD t = QWORD(i) * 1000000;
        s.samples.push_back({1, t, 1000000, DWORD(i % 10 == 0 ? WM_SF_CLEANPOINT : 0), 192});
        s.samples.push_back({2, t, 1000000,
                             DWORD(WM_SF_CLEANPOINT | WM_SF_DISCONTINUITY) | (i == 7 ? DWORD(WM_SF_DATALOSS) : 0u),
                             400});
    }
    return s;
}

struct WmRig {
    ComScope com;
    WMFDemuxFilter* filter = nullptr;
    Graph graph;
    std::vector<RecordingSink*> sinks;
    explicit WmRig(const FakeWmScript& script, DWORD timeoutMs = 5000)
    {
        SetFakeWmScript(script);
        WMFDemuxFilter::SetReaderFactory(CreateFakeWmReader);
        WMFDemuxFilter::SetOperationTimeout(timeoutMs);
        HRESULT hr = E_FAIL;
        filter = new WMFDemuxFilter(nullptr, &hr);
        EXPECT_EQ(hr, S_OK);
        filter->NonDelegatingAddRef();
        EXPECT_EQ(graph.Create(), S_OK);
    }
    ~WmRig()
    {
        graph.Stop();
        for (RecordingSink* s : sinks)
            s->Release();
        filter->NonDelegatingRelease();
        WMFDemuxFilter::SetReaderFactory(nullptr);
        WMFDemuxFilter::SetOperationTimeout(WMFDemuxFilter::kOperationTimeoutMs);
    }
    WMFOutputPin* Out(int i) { return static_cast<WMFOutputPin*>(filter->GetPin(1 + i)); }
    void Connect()
    {
        ASSERT_EQ(graph.Add(filter, L"wm"), S_OK);
        for (int i = 0; i + 1 < filter->GetPinCount(); i++) {
            sinks.push_back(RecordingSink::Create());
            ASSERT_EQ(graph.Add(sinks.back(), (L"sink" + std::to_wstring(i)).c_str()), S_OK);
            ASSERT_EQ(graph.Builder()->ConnectDirect(Out(i), sinks.back()->InputPin(), nullptr), S_OK);
        }
    }
};
}  // namespace

TEST(WmParser, MakesOnePinPerSelectedStreamInStreamNumberOrder)
{
    WmRig rig(TwoStreams());
    ASSERT_EQ(rig.filter->Load(L"C:\\media\\clip.wmv", nullptr), S_OK);
    ASSERT_EQ(rig.filter->GetPinCount(), 3);
    EXPECT_STREQ(rig.filter->GetPin(0)->Name(), L"Input");
    EXPECT_STREQ(rig.Out(0)->Name(), L"Video Stream");
    EXPECT_EQ(rig.Out(0)->StreamType().majortype, MEDIATYPE_Video);
    EXPECT_STREQ(rig.Out(1)->Name(), L"Audio Stream");
    EXPECT_EQ(rig.Out(1)->StreamType().majortype, MEDIATYPE_Audio);
    LONGLONG duration = 0, stop = 0;
    EXPECT_EQ(rig.Out(0)->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, 30000000);
    EXPECT_EQ(rig.Out(0)->GetStopPosition(&stop), S_OK);
    EXPECT_EQ(stop, duration);
    LPOLESTR name = nullptr;
    ASSERT_EQ(rig.filter->GetCurFile(&name, nullptr), S_OK);
    EXPECT_STREQ(name, L"C:\\media\\clip.wmv");
    CoTaskMemFree(name);
}

TEST(WmParser, DeliversTheReadersSamplesWithTheirFlagsToTheEnd)
{
    WmRig rig(TwoStreams());
    ASSERT_EQ(rig.filter->Load(L"clip.wmv", nullptr), S_OK);
    rig.Connect();
    ASSERT_EQ(rig.graph.Run(), S_OK);
    for (RecordingSink* s : rig.sinks)
        ASSERT_TRUE(s->WaitForEndOfStream(10000));
    const std::vector<SinkEvent> video = rig.sinks[0]->Samples();
    const std::vector<SinkEvent> audio = rig.sinks[1]->Samples();
    ASSERT_EQ(video.size(), 30u);
    ASSERT_EQ(audio.size(), 30u);
    EXPECT_EQ(video[3].start, 3000000);
    EXPECT_EQ(video[3].stop, 4000000);
    EXPECT_EQ(video[3].size, 192);
    EXPECT_TRUE(video[0].discontinuity);  // the first after the new segment
    EXPECT_TRUE(video[10].syncPoint);
    EXPECT_FALSE(video[11].syncPoint);
    // Audio keeps its first discontinuity only; data loss still marks one.
    EXPECT_TRUE(audio[0].discontinuity);
    EXPECT_FALSE(audio[1].discontinuity);
    EXPECT_TRUE(audio[7].discontinuity);
    EXPECT_EQ(rig.sinks[0]->CountOf(SinkEvent::Kind::EndOfStream), 1u);
}

TEST(WmParser, EndsOnceAtTheStopPositionAndSeeksThroughOnePin)
{
    WmRig rig(TwoStreams());
    ASSERT_EQ(rig.filter->Load(L"clip.wmv", nullptr), S_OK);
    rig.Connect();
    LONGLONG start = 5000000, stop = 15000000;
    ASSERT_EQ(rig.Out(0)->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_AbsolutePositioning),
              S_OK);
    // Another pin's request changes nothing.
    LONGLONG other = 0;
    EXPECT_EQ(rig.Out(1)->SetPositions(&other, AM_SEEKING_AbsolutePositioning, nullptr, 0), S_OK);
    EXPECT_EQ(rig.Out(1)->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME), E_NOTIMPL);
    EXPECT_EQ(rig.Out(0)->SetRate(0.5), S_OK);
    ASSERT_EQ(rig.graph.Run(), S_OK);
    ASSERT_TRUE(rig.sinks[0]->WaitForEndOfStream(10000));
    Sleep(200);
    EXPECT_EQ(rig.sinks[0]->CountOf(SinkEvent::Kind::EndOfStream), 1u);
    const std::vector<SinkEvent> video = rig.sinks[0]->Samples();
    ASSERT_FALSE(video.empty());
    // Times relative to the start, stretched by the rate; the reader ran at 1.0.
    EXPECT_EQ(video[0].start, 0);
    EXPECT_EQ(video[1].start, 2000000);
    EXPECT_LE(video.back().start, (15000000 - 5000000) * 2 + 20000000);
    std::lock_guard<std::mutex> lock(FakeWmReaderLog().lock);
    ASSERT_FALSE(FakeWmReaderLog().startRates.empty());
    EXPECT_EQ(FakeWmReaderLog().startRates[0], 1.0f);
    EXPECT_EQ(FakeWmReaderLog().startTimes[0], 5000000u);
}

TEST(WmParser, BringsRatesIntoTheReadersRange)
{
    const struct {
        double asked, started;
    } cases[] = {{0.5, 1}, {20, 10}, {-0.5, -1}, {-20, -10}, {2, 2}, {-3, -3}};
    for (const auto& c : cases)
        EXPECT_EQ(WMFDemuxFilter::ReaderRate(c.asked), c.started) << c.asked;
}

TEST(WmParser, RefusesSamplesLargerThanItsBuffers)
{
    FakeWmScript script = TwoStreams();
    script.samples = {{1, 0, 1000000, WM_SF_CLEANPOINT, 192}, {1, 1000000, 1000000, 0, 5000}};
    WmRig rig(script);
    ASSERT_EQ(rig.filter->Load(L"clip.wmv", nullptr), S_OK);
    rig.Connect();
    ASSERT_EQ(rig.graph.Run(), S_OK);
    ASSERT_TRUE(rig.sinks[0]->WaitForEndOfStream(10000));
    EXPECT_EQ(rig.sinks[0]->Samples().size(), 1u);
    std::lock_guard<std::mutex> lock(FakeWmReaderLog().lock);
    EXPECT_EQ(FakeWmReaderLog().allocationFailures, 1);
}

TEST(WmParser, ARuntimeThatNeverAnswersTimesOut)
{
    FakeWmScript script = TwoStreams();
    script.silent = true;
    WmRig rig(script, 300);
    const DWORD began = GetTickCount();
    EXPECT_EQ(rig.filter->Load(L"clip.wmv", nullptr), VFW_E_TIMEOUT);
    EXPECT_LT(GetTickCount() - began, 3000u);
    EXPECT_EQ(rig.filter->GetPinCount(), 1);

    FakeWmScript failing = TwoStreams();
    failing.openResult = E_ACCESSDENIED;
    WmRig refused(failing);
    EXPECT_EQ(refused.filter->Load(L"clip.wmv", nullptr), E_ACCESSDENIED);
    FakeWmScript empty;
    WmRig none(empty);
    EXPECT_EQ(none.filter->Load(L"clip.wmv", nullptr), E_INVALIDARG);
}

TEST(WmParser, ReadsThroughTheUpstreamReaderAsAStream)
{
    TempDir dir;
    const std::wstring path = dir.Write(L"stream.bin", Bytes(1000));
    WmRig rig(TwoStreams());
    HRESULT hr = S_OK;
    auto* reader = new CAsyncFileReader(path.c_str(), &hr);
    reader->NonDelegatingAddRef();
    IAsyncReader* async = nullptr;
    ASSERT_EQ(reader->NonDelegatingQueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&async)), S_OK);
    auto* stream = new StreamOnAsyncReader(async);
    stream->NonDelegatingAddRef();
    BYTE buf[600];
    ULONG read = 0;
    EXPECT_EQ(stream->Read(buf, 600, &read), S_OK);
    EXPECT_EQ(read, 600u);
    EXPECT_EQ(buf[599], BYTE(599));
    EXPECT_EQ(stream->Read(buf, 600, &read), S_OK);
    EXPECT_EQ(read, 400u);
    read = 7;
    stream->Read(buf, 600, &read);
    EXPECT_EQ(read, 0u);
    LARGE_INTEGER move;
    move.QuadPart = -10;
    ULARGE_INTEGER at;
    EXPECT_EQ(stream->Seek(move, STREAM_SEEK_END, &at), S_OK);
    EXPECT_EQ(at.QuadPart, 990u);
    EXPECT_EQ(stream->Seek(move, 7, &at), E_INVALIDARG);
    STATSTG stat;
    EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 1000u);
    IStream* s = nullptr;
    stream->NonDelegatingQueryInterface(IID_IStream, reinterpret_cast<void**>(&s));
    EXPECT_EQ(rig.filter->OpenStream(s), S_OK);
    EXPECT_EQ(rig.filter->GetPinCount(), 3);
    s->Release();
    stream->NonDelegatingRelease();
    async->Release();
    reader->NonDelegatingRelease();
}
