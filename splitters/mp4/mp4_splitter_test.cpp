// The MP4 source in Wine's filter graph manager, delivering to recording
// sinks: packet tables of clips made by the native ffmpeg against its own
// prober, movies from the test writer in every layout, offsets beyond 4 GiB,
// key-frame seeks, timed text, chapters and tags, damaged files, and Wine's
// own decoders behind the source.
#include "splitters/mp4/mp4_splitter.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "platform/mp4/testing/mp4_writer.h"
#include "platform/dshow/subtitle_media_types.h"
#include "splitters/testing/splitter_rig.h"
#include "splitters/testing/temp_dir.h"

using namespace mp4test;
using namespace vaz::dshow::testkit;
using testing_support::SamplesAfterLastSegment;
using testing_support::TempDir;
using Ev = SinkEvent::Kind;

namespace {
// Hosts the source filter, which opens a path itself, although the rig's type is the splitter base
// class. That base has the pins, the file and the seeking the tests look at.
struct Rig : testing_support::SplitterRig<CMP4SplitterFilter> {
    Rig()
        : SplitterRig([]() -> CMP4SplitterFilter* {
              HRESULT hr = S_OK;
              return new CMP4SourceFilter(nullptr, &hr);
          })
    {}
    void Connect() { SplitterRig::Connect(L"mp4"); }
    // A plain cast adds no reference, so callers must not release the result, unlike the
    // interfaces got through Query.
    IMediaSeeking* Seeking() { return static_cast<IMediaSeeking*>(filter); }
};

struct ProbedPacket {
    int stream;
    double pts, duration;
    long size;
    bool key;
};

// Gives an empty result when the file cannot be opened or read, so callers assert that the bytes
// are not empty before they use them.
Bytes ReadAll(const std::wstring& path)
{
    Bytes out;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    out.resize(GetFileSize(h, nullptr));
    DWORD n = 0;
    if (!out.empty() && !ReadFile(h, out.data(), DWORD(out.size()), &n, nullptr))
        n = 0;
    // Cuts the buffer to what was really read; a failed read has set n to 0.
    out.resize(n);
    CloseHandle(h);
    return out;
}

// The prober's table written beside each fixture.
std::vector<ProbedPacket> ReadProbe(const std::wstring& clip)
{
    std::vector<ProbedPacket> out;
    Bytes bytes = ReadAll(clip + L".packets");
    std::stringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
        std::stringstream s(line);
        ProbedPacket p{};
        char comma;
        std::string flags;
        // A line such as "0,0.04,0.04,1234,K__" gives stream 0, 0.04 s, 0.04 s, 1234 bytes and a
        // key frame. A line that does not parse this far is skipped. The flags cannot be empty
        // here, because extracting a string succeeds only with at least one character.
        if (s >> p.stream >> comma >> p.pts >> comma >> p.duration >> comma >> p.size >> comma >> flags)
            out.push_back({p.stream, p.pts, p.duration, p.size, flags[0] == 'K'});
    }
    return out;
}

std::wstring Fixture(const wchar_t* name)
{
    return FixturePath((std::wstring(L"mp4\\") + name).c_str());
}

// Bytes that depend on the seed, modulo 256: seed 1 gives 17, 20, 23. Samples written with
// different seeds hash differently, so a swapped or shifted sample is noticed.
Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; i++)
        b[i] = uint8_t(seed * 17 + i * 3);
    return b;
}

// 50 video samples of 40 ms with a key frame every 5, and 25 audio samples of 80 ms.
MovieSpec SeekMovie()
{
    MovieSpec m;
    TrackSpec v;
    v.id = 1;
    v.handler = "vide";
    v.timescale = 1000;
    v.entry = VisualEntry("avc1", 64, 48, {Box("avcC", Bytes{1, 0x42, 0, 0x1E, 0xFF, 0xE0, 0})});
    // Sizes run from 200 to 249, so no two video samples are equally long. Key frames fall on
    // samples 0, 5, 10 and so on, that is every 200 ms.
    for (int i = 0; i < 50; i++)
        v.samples.push_back({Pattern(200 + i, uint8_t(i)), 40, 0, i % 5 == 0});
    TrackSpec a;
    a.id = 2;
    a.handler = "soun";
    a.timescale = 1000;
    a.entry = SoundEntry("mp4a", 1, 16, 22050, {Esds(0x40, 5, Bytes{0x13, 0x88})});
    // 25 samples do not divide evenly into chunks of 4, so the last chunk is a short one.
    a.samplesPerChunk = 4;
    // 25 samples of 80 ms last 2000 ms, the same as the 50 video samples of 40 ms, so both tracks
    // end together.
    for (int i = 0; i < 25; i++)
        a.samples.push_back({Pattern(60 + i, uint8_t(90 + i)), 80, 0, true});
    m.tracks = {v, a};
    return m;
}

// Every sample of every track of a written movie arrived with its bytes, times and key flag.
void ExpectWrittenPackets(Rig& rig, const MovieSpec& m)
{
    // A failed ASSERT leaves only this helper, not the test that called it. Sinks are matched to
    // tracks by index, so each track of the plan must have exactly one pin.
    ASSERT_EQ(rig.sinks.size(), m.tracks.size());
    for (size_t t = 0; t < m.tracks.size(); t++) {
        SCOPED_TRACE(t);
        const TrackSpec& plan = m.tracks[t];
        std::vector<SinkEvent> got = SamplesAfterLastSegment(rig.sinks[t]);
        ASSERT_EQ(got.size(), plan.samples.size());
        // Decoding time in the track's own time scale. It grows by the durations alone; the
        // composition offset is added for the expected start only and does not carry over to the
        // next sample.
        REFERENCE_TIME at = 0;
        for (size_t i = 0; i < got.size(); i++) {
            const SampleSpec& s = plan.samples[i];
            // Scaled to units of 100 ns: video sample 3 decodes at 120 of 1000, which gives
            // 1200000.
            REFERENCE_TIME start = (at + s.ctsOffset) * 10000000 / plan.timescale;
            EXPECT_EQ(got[i].hash, HashBytes(s.data.data(), s.data.size())) << i;
            EXPECT_EQ(got[i].syncPoint, s.sync) << i;
            EXPECT_NEAR(double(got[i].start), double(start), 1.0) << i;
            // The tolerance is twice that of the start because both ends of the sample may be
            // rounded.
            EXPECT_NEAR(double(got[i].stop - got[i].start), double(s.duration) * 1e7 / plan.timescale, 2.0) << i;
            at += s.duration;
        }
        EXPECT_EQ(rig.sinks[t]->CountOf(Ev::EndOfStream), 1u);
    }
}

// Waits up to 5 seconds for a sample that follows a new segment; the segment alone is not enough,
// since callers read the first sample's time. The whole event list is scanned on each round, so it
// must be cleared before the seek or an earlier segment satisfies the wait.
bool WaitForNewSegment(RecordingSink* sink)
{
    // The unsigned subtraction stays right even when the tick count wraps.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(10)) {
        bool segment = false;
        for (const SinkEvent& e : sink->Events()) {
            segment = segment || e.kind == Ev::NewSegment;
            if (segment && e.kind == Ev::Sample)
                return true;
        }
    }
    return false;
}

// A file of `size` bytes that holds `head` at 0 and `tail` at `tailAt`, zeros elsewhere.
class SparseStream : public CAsyncStream {
public:
    SparseStream(Bytes head, Bytes tail, LONGLONG tailAt, LONGLONG size)
        : m_head(std::move(head)), m_tail(std::move(tail)), m_tailAt(tailAt), m_size(size)
    {}
    HRESULT SetPointer(LONGLONG pos) override
    {
        // The end itself is a valid position; a read from there returns zero bytes.
        if (pos < 0 || pos > m_size)
            return S_FALSE;
        m_pos = pos;
        return S_OK;
    }
    HRESULT Read(PBYTE out, DWORD count, BOOL, LPDWORD read) override
    {
        // Clipped at the end of the file. A short read still returns S_OK, and the caller learns
        // of it from the count.
        DWORD n = DWORD(std::min<LONGLONG>(count, m_size - m_pos));
        for (DWORD i = 0; i < n; i++) {
            LONGLONG at = m_pos + i;
            // The head is tested first, then the tail; a position in neither reads as zero. This
            // lets a file of several gigabytes exist without being stored.
            out[i] = at < LONGLONG(m_head.size())                                ? m_head[size_t(at)]
                     : at >= m_tailAt && at < m_tailAt + LONGLONG(m_tail.size()) ? m_tail[size_t(at - m_tailAt)]
                                                                                 : 0;
        }
        m_pos += n;
        *read = n;
        return S_OK;
    }
    LONGLONG Size(LONGLONG* available) override
    {
        if (available)
            *available = m_size;
        return m_size;
    }
    DWORD Alignment() override { return 1; }
    void Lock() override { m_lock.Lock(); }
    void Unlock() override { m_lock.Unlock(); }

private:
    CCritSec m_lock;
    Bytes m_head, m_tail;
    // SetPointer and Read share this position, so a caller must hold Lock across the pair or
    // another thread's seek could come between them.
    LONGLONG m_tailAt, m_size, m_pos = 0;
};

// Asynchronous reader filter over a SparseStream. It takes ownership of the stream and deletes it
// in its destructor.
class SparseSource : public CAsyncReader {
public:
    SparseSource(SparseStream* stream, HRESULT* phr)
        : CAsyncReader(NAME("Sparse source"), nullptr, stream, phr), m_stream(stream)
    {
        // The output offers a byte stream with no subtype, leaving it to the splitter to recognise
        // the contents.
        m_mt.SetType(&MEDIATYPE_Stream);
        m_mt.SetSubtype(&GUID_NULL);
    }
    ~SparseSource() override
    {
        // Pending requests are flushed and the I/O thread is stopped before the stream goes,
        // because that thread reads through it. The base class with its I/O object is destroyed
        // only after this body, which would be too late.
        m_Io.BeginFlush();
        m_Io.AsyncInactive();
        delete m_stream;
    }

private:
    SparseStream* m_stream;
};
}  // namespace

// Plays each clip to the end and compares size, key flag, start and duration with the prober's
// table, packet by packet. The stream number also serves as the sink index, so pins must come in
// stream order.
TEST(Mp4Splitter, ClipsDeliverTheProberPacketTable)
{
    struct Case {
        const wchar_t* clip;
        size_t pins;
        std::vector<int> compared;  // streams whose packets map one to one
    } cases[] = {{L"h264_aac.mp4", 2, {0, 1}}, {L"h264_aac_faststart.mp4", 2, {0, 1}},
                 {L"audio.m4a", 1, {0}},       {L"mjpeg_pcm.mov", 2, {0}},
                 {L"mp3.mp4", 1, {0}},         {L"mpeg1.mp4", 1, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip);
        std::wstring path = Fixture(c.clip);
        ASSERT_FALSE(path.empty());
        std::vector<ProbedPacket> probe = ReadProbe(path);
        ASSERT_FALSE(probe.empty());
        Rig rig;
        ASSERT_EQ(rig.Load(path), S_OK);
        ASSERT_EQ(rig.filter->OutputPinCount(), c.pins);
        rig.Connect();
        long code = 0;
        ASSERT_EQ(rig.graph.RunToCompletion(20000, &code), S_OK);
        for (int stream : c.compared) {
            SCOPED_TRACE(stream);
            std::vector<ProbedPacket> want;
            for (const ProbedPacket& p : probe)
                if (p.stream == stream)
                    want.push_back(p);
            std::vector<SinkEvent> got = SamplesAfterLastSegment(rig.sinks[size_t(stream)]);
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < got.size(); i++) {
                EXPECT_EQ(got[i].size, want[i].size) << i;
                EXPECT_EQ(got[i].syncPoint, want[i].key) << i;
                // The table is in seconds and the samples in units of 100 ns. A tolerance of 20
                // units, 2 microseconds, leaves room for the rounded decimals of the table.
                EXPECT_NEAR(double(got[i].start), want[i].pts * 1e7, 20.0) << i;
                EXPECT_NEAR(double(got[i].stop - got[i].start), want[i].duration * 1e7, 20.0) << i;
            }
        }
        // Sound read sample by sample arrives packed, every byte once.
        if (c.pins > c.compared.size()) {
            // Packing changes the number and the sizes of the packets, so only the sums can be
            // compared.
            long want = 0, got = 0;
            for (const ProbedPacket& p : probe)
                want += p.stream == 1 ? p.size : 0;
            for (const SinkEvent& e : SamplesAfterLastSegment(rig.sinks[1]))
                got += e.size;
            EXPECT_EQ(got, want);
        }
    }
}

// Each case alters how the same movie is laid out in the file. What is expected comes from the
// same specification, so the packets must not depend on the layout.
TEST(Mp4Splitter, EveryLayoutOfAMovieDeliversWhatWasWritten)
{
    struct Case {
        const char* name;
        std::function<void(MovieSpec&)> change;
    } cases[] = {{"movie header at the end", [](MovieSpec&) {}},
                 {"movie header first", [](MovieSpec& m) { m.moovFirst = true; }},
                 {"junk before the file type", [](MovieSpec& m) { m.junkBefore = 100; }},
                 {"no file type", [](MovieSpec& m) { m.ftyp = false; }},
                 {"compressed movie header", [](MovieSpec& m) { m.compressMoov = true; }},
                 {"64-bit chunk offsets", [](MovieSpec& m) { m.co64 = true; }}};
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh movie for each case, so one change does not carry over into the next.
        MovieSpec m = SeekMovie();
        c.change(m);
        Rig rig;
        ASSERT_EQ(rig.Load(dir.Write(L"layout.mp4", WriteMovie(m))), S_OK);
        rig.Connect();
        ASSERT_EQ(rig.graph.RunToCompletion(10000), S_OK);
        ExpectWrittenPackets(rig, m);
        LONGLONG duration = 0;
        rig.Seeking()->GetDuration(&duration);
        // 50 samples of 40 ms, or 25 of 80 ms, make 2 seconds in units of 100 ns.
        EXPECT_EQ(duration, 20000000);
        if (c.name == std::string("junk before the file type")) {
            EXPECT_EQ(rig.filter->File()->GetStartOffset(), 100);
        }
    }
}

TEST(Mp4Splitter, FileTypeFoundOnlyInTheFirstBytes)
{
    TempDir dir;
    // The code follows a 4-byte size field, so 507 junk bytes put it at 511, the last position
    // below the search limit of 512. With 508 it sits at 512 and is missed.
    for (size_t junk : {size_t(507), size_t(508), size_t(600)}) {
        SCOPED_TRACE(junk);
        MovieSpec m = SeekMovie();
        m.junkBefore = junk;
        Rig rig;
        HRESULT hr = rig.Load(dir.Write(L"junk.mp4", WriteMovie(m)));
        // "ftyp" at 511 is the last place looked at; beyond it the junk is read as atoms and fails.
        if (junk <= 507) {
            EXPECT_EQ(hr, S_OK);
            EXPECT_EQ(rig.filter->File()->GetStartOffset(), int64_t(junk));
        } else {
            EXPECT_TRUE(FAILED(hr));
            // A failed load must leave no pins behind.
            EXPECT_EQ(rig.filter->OutputPinCount(), 0u);
        }
    }
}

// Splits a written movie at its media data and places the second half 5 GiB further on in a sparse
// file. Every sample's hash must still match, which fails if an offset is cut to 32 bits anywhere:
// 5 GiB would become 1 GiB, where the file holds only zeros.
TEST(Mp4Splitter, MediaDataBeyondFourGigabytesIsReadAtItsTrueOffset)
{
    MovieSpec m = SeekMovie();
    m.moovFirst = true;
    // Offsets above 4 GiB do not fit the 32-bit chunk table.
    m.co64 = true;
    const LONGLONG bias = 5ll << 30;
    // The writer adds this to the offsets it stores but leaves the bytes where they are. The
    // sparse stream below moves the media data by the same amount, so the two agree again.
    m.offsetBias = uint64_t(bias);
    Bytes bytes = WriteMovie(m);
    // Everything before this point, the movie header included, stays at the start of the file.
    size_t dataAt = size_t(MediaDataOffset(m));
    Bytes head(bytes.begin(), bytes.begin() + ptrdiff_t(dataAt));
    Bytes tail(bytes.begin() + ptrdiff_t(dataAt), bytes.end());

    ComScope com;
    HRESULT hr = S_OK;
    auto* source =
        new SparseSource(new SparseStream(head, tail, bias + LONGLONG(dataAt), bias + LONGLONG(bytes.size())), &hr);
    // A new filter starts without a reference. This one keeps the source until the release at the
    // end, whatever the graph does with its own.
    source->AddRef();
    {
        // The inner block destroys the graph before the source is released.
        Graph graph;
        ASSERT_EQ(graph.Create(), S_OK);
        auto* splitter = new CMP4SplitterFilter(nullptr, &hr);
        // Taken on the splitter itself for the same reason as the source's reference, and given
        // back inside the block.
        splitter->NonDelegatingAddRef();
        ASSERT_EQ(graph.Add(source, L"source"), S_OK);
        ASSERT_EQ(graph.Add(splitter, L"mp4"), S_OK);
        ASSERT_EQ(graph.ConnectDirect(source, splitter), S_OK);
        ASSERT_EQ(splitter->OutputPinCount(), 2u);
        std::vector<RecordingSink*> sinks;
        for (int i = 0; i < 2; i++) {
            sinks.push_back(RecordingSink::Create());
            ASSERT_EQ(graph.Add(sinks.back(), i ? L"sink 1" : L"sink 0"), S_OK);
            ASSERT_EQ(graph.ConnectDirect(splitter, sinks.back()), S_OK);
        }
        ASSERT_EQ(graph.RunToCompletion(20000), S_OK);
        for (size_t t = 0; t < 2; t++) {
            std::vector<SinkEvent> got = SamplesAfterLastSegment(sinks[t]);
            ASSERT_EQ(got.size(), m.tracks[t].samples.size());
            for (size_t i = 0; i < got.size(); i++)
                EXPECT_EQ(got[i].hash,
                          HashBytes(m.tracks[t].samples[i].data.data(), m.tracks[t].samples[i].data.size()));
        }
        // Streaming ends before the sinks and the splitter lose the references held here.
        graph.Stop();
        for (RecordingSink* s : sinks)
            s->Release();
        splitter->NonDelegatingRelease();
    }
    source->Release();
}

// Seeks a running stream once per case and checks three things: the position returned, where video
// restarts, and, for key-frame seeks, that the sound restarts there too. Key frames lie 5 frames
// apart, so frame 21 is nearer to 20 and frame 24 nearer to 25, unless the direction decides
// otherwise.
TEST(Mp4Splitter, KeyFrameSeeksFollowTheSettings)
{
    TempDir dir;
    MovieSpec m = SeekMovie();
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"seek.mp4", WriteMovie(m))), S_OK);
    rig.Connect();
    IKeyFrameSetting* setting = rig.Query<IKeyFrameSetting>(__uuidof(IKeyFrameSetting));
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->GetKeyFrameSeek(nullptr), E_INVALIDARG);
    // Slows the sink so that the stream is still being delivered while the seeks happen.
    rig.sinks[0]->SetReceiveDelay(5);
    ASSERT_EQ(rig.graph.Pause(), S_OK);
    // Makes sure the demultiplexing thread is delivering before the first seek.
    ASSERT_TRUE(rig.sinks[0]->WaitForSamples(1, 5000));
    // One video frame, 40 ms in units of 100 ns.
    constexpr REFERENCE_TIME kFrame = 400000;
    struct Case {
        const char* name;
        LONG flag, direction;
        REFERENCE_TIME target, videoStart;
    } cases[] = {{"on a key frame stays", 1, 0, 20 * kFrame, 20 * kFrame},
                 {"on a key frame forward stays", 1, 1, 25 * kFrame, 25 * kFrame},
                 {"nearer, behind", 1, 0, 21 * kFrame, 20 * kFrame},
                 {"nearer, ahead", 1, 0, 24 * kFrame, 25 * kFrame},
                 {"forward", 1, 1, 21 * kFrame, 25 * kFrame},
                 {"backward", 1, -1, 24 * kFrame, 20 * kFrame},
                 {"exact: the key frame at or before", 0, 1, 33 * kFrame, 30 * kFrame}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for every case because a seek uses the setting up, as the check at the end of
        // the loop shows.
        setting->SetKeyFrameSeek(c.flag);
        setting->SetSeekDirection(c.direction);
        // One unit past the frame's start, 8000001 for frame 20. It must still count as being on
        // that key frame, yet it differs from the key frame's time, so every key-frame seek has a
        // position to report back.
        REFERENCE_TIME pos = c.target + 1, stop = 0;
        // Events from before the seek would otherwise satisfy the wait for a new segment.
        for (RecordingSink* sink : rig.sinks)
            sink->Clear();
        ASSERT_EQ(rig.Seeking()->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_NoPositioning),
                  S_OK);
        // A moved seek tells the caller where it went.
        EXPECT_EQ(pos, c.flag && c.videoStart != c.target + 1 ? c.videoStart : c.target + 1);
        ASSERT_TRUE(WaitForNewSegment(rig.sinks[0]));
        SinkEvent segment;
        std::vector<SinkEvent> got = SamplesAfterLastSegment(rig.sinks[0], &segment);
        // Sample times are relative to their segment, so the two are added to get the position in
        // the movie.
        EXPECT_EQ(segment.start + got[0].start, c.videoStart);
        if (c.flag) {
            // The other tracks start at the key frame's time too.
            ASSERT_TRUE(WaitForNewSegment(rig.sinks[1]));
            std::vector<SinkEvent> audio = SamplesAfterLastSegment(rig.sinks[1], &segment);
            // The first sound sample must be the one that covers the key frame. For frame 25, at
            // 1000 ms, that is the sample from 960 to 1040 ms: it starts no later, and adding its
            // 80 ms goes past the key frame.
            EXPECT_LE(segment.start + audio[0].start, c.videoStart);
            EXPECT_GT(segment.start + audio[0].start + 800000, c.videoStart);
        }
        LONG after = -1;
        setting->GetKeyFrameSeek(&after);
        // The seek has reset the setting to 0, so the next one is exact unless the caller asks
        // again.
        EXPECT_EQ(after, 0);
    }
    setting->Release();
}

// Checks the styled pin and its plain twin side by side: same times, but different text. The
// styled pin also carries a background box before each line, which the twin does not get.
TEST(Mp4Splitter, TimedTextBecomesStyledAndPlainLines)
{
    std::wstring path = Fixture(L"text_chapters.mp4");
    ASSERT_FALSE(path.empty());
    Rig rig;
    ASSERT_EQ(rig.Load(path), S_OK);
    // Video, the subtitle track and its plain twin, the chapter text track and its twin.
    ASSERT_EQ(rig.filter->OutputPinCount(), 5u);
    CMediaType styled, plain;
    rig.filter->OutputPin(1)->GetMediaType(0, &styled);
    rig.filter->OutputPin(2)->GetMediaType(0, &plain);
    EXPECT_EQ(styled.subtype, StyledTextSubtype);
    EXPECT_EQ(plain.subtype, PlainTextSubtype);
    EXPECT_EQ(std::wstring(reinterpret_cast<SubtitleInfoBlock*>(plain.pbFormat)->trackName),
              L"SubtitleHandler (plain text)");
    rig.Connect();
    ASSERT_EQ(rig.graph.RunToCompletion(10000), S_OK);

    const std::string head = "0,0,Text,,2,2,2,2,,{\\clip(0,0,64,48)}{\\fnArial}{\\an2}{\\1cffffff\\1a00}"
                             "{\\2cffffff\\2a00}{\\fs16}{\\b0\\i0\\u0}";
    // A line break in the text becomes the two characters \N in the styled line and stays a real
    // newline in the plain one.
    const std::string lines[] = {head + "First line", head + "Second\\Nline"};
    const std::string texts[] = {"First line", "Second\nline"};
    std::vector<SinkEvent> got = SamplesAfterLastSegment(rig.sinks[1]);
    std::vector<SinkEvent> twin = SamplesAfterLastSegment(rig.sinks[2]);
    std::vector<SinkEvent> withText;
    std::vector<SinkEvent> backgrounds;
    // Empty samples are skipped; the rest must alternate, box then text. With equal counts, 0 and
    // 0, a sample goes to the backgrounds; at 1 and 0 it goes to the texts, and at 1 and 1 to the
    // backgrounds again.
    for (const SinkEvent& e : got)
        if (e.size)
            (backgrounds.size() == withText.size() ? backgrounds : withText).push_back(e);
    ASSERT_EQ(withText.size(), 2u);
    ASSERT_EQ(backgrounds.size(), 2u);
    // The entry's opaque black background comes first, as a drawn box under the text.
    const std::string box =
        "0,-1,Text,,0,0,0,0,,{\\an7\\pos(0,0)\\1c000000\\1a00\\bord0\\shad0}{\\p1}m 0 0 l 64 0 l 64 "
        "48 l 0 48 {\\p0}";
    // Not filtered for size, so the twin must deliver exactly one sample per line and no empty
    // ones.
    ASSERT_EQ(twin.size(), 2u);
    const REFERENCE_TIME starts[] = {2000000, 10000000};
    for (size_t i = 0; i < 2; i++) {
        // The hash covers the characters alone, so a terminating zero in the sample would make it
        // differ.
        EXPECT_EQ(withText[i].hash, HashBytes(reinterpret_cast<const BYTE*>(lines[i].data()), lines[i].size())) << i;
        EXPECT_EQ(twin[i].hash, HashBytes(reinterpret_cast<const BYTE*>(texts[i].data()), texts[i].size())) << i;
        EXPECT_EQ(backgrounds[i].hash, HashBytes(reinterpret_cast<const BYTE*>(box.data()), box.size())) << i;
        EXPECT_EQ(backgrounds[i].start, starts[i]);
        EXPECT_EQ(withText[i].start, starts[i]);
        EXPECT_EQ(twin[i].start, withText[i].start);
        EXPECT_EQ(twin[i].stop, withText[i].stop);
    }
}

// Loads without connecting or running anything: chapters and tags must be there as soon as the
// pins are built.
TEST(Mp4Splitter, ChaptersAndTagsArePublished)
{
    Rig rig;
    ASSERT_EQ(rig.Load(Fixture(L"text_chapters.mp4")), S_OK);
    IDSMChapterBag* chapters = rig.Query<IDSMChapterBag>(__uuidof(IDSMChapterBag));
    ASSERT_NE(chapters, nullptr);
    ASSERT_EQ(chapters->GetChapterCount(), 2u);
    const wchar_t* names[] = {L"Opening", L"Ending"};
    for (DWORD i = 0; i < 2; i++) {
        REFERENCE_TIME t = -1;
        BSTR name = nullptr;
        ASSERT_EQ(chapters->GetChapter(i, &t, &name), S_OK);
        // The chapters start at 0 and at 1 second.
        EXPECT_EQ(t, REFERENCE_TIME(i) * 10000000);
        EXPECT_STREQ(name, names[i]);
        SysFreeString(name);
    }
    chapters->Release();

    Rig song;
    ASSERT_EQ(song.Load(Fixture(L"audio.m4a")), S_OK);
    IAMMediaContent* content = song.Query<IAMMediaContent>(__uuidof(IAMMediaContent));
    ASSERT_NE(content, nullptr);
    // Member pointers let one loop check all three getters. The expected title is the one ReadTags
    // joins from album, track number, name, date and genre.
    struct {
        HRESULT (STDMETHODCALLTYPE IAMMediaContent::*get)(BSTR*);
        const wchar_t* want;
    } cases[] = {{&IAMMediaContent::get_Title, L"Record - 03 - Song - 2001 - Pop"},
                 {&IAMMediaContent::get_AuthorName, L"Singer"},
                 {&IAMMediaContent::get_Description, L"Notes"}};
    for (auto c : cases) {
        BSTR v = nullptr;
        ASSERT_EQ((content->*c.get)(&v), S_OK);
        EXPECT_STREQ(v, c.want);
        SysFreeString(v);
    }
    content->Release();
}

// Feeds cut and corrupted copies of good clips to the source. Two results are accepted: the load
// fails and leaves no pins, or the movie opens and its streams reach their end within the time
// limit.
TEST(Mp4Splitter, DamagedFilesFailCleanlyOrEndTheirStreams)
{
    TempDir dir;
    struct Source {
        const wchar_t* clip;
    } sources[] = {{L"h264_aac.mp4"}, {L"h264_aac_faststart.mp4"}, {L"mjpeg_pcm.mov"}};
    for (const Source& s : sources) {
        Bytes good = ReadAll(Fixture(s.clip));
        ASSERT_FALSE(good.empty());
        std::vector<Bytes> damaged;
        // The cuts leave 40 bytes, a third, a half, and all but the last 100 bytes. Where the
        // movie header lies decides which of them can still open.
        for (size_t cut : {size_t(40), good.size() / 3, good.size() / 2, good.size() - 100})
            damaged.emplace_back(good.begin(), good.begin() + ptrdiff_t(cut));
        // Steps through the file in 23rds, damaging one run of up to 64 bytes per copy, so header
        // and media data are both hit.
        for (size_t at = 0; at < good.size(); at += good.size() / 23) {
            Bytes bad = good;
            for (size_t i = at; i < at + 64 && i < bad.size(); i++)
                bad[i] = BYTE(0xFF - bad[i]);
            damaged.push_back(bad);
        }
        for (size_t i = 0; i < damaged.size(); i++) {
            SCOPED_TRACE(testing::Message() << s.clip << " copy " << i);
            Rig rig;
            if (FAILED(rig.Load(dir.Write(L"damaged.mp4", damaged[i])))) {
                EXPECT_EQ(rig.filter->OutputPinCount(), 0u);
                continue;
            }
            rig.Connect();
            EXPECT_EQ(rig.graph.RunToCompletion(10000), S_OK);
        }
    }
}

// Overwrites the sample count of a valid movie and expects only that track to be lost.
TEST(Mp4Splitter, HugeSampleCountsAreRefusedWithoutAllocating)
{
    MovieSpec m = SeekMovie();
    Bytes bytes = WriteMovie(m);
    // The video track's sample-size table claims a billion entries.
    for (size_t i = 4; i + 16 <= bytes.size(); i++)
        if (memcmp(&bytes[i], "stsz", 4) == 0) {
            // The count follows the code, a version word and a fixed sample size, 4 bytes each, so
            // it starts 12 bytes after the code. The value is big-endian: 0x3B9ACA00 is
            // 1000000000. The loop stops at the first table, the video track's, as that track is
            // written first.
            bytes[i + 12] = 0x3B, bytes[i + 13] = 0x9A, bytes[i + 14] = 0xCA, bytes[i + 15] = 0x00;
            break;
        }
    TempDir dir;
    Rig rig;
    // The load still succeeds, because one remaining pin is enough for BuildOutputPins.
    ASSERT_EQ(rig.Load(dir.Write(L"huge.mp4", bytes)), S_OK);
    ASSERT_EQ(rig.filter->OutputPinCount(), 1u);  // the sound track alone
    rig.Connect();
    ASSERT_EQ(rig.graph.RunToCompletion(10000), S_OK);
    // Sound is track 1 of the movie but has sink 0, since the video track got no pin.
    EXPECT_EQ(SamplesAfterLastSegment(rig.sinks[0]).size(), m.tracks[1].samples.size());
}

TEST(Mp4Splitter, UnknownHandlersAndNotMoviesGetNoPins)
{
    TempDir dir;
    MovieSpec m = SeekMovie();
    // BuildOutputPins passes over any kind other than audio, video, text and subpicture.
    m.tracks[0].handler = "hint";
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"hint.mp4", WriteMovie(m))), S_OK);
    EXPECT_EQ(rig.filter->OutputPinCount(), 1u);
    Rig other;
    // Neither a file-type box nor a movie is found in these bytes, so OpenMovie fails and the load
    // returns its error.
    EXPECT_EQ(other.Load(dir.Write(L"text.mp4", Bytes(5000, 'x'))), E_FAIL);
}

// Puts a real decoder behind the source, which shows that the media types and packets are good
// enough to decode, not just equal to a table.
TEST(Mp4Splitter, WineDecodersPlayTheirStreamsToTheEnd)
{
    const CLSID kMp3Decoder = {0x38BE3000, 0xDBF4, 0x11D0, {0x86, 0x0E, 0x00, 0xA0, 0x24, 0xCF, 0xEF, 0x6D}};
    const CLSID kMpegAudioDecoder = {0x4A2286E0, 0x7BEF, 0x11CE, {0x9B, 0xD9, 0x00, 0x00, 0xE2, 0x02, 0x59, 0x9C}};
    const CLSID kMpegVideoDecoder = {0xFEB50740, 0x7BEF, 0x11CE, {0x9B, 0xD9, 0x00, 0x00, 0xE2, 0x02, 0x59, 0x9C}};
    struct Case {
        const wchar_t* clip;
        const CLSID* decoder;
    } cases[] = {{L"mp3.mp4", &kMp3Decoder}, {L"mp2.mp4", &kMpegAudioDecoder}, {L"mpeg1.mp4", &kMpegVideoDecoder}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip);
        Rig rig;
        ASSERT_EQ(rig.Load(Fixture(c.clip)), S_OK);
        IBaseFilter* decoder = nullptr;
        HRESULT created = CoCreateInstance(*c.decoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                           reinterpret_cast<void**>(&decoder));
        // Wine 8 here registers no MPEG video decoder filter; the audio ones it has.
        if (created == REGDB_E_CLASSNOTREG && c.decoder == &kMpegVideoDecoder)
            continue;
        ASSERT_EQ(created, S_OK);
        RecordingSink* sink = RecordingSink::Create();
        // The filters are added and connected by hand instead of through Connect, so that the
        // decoder sits between the source and the sink.
        ASSERT_EQ(rig.graph.Add(rig.Filter(), L"mp4"), S_OK);
        ASSERT_EQ(rig.graph.Add(decoder, L"decoder"), S_OK);
        ASSERT_EQ(rig.graph.Add(sink, L"sink"), S_OK);
        ASSERT_EQ(rig.graph.ConnectDirect(rig.Filter(), decoder), S_OK);
        ASSERT_EQ(rig.graph.ConnectDirect(decoder, sink), S_OK);
        EXPECT_EQ(rig.graph.RunToCompletion(20000), S_OK);
        std::vector<SinkEvent> got = sink->Samples();
        ASSERT_FALSE(got.empty());
        // Decoded to the end: the last output lies within a frame or two of the 2 s clip's end.
        EXPECT_GT(got.back().stop, 19000000);
        // The graph stops before the references held here on the sink and the decoder are given
        // up.
        rig.graph.Stop();
        sink->Release();
        decoder->Release();
    }
}
