// The FLV source in Wine's graph manager: clips of the native encoder against
// ffprobe's packet tables, and test-made files for the codec headers, loose
// tag sizes, seeks and damaged copies.
#include "splitters/flv/flv_splitter.h"

#include <gtest/gtest.h>

#include <dvdmedia.h>
#include <mmreg.h>
#include <uuids.h>

#include <cstdio>
#include <sstream>
#include <functional>
#include <string>

#include "platform/dshow/testkit/async_sources.h"
#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "splitters/flv/testing/flv_writer.h"
#include "splitters/testing/splitter_rig.h"
#include "splitters/testing/temp_dir.h"

using namespace flvtest;
using namespace vaz::dshow::testkit;
using testing_support::SamplesAfterLastSegment;
using testing_support::TempDir;

namespace {

// Loads FLV files into the source filter, plays them into recording sinks and checks the pins,
// media types, samples and seeks that come out. Files are fixture clips, checked against packet
// tables stored beside them, or byte streams built with Writer and saved in a temporary directory.
// Loading creates the output pins, so media types can be read straight afterwards, while the sinks
// are used after Connect. Sample checks wait for an end of stream or a new segment first, because
// the samples arrive while the graph is running.
struct Rig : testing_support::SplitterRig<CFLVSplitterFilter> {
    // The factory builds the source filter, which opens a file by path, but returns it as the
    // splitter class so that tests can call LooseSizes and FindOutputPin on it.
    Rig()
        : SplitterRig([]() -> CFLVSplitterFilter* {
              HRESULT hr = S_OK;
              return new CFLVSourceFilter(nullptr, &hr);
          })
    {}
    void Connect() { SplitterRig::Connect(L"flv"); }
    // The cast adds no reference, so callers must not release the result.
    IMediaSeeking* Seeking() { return static_cast<IMediaSeeking*>(filter); }
    // Finds the pin by comparing each one with the result of FindOutputPin. When the track has no
    // pin, nothing matches and the media type comes back empty.
    CMediaType Type(DWORD track)
    {
        CMediaType mt;
        for (size_t i = 0; i < filter->OutputPinCount(); i++)
            if (filter->OutputPin(i) == filter->FindOutputPin(track))
                filter->OutputPin(i)->GetMediaType(0, &mt);
        return mt;
    }
    // Uses the pin's index to pick the sink, so it relies on sinks being in pin order and on
    // Connect having run. Returns null for a track without a pin.
    RecordingSink* Sink(DWORD track)
    {
        for (size_t i = 0; i < filter->OutputPinCount(); i++)
            if (filter->OutputPin(i) == filter->FindOutputPin(track))
                return sinks[i];
        return nullptr;
    }
};

// Times are in milliseconds and sizes in bytes. A time is multiplied by 10000 before it is
// compared with a sample's 100 ns units.
struct ProbePacket {
    long pts, size;
    bool key;
};

// Reads one packet per line as time, size and flags: "40,200,K__" gives 40 ms, 200 bytes and a key
// frame. A line without two leading numbers is skipped.
std::vector<ProbePacket> ProbeTable(const std::wstring& path)
{
    std::vector<ProbePacket> out;
    const std::vector<BYTE> bytes = ReadWholeFile(path);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        long pts = 0, size = 0;
        char flags[8] = {};
        // The flags field may be absent, in which case the zeroed buffer makes the packet a
        // non-key one. The width of 7 leaves room for the terminator in the 8-byte buffer.
        if (sscanf(line.c_str(), "%ld,%ld,%7s", &pts, &size, flags) >= 2)
            out.push_back({pts, size, flags[0] == 'K'});
    }
    return out;
}

// Fills a repeatable pattern that wraps at 256: Payload(3, 9) is 9, 12, 15.
Bytes Payload(size_t n, BYTE seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; i++)
        b[i] = BYTE(seed + i * 3);
    return b;
}

// Polls about every 10 ms. The unsigned subtraction stays correct when the tick count wraps, and
// the last call after the loop catches a condition that came true during the final sleep.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(10))
        if (done())
            return true;
    return done();
}

// A new segment has begun since the last Clear and a sample of it has arrived.
bool SampleAfterNewSegment(RecordingSink* sink)
{
    bool segment = false;
    for (const SinkEvent& e : sink->Events()) {
        // The flag stays set once a segment is seen, so samples recorded ahead of the first new
        // segment do not count.
        segment = segment || e.kind == SinkEvent::Kind::NewSegment;
        if (segment && e.kind == SinkEvent::Kind::Sample)
            return true;
    }
    return false;
}

// A VP6 and PCM file: a key frame every `gop` frames, 25 frames/s.
Bytes Vp6File(int frames, int gop, bool loose)
{
    Writer w;
    for (int f = 0; f < frames; f++) {
        const uint32_t ms = uint32_t(f * 40);
        // The first byte sequence is a real key frame header and the other a short inter frame.
        // Both are padded to 200 bytes, so tags of one kind have equal length.
        Bytes frame = f % gop == 0 ? Vp6KeyFrame(0, 0, 3, 4, 3, 4) : Bytes{0x00, 0x80};
        frame.resize(200, BYTE(f));
        // In a loose file, frames 3, 10, 17 and so on carry the wrong size 12345, while -1 leaves
        // the others at the writer's default. Key frames are hit too, for example frame 150 with a
        // gop of 25.
        w.Tag(9, ms, VideoData(f % gop == 0 ? 1 : 2, 4, frame), loose && f % 7 == 3 ? 12345 : -1);
        // A wrong size right after the first tag, where the type scan sees it.
        w.Tag(8, ms, AudioData(0, 2, 1, 0, Payload(100, BYTE(f))), loose && f == 0 ? 7 : -1);
    }
    w.Finish();
    return w.bytes;
}

}  // namespace

TEST(FlvSplitter, NativeClipsDeliverEveryTag)
{
    for (const wchar_t* name : {L"flv_h264.flv", L"flv_h263.flv"}) {
        SCOPED_TRACE(name);
        const std::wstring path = FixturePath(name);
        ASSERT_FALSE(path.empty());
        const std::vector<ProbePacket> video = ProbeTable(path + L".video");
        const std::vector<ProbePacket> audio = ProbeTable(path + L".audio");
        ASSERT_FALSE(video.empty());
        ASSERT_FALSE(audio.empty());

        Rig rig;
        ASSERT_EQ(rig.Load(path), S_OK);
        ASSERT_EQ(rig.filter->OutputPinCount(), 2u);
        EXPECT_FALSE(rig.filter->LooseSizes());
        const CMediaType vt = rig.Type(CFLVSplitterFilter::kVideoTrack);
        const CMediaType at = rig.Type(CFLVSplitterFilter::kAudioTrack);
        // The H.264 clip carries AAC audio and the H.263 clip MP3, so one flag selects the
        // expectations for both pins.
        const bool avc = std::wstring(name) == L"flv_h264.flv";
        if (avc) {
            EXPECT_EQ(vt.subtype, FOURCCMap(MAKEFOURCC('A', 'V', 'C', '1')));
            ASSERT_EQ(vt.formattype, FORMAT_MPEG2Video);
            const auto* mvi = reinterpret_cast<const MPEG2VIDEOINFO*>(vt.pbFormat);
            EXPECT_EQ(mvi->hdr.bmiHeader.biWidth, 160);
            EXPECT_EQ(mvi->hdr.bmiHeader.biHeight, 128);  // whole macroblocks: 120 rounded up
            EXPECT_EQ(mvi->dwFlags, 4u);                  // 4-byte NAL lengths
            EXPECT_GT(mvi->cbSequenceHeader, 8u);
            // The sequence header bytes are packed into a DWORD array, hence the cast. Two length
            // bytes come first, so sps[2] is the NAL header, whose low five bits are 7 for a
            // sequence parameter set.
            const BYTE* sps = reinterpret_cast<const BYTE*>(mvi->dwSequenceHeader);
            EXPECT_EQ(sps[2] & 0x1F, 7);  // a parameter set with its length first
            EXPECT_EQ(at.subtype, FOURCCMap(0xFF));
            const auto* wfx = reinterpret_cast<const WAVEFORMATEX*>(at.pbFormat);
            EXPECT_EQ(wfx->nSamplesPerSec, 44100u);
            EXPECT_EQ(wfx->nChannels, 1);
            EXPECT_GE(wfx->cbSize, 2);  // the encoder's configuration, copied whole
            EXPECT_EQ(at.cbFormat, sizeof(WAVEFORMATEX) + wfx->cbSize);
        } else {
            EXPECT_EQ(vt.subtype, FOURCCMap(MAKEFOURCC('F', 'L', 'V', '1')));
            const auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(vt.pbFormat);
            EXPECT_EQ(vih->bmiHeader.biWidth, 160);
            EXPECT_EQ(vih->bmiHeader.biHeight, 120);
            EXPECT_EQ(at.subtype, FOURCCMap(0x55));
        }
        LONGLONG duration = 0;
        rig.Seeking()->GetDuration(&duration);
        // Two seconds in 100 ns units, with a tenth of a second allowed either way.
        EXPECT_NEAR(double(duration), 2.0e7, 0.1e7);

        rig.Connect();
        ASSERT_EQ(rig.graph.Run(), S_OK);
        for (RecordingSink* s : rig.sinks)
            ASSERT_TRUE(s->WaitForEndOfStream(10000));
        const struct {
            DWORD track;
            const std::vector<ProbePacket>& table;
        } kinds[] = {{CFLVSplitterFilter::kVideoTrack, video}, {CFLVSplitterFilter::kAudioTrack, audio}};
        for (const auto& kind : kinds) {
            SCOPED_TRACE(kind.track);
            std::vector<SinkEvent> got = SamplesAfterLastSegment(rig.Sink(kind.track));
            // This must stop the test on a mismatch, since the loop below indexes both lists with
            // the same counter.
            ASSERT_EQ(got.size(), kind.table.size());
            for (size_t i = 0; i < got.size(); i++) {
                EXPECT_EQ(got[i].size, kind.table[i].size) << i;
                // A packet at 40 ms must start at 400000.
                EXPECT_EQ(got[i].start, REFERENCE_TIME(kind.table[i].pts) * 10000) << i;
                if (kind.track == CFLVSplitterFilter::kVideoTrack) {
                    EXPECT_EQ(got[i].syncPoint, kind.table[i].key) << i;
                }
            }
        }
    }
}

TEST(FlvSplitter, CodecHeadersGiveTypesOrNoPin)
{
    // A subtype of GUID_NULL means that the codec must produce no video pin.
    struct Case {
        const char* what;
        Bytes video;
        GUID subtype;
        GUID format;
        LONG width, height;
    };
    const GUID flv1 = FOURCCMap(MAKEFOURCC('F', 'L', 'V', '1')), flv4 = FOURCCMap(MAKEFOURCC('F', 'L', 'V', '4'));
    // The first H263Picture argument is the size code: 0 and 1 carry their own width and height in
    // 8 or 16 bits, and 720 needs the wider form. VP6 sizes count 16-pixel macroblocks less a
    // crop: 4 * 16 - 2 = 62 wide and 3 * 16 - 4 = 44 high. In the display size case 5 * 16 = 80
    // differs from the coded width of 64, so the aspect ratio needs VIDEOINFOHEADER2.
    const Case cases[] = {
        {"h263 custom 8-bit", VideoData(1, 2, H263Picture(0, 100, 60)), flv1, FORMAT_VideoInfo, 100, 60},
        {"h263 custom 16-bit", VideoData(1, 2, H263Picture(1, 720, 480)), flv1, FORMAT_VideoInfo, 720, 480},
        {"h263 CIF", VideoData(1, 2, H263Picture(2)), flv1, FORMAT_VideoInfo, 352, 288},
        {"h263 QCIF", VideoData(1, 2, H263Picture(3)), flv1, FORMAT_VideoInfo, 176, 144},
        {"h263 SQCIF", VideoData(1, 2, H263Picture(4)), flv1, FORMAT_VideoInfo, 128, 96},
        {"h263 320x240", VideoData(1, 2, H263Picture(5)), flv1, FORMAT_VideoInfo, 320, 240},
        {"h263 160x120", VideoData(1, 2, H263Picture(6)), flv1, FORMAT_VideoInfo, 160, 120},
        {"vp6 plain", VideoData(1, 4, Vp6KeyFrame(2, 4, 3, 4, 3, 4)), flv4, FORMAT_VideoInfo, 62, 44},
        {"vp6 display size", VideoData(1, 4, Vp6KeyFrame(0, 0, 3, 4, 3, 5)), flv4, FORMAT_VideoInfo2, 64, 48},
        {"screen video", VideoData(1, 3, Payload(20, 1)), GUID_NULL, GUID_NULL, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Writer w;
        // An inter frame first: the type comes from the first key frame.
        w.Tag(9, 0, VideoData(2, 4, Payload(30, 2)));
        Bytes video = c.video;
        // Pads short headers with zeros to 40 bytes and never cuts a longer one.
        video.resize(std::max<size_t>(video.size(), 40), 0);
        w.Tag(9, 40, video);
        w.Tag(8, 40, AudioData(2, 3, 1, 1, Payload(50, 3)));
        w.Finish();
        TempDir dir;
        Rig rig;
        ASSERT_EQ(rig.Load(dir.Write(L"codec.flv", w.bytes)), S_OK);
        // A header that claims no audio still gets its audio pin.
        EXPECT_NE(rig.filter->FindOutputPin(CFLVSplitterFilter::kAudioTrack), nullptr);
        const bool pin = c.subtype != GUID_NULL;
        ASSERT_EQ(rig.filter->FindOutputPin(CFLVSplitterFilter::kVideoTrack) != nullptr, pin);
        if (!pin)
            continue;
        const CMediaType mt = rig.Type(CFLVSplitterFilter::kVideoTrack);
        EXPECT_EQ(mt.subtype, c.subtype);
        ASSERT_EQ(mt.formattype, c.format);
        // The bitmap header sits at a different offset in the two structures, so the cast has to
        // follow the format type asserted just above.
        const BITMAPINFOHEADER& bih = c.format == FORMAT_VideoInfo2
                                          ? reinterpret_cast<const VIDEOINFOHEADER2*>(mt.pbFormat)->bmiHeader
                                          : reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->bmiHeader;
        EXPECT_EQ(bih.biWidth, c.width);
        EXPECT_EQ(bih.biHeight, c.height);
        if (c.format == FORMAT_VideoInfo2) {
            const auto* v2 = reinterpret_cast<const VIDEOINFOHEADER2*>(mt.pbFormat);
            EXPECT_EQ(v2->dwPictAspectRatioX, 80u);
            EXPECT_EQ(v2->dwPictAspectRatioY, 48u);
        }
    }
}

TEST(FlvSplitter, TagTimesSyncFlagsAndCompositionOffsets)
{
    Writer w;
    Bytes config = {0x00, 0,    0,    0,    0x01, 0x42, 0x00, 0x1E, 0xFF, 0xE1, 0x00,
                    0x04, 0x67, 0x42, 0x00, 0x1E, 0x01, 0x00, 0x02, 0x68, 0xCE};
    // The configuration tag types the pin and is not delivered as a sample.
    w.Tag(9, 0, VideoData(1, 7, config));
    // Puts a packet type byte and a 24-bit big-endian composition offset in front of n payload
    // bytes. The sample must hold just those n bytes, which is why its size is later checked as
    // 40.
    auto nal = [](int frameType, int cts, size_t n) {
        Bytes b = {0x01, BYTE(cts >> 16), BYTE(cts >> 8), BYTE(cts)};
        Bytes payload = Payload(n, BYTE(n));
        b.insert(b.end(), payload.begin(), payload.end());
        return VideoData(frameType, 7, b);
    };
    w.Tag(9, 100, nal(1, 80, 40));
    // As a signed 24-bit value 0xFFFFD8 is -40, so this frame starts at 140 - 40 = 100 ms. The one
    // before it starts at 100 + 80 = 180 ms.
    w.Tag(9, 140, nal(2, 0xFFFFD8, 30));                 // -40 ms
    w.Tag(9, 180, VideoData(5, 7, {0x01, 0, 0, 0, 1}));  // command frame
    w.Tag(18, 180, Payload(10, 9));
    w.Finish();
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"avc.flv", w.bytes)), S_OK);
    rig.Connect();
    ASSERT_EQ(rig.graph.Run(), S_OK);
    ASSERT_TRUE(rig.sinks[0]->WaitForEndOfStream(10000));
    std::vector<SinkEvent> got = SamplesAfterLastSegment(rig.sinks[0]);
    // Five tags were written, but the configuration, the command frame and the script data give no
    // samples.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].start, 180 * 10000);
    EXPECT_TRUE(got[0].syncPoint);
    EXPECT_EQ(got[0].size, 40);
    EXPECT_EQ(got[1].start, 100 * 10000);  // starts before its time stamp
    EXPECT_FALSE(got[1].syncPoint);
}

TEST(FlvSplitter, SeeksLandOnAKeyFrameBeforeTheTargetWithBothSizeRules)
{
    for (bool loose : {false, true}) {
        SCOPED_TRACE(loose);
        TempDir dir;
        Rig rig;
        ASSERT_EQ(rig.Load(dir.Write(L"seek.flv", Vp6File(1500, 25, loose))), S_OK);  // 60 s
        EXPECT_EQ(rig.filter->LooseSizes(), loose);
        LONGLONG duration = 0;
        rig.Seeking()->GetDuration(&duration);
        // The duration is the time stamp of the last tag, 1499 * 40 ms, and does not include that
        // frame's own 40 ms.
        EXPECT_EQ(duration, 1499 * 400000);
        rig.Connect();
        ASSERT_EQ(rig.graph.Pause(), S_OK);
        OAFilterState state;
        rig.graph.WaitState(&state, 5000);
        RecordingSink* video = rig.Sink(CFLVSplitterFilter::kVideoTrack);
        // The targets are 33.1 s, 55 s, 3 s and 0, so the seeks go both forwards and backwards.
        // The first falls between frames: the key frame before it is frame 825 at 33.0 s, which
        // would start at -1000000 relative to the target.
        for (REFERENCE_TIME target : {REFERENCE_TIME(331) * 1000000, REFERENCE_TIME(55) * 10000000,
                                      REFERENCE_TIME(3) * 10000000, REFERENCE_TIME(0)}) {
            SCOPED_TRACE(target);
            // Without this, the segment and samples of the previous seek would satisfy the wait
            // below.
            video->Clear();
            LONGLONG pos = target;
            ASSERT_EQ(
                rig.Seeking()->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
                S_OK);
            ASSERT_TRUE(WaitFor([&] { return SampleAfterNewSegment(video); }, 10000));
            const std::vector<SinkEvent> got = SamplesAfterLastSegment(video);
            // Times are relative to the target; the first video tag is the key frame at or before it.
            EXPECT_TRUE(got[0].syncPoint);
            EXPECT_LE(got[0].start, 0);
            // Allows a landing point less than two key frame intervals, or 2 s, ahead of the
            // target.
            EXPECT_GT(got[0].start, -2 * 25 * 400000);
        }
    }
}

TEST(FlvSplitter, BadHeadersAndDamagedCopiesFailOrPlayCleanly)
{
    TempDir dir;
    {
        Bytes wrongVersion = Vp6File(10, 5, false);
        // Byte 3 follows the "FLV" signature and holds the version.
        wrongVersion[3] = 2;
        Rig rig;
        EXPECT_EQ(rig.Load(dir.Write(L"v2.flv", wrongVersion)), E_FAIL);
    }
    const Bytes good = Vp6File(300, 25, false);
    int opened = 0;
    for (int variant = 0; variant < 20; variant++) {
        SCOPED_TRACE(variant);
        Bytes copy = good;
        if (variant < 8) {
            // Variants 0 to 7 keep from one ninth to eight ninths of the file, so the cut can fall
            // inside a tag.
            copy.resize(copy.size() * size_t(variant + 1) / 9);
        } else {
            // The seed depends on the variant alone and unsigned arithmetic wraps, so a failing
            // variant can be reproduced exactly.
            unsigned seed = unsigned(variant) * 2654435761u;
            for (int k = 0; k < 30; k++) {
                seed = seed * 1103515245u + 12345u;
                // Offsets start after the 9-byte file header, so the damage lands in the tags and
                // their sizes, and the modulo keeps the index inside the file.
                copy[9 + seed % (copy.size() - 9)] ^= BYTE(seed >> 16);
            }
        }
        Rig rig;
        // Refusing a damaged file is an accepted result. Once a file opens, though, it must reach
        // the end of the stream on each pin.
        if (FAILED(rig.Load(dir.Write(L"damaged.flv", copy))))
            continue;
        opened++;
        rig.Connect();
        ASSERT_EQ(rig.graph.Run(), S_OK);
        for (RecordingSink* s : rig.sinks)
            EXPECT_TRUE(s->WaitForEndOfStream(10000));
        LONGLONG pos = 20000000;
        rig.Seeking()->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
        for (RecordingSink* s : rig.sinks)
            EXPECT_TRUE(WaitFor([&] { return s->CountOf(SinkEvent::Kind::EndOfStream) >= 2; }, 10000));
    }
    // Keeps the test from passing when nearly every copy is refused and playback is hardly
    // exercised.
    EXPECT_GE(opened, 10);
}
