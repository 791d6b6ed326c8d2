// The AVI source and splitter in Wine's filter graph manager, delivering to
// recording sinks: packet tables, key-frame seeks, frame format, key-frame
// information, index rebuild of index-less and growing files.
#include "splitters/avi/avi_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "splitters/avi/testing/avi_writer.h"
#include "splitters/module/class_table.h"
#include "splitters/testing/temp_dir.h"
#include "splitters/testing/splitter_rig.h"

using namespace avitest;
using namespace vaz::dshow::testkit;
using testing_support::SamplesAfterLastSegment;
using testing_support::TempDir;
using Ev = SinkEvent::Kind;

namespace {
// Frame length in 100 ns units: 400000 is 40 ms, one frame at the 25 fps of TwoStreamClip. Its
// audio chunks last just as long (3528 bytes at 88200 bytes per second), so chunk i of either
// stream starts at i * kFrame.
constexpr REFERENCE_TIME kFrame = 400000;

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs)
{
    // The unsigned tick difference stays right when GetTickCount wraps round to zero during the
    // wait.
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(10))
        if (done())
            return true;
    // One last check catches a condition that came true during the final sleep, and gives a zero
    // timeout one try.
    return done();
}

// Query hands out a reference that the tests release. Seeking is a plain cast without AddRef, so
// its result must not be released and may be used just as long as the filter lives.
struct Rig : testing_support::SplitterRig<CAviSplitterFilter> {
    explicit Rig(CAviSplitterFilter* f = nullptr)
        : SplitterRig([f]() -> CAviSplitterFilter* {
              HRESULT hr = S_OK;
              return f ? f : new CAviSourceFilter(nullptr, &hr);
          })
    {}
    void Connect() { SplitterRig::Connect(L"avi"); }
    IMediaSeeking* Seeking() { return static_cast<IMediaSeeking*>(filter); }
};

// After Clear and a seek: the new segment and its first sample have arrived.
bool WaitForNewSegment(RecordingSink* sink)
{
    // The sink must have been cleared before the seek. Otherwise an older segment and its samples
    // would end the wait at once.
    return WaitFor(
        [&] {
            bool segment = false;
            for (const SinkEvent& e : sink->Events()) {
                segment = segment || e.kind == Ev::NewSegment;
                // A sample counts once a NewSegment stands before it in the list, so a late sample
                // of the old position that arrives after Clear does not end the wait.
                if (segment && e.kind == Ev::Sample)
                    return true;
            }
            return false;
        },
        5000);
}

// Every chunk of every stream arrived, in order, with its size, key flag and time.
void ExpectPacketTable(Rig& rig, const Layout& l, bool checkSync = true)
{
    // A failed ASSERT leaves just this helper; the calling test carries on with its own remaining
    // checks.
    ASSERT_EQ(rig.sinks.size(), l.streams.size());
    for (size_t s = 0; s < l.streams.size(); s++) {
        SCOPED_TRACE(s);
        std::vector<SinkEvent> got = SamplesAfterLastSegment(rig.sinks[s]);
        // Picks this stream's chunks out of the interleaved list. Their order in the file is the
        // expected delivery order, and the pointers stay valid because the layout is const here.
        std::vector<const ChunkSpec*> want;
        for (const ChunkSpec& c : l.chunks)
            if (c.stream == int(s))
                want.push_back(&c);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); i++) {
            EXPECT_EQ(got[i].size, long(want[i]->data.size())) << i;
            EXPECT_EQ(got[i].hash, HashBytes(want[i]->data.data(), want[i]->data.size())) << i;
            if (checkSync) {
                // Audio samples are expected to be sync points whatever the layout says; video
                // samples must follow the key flag of their chunk.
                EXPECT_EQ(got[i].syncPoint, l.streams[s].type == Fourcc("auds") || want[i]->key) << i;
            }
            // Sample times count from the segment start, so this fits a playback from time zero:
            // packet 3 is due at 1200000. Two units of slack allow for rounding in the time
            // conversion.
            EXPECT_NEAR(double(got[i].start), double(REFERENCE_TIME(i) * kFrame), 2.0) << i;
            // The stop time is a nominal one unit after the start and says nothing about how long
            // the chunk lasts.
            EXPECT_EQ(got[i].stop, got[i].start + 1) << i;
        }
        EXPECT_EQ(rig.sinks[s]->CountOf(Ev::EndOfStream), 1u);
    }
}

std::wstring PinName(IBaseFilter* f, int n)
{
    IEnumPins* e = nullptr;
    f->EnumPins(&e);
    IPin* pin = nullptr;
    std::wstring name;
    // Skips to pin n. When there is no such pin, Next does not return S_OK and the result is an
    // empty name.
    e->Skip(ULONG(n));
    if (e->Next(1, &pin, nullptr) == S_OK) {
        PIN_INFO info = {};
        pin->QueryPinInfo(&info);
        name = info.achName;
        // QueryPinInfo returns the owning filter with a reference added, which has to be given
        // back or the filter would outlive its rig.
        if (info.pFilter)
            info.pFilter->Release();
        pin->Release();
    }
    e->Release();
    return name;
}
}  // namespace

TEST(AviSplitter, IndexedFilesDeliverEveryChunk)
{
    // avixFrom is the chunk at which a second RIFF begins; SIZE_MAX keeps one RIFF. The clip has
    // 60 interleaved chunks, so 31 puts video chunk 15 (chunk 30) at the end of the first RIFF and
    // audio chunk 15 at the start of the second.
    struct Case {
        const char* name;
        IndexKind index;
        size_t avixFrom;
    } cases[] = {{"idx1 relative", IndexKind::Idx1Relative, SIZE_MAX},
                 {"idx1 absolute", IndexKind::Idx1Absolute, SIZE_MAX},
                 {"OpenDML with AVIX", IndexKind::OpenDml, 31}};
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l = TwoStreamClip(30, 3, c.index);
        l.avixFrom = c.avixFrom;
        l.streams[0].name = "Camera";
        l.info = {{"INAM", "Title"}};
        Rig rig;
        ASSERT_EQ(rig.Load(dir.Write(L"play.avi", Write(l).bytes)), S_OK);
        // A pin is named after the stream's own name, or after its kind when it has none, followed
        // by the stream number.
        EXPECT_EQ(PinName(rig.Filter(), 0), L"Camera 0");
        EXPECT_EQ(PinName(rig.Filter(), 1), L"Audio 1");
        EXPECT_FALSE(rig.filter->IsBroken());
        BSTR title = nullptr;
        // The file's INAM entry is asked for under the key TITL, so this covers the mapping
        // between the two as well as the reading of the INFO list.
        ASSERT_EQ(rig.filter->FetchText(L"TITL", &title), S_OK);
        EXPECT_STREQ(title, L"Title");
        SysFreeString(title);
        rig.Connect();
        long code = 0;
        ASSERT_EQ(rig.graph.RunToCompletion(20000, &code), S_OK);
        EXPECT_EQ(code, EC_COMPLETE);
        ExpectPacketTable(rig, l);
    }
}

TEST(AviSplitter, ClassTableFiltersPlayEncoderClips)
{
    ComScope com;
    // Makes a filter through the module's class table, as a COM client would, but without any
    // registration. It returns null when the class is not available, and the caller owns the
    // reference.
    auto create = [](const CLSID& clsid) -> IBaseFilter* {
        IClassFactory* cf = nullptr;
        if (FAILED(ModuleGetClassObject(AvailableFilterFactories(), clsid, IID_IClassFactory,
                                        reinterpret_cast<void**>(&cf))))
            return nullptr;
        IBaseFilter* f = nullptr;
        cf->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&f));
        cf->Release();
        return f;
    };
    // Source form, through IFileSourceFilter; the second file is the one with too few key frames.
    for (const wchar_t* clip : {L"clip_gop2.avi", L"clip.avi"}) {
        SCOPED_TRACE(testing::Message() << clip);
        IBaseFilter* source = create(CLSID_MorvaAviSource);
        ASSERT_NE(source, nullptr);
        CLSID clsid = {};
        source->GetClassID(&clsid);
        EXPECT_EQ(clsid, CLSID_MorvaAviSource);
        IFileSourceFilter* fs = nullptr;
        ASSERT_EQ(source->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs)), S_OK);
        ASSERT_EQ(fs->Load(FixturePath(clip).c_str(), nullptr), S_OK);
        fs->Release();
        RecordingSink* sink = RecordingSink::Create();
        RunReport r = RunChain({source}, sink, 20000);
        EXPECT_EQ(r.run, S_OK);
        EXPECT_EQ(r.code, EC_COMPLETE);
        std::vector<SinkEvent> samples = r.Samples();
        ASSERT_EQ(samples.size(), 25u);
        // Both clips must give the same 25 evenly spaced samples at 40 ms, whatever their
        // key-frame spacing.
        for (size_t i = 0; i < samples.size(); i++)
            EXPECT_NEAR(double(samples[i].start), double(i * kFrame), 2.0) << i;
        EXPECT_TRUE(samples[0].syncPoint);
        sink->Release();
        source->Release();
    }
    // Splitter form behind the system file source.
    IBaseFilter* reader = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_AsyncReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&reader)),
              S_OK);
    IFileSourceFilter* fs = nullptr;
    reader->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs));
    ASSERT_EQ(fs->Load(FixturePath(L"clip_gop2.avi").c_str(), nullptr), S_OK);
    fs->Release();
    IBaseFilter* splitter = create(CLSID_MorvaAviSplitter);
    ASSERT_NE(splitter, nullptr);
    RecordingSink* sink = RecordingSink::Create();
    // The same clip now comes through an asynchronous reader, so the splitter is fed by its input
    // pin instead of opening the file.
    RunReport r = RunChain({reader, splitter}, sink, 20000);
    EXPECT_EQ(r.connect, S_OK);
    EXPECT_EQ(r.code, EC_COMPLETE);
    EXPECT_EQ(r.Samples().size(), 25u);
    sink->Release();
    splitter->Release();
    reader->Release();
}

TEST(AviSplitter, KeyFrameSeeksFollowTheSettings)
{
    TempDir dir;
    // Fifty frames with a key frame at each fifth: 0, 5, 10 and so on up to 45.
    std::wstring path = dir.Write(L"seek.avi", Write(TwoStreamClip(50, 5, IndexKind::Idx1Relative)).bytes);
    Rig rig;
    ASSERT_EQ(rig.Load(path), S_OK);
    rig.Connect();
    IKeyFrameSetting* setting = rig.Query<IKeyFrameSetting>(__uuidof(IKeyFrameSetting));
    ASSERT_NE(setting, nullptr);
    LONG flag = 0;
    EXPECT_EQ(setting->GetKeyFrameSeek(&flag), S_OK);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(setting->GetKeyFrameSeek(nullptr), E_INVALIDARG);
    rig.sinks[0]->SetReceiveDelay(5);
    ASSERT_EQ(rig.graph.Pause(), S_OK);
    // The first sample shows that demultiplexing has begun, so the seeks below interrupt a running
    // delivery and not a start that is still under way.
    ASSERT_TRUE(rig.sinks[0]->WaitForSamples(1, 5000));

    const REFERENCE_TIME target = 12 * kFrame;  // 2 after key frame 10, 3 before 15
    // With the flag set, the key frame chosen by the direction becomes the start for both streams.
    // With it clear, the segment starts exactly at the target: video is still delivered from key
    // frame 10 so that it can be decoded, while audio starts at the target itself.
    struct Case {
        const char* name;
        LONG flag, direction;
        REFERENCE_TIME segmentStart, videoStart, audioStart, reported;
    } cases[] = {{"forward", 1, 1, 15 * kFrame, 15 * kFrame, 15 * kFrame, 15 * kFrame},
                 {"nearer", 1, 0, 10 * kFrame, 10 * kFrame, 10 * kFrame, 10 * kFrame},
                 {"backward", 1, -1, 10 * kFrame, 10 * kFrame, 10 * kFrame, 10 * kFrame},
                 {"exact start", 0, 1, target, 10 * kFrame, target, target}};
    REFERENCE_TIME offset = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setting->SetKeyFrameSeek(c.flag);
        setting->SetSeekDirection(c.direction);
        // Each case seeks to a slightly different time so the request is not taken as a repeat.
        REFERENCE_TIME pos = target + offset++, stop = 0;
        for (RecordingSink* sink : rig.sinks)
            sink->Clear();
        ASSERT_EQ(rig.Seeking()->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_NoPositioning),
                  S_OK);
        // A key-frame seek reports the time of the key frame, so the small offset vanishes from
        // the result. An exact seek hands back the requested time with the offset in it.
        EXPECT_EQ(pos, c.reported + (c.flag ? 0 : offset - 1));
        for (size_t s = 0; s < 2; s++) {
            ASSERT_TRUE(WaitForNewSegment(rig.sinks[s]));
            SinkEvent segment;
            std::vector<SinkEvent> got = SamplesAfterLastSegment(rig.sinks[s], &segment);
            REFERENCE_TIME wantSegment = c.flag ? c.segmentStart : target + offset - 1;
            EXPECT_EQ(segment.start, wantSegment);
            // Sample times are relative to the segment, so preroll is negative: in the exact case
            // video key frame 10 arrives at about -2 * kFrame, and adding the segment start turns
            // it back into file time.
            REFERENCE_TIME first = segment.start + got[0].start;
            EXPECT_NEAR(double(first), double(s == 0 ? c.videoStart : c.audioStart), 2.0);
        }
        LONG after = -1;
        setting->GetKeyFrameSeek(&after);
        EXPECT_EQ(after, 0);  // one seek consumes the flag
    }
    // Without setting the flag again the start is exact.
    REFERENCE_TIME pos = 17 * kFrame, stop = 0;
    for (RecordingSink* sink : rig.sinks)
        sink->Clear();
    ASSERT_EQ(rig.Seeking()->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_NoPositioning), S_OK);
    EXPECT_EQ(pos, 17 * kFrame);
    ASSERT_TRUE(WaitForNewSegment(rig.sinks[1]));
    SinkEvent segment;
    SamplesAfterLastSegment(rig.sinks[1], &segment);
    EXPECT_EQ(segment.start, 17 * kFrame);
    setting->Release();
}

TEST(AviSplitter, FrameFormatAndKeyFrameInterfaces)
{
    TempDir dir;
    Rig rig;
    // The format can be chosen before a file is loaded and is kept through the load, as the checks
    // after it show; a duration needs the file.
    ASSERT_EQ(rig.Seeking()->SetTimeFormat(&TIME_FORMAT_FRAME), S_OK);
    LONGLONG value = 0;
    EXPECT_EQ(rig.Seeking()->GetDuration(&value), VFW_E_NOT_CONNECTED);
    ASSERT_EQ(rig.Load(dir.Write(L"frames.avi", Write(TwoStreamClip(50, 5, IndexKind::Idx1Relative)).bytes)), S_OK);

    EXPECT_EQ(rig.Seeking()->IsFormatSupported(&TIME_FORMAT_FRAME), S_OK);
    EXPECT_EQ(rig.Seeking()->IsFormatSupported(&TIME_FORMAT_BYTE), S_FALSE);
    EXPECT_EQ(rig.Seeking()->SetTimeFormat(&TIME_FORMAT_BYTE), E_FAIL);
    EXPECT_EQ(rig.Seeking()->IsUsingTimeFormat(&TIME_FORMAT_FRAME), S_OK);
    ASSERT_EQ(rig.Seeking()->GetDuration(&value), S_OK);
    EXPECT_EQ(value, 50);
    EXPECT_EQ(rig.Seeking()->ConvertTimeFormat(&value, &TIME_FORMAT_MEDIA_TIME, 12, &TIME_FORMAT_FRAME), S_OK);
    EXPECT_EQ(value, 12 * kFrame);
    // A null source format stands for the current one, here frames. Equal formats pass the value
    // through without a range check: 777 is accepted although the clip has 50 frames.
    EXPECT_EQ(rig.Seeking()->ConvertTimeFormat(&value, &TIME_FORMAT_FRAME, 777, nullptr), S_OK);  // same format
    EXPECT_EQ(value, 777);
    // A null target format also means the current one. A time 100 units into frame 12 still
    // converts to 12.
    EXPECT_EQ(rig.Seeking()->ConvertTimeFormat(&value, nullptr, 12 * kFrame + 100, &TIME_FORMAT_MEDIA_TIME), S_OK);
    EXPECT_EQ(value, 12);
    // Frames count from 0 to 49, so 50 is already out of range for a conversion, although it is
    // the value of the duration.
    EXPECT_EQ(rig.Seeking()->ConvertTimeFormat(&value, &TIME_FORMAT_MEDIA_TIME, 50, &TIME_FORMAT_FRAME), E_FAIL);
    EXPECT_EQ(rig.Seeking()->ConvertTimeFormat(&value, &TIME_FORMAT_BYTE, 5, &TIME_FORMAT_FRAME), E_FAIL);

    IKeyFrameInfo* info = rig.Query<IKeyFrameInfo>(__uuidof(IKeyFrameInfo));
    ASSERT_NE(info, nullptr);
    UINT count = 0;
    EXPECT_EQ(info->CountKeyFrames(&count), S_OK);
    EXPECT_EQ(count, 10u);
    REFERENCE_TIME keys[2] = {};
    // count is read as the room in the array and written back as the number of entries filled in,
    // so it has to be set again before each call.
    count = 2;
    EXPECT_EQ(info->ListKeyFrames(&TIME_FORMAT_MEDIA_TIME, keys, &count), S_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(keys[1], 5 * kFrame);
    count = 2;
    EXPECT_EQ(info->ListKeyFrames(&TIME_FORMAT_FRAME, keys, &count), S_OK);
    EXPECT_EQ(keys[1], 5);
    EXPECT_EQ(info->ListKeyFrames(&TIME_FORMAT_BYTE, keys, &count), E_INVALIDARG);
    EXPECT_EQ(info->ListKeyFrames(nullptr, keys, &count), E_POINTER);
    info->Release();

    IKeyFrameSetting2* kf = rig.Query<IKeyFrameSetting2>(__uuidof(IKeyFrameSetting2));
    IKeyFrameSetting* kf1 = rig.Query<IKeyFrameSetting>(__uuidof(IKeyFrameSetting));
    ASSERT_NE(kf, nullptr);
    // Both interface queries must lead to the same object, so that a client of the older interface
    // changes the settings that the newer one reads.
    EXPECT_EQ(static_cast<IKeyFrameSetting*>(kf), kf1);
    LONGLONG chunk = 0;
    EXPECT_EQ(kf->FindKeyFrame(1, 12 * kFrame, &chunk), S_OK);
    EXPECT_EQ(chunk, 15);
    // Direction 0 takes the nearer key frame. Frame 12 is 2 past key frame 10 and 3 before 15,
    // which gives 10; frame 13 is 3 past 10 and 2 before 15, which gives 15.
    kf->FindKeyFrame(0, 12 * kFrame, &chunk);
    EXPECT_EQ(chunk, 10);
    kf->FindKeyFrame(0, 13 * kFrame, &chunk);
    EXPECT_EQ(chunk, 15);  // a tie goes forward
    // Backward ignores the distance: frame 14 is next to 15 but still goes back to 10.
    kf->FindKeyFrame(-1, 14 * kFrame, &chunk);
    EXPECT_EQ(chunk, 10);
    kf->FindKeyFrame(1, 48 * kFrame, &chunk);
    EXPECT_EQ(chunk, 45);  // no later key frame
    kf->FindKeyFrame(1, 0, &chunk);
    EXPECT_EQ(chunk, 0);
    kf->FindKeyFrame(1, 3 * kFrame, &chunk);
    EXPECT_EQ(chunk, -1);  // before the second key frame: no key-frame information
    EXPECT_EQ(kf->FindKeyFrame(1, kFrame, nullptr), E_INVALIDARG);
    kf1->Release();
    kf->Release();

    // A seek in frames starts at that frame's time.
    rig.Connect();
    ASSERT_EQ(rig.graph.Pause(), S_OK);
    ASSERT_TRUE(rig.sinks[1]->WaitForSamples(1, 5000));
    // Clears the flag, which starts out as 1. Otherwise the seek would look for a key frame, and
    // 20 is one, so the result would not show which way was taken.
    rig.filter->SetKeyFrameSeek(0);
    LONGLONG pos = 20, stop = 0;
    for (RecordingSink* sink : rig.sinks)
        sink->Clear();
    ASSERT_EQ(rig.Seeking()->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_NoPositioning), S_OK);
    // The position goes in as a frame number and comes back as media time, even though the current
    // format is still frames.
    EXPECT_EQ(pos, 20 * kFrame);
    ASSERT_TRUE(WaitForNewSegment(rig.sinks[1]));
    SinkEvent segment;
    SamplesAfterLastSegment(rig.sinks[1], &segment);
    EXPECT_EQ(segment.start, 20 * kFrame);
    LONGLONG current = 0;
    ASSERT_EQ(rig.Seeking()->GetPositions(&current, &stop), S_OK);
    // In frames the stop position is the last frame, 49, and not the count of 50.
    EXPECT_EQ(stop, 49);

    // Without a video stream: no frames.
    Layout audio = TwoStreamClip(10, 1, IndexKind::Idx1Relative);
    // The video stream and its chunks have to go before the audio chunks are renumbered.
    // Renumbering first would make the two kinds indistinguishable by stream number.
    audio.streams.erase(audio.streams.begin());
    std::erase_if(audio.chunks, [](const ChunkSpec& c) { return c.stream == 0; });
    for (ChunkSpec& c : audio.chunks)
        c.stream = 0;
    Rig a;
    ASSERT_EQ(a.Load(dir.Write(L"audio.avi", Write(audio).bytes)), S_OK);
    a.Seeking()->SetTimeFormat(&TIME_FORMAT_FRAME);
    EXPECT_EQ(a.Seeking()->GetDuration(&value), E_UNEXPECTED);
    // Having no video stream is not an error here: the call succeeds and reports -1 as the chunk.
    EXPECT_EQ(a.filter->FindKeyFrame(0, kFrame * 3, &chunk), S_OK);
    EXPECT_EQ(chunk, -1);
    EXPECT_EQ(a.filter->CountKeyFrames(&count), S_OK);
    EXPECT_EQ(count, 0u);
}

TEST(AviSplitter, IndexlessFilesPlayWhileTheIndexIsRebuilt)
{
    // The cases vary what the rebuild can lean on: a frame count in the header or none, a movi
    // list whose size is zero, another codec's key-frame marks, and an index that is present but
    // does not match the chunks.
    struct Case {
        const char* name;
        DWORD totalFrames;
        bool h264;
        bool zeroSizeMovi;
        bool damagedIndex;
    } cases[] = {{"frame count in the header", 40, false, false, false},
                 {"no frame count", 0, false, true, false},
                 {"H.264 key frames", 40, true, false, false},
                 {"old index off by two bytes", 40, false, false, true}};
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l = TwoStreamClip(40, 7, c.damagedIndex ? IndexKind::Idx1Relative : IndexKind::None);
        l.totalFrames = c.totalFrames;
        l.zeroSizeMovi = c.zeroSizeMovi;
        if (c.h264) {
            l.streams[0].handler = Fourcc("H264");
            // Video chunks stand at the even positions of the interleaved list. The payload keeps
            // its old size, so just the bytes that mark a key frame change.
            for (size_t k = 0; k < l.chunks.size(); k += 2)
                l.chunks[k].data = H264Payload(l.chunks[k].data.size(), l.chunks[k].key);
        }
        // The first chunk counts as a key frame whatever its first word says.
        l.chunks[0].data[3] = 0xB6;
        std::vector<BYTE> bytes = Write(l).bytes;
        if (c.damagedIndex) {
            // Every old index entry points two bytes past its chunk.
            auto at = std::search(bytes.begin(), bytes.end(), "idx1", "idx1" + 4) - bytes.begin();
            ASSERT_LT(size_t(at), bytes.size());
            DWORD size = 0;
            memcpy(&size, &bytes[size_t(at) + 4], 4);
            // Entries start after the 8 bytes of tag and size and take 16 bytes each, with the
            // chunk offset in the third DWORD, at byte 8 of the entry.
            for (size_t e = size_t(at) + 8; e + 16 <= size_t(at) + 8 + size; e += 16) {
                DWORD offset = 0;
                memcpy(&offset, &bytes[e + 8], 4);
                offset += 2;
                memcpy(&bytes[e + 8], &offset, 4);
            }
        }
        Rig rig;
        ASSERT_EQ(rig.Load(dir.Write(L"noindex.avi", bytes)), S_OK);
        // IsBroken is true from the load on and stays true after the rebuild, as the last check
        // shows, whereas m_needsRebuild goes back to false once the index is complete.
        EXPECT_TRUE(rig.filter->IsBroken());
        rig.Connect();
        long code = 0;
        ASSERT_EQ(rig.graph.RunToCompletion(30000, &code), S_OK);
        EXPECT_EQ(code, EC_COMPLETE);
        ExpectPacketTable(rig, l);
        EXPECT_FALSE(rig.filter->File()->m_needsRebuild);
        LONGLONG duration = 0;
        rig.Seeking()->GetDuration(&duration);
        // The last chunk starts at frame 39, so a rebuilt duration must reach at least that far,
        // whether or not the length of the last frame is counted.
        EXPECT_GE(duration, 39 * kFrame);
        UINT count = 0;
        EXPECT_EQ(rig.filter->CountKeyFrames(&count), E_NOTIMPL);  // for the file's whole life
        EXPECT_TRUE(rig.filter->IsBroken());
    }
}

TEST(AviSplitter, GrowingFileIsFollowedToItsEnd)
{
    TempDir dir;
    Layout l = TwoStreamClip(40, 4, IndexKind::None);
    l.totalFrames = 0;
    l.zeroSizeMovi = true;
    Written w = Write(l);
    std::wstring path = dir.File(L"growing.avi");
    // Chunk 20 is video chunk 10, so the first part ends on a chunk boundary and holds ten whole
    // frames of both streams.
    size_t firstPart = size_t(w.chunkPos[20]);
    ASSERT_TRUE(testing_support::WriteBytes(path, std::vector<BYTE>(w.bytes.begin(), w.bytes.begin() + firstPart)));
    Rig rig;
    ASSERT_EQ(rig.Load(path), S_OK);
    rig.Connect();
    ASSERT_EQ(rig.graph.Run(), S_OK);
    ASSERT_TRUE(rig.sinks[0]->WaitForSamples(1, 10000));
    EXPECT_TRUE(rig.filter->RebuildRunning());
    // Append the rest in pieces, a chunk sometimes cut in two.
    HANDLE h = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    size_t at = firstPart;
    while (at < w.bytes.size()) {
        // A video and an audio chunk take about 3670 bytes together, so pieces of 7001 bytes drift
        // against the chunk boundaries and a scan can meet a chunk whose end is not written yet.
        size_t n = std::min<size_t>(w.bytes.size() - at, 7001);
        DWORD written = 0;
        WriteFile(h, w.bytes.data() + at, DWORD(n), &written, nullptr);
        at += n;
        // The pauses must stay well below the 3 s or so of idle passes that end a rebuild;
        // otherwise the stream would finish before the rest of the file is appended.
        Sleep(150);
    }
    CloseHandle(h);
    long code = 0;
    EXPECT_EQ(rig.graph.WaitForCompletion(30000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    // Stopping after completion ends the streaming before the recorded events are compared.
    rig.graph.Stop();
    ExpectPacketTable(rig, l);
}

TEST(AviSplitter, ReleasedWhileDemultiplexingAGrowingFile)
{
    TempDir dir;
    Layout l = TwoStreamClip(40, 4, IndexKind::None);
    l.totalFrames = 0;
    l.zeroSizeMovi = true;
    Written w = Write(l);
    std::wstring path =
        dir.Write(L"growing.avi", std::vector<BYTE>(w.bytes.begin(), w.bytes.begin() + size_t(w.chunkPos[20])));
    ComScope com;
    for (int round = 0; round < 5; round++) {
        SCOPED_TRACE(round);
        HRESULT hr = S_OK;
        auto* f = new CAviSourceFilter(nullptr, &hr);
        // A new filter starts with no references. This one keeps it alive until the
        // NonDelegatingRelease at the end of the round, which destroys it.
        f->NonDelegatingAddRef();
        IFileSourceFilter* fs = nullptr;
        f->NonDelegatingQueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs));
        ASSERT_EQ(fs->Load(path.c_str(), nullptr), S_OK);
        fs->Release();
        // Paused without a graph: the demultiplexing thread waits on the rebuild for more chunks.
        ASSERT_EQ(f->Pause(), S_OK);
        EXPECT_TRUE(WaitFor([&] { return f->RebuildRunning(); }, 5000));
        // The delay grows from 0 to 80 ms over the rounds, so that the release meets the scan and
        // the waiting thread at different moments.
        Sleep(DWORD(20 * round));
        f->NonDelegatingRelease();
    }
}

TEST(AviSplitter, DamagedChunksAreSkippedAndSecondLoadFails)
{
    TempDir dir;
    Layout l = TwoStreamClip(30, 3, IndexKind::Idx1Relative);
    Written w = Write(l);
    std::vector<BYTE> b = w.bytes;
    // Video chunk 4 claims another size than its index entry; video chunk 7 lost its header.
    DWORD wrong = 0x7FFFFFF0;
    // Chunk 8 of the interleaved list is video chunk 4; its size field follows the four-byte code.
    // Chunk 14 is video chunk 7, whose code is wiped on the next line.
    memcpy(&b[size_t(w.chunkPos[8]) + 4], &wrong, 4);
    memset(&b[size_t(w.chunkPos[14])], 0, 4);
    std::wstring path = dir.Write(L"damaged.avi", b);
    Rig rig;
    ASSERT_EQ(rig.Load(path), S_OK);
    IFileSourceFilter* fs = rig.Query<IFileSourceFilter>(IID_IFileSourceFilter);
    // A filter takes one file in its life. The refused load must also leave the current file name
    // as it was.
    EXPECT_EQ(fs->Load(dir.Write(L"other.avi", w.bytes).c_str(), nullptr), E_UNEXPECTED);
    LPOLESTR current = nullptr;
    ASSERT_EQ(fs->GetCurFile(&current, nullptr), S_OK);
    EXPECT_EQ(std::wstring(current), path);
    CoTaskMemFree(current);
    fs->Release();
    rig.Connect();
    long code = 0;
    ASSERT_EQ(rig.graph.RunToCompletion(20000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    std::vector<SinkEvent> video = SamplesAfterLastSegment(rig.sinks[0]);
    // Two of 30 video chunks are lost. The delivered ones are 0, 1, 2, 3, 5, 6, 8 and so on, so
    // index 4 is chunk 5 (100 + 5 bytes) and index 6 is chunk 8; each first sample after a gap is
    // marked as a discontinuity.
    ASSERT_EQ(video.size(), 28u);
    EXPECT_EQ(video[4].size, 105);  // chunk 5 follows chunk 3
    EXPECT_TRUE(video[4].discontinuity);
    EXPECT_TRUE(video[6].discontinuity);  // chunk 8 follows chunk 6
    EXPECT_FALSE(video[5].discontinuity);
    EXPECT_EQ(SamplesAfterLastSegment(rig.sinks[1]).size(), 30u);
}

TEST(AviSplitter, TruncatedAndFlippedCopiesPlayOrFailCleanly)
{
    TempDir dir;
    Layout l = TwoStreamClip(20, 2, IndexKind::Idx1Relative);
    Written w = Write(l);
    // The fixed seed gives the same flipped bits on each run, so a failing copy can be reproduced.
    // The arithmetic is meant to wrap at 32 bits.
    uint32_t seed = 777;
    auto next = [&] { return seed = seed * 1103515245 + 12345; };
    struct Copy {
        std::vector<BYTE> bytes;
        bool truncated;
    };
    std::vector<Copy> copies;
    // The old index lies at the very end: 40 entries of 16 bytes in a file of about 74 KB. Even
    // the 0.95 cut removes it whole, together with the end of the last audio chunk.
    for (double cut : {0.3, 0.6, 0.95})
        copies.push_back({{w.bytes.begin(), w.bytes.begin() + size_t(double(w.bytes.size()) * cut)}, true});
    for (int i = 0; i < 6; i++) {
        std::vector<BYTE> t = w.bytes;
        for (int k = 0; k < 16; k++)
            t[next() % t.size()] ^= BYTE(1u << (next() % 8));
        copies.push_back({t, false});
    }
    int played = 0;
    for (size_t i = 0; i < copies.size(); i++) {
        SCOPED_TRACE(i);
        const Copy& c = copies[i];
        Rig rig;
        HRESULT hr = rig.Load(dir.Write(L"copy.avi", c.bytes));
        // A truncated copy keeps its headers and whole chunks: it always opens.
        if (!c.truncated && FAILED(hr))
            continue;
        ASSERT_EQ(hr, S_OK);
        rig.Connect();
        long code = 0;
        ASSERT_EQ(rig.graph.RunToCompletion(30000, &code), S_OK);
        EXPECT_EQ(code, EC_COMPLETE);
        played++;
        // Goes by the sinks and not by the layout's streams, since flipped header bits may change
        // how many streams are found.
        for (size_t s = 0; s < rig.sinks.size(); s++) {
            SCOPED_TRACE(s);
            EXPECT_EQ(rig.sinks[s]->CountOf(Ev::EndOfStream), 1u);
            std::vector<SinkEvent> got = SamplesAfterLastSegment(rig.sinks[s]);
            // The stream's chunks that lie wholly inside the copy, in order.
            std::vector<const ChunkSpec*> whole;
            for (size_t k = 0; k < l.chunks.size(); k++)
                if (l.chunks[k].stream == int(s) &&
                    w.chunkPos[k] + 8 + int64_t(l.chunks[k].data.size()) <= int64_t(c.bytes.size()))
                    whole.push_back(&l.chunks[k]);
            if (!c.truncated) {
                EXPECT_LE(got.size(), whole.size());  // never more than the file holds
                continue;
            }
            ASSERT_EQ(got.size(), whole.size());
            for (size_t k = 0; k < got.size(); k++)
                EXPECT_EQ(got[k].hash, HashBytes(whole[k]->data.data(), whole[k]->data.size())) << k;
        }
    }
    // The three truncated copies must open and play, so they alone reach this count; a flipped
    // copy may be refused at load.
    EXPECT_GE(played, 3);
}
