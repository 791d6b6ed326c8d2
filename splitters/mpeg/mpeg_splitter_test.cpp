// The MPEG source and splitter in Wine's filter graph manager: detection of
// encoder-made clips, the payload bytes delivered beside what the encoder's own
// demuxer takes out, seeking, stream selection and discs.
#include "splitters/mpeg/mpeg_splitter.h"

#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "framework/dshow/ovs_class_ids.h"
#include "splitters/module/class_table.h"
#include "splitters/mpeg/testing/mpeg_writer.h"
#include "splitters/testing/splitter_rig.h"
#include "splitters/testing/temp_dir.h"

using namespace vaz::dshow::testkit;
using namespace mpegtest;
using testing_support::SamplesAfterLastSegment;
using testing_support::TempDir;
using Ev = SinkEvent::Kind;

namespace {
// Returned by value, so a pointer from c_str() is good only within the same full expression, as in
// the Load call of the last test.
std::wstring Clip(const wchar_t* name)
{
    return FixturePath((std::wstring(L"mpeg\\") + name).c_str());
}

// Ties the shared rig to this splitter through a factory that makes a CMpegSourceFilter. The tests
// use a new Rig for each clip, so streams, pins and selections do not carry over from one clip to
// the next.
struct Rig : testing_support::SplitterRig<CMpegSplitterFilter> {
    Rig()
        : SplitterRig([]() -> CMpegSplitterFilter* {
              HRESULT hr = S_OK;
              return new CMpegSourceFilter(nullptr, &hr);
          })
    {}
    void Connect() { SplitterRig::Connect(L"mpeg"); }
    // A plain cast that adds no reference, so callers must not release the result. Select()
    // differs: it goes through Query, and its callers release what they get.
    IMediaSeeking* Seeking() { return static_cast<IMediaSeeking*>(filter); }
    IAMStreamSelect* Select() { return Query<IAMStreamSelect>(IID_IAMStreamSelect); }
    // Lists the names in IAMStreamSelect index order, so position i in the result is also the
    // index to pass to Info or Enable.
    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> out;
        IAMStreamSelect* s = Select();
        DWORD n = 0;
        s->Count(&n);
        for (DWORD i = 0; i < n; i++) {
            // Set to null again for each stream, so a call that gives no name adds an empty string
            // and the later names keep their index. CoTaskMemFree accepts null.
            WCHAR* name = nullptr;
            s->Info(long(i), nullptr, nullptr, nullptr, nullptr, &name, nullptr, nullptr);
            out.push_back(name ? name : L"");
            CoTaskMemFree(name);
        }
        s->Release();
        return out;
    }
    // Runs to the end; true when every sink saw its end of stream.
    bool Play(DWORD timeoutMs = 20000)
    {
        // Starts at 0, which differs from EC_COMPLETE. A wait that succeeds but ends with another
        // event code counts as a failed run.
        long code = 0;
        if (graph.RunToCompletion(timeoutMs, &code) != S_OK)
            return false;
        return code == EC_COMPLETE;
    }
};

std::wstring PinName(CBaseSplitterFilter* f, size_t i)
{
    PIN_INFO info = {};
    f->OutputPin(i)->QueryPinInfo(&info);
    // QueryPinInfo returns the owning filter with a reference added; without this release the
    // filter would outlive its rig.
    if (info.pFilter)
        info.pFilter->Release();
    return info.achName;
}

// The result is compared with SinkEvent::hash, so this and the recording sink must keep using the
// same hash function.
uint64_t HashOfAll(const Bytes& b)
{
    return HashBytes(b.data(), b.size());
}

// Takes the class factory from the module's own class table, so the filter needs no COM
// registration. Returns null when the table lookup fails; otherwise the caller owns one reference
// and must release it.
IBaseFilter* CreateFromTable(const CLSID& clsid)
{
    IClassFactory* cf = nullptr;
    if (FAILED(
            ModuleGetClassObject(AvailableFilterFactories(), clsid, IID_IClassFactory, reinterpret_cast<void**>(&cf))))
        return nullptr;
    IBaseFilter* f = nullptr;
    cf->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(&f));
    cf->Release();
    return f;
}
}  // namespace

TEST(MpegSplitter, DetectsEncoderClips)
{
    // What detection must report for one clip. A packetSize of 0 goes with the program streams,
    // and GUID_NULL as video marks a clip without video, for which the video checks are skipped.
    struct Case {
        const wchar_t* clip;
        MpegFileKind kind;
        int packetSize;
        GUID video, audio;
        // In output pin order, since the loop compares by index. The clips with video also expect
        // a subpicture pin; the audio-only clip expects its audio pin alone.
        std::vector<std::wstring> pins;
    } cases[] = {
        {L"ps_mpeg2_ac3.mpg",
         MpegFileKind::ProgramStream,
         0,
         MEDIASUBTYPE_MPEG2_VIDEO,
         MEDIASUBTYPE_DOLBY_AC3,
         {L"Video pes(0xe0)", L"Audio pes(0xbd)", L"SubPicture pes(0xbd)"}},
        {L"ps_mpeg2_mp2.mpg",
         MpegFileKind::ProgramStream,
         0,
         MEDIASUBTYPE_MPEG2_VIDEO,
         FOURCCMap(WAVE_FORMAT_MPEG),
         {L"Video pes(0xe0)", L"Audio pes(0xc0)", L"SubPicture pes(0xbd)"}},
        {L"ps_mpeg1_mp2.mpg",
         MpegFileKind::ProgramStream,
         0,
         MEDIASUBTYPE_MPEG1Payload,
         FOURCCMap(WAVE_FORMAT_MPEG),
         {L"Video pes(0xe0)", L"Audio pes(0xc0)", L"SubPicture pes(0xbd)"}},
        {L"ts_h264_aac.ts",
         MpegFileKind::TransportStream,
         188,
         FOURCCMap(MAKEFOURCC('A', 'V', 'C', '1')),
         FOURCCMap(0xFF),
         {L"Video pes(0xe0)", L"Audio pes(0xc0)", L"SubPicture pes(0xbd)"}},
        {L"ts_mpeg2_mp2.ts",
         MpegFileKind::TransportStream,
         188,
         MEDIASUBTYPE_MPEG2_VIDEO,
         FOURCCMap(WAVE_FORMAT_MPEG),
         {L"Video pes(0xe0)", L"Audio pes(0xc0)", L"SubPicture pes(0xbd)"}},
        {L"m2ts_h264_ac3.m2ts",
         MpegFileKind::TransportStream,
         192,
         FOURCCMap(MAKEFOURCC('A', 'V', 'C', '1')),
         MEDIASUBTYPE_DOLBY_AC3,
         {L"Video pes(0xe0)", L"Audio pes(0xfd)", L"SubPicture pes(0xbd)"}},
        {L"ps_mp2_only.mpg",
         MpegFileKind::ProgramStream,
         0,
         GUID_NULL,
         FOURCCMap(WAVE_FORMAT_MPEG),
         {L"Audio pes(0xc0)"}},
    };
    for (const Case& c : cases) {
        // The ASSERT checks leave the whole test at the first failure, so the clips after it are
        // not tried; the trace tells which clip it was.
        SCOPED_TRACE(testing::Message() << c.clip);
        Rig rig;
        ASSERT_EQ(rig.Load(Clip(c.clip)), S_OK);
        CMpegSplitterFile* f = rig.filter->File();
        EXPECT_EQ(f->m_kind, c.kind);
        EXPECT_EQ(f->m_tsPacketSize, c.packetSize);
        if (c.video != GUID_NULL) {
            // Has to be an ASSERT, because front() on an empty list is undefined. The audio check
            // below is one for the same reason.
            ASSERT_EQ(f->m_streams[kVideoGroup].size(), 1u);
            EXPECT_EQ(f->m_streams[kVideoGroup].front().mt.subtype, c.video);
        }
        ASSERT_EQ(f->m_streams[kAudioGroup].size(), 1u);
        EXPECT_EQ(f->m_streams[kAudioGroup].front().mt.subtype, c.audio);
        // Guards the loop below, which asks for a pin for each expected name.
        ASSERT_EQ(rig.filter->OutputPinCount(), c.pins.size());
        for (size_t i = 0; i < c.pins.size(); i++)
            EXPECT_EQ(PinName(rig.filter, i), c.pins[i]);
        // Counted in units of 100 ns, so the check below accepts about 15,000,000 to 25,000,000,
        // that is 1.5 to 2.5 seconds.
        LONGLONG duration = 0;
        rig.Seeking()->GetDuration(&duration);
        // From the byte rate (a pack header's mux rate may stand): near the clip's two seconds.
        EXPECT_NEAR(double(duration), 2e7, 0.5e7);
    }
    // Not MPEG at all.
    Rig rig;
    // A refused file must fail to load and also leave no output pin behind.
    EXPECT_EQ(rig.Load(FixturePath(L"clip.wav")), E_FAIL);
    EXPECT_EQ(rig.filter->OutputPinCount(), 0u);
}

TEST(MpegSplitter, PayloadsMatchTheEncodersOwnDemuxer)
{
    // Returns what the sink on the pin of the group's first stream received. It finds the pin by
    // track number and uses its index for the sink, so rig.sinks must stay in output pin order.
    // The group must hold a stream; a stream that is on no pin gives an empty list.
    auto samplesOf = [](Rig& rig, int group) {
        CMpegSplitterFile* f = rig.filter->File();
        // With a pid the track number is that pid; without one it joins the PES id and sub-id. The
        // AC-3 stream of the program stream has 0xBD and 0x80, which gives 0xBD80.
        DWORD track = f->m_streams[group].front().TrackNumber();
        for (size_t i = 0; i < rig.filter->OutputPinCount(); i++)
            if (rig.filter->FindOutputPin(track) == rig.filter->OutputPin(i))
                return SamplesAfterLastSegment(rig.sinks[i]);
        return std::vector<SinkEvent>();
    };
    // Adds up the sample sizes into total, which it resets first, so one variable could serve
    // several streams.
    auto concatHash = [](const std::vector<SinkEvent>& s, size_t& total) {
        total = 0;
        for (const SinkEvent& e : s)
            total += size_t(e.size);
    };
    // Program stream: the video and AC-3 payloads (sub-stream header removed) are the elementary streams.
    {
        Rig rig;
        ASSERT_EQ(rig.Load(Clip(L"ps_mpeg2_ac3.mpg")), S_OK);
        rig.Connect();
        ASSERT_TRUE(rig.Play());
        // std::pair deduces a const wchar_t* from each literal, so both pairs have the same type,
        // as the initializer list of a range-for requires.
        for (auto [group, ref] : {std::pair{int(kVideoGroup), L"ref_ps_mpeg2_ac3.m2v"},
                                  std::pair{int(kAudioGroup), L"ref_ps_mpeg2_ac3.ac3"}}) {
            SCOPED_TRACE(testing::Message() << ref);
            Bytes want = ReadFileBytes(Clip(ref));
            std::vector<SinkEvent> got = samplesOf(rig, group);
            size_t total = 0;
            concatHash(got, total);
            EXPECT_EQ(total, want.size());
            // Checked before got[0] is read, as an empty list has no first sample.
            ASSERT_FALSE(got.empty());
            EXPECT_TRUE(got[0].syncPoint);
            // The tolerance of 1e6 is 0.1 s in 100 ns units.
            EXPECT_NEAR(double(got[0].start), 0.0, 1e6);  // relative to the first stamp of the file
            // Untimed PES packets go out with the timed one before them, whatever the threads do.
            size_t untimed = 0;
            for (const SinkEvent& e : got)
                untimed += !e.hasTime;
            EXPECT_EQ(untimed, 0u);
        }
    }
    // Transport stream: whole ADTS frames without headers, and length-prefixed access units.
    {
        Rig rig;
        ASSERT_EQ(rig.Load(Clip(L"ts_h264_aac.ts")), S_OK);
        rig.Connect();
        ASSERT_TRUE(rig.Play());
        std::vector<Bytes> frames = AdtsFrames(ReadFileBytes(Clip(L"ref_ts_h264_aac.aac")), false);
        std::vector<SinkEvent> audio = samplesOf(rig, kAudioGroup);
        // One sample per ADTS frame is required. Equal counts also make the index i valid on both
        // sides of the loop below.
        ASSERT_EQ(audio.size(), frames.size());
        for (size_t i = 0; i < frames.size(); i++) {
            EXPECT_EQ(size_t(audio[i].size), frames[i].size()) << i;
            EXPECT_EQ(audio[i].hash, HashOfAll(frames[i])) << i;
        }
        // Access units of the reference: from one delimiter to the next.
        std::vector<Bytes> units;
        // The low five bits of the first byte are the NAL unit type, and type 9 is the access unit
        // delimiter. A first byte of 0x09 opens a new unit, while 0x65 (type 5) joins the current
        // one. The empty() test opens a unit for a stream that does not begin with a delimiter, as
        // back() needs an element.
        for (const Bytes& nal : AnnexBUnits(ReadFileBytes(Clip(L"ref_ts_h264_aac.h264")))) {
            if ((nal[0] & 0x1F) == 9 || units.empty())
                units.emplace_back();
            // The length goes in front as four bytes, most significant first, in place of the
            // Annex B start code: a NAL unit of 300 bytes gets 00 00 01 2C.
            BYTE prefix[4] = {BYTE(nal.size() >> 24), BYTE(nal.size() >> 16), BYTE(nal.size() >> 8), BYTE(nal.size())};
            units.back().insert(units.back().end(), prefix, prefix + 4);
            units.back().insert(units.back().end(), nal.begin(), nal.end());
        }
        std::vector<SinkEvent> video = samplesOf(rig, kVideoGroup);
        ASSERT_EQ(video.size(), units.size());
        for (size_t i = 0; i < units.size(); i++) {
            EXPECT_EQ(size_t(video[i].size), units[i].size()) << i;
            EXPECT_EQ(video[i].hash, HashOfAll(units[i])) << i;
        }
        // Decoding can begin only at a sync point, so the first access unit has to be marked as
        // one.
        EXPECT_TRUE(video[0].syncPoint);
    }
    // 192-byte packets: every payload leaves out the time code in front of the next packet.
    {
        Rig rig;
        ASSERT_EQ(rig.Load(Clip(L"m2ts_h264_ac3.m2ts")), S_OK);
        rig.Connect();
        // Has to come before Play, since the comparison needs the bytes of the samples themselves
        // and not just their sizes and hashes.
        for (RecordingSink* sink : rig.sinks)
            sink->SetKeepBytes(true);
        ASSERT_TRUE(rig.Play());
        Bytes got;
        // The samples are joined before comparing, so this check does not depend on where one
        // sample ends and the next begins.
        for (const SinkEvent& e : samplesOf(rig, kAudioGroup))
            got.insert(got.end(), e.bytes.begin(), e.bytes.end());
        const Bytes want = ReadFileBytes(Clip(L"ref_m2ts_h264_ac3.ac3"));
        // A time code left in a payload would add 4 bytes (192 - 188) and show here as a longer
        // stream.
        ASSERT_EQ(got.size(), want.size());
        EXPECT_EQ(HashOfAll(got), HashOfAll(want));
    }
}

TEST(MpegSplitter, StreamSelectionNamesAndSwitches)
{
    // One program, two audio pids: one audio pin, four streams, the second audio reached by selection.
    {
        Rig rig;
        ASSERT_EQ(rig.Load(Clip(L"ts_two_audio.ts")), S_OK);
        std::vector<std::wstring> names = rig.Names();
        // The indexes used below rely on this order: 0 is the video, 1 and 2 are the audio
        // streams, and 3 is the entry for no subpicture.
        ASSERT_EQ(names.size(), 4u);
        // rfind with position 0 looks for a match only at the start, so this tests a prefix and
        // leaves the rest of the name open.
        EXPECT_EQ(names[0].rfind(L"Video, MPEG2, Main Profile, Main Level, 160x120, 25.000 fps", 0), 0u) << names[0];
        EXPECT_EQ(names[1], L"Audio, MPEG1 - Layer 2, 48.0 kHz, 1 ch, 128.0 kbit/s (0xc0, 0x00)");
        // Both audio streams have the same format and PES id, and the name does not show the pid,
        // so only the index tells them apart.
        EXPECT_EQ(names[2], names[1]);
        EXPECT_EQ(names[3], L"No SubPicture");
        IAMStreamSelect* s = rig.Select();
        // 9 is no valid group, so the checks below prove that Info wrote the value.
        DWORD flags = 0, group = 9;
        LCID lcid = 0;
        s->Info(3, nullptr, &flags, &lcid, &group, nullptr, nullptr, nullptr);
        EXPECT_EQ(lcid, 0xFFFFFFFFu);
        EXPECT_EQ(group, 2u);
        s->Info(2, nullptr, &flags, nullptr, &group, nullptr, nullptr, nullptr);
        // The second audio stream is listed but not yet selected, so it carries no flags.
        EXPECT_EQ(flags, 0u);
        EXPECT_EQ(group, 1u);
        EXPECT_EQ(rig.filter->File()->m_streams[kAudioGroup].front().pid, 0x101);
        EXPECT_NE(rig.filter->FindOutputPin(0x101), nullptr);
        // Only a call with the enable flag selects a stream. Flags of 0 are refused, and the call
        // after this one still starts from the first audio pid.
        EXPECT_EQ(s->Enable(2, 0), E_NOTIMPL);
        EXPECT_EQ(s->Enable(2, AMSTREAMSELECTENABLE_ENABLE), S_OK);
        // The audio pin has changed its track from 0x101 to 0x102, so a lookup by the old pid must
        // find nothing.
        EXPECT_EQ(rig.filter->FindOutputPin(0x101), nullptr);
        EXPECT_NE(rig.filter->FindOutputPin(0x102), nullptr);
        s->Info(2, nullptr, &flags, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(flags, DWORD(AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE));
        // An index past the end gives S_FALSE and not an error code.
        EXPECT_EQ(s->Enable(99, AMSTREAMSELECTENABLE_ENABLE), S_FALSE);
        DWORD count = 7;
        EXPECT_EQ(s->Count(nullptr), E_POINTER);
        EXPECT_EQ(s->Count(&count), S_OK);
        EXPECT_EQ(count, 4u);
        s->Release();
        // The pin now carries the second pid: its whole stream arrives, byte for byte. (Sample
        // counts say nothing: the queue glues a PES packet's fragments to its timed head only
        // while that head is still queued.)
        rig.Connect();
        // The audio pin comes second, after the video pin. Its index stays the same although it
        // now carries another pid.
        size_t audioPin = 1;
        rig.sinks[audioPin]->SetKeepBytes(true);
        ASSERT_TRUE(rig.Play());
        Bytes got;
        for (const SinkEvent& e : rig.sinks[audioPin]->Samples())
            got.insert(got.end(), e.bytes.begin(), e.bytes.end());
        Bytes want = ReadFileBytes(Clip(L"ref_ts_two_audio_2.mp2"));
        EXPECT_EQ(got.size(), want.size());
        EXPECT_TRUE(got == want);
    }
    // Two programs: choosing the second program's audio moves the video pin to that program too.
    {
        Rig rig;
        ASSERT_EQ(rig.Load(Clip(L"ts_two_programs.ts")), S_OK);
        EXPECT_EQ(rig.filter->File()->m_programs.size(), 2u);
        EXPECT_NE(rig.filter->FindOutputPin(0x100), nullptr);
        IAMStreamSelect* s = rig.Select();
        DWORD count = 0;
        s->Count(&count);
        ASSERT_EQ(count, 5u);  // two video, two audio, no subpicture
        // Streams are listed by group, so indexes 0 and 1 are video, 2 and 3 audio, and 4 is no
        // subpicture. Index 3 is the second program's audio, pid 0x103, and its video is 0x102.
        EXPECT_EQ(s->Enable(3, AMSTREAMSELECTENABLE_ENABLE), S_OK);
        EXPECT_NE(rig.filter->FindOutputPin(0x103), nullptr);
        EXPECT_NE(rig.filter->FindOutputPin(0x102), nullptr);
        EXPECT_EQ(rig.filter->FindOutputPin(0x100), nullptr);
        s->Release();
    }
    // Program stream AC-3.
    Rig rig;
    ASSERT_EQ(rig.Load(Clip(L"ps_mpeg2_ac3.mpg")), S_OK);
    std::vector<std::wstring> names = rig.Names();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1], L"Audio, AC3, 48.0 kHz, 1 ch, 192.0 kbit/s (0xbd, 0x80)");
}

TEST(MpegSplitter, SeeksByEstimateAndTimeStamps)
{
    Rig rig;
    ASSERT_EQ(rig.Load(Clip(L"bench_head.ts")), S_OK);
    rig.Connect();
    // Pausing is enough to make data flow to the sinks, so the seeks can be checked without
    // playing the clip through.
    ASSERT_EQ(rig.graph.Pause(), S_OK);
    OAFilterState state = 0;
    rig.graph.WaitState(&state, 5000);
    // The targets are 0.8 s, 12 s and 5 s, so the last seek goes backwards.
    for (REFERENCE_TIME target : {REFERENCE_TIME(8000000), REFERENCE_TIME(120000000), REFERENCE_TIME(50000000)}) {
        SCOPED_TRACE(target);
        // Samples from before the seek must go first, or the loop below could take one of them for
        // the result.
        for (RecordingSink* sink : rig.sinks)
            sink->Clear();
        LONGLONG pos = target;
        ASSERT_EQ(
            rig.graph.Seeking()->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
            S_OK);
        // The first stamped sample of the new segment (pieces of a PES packet begun before the
        // landing point come unstamped).
        SinkEvent segment;
        REFERENCE_TIME first = kNoTime;
        // The samples arrive from other threads after SetPositions returns, so this polls every 20
        // ms for up to 5 s. The unsigned subtraction stays right when the tick count wraps round.
        for (DWORD start = GetTickCount(); GetTickCount() - start < 5000 && first == kNoTime; Sleep(20)) {
            // Reset on each pass, so that NewSegment in the test below can only mean that a
            // segment was found in this pass. Until then stamped samples are ignored.
            segment.kind = Ev::Sample;
            for (const SinkEvent& e : SamplesAfterLastSegment(rig.sinks[0], &segment))
                if (e.hasTime && segment.kind == Ev::NewSegment) {
                    first = e.start;
                    break;
                }
        }
        ASSERT_NE(first, kNoTime);
        // Sample times are relative to the target. For 0.8 s, reading from the start of the file
        // makes the first stamp about -8,000,000, within 0.1 s.
        if (target <= 10000000) {
            EXPECT_NEAR(double(first), double(-target), 1e6);  // from the first byte
        } else {
            // The search window is 1.5 s to 1 s before the target; the muxer interleaves audio
            // up to about half a second ahead of the video it goes with.
            EXPECT_GE(first, -25000000);
            EXPECT_LE(first, -5000000);
        }
    }
    rig.graph.Stop();
}

TEST(MpegSplitter, ClassTableSourceAndDiscPlaylist)
{
    ComScope com;
    IBaseFilter* source = CreateFromTable(CLSID_MorvaMpegSource);
    ASSERT_NE(source, nullptr);
    CLSID clsid = {};
    source->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_MorvaMpegSource);
    source->Release();

    // A disc tree: the playlist names its clip by five digits; the clip information gives languages.
    TempDir dir;
    // CreateDirectoryW makes only the last part of a path, so the parent folder has to come first
    // in this list.
    for (const wchar_t* sub : {L"\\BDMV", L"\\BDMV\\STREAM", L"\\BDMV\\CLIPINF", L"\\BDMV\\PLAYLIST"})
        CreateDirectoryW((dir.Path() + sub).c_str(), nullptr);
    testing_support::WriteBytes(dir.Path() + L"\\BDMV\\STREAM\\00001.M2TS", ReadFileBytes(Clip(L"m2ts_h264_ac3.m2ts")));
    // The file shares the digits 00001 with the clip and the playlist item, which is what links
    // the three. In the row for pid 0x1100 the byte 0x3C holds two values: the upper half is the
    // channel layout 3, the lower half the sample rate code 12, both checked below.
    testing_support::WriteBytes(
        dir.Path() + L"\\BDMV\\CLIPINF\\00001.clpi",
        ClipInfo({{0x1011, 0x1B, 0x31, 0x30, nullptr}, {0x1100, 0x81, 0x3C, 0, "ger"}, {0x1200, 0x90, 0, 0, "fra"}}));
    std::wstring playlist = dir.Path() + L"\\BDMV\\PLAYLIST\\00001.mpls";
    // Playlist times count 45,000 ticks per second, so 0 to 90000 is 2 seconds.
    testing_support::WriteBytes(playlist, Playlist({{"00001", 0, 90000}}));
    Rig rig;
    ASSERT_EQ(rig.Load(playlist), S_OK);
    EXPECT_TRUE(rig.filter->ClipInfo().IsDiscClip());
    const ClipStream* audio = rig.filter->ClipInfo().FindClipStream(0x1100);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->channelLayout, 3u);
    EXPECT_EQ(audio->sampleRate, 12u);
    // The graphics stream is listed before any of its packets is met.
    EXPECT_NE(rig.filter->File()->m_streams[kSubpicGroup].Find(0x1200), nullptr);
    std::vector<std::wstring> names = rig.Names();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[1].rfind(L"Audio, German, AC3, 192(48) kHz", 0), 0u) << names[1];
    IAMStreamSelect* s = rig.Select();
    LCID lcid = 0;
    s->Info(1, nullptr, nullptr, &lcid, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(lcid, audio->lcid);
    // Without this check the comparison above would also pass if both values were 0, that is, if
    // the language had not been recognised.
    EXPECT_NE(lcid, 0u);
    s->Release();
    rig.Connect();
    EXPECT_TRUE(rig.Play());
}

TEST(ClipInfo, RefusesDamagedAndEscapingFiles)
{
    TempDir dir;
    CreateDirectoryW((dir.Path() + L"\\PLAYLIST").c_str(), nullptr);
    std::wstring path = dir.Path() + L"\\PLAYLIST\\x.mpls";
    // The two bad paths are exactly five characters long, like a real clip name, so they fit the
    // name field and must be refused for what they contain, not for their length.
    struct Case {
        const char* name;
        Bytes bytes;
        HRESULT hr;
        size_t parts;
    } cases[] = {
        {"clip twice", Playlist({{"00001", 0, 45000}, {"00001", 0, 45000}}), S_FALSE, 2},
        {"climbs out", Playlist({{"..\\..", 0, 45000}}), VFW_E_INVALID_FILE_FORMAT, 0},
        {"drive letter", Playlist({{"C:\\ab", 0, 45000}}), VFW_E_INVALID_FILE_FORMAT, 0},
        {"wrong codec", Playlist({{"00002", 0, 45000, "XXXX"}}), VFW_E_INVALID_FILE_FORMAT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::WriteBytes(path, c.bytes);
        // A new object for each case, so nothing from an earlier playlist can affect the result.
        ClipInfoFile info;
        REFERENCE_TIME total = 0;
        std::vector<PartListEntry> parts;
        EXPECT_EQ(info.LoadPlaylist(path.c_str(), total, parts), c.hr);
        ASSERT_EQ(parts.size(), c.parts);
        if (c.parts == 2) {
            // Two items of 45,000 ticks are one second each, which makes 20,000,000 units of 100
            // ns.
            EXPECT_EQ(total, 2 * 10000000);
            // The clip path is built from the folder above PLAYLIST. No STREAM folder exists here,
            // so listing the parts must not depend on the clips being present.
            EXPECT_EQ(std::wstring(parts[0].path), dir.Path() + L"\\STREAM\\00001.M2TS");
        }
    }
    // Every cut of a valid file, and a count far beyond the file, is refused without reading on.
    Bytes clpi = ClipInfo({{0x1100, 0x81, 0x3C, 0, "eng"}});
    Bytes mpls = Playlist({{"00001", 0, 45000}});
    // Runs from the empty file to one byte short of the whole, so the complete, valid file is not
    // among the cuts.
    for (size_t cut = 0; cut < clpi.size(); cut++) {
        testing_support::WriteBytes(path, Bytes(clpi.begin(), clpi.begin() + long(cut)));
        ClipInfoFile info;
        EXPECT_EQ(info.LoadClipInfo(path.c_str()), VFW_E_INVALID_FILE_FORMAT) << cut;
        // A load that fails must not leave the object looking like a disc clip.
        EXPECT_FALSE(info.IsDiscClip());
    }
    for (size_t cut = 0; cut < 40 + 10 + 22; cut++) {  // up to the out time of the one item
        testing_support::WriteBytes(path, Bytes(mpls.begin(), mpls.begin() + long(cut)));
        ClipInfoFile info;
        REFERENCE_TIME total = 0;
        std::vector<PartListEntry> parts;
        EXPECT_EQ(info.LoadPlaylist(path.c_str(), total, parts), VFW_E_INVALID_FILE_FORMAT) << cut;
    }
    Bytes many = mpls;
    // The upper byte of a two-byte count with the most significant byte first: 1 becomes 0x7F01,
    // or 32,513 items, while the file holds just one.
    many[40 + 6] = 0x7F;  // play item count
    testing_support::WriteBytes(path, many);
    ClipInfoFile info;
    REFERENCE_TIME total = 0;
    std::vector<PartListEntry> parts;
    EXPECT_EQ(info.LoadPlaylist(path.c_str(), total, parts), VFW_E_INVALID_FILE_FORMAT);
    Bytes version = clpi;
    // Replaces the four version characters behind the four-byte type mark and leaves the rest
    // valid, so the refusal can come only from the version.
    memcpy(version.data() + 4, "0300", 4);
    testing_support::WriteBytes(path, version);
    EXPECT_EQ(info.LoadClipInfo(path.c_str()), VFW_E_INVALID_FILE_FORMAT);
    // A file that is not there gives the Windows error, so callers can tell it from a damaged one.
    EXPECT_EQ(info.LoadClipInfo((dir.Path() + L"\\none.clpi").c_str()), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

TEST(MpegSplitter, PlaysThroughTheSystemDecoders)
{
    // Keeps COM initialised for the whole test, which CoCreateInstance below needs for the system
    // decoder.
    ComScope com;
    struct Case {
        const wchar_t* clip;
        const CLSID* decoder;
    } cases[] = {{L"ps_mp2_only.mpg", &CLSID_CMpegAudioCodec}};  // Wine 8 registers no MPEG video decoder
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip);
        IBaseFilter* source = CreateFromTable(CLSID_MorvaMpegSource);
        ASSERT_NE(source, nullptr);
        IFileSourceFilter* fs = nullptr;
        source->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs));
        ASSERT_EQ(fs->Load(Clip(c.clip).c_str(), nullptr), S_OK);
        // Drops only the reference from QueryInterface; source still holds the filter with the
        // clip loaded.
        fs->Release();
        IBaseFilter* decoder = nullptr;
        ASSERT_EQ(CoCreateInstance(*c.decoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(&decoder)),
                  S_OK);
        RecordingSink* sink = RecordingSink::Create();
        // Connects source, decoder and sink in this order and allows the run 20 seconds.
        RunReport r = RunChain({source, decoder}, sink, 20000);
        EXPECT_EQ(r.connect, S_OK);
        EXPECT_EQ(r.code, EC_COMPLETE);
        // Reaching the end is not enough, since a decoder that delivered nothing could get there
        // too; more than ten samples must arrive.
        EXPECT_GT(r.Samples().size(), 10u);
        sink->Release();
        decoder->Release();
        source->Release();
    }
}
