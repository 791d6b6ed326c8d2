// The MPEG source on streams the tests write themselves: VC-1 and HDMV LPCM
// payloads in a transport stream, PVA files, program tables that change
// mid-stream, damaged copies of encoder clips and a file that grows while it plays.
#include "splitters/mpeg/mpeg_splitter.h"

#include <mmreg.h>
#include <uuids.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "splitters/mpeg/testing/mpeg_writer.h"
#include "splitters/testing/splitter_rig.h"
#include "splitters/testing/temp_dir.h"

using namespace vaz::dshow::testkit;
using namespace mpegtest;
using testing_support::TempDir;

namespace {
std::wstring Clip(const wchar_t* name)
{
    return FixturePath((std::wstring(L"mpeg\\") + name).c_str());
}

struct Rig : testing_support::SplitterRig<CMpegSplitterFilter> {
    Rig()
        : SplitterRig([]() -> CMpegSplitterFilter* {
              HRESULT hr = S_OK;
              return new CMpegSourceFilter(nullptr, &hr);
          })
    {}
    void Connect() { SplitterRig::Connect(L"mpeg"); }
    bool Play(DWORD timeoutMs = 20000)
    {
        long code = 0;
        return graph.RunToCompletion(timeoutMs, &code) == S_OK && code == EC_COMPLETE;
    }
    // The sink behind the pin of a track, or null.
    RecordingSink* SinkOf(DWORD track)
    {
        for (size_t i = 0; i < filter->OutputPinCount() && i < sinks.size(); i++)
            if (filter->FindOutputPin(track) == filter->OutputPin(i))
                return sinks[i];
        return nullptr;
    }
};

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Filled(size_t n, BYTE seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; i++)
        b[i] = BYTE(0x40 + (i * 7 + seed) % 0x80);  // never 00 00 01
    return b;
}

// The MPEG audio frames of an elementary stream (layer 2, no padding at 48 kHz).
std::vector<Bytes> Mp2Frames(const Bytes& es)
{
    std::vector<Bytes> out;
    static const int kRates[16] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0};
    for (size_t i = 0; i + 4 <= es.size();) {
        size_t len = size_t(144 * kRates[es[i + 2] >> 4] * 1000 / 48000) + ((es[i + 2] >> 1) & 1);
        if (es[i] != 0xFF || len == 0 || i + len > es.size())
            break;
        out.emplace_back(es.begin() + long(i), es.begin() + long(i + len));
        i += len;
    }
    return out;
}

constexpr long long kFrame90k = 3600;  // 40 ms
}  // namespace

TEST(MpegWrittenStreams, Vc1FramesAndHdmvLpcmWithoutItsHeader)
{
    // VC-1 advanced profile: sequence header 160x120, an entry point, then frames.
    const Bytes seq = {0, 0, 1, 0x0F, 0xCA, 0x00, 0x04, 0xF0, 0x3B, 0x08, 0x00};
    const Bytes entry = {0, 0, 1, 0x0E, 0x12, 0x34};
    auto frame = [](BYTE seed, size_t n) { return Join({{0, 0, 1, 0x0D}, Filled(n, seed)}); };
    const Bytes f0 = frame(1, 300), f1 = frame(2, 500), f2 = frame(3, 200), f3 = frame(4, 400);
    // LPCM: 16-bit mono at 48 kHz; the last two payloads are only a header and less than one.
    const Bytes lpcmHeader = {0x01, 0x40, 0x11, 0x40};
    const Bytes pcm0 = Filled(640, 9), pcm1 = Filled(320, 11);

    TsWriter ts;
    ts.Pat({{1, 0x100}});
    ts.Pmt(0x100, 1, {{0xEA, 0x1011}, {0x80, 0x1100}});
    // The first VC-1 payload ends inside frame 1: a frame is cut only at the next code.
    const Bytes first = Join({seq, entry, f0, Bytes(f1.begin(), f1.begin() + 100)});
    ts.Unit(0x1011, Pes(0xFD, 90000, first));
    ts.Unit(0x1100, Pes(0xBD, 90000, Join({lpcmHeader, pcm0})));
    ts.Unit(0x1011, Pes(0xFD, 90000 + kFrame90k, Join({Bytes(f1.begin() + 100, f1.end()), f2})));
    ts.Unit(0x1100, Pes(0xBD, 90000 + 2 * kFrame90k, Join({lpcmHeader, pcm1})));
    ts.Unit(0x1011, Pes(0xFD, 90000 + 3 * kFrame90k, f3));
    ts.Unit(0x1100, Pes(0xBD, 90000 + 3 * kFrame90k, lpcmHeader));
    ts.Unit(0x1100, Pes(0xBD, 90000 + 4 * kFrame90k, {0x01, 0x40}));
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"vc1_lpcm.ts", ts.Data())), S_OK);
    CMpegSplitterFile* f = rig.filter->File();
    ASSERT_EQ(f->m_streams[kVideoGroup].size(), 1u);
    EXPECT_EQ(f->m_streams[kVideoGroup].front().mt.subtype, GUID(FOURCCMap(MAKEFOURCC('W', 'V', 'C', '1'))));
    ASSERT_EQ(f->m_streams[kAudioGroup].size(), 1u);
    EXPECT_EQ(f->m_streams[kAudioGroup].front().mt.subtype, MEDIASUBTYPE_HdmvLpcmAudio);
    rig.Connect();
    RecordingSink* video = rig.SinkOf(0x1011);
    RecordingSink* audio = rig.SinkOf(0x1100);
    ASSERT_NE(video, nullptr);
    ASSERT_NE(audio, nullptr);
    video->SetKeepBytes(true);
    audio->SetKeepBytes(true);
    ASSERT_TRUE(rig.Play());

    // One sample per frame, the sequence and entry point going with the first; the last frame
    // comes at the end of the stream. Each keeps the stamp of the payload it began in.
    struct Want {
        Bytes bytes;
        REFERENCE_TIME start;
    };
    const std::vector<Want> frames = {{Join({seq, entry, f0}), 0}, {f1, kNoTime}, {f2, 400000}, {f3, 1200000}};
    std::vector<SinkEvent> got = video->Samples();
    ASSERT_EQ(got.size(), frames.size());
    for (size_t i = 0; i < frames.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(got[i].bytes == frames[i].bytes) << got[i].size;
        if (frames[i].start != kNoTime) {
            EXPECT_TRUE(got[i].hasTime);
            EXPECT_EQ(got[i].start, frames[i].start);
        }
    }
    // LPCM: the samples without the 4 header bytes. A bare header leaves no data (and the pin
    // sends no empty samples); a shorter payload gives nothing, and nothing beyond it is read.
    std::vector<SinkEvent> sound = audio->Samples();
    ASSERT_EQ(sound.size(), 2u);
    EXPECT_TRUE(sound[0].bytes == pcm0);
    EXPECT_TRUE(sound[1].bytes == pcm1);
    EXPECT_EQ(sound[1].start, 800000);
}

TEST(MpegWrittenStreams, PlaysPvaFiles)
{
    const Bytes es = ReadFileBytes(Clip(L"es.m2v"));
    const std::vector<Bytes> mp2 = Mp2Frames(ReadFileBytes(Clip(L"es.mp2")));
    ASSERT_GT(es.size(), 10000u);
    ASSERT_GT(mp2.size(), 20u);
    // Video in units of up to 3000 bytes, a stamp on every fourth; one audio frame per PES.
    PvaWriter pva;
    size_t audioBytes = 0, a = 0;
    for (size_t at = 0, n = 0; at < es.size(); at += 3000, n++) {
        const Bytes unit(es.begin() + long(at), es.begin() + long(std::min(es.size(), at + 3000)));
        pva.Video(unit, 90000 + (long long)n * kFrame90k, n % 4 == 0);
        if (a < mp2.size() && n % 2 == 0) {
            pva.Audio(Pes(0xC0, 90000 + (long long)a * 2160, mp2[a]));
            audioBytes += mp2[a++].size();
        }
    }
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"clip.pva", pva.Data())), S_OK);
    CMpegSplitterFile* f = rig.filter->File();
    EXPECT_EQ(f->m_kind, MpegFileKind::PvaStream);
    ASSERT_EQ(f->m_streams[kVideoGroup].size(), 1u);
    EXPECT_EQ(f->m_streams[kVideoGroup].front().mt.subtype, MEDIASUBTYPE_MPEG2_VIDEO);
    ASSERT_EQ(f->m_streams[kAudioGroup].size(), 1u);
    EXPECT_EQ(f->m_streams[kAudioGroup].front().mt.subtype, GUID(FOURCCMap(WAVE_FORMAT_MPEG)));
    rig.Connect();
    RecordingSink* video = rig.SinkOf(f->m_streams[kVideoGroup].front().TrackNumber());
    RecordingSink* audio = rig.SinkOf(f->m_streams[kAudioGroup].front().TrackNumber());
    ASSERT_NE(video, nullptr);
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(rig.Play());
    // Every byte of both elementary streams, the audio without its PES headers.
    auto total = [](RecordingSink* s) {
        size_t n = 0;
        for (const SinkEvent& e : s->Samples())
            n += size_t(e.size);
        return n;
    };
    EXPECT_EQ(total(video), es.size());
    EXPECT_EQ(total(audio), audioBytes);
    ASSERT_FALSE(video->Samples().empty());
    EXPECT_TRUE(video->Samples()[0].hasTime);
}

TEST(MpegWrittenStreams, FollowsProgramTablesThatChangeMidStream)
{
    const std::vector<Bytes> mp2 = Mp2Frames(ReadFileBytes(Clip(L"es.mp2")));
    ASSERT_GT(mp2.size(), 40u);
    TsWriter ts;
    auto tables = [&](bool second, bool extra) {
        if (second)
            ts.Pat({{1, 0x100}, {2, 0x200}});
        else
            ts.Pat({{1, 0x100}});
        std::vector<std::pair<BYTE, WORD>> one = {{0x03, 0x101}};
        if (extra)
            one.push_back({0x03, 0x102});
        ts.Pmt(0x100, 1, one);
        if (second)
            ts.Pmt(0x200, 2, {{0x03, 0x201}});
    };
    // Two programs for the first half; then the second program goes and the first gains a pid.
    for (size_t i = 0; i < 40; i++) {
        if (i % 10 == 0)
            tables(i < 20, i >= 20);
        const long long pts = 90000 + (long long)i * 2160;
        ts.Unit(0x101, Pes(0xC0, pts, mp2[i]));
        if (i < 20)
            ts.Unit(0x201, Pes(0xC0, pts, mp2[i]));
        else
            ts.Unit(0x102, Pes(0xC1, pts, mp2[i]));
    }
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"tables.ts", ts.Data())), S_OK);
    CMpegSplitterFile* f = rig.filter->File();
    // The open scans the whole (small) file: the tables as last met.
    EXPECT_EQ(f->m_programs.size(), 1u);
    EXPECT_EQ(f->FindProgramOfPid(0x201), nullptr);
    int index = -1;
    const TsProgram* program = f->FindProgramOfPid(0x102, &index);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->number, 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(f->StreamTypeOfPid(0x102), 3u);
    rig.Connect();
    ASSERT_TRUE(rig.Play());
    // Played through: the first program's pid never stopped.
    RecordingSink* audio = rig.SinkOf(f->m_streams[kAudioGroup].front().TrackNumber());
    ASSERT_NE(audio, nullptr);
    EXPECT_GE(audio->Samples().size(), 20u);
}

TEST(MpegWrittenStreams, DamagedCopiesPlayOrFailCleanly)
{
    // Each damage of each clip: the open fails with an error and no pins, or the copy plays to
    // its end; never a crash or a hang.
    struct Damage {
        const char* name;
        std::function<Bytes(const Bytes&)> apply;
    } damages[] = {
        {"cut to 100 bytes", [](const Bytes& b) { return Bytes(b.begin(), b.begin() + 100); }},
        {"cut to a third", [](const Bytes& b) { return Bytes(b.begin(), b.begin() + long(b.size() / 3)); }},
        {"cut mid-packet", [](const Bytes& b) { return Bytes(b.begin(), b.end() - 1001); }},
        {"flipped bytes",
         [](const Bytes& b) {
             Bytes d = b;
             for (size_t i = d.size() / 4; i < d.size(); i += 61)
                 d[i] ^= 0xA5;
             return d;
         }},
        {"zeroed stretch",
         [](const Bytes& b) {
             Bytes d = b;
             std::fill(d.begin() + long(d.size() / 3), d.begin() + long(d.size() / 2), BYTE(0));
             return d;
         }},
        {"noise head",
         [](const Bytes& b) {
             Bytes d = b;
             for (size_t i = 0; i < 4096 && i < d.size(); i++)
                 d[i] = BYTE(i * 131 + 7);
             return d;
         }},
    };
    const wchar_t* clips[] = {L"ps_mpeg2_ac3.mpg", L"ts_h264_aac.ts", L"m2ts_h264_ac3.m2ts", L"ps_mpeg1_mp2.mpg"};
    TempDir dir;
    for (const wchar_t* clip : clips) {
        const Bytes whole = ReadFileBytes(Clip(clip));
        for (const Damage& d : damages) {
            SCOPED_TRACE(testing::Message() << clip << ", " << d.name);
            const std::wstring path = dir.Write(L"damaged.bin", d.apply(whole));
            Rig rig;
            const HRESULT hr = rig.Load(path);
            if (FAILED(hr)) {
                EXPECT_EQ(rig.filter->OutputPinCount(), 0u);
                continue;
            }
            ASSERT_GT(rig.filter->OutputPinCount(), 0u);
            rig.Connect();
            const DWORD started = GetTickCount();
            EXPECT_TRUE(rig.Play(20000));
            EXPECT_LT(GetTickCount() - started, 20000u);
            rig.graph.Stop();
        }
    }
}

TEST(MpegWrittenStreams, WatchesTheDurationOfAGrowingFile)
{
    const Bytes whole = ReadFileBytes(Clip(L"ts_mpeg2_mp2.ts"));
    const size_t half = whole.size() / 2 / 188 * 188;
    TempDir dir;
    const std::wstring path = dir.File(L"growing.ts");
    HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    ASSERT_TRUE(WriteFile(writer, whole.data(), DWORD(half), &put, nullptr));
    {
        Rig rig;
        ASSERT_EQ(rig.Load(path), S_OK);
        LONGLONG before = 0;
        rig.filter->GetDuration(&before);
        rig.Connect();
        ASSERT_EQ(rig.graph.Pause(), S_OK);
        // The demultiplexing thread starts the watcher.
        for (DWORD start = GetTickCount(); GetTickCount() - start < 2000 && !rig.filter->WatchRunning(); Sleep(5)) {}
        EXPECT_TRUE(rig.filter->WatchRunning());
        ASSERT_TRUE(WriteFile(writer, whole.data() + half, DWORD(whole.size() - half), &put, nullptr));
        // The watcher looks every 100 ms: the duration follows the written length.
        LONGLONG after = before;
        for (DWORD start = GetTickCount(); GetTickCount() - start < 5000 && after < before * 3 / 2; Sleep(20))
            rig.filter->GetDuration(&after);
        EXPECT_NEAR(double(after), double(before) * double(whole.size()) / double(half), double(before) / 10);
        // Stopping ends the watcher before anything it reads goes.
        rig.graph.Stop();
        EXPECT_FALSE(rig.filter->WatchRunning());
    }
    CloseHandle(writer);
}

TEST(MpegWrittenStreams, TimeJumpsAreSmoothedExceptOnSubpictures)
{
    // Audio and disc graphics, both with a 6 s jump in their stamps (a broken time base).
    const std::vector<Bytes> mp2 = Mp2Frames(ReadFileBytes(Clip(L"es.mp2")));
    ASSERT_GE(mp2.size(), 20u);
    constexpr long long kJump90k = 6 * 90000, kMp2Frame90k = 2160;  // 24 ms
    TsWriter ts;
    ts.Pat({{1, 0x100}});
    ts.Pmt(0x100, 1, {{0x03, 0x101}, {0x90, 0x102}});
    for (size_t k = 0; k < 20; k++) {
        const long long pts = 90000 + (long long)k * kMp2Frame90k + (k >= 10 ? kJump90k : 0);
        ts.Unit(0x101, Pes(0xC0, pts, mp2[k]));
        if (k % 5 == 0)
            ts.Unit(0x102, Pes(0xBD, pts, Filled(60, BYTE(k))));
    }
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"jumps.ts", ts.Data())), S_OK);
    rig.Connect();
    RecordingSink* audio = rig.SinkOf(0x101);
    RecordingSink* graphics = rig.SinkOf(0x102);
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(graphics, nullptr);
    ASSERT_TRUE(rig.Play());

    // The frame after the jump starts where the one before it did, and the rest keep that offset.
    const std::vector<SinkEvent> a = audio->Samples();
    ASSERT_EQ(a.size(), 20u);
    constexpr REFERENCE_TIME kFrame = 240000;
    for (size_t k = 1; k < a.size(); k++) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(a[k].hasTime);
        EXPECT_EQ(a[k].start - a[k - 1].start, k == 10 ? 0 : kFrame);
    }
    // The subpicture pin passes the jump on: 5 frames apart, then 5 frames and 6 s.
    const std::vector<SinkEvent> g = graphics->Samples();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[1].start - g[0].start, 5 * kFrame);
    EXPECT_EQ(g[2].start - g[1].start, 5 * kFrame + 60000000);
    EXPECT_EQ(g[3].start - g[2].start, 5 * kFrame);
}

TEST(MpegWrittenStreams, AdtsFramesSplitAcrossPesPackets)
{
    const std::vector<Bytes> frames = AdtsFrames(ReadFileBytes(Clip(L"ref_ts_h264_aac.aac")));
    ASSERT_GE(frames.size(), 6u);
    auto part = [](const Bytes& f, size_t from, size_t to) {
        return Bytes(f.begin() + long(from), f.begin() + long(std::min(to, f.size())));
    };
    const std::vector<Bytes>& F = frames;
    const size_t h0 = F[0].size() / 2;
    // The first payload starts inside a frame (junk without a sync byte); frame 0 is cut over
    // two packets, frame 4 has its header cut; the fourth packet begins no frame.
    const Bytes junk = Filled(37, 5);
    struct Unit {
        Bytes payload;
        long long pts;
    } units[] = {
        {Join({junk, part(F[0], 0, h0)}), 90000},
        {Join({part(F[0], h0, SIZE_MAX), F[1]}), 92000},
        {Join({F[2], F[3], part(F[4], 0, 4)}), 94000},
        {part(F[4], 4, SIZE_MAX), 96000},
        {F[5], 98000},
    };
    TsWriter ts;
    ts.Pat({{1, 0x100}});
    ts.Pmt(0x100, 1, {{0x0F, 0x101}});
    for (const Unit& u : units)
        ts.Unit(0x101, Pes(0xC0, u.pts, u.payload));
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"adts.ts", ts.Data())), S_OK);
    ASSERT_EQ(rig.filter->File()->m_streams[kAudioGroup].size(), 1u);
    rig.Connect();
    RecordingSink* audio = rig.SinkOf(0x101);
    ASSERT_NE(audio, nullptr);
    audio->SetKeepBytes(true);
    ASSERT_TRUE(rig.Play());

    // Each frame once and whole (without its header). A frame takes the stamp of the packet
    // it begins in when it is that packet's first; frame 5 the last packet's.
    const std::vector<Bytes> payloads = AdtsFrames(ReadFileBytes(Clip(L"ref_ts_h264_aac.aac")), false);
    const REFERENCE_TIME none = kNoTime, ms = 10000;
    const REFERENCE_TIME stamps[] = {0, 2000 * ms / 90, 4000 * ms / 90, none, none, 8000 * ms / 90};
    const std::vector<SinkEvent> got = audio->Samples();
    ASSERT_EQ(got.size(), 6u);
    for (size_t i = 0; i < got.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(got[i].bytes == payloads[i]) << got[i].size << " bytes";
        EXPECT_EQ(got[i].hasTime, stamps[i] != none);
        if (got[i].hasTime && stamps[i] != none) {
            EXPECT_NEAR(double(got[i].start), double(stamps[i]), 1.0);
        }
        EXPECT_EQ(got[i].syncPoint, stamps[i] != none);
    }
}

TEST(MpegWrittenStreams, CrossesALongZeroedStretchWithoutStalling)
{
    // 6 MB of zeros between the two halves of a clip: 33,000 packets without sync. Crossing
    // them must not wait between failed packets (a file brings nothing more by waiting).
    const Bytes whole = ReadFileBytes(Clip(L"ts_mpeg2_mp2.ts"));
    const size_t half = whole.size() / 2 / 188 * 188;
    Bytes damaged(whole.begin(), whole.begin() + long(half));
    damaged.resize(damaged.size() + (6u << 20), 0);
    damaged.insert(damaged.end(), whole.begin() + long(half), whole.end());
    TempDir dir;
    Rig plain, gapped;
    ASSERT_EQ(plain.Load(dir.Write(L"whole.ts", whole)), S_OK);
    ASSERT_EQ(gapped.Load(dir.Write(L"gapped.ts", damaged)), S_OK);
    plain.Connect();
    gapped.Connect();
    ASSERT_TRUE(plain.Play());
    ASSERT_TRUE(gapped.Play(20000));
    // Everything after the stretch arrives too.
    for (size_t i = 0; i < plain.sinks.size() && i < gapped.sinks.size(); i++) {
        size_t want = 0, got = 0;
        for (const SinkEvent& e : plain.sinks[i]->Samples())
            want += size_t(e.size);
        for (const SinkEvent& e : gapped.sinks[i]->Samples())
            got += size_t(e.size);
        EXPECT_EQ(got, want) << i;
    }
}

TEST(MpegWrittenStreams, APidThatNeverStartsAgainIsDeliveredInBoundedPieces)
{
    // One PES packet of unbounded length whose pid never sets payload_unit_start again: 6 MB of
    // continuation packets. It goes on in pieces of at most 4 MB, every byte once, instead of
    // one sample growing to the rest of the file.
    const std::vector<Bytes> mp2 = Mp2Frames(ReadFileBytes(Clip(L"es.mp2")));
    ASSERT_FALSE(mp2.empty());
    Bytes payload;
    for (size_t i = 0; payload.size() < (6u << 20); i++)
        payload.insert(payload.end(), mp2[i % mp2.size()].begin(), mp2[i % mp2.size()].end());
    TsWriter ts;
    ts.Pat({{1, 0x100}});
    ts.Pmt(0x100, 1, {{0x03, 0x101}});
    // A few ordinary packets first (the open measures the rate from their stamps).
    Bytes small;
    for (int i = 0; i < 4; i++) {
        ts.Unit(0x101, Pes(0xC0, 90000 + i * kFrame90k, mp2[size_t(i) % mp2.size()]));
        small.insert(small.end(), mp2[size_t(i) % mp2.size()].begin(), mp2[size_t(i) % mp2.size()].end());
    }
    ts.Unit(0x101, Pes(0xC0, 90000 + 4 * kFrame90k, payload));
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"endless_pes.ts", ts.Data())), S_OK);
    rig.Connect();
    RecordingSink* audio = rig.SinkOf(0x101);
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(rig.Play());
    size_t total = 0, largest = 0;
    const std::vector<SinkEvent> got = audio->Samples();
    for (const SinkEvent& e : got) {
        total += size_t(e.size);
        largest = std::max(largest, size_t(e.size));
    }
    EXPECT_EQ(total, small.size() + payload.size());
    EXPECT_LE(largest, size_t(4) << 20);
    ASSERT_GE(got.size(), 6u);
    EXPECT_TRUE(got[4].hasTime);
}
