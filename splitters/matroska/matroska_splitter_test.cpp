// The Matroska source and splitter in Wine's filter graph manager, delivering
// to recording sinks: packet tables of laced, compressed and stripped tracks,
// block durations, pins, chapters, attachments and fonts, cue seeks, the
// background index of files without cues, track descriptions, encoder clips
// and damaged copies.
#include "splitters/matroska/matroska_splitter.h"

#include <dvdmedia.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

#include "platform/dshow/testkit/async_sources.h"
#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "splitters/matroska/matroska_types.h"
#include "splitters/matroska/testing/ebml_writer.h"
#include "framework/dshow/ovs_class_ids.h"
#include "splitters/module/class_table.h"
#include "splitters/testing/splitter_rig.h"
#include "splitters/testing/temp_dir.h"

using namespace mkvtest;
using namespace vaz::dshow::testkit;
using testing_support::SamplesAfterLastSegment;
using testing_support::TempDir;
using Ev = SinkEvent::Kind;

namespace {
// REFERENCE_TIME counts units of 100 ns, so 10000 of them make one millisecond; 40 * kMs is
// 400000, or 40 ms.
constexpr REFERENCE_TIME kMs = 10000;

// Polls done on the calling thread about every 10 ms until it holds or the time is up. The
// condition must be cheap and free of side effects, as it runs an unknown number of times.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs)
{
    // The elapsed time is an unsigned difference, so it stays right when the tick count wraps past
    // zero during the wait.
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(10))
        if (done())
            return true;
    // One last check after the deadline catches a condition that came true during the final Sleep,
    // and it makes a timeout of 0 still test the condition once.
    return done();
}

// The rig is typed on the splitter class but its factory makes the derived source filter, which
// opens a path by itself. Tests therefore reach splitter members such as Fonts() and IsBroken()
// without an asynchronous reader in front.
struct Rig : testing_support::SplitterRig<CMatroskaSplitterFilter> {
    Rig()
        : SplitterRig([]() -> CMatroskaSplitterFilter* {
              HRESULT hr = S_OK;
              return new CMatroskaSourceFilter(nullptr, &hr);
          })
    {}
    void Connect() { SplitterRig::Connect(L"mkv"); }
    // A plain cast that adds no reference: callers must not release the result, unlike the
    // interfaces they get from Query.
    IMediaSeeking* Seeking() { return static_cast<IMediaSeeking*>(filter); }
};

// Finds the name of the pin at zero-based position n in the filter's own enumeration order. It
// returns an empty string when there is no such pin, so a wrong index shows up as a failed name
// comparison rather than a crash.
std::wstring PinName(IBaseFilter* f, int n)
{
    IEnumPins* e = nullptr;
    f->EnumPins(&e);
    IPin* pin = nullptr;
    std::wstring name;
    e->Skip(ULONG(n));
    if (e->Next(1, &pin, nullptr) == S_OK) {
        PIN_INFO info = {};
        pin->QueryPinInfo(&info);
        name = info.achName;
        // QueryPinInfo hands out a counted reference to the owning filter; without this release
        // the filter would outlive its rig.
        if (info.pFilter)
            info.pFilter->Release();
        pin->Release();
    }
    e->Release();
    return name;
}

// A 64x48 video track whose CodecPrivate is a bitmap header with the XVID code. It sets no default
// duration, so a test that needs one adds it to the returned copy.
TrackSpec Video(uint64_t number = 1)
{
    TrackSpec t;
    t.number = number;
    t.codecPrivate = BitmapHeader(64, 48, "XVID");
    t.extra = VideoElement(64, 48);
    return t;
}

// An audio track (type 2) of 8000 Hz, one channel and 8 bits. The extra bytes go after the audio
// element inside the track entry, which is where the compression tests put their content encoding.
TrackSpec Audio(uint64_t number, const std::string& codec = "A_PCM/INT/LIT", Bytes extra = {})
{
    TrackSpec t;
    t.number = number;
    t.type = 2;
    t.codecId = codec;
    t.extra = Cat({AudioElement(8000, 1, 8), extra});
    return t;
}

// Builds a recognisable payload: byte i is seed + 3 * i modulo 256, so Frame(3, 10) is 10, 13, 16.
// Different seeds or lengths give different data, which lets a sample's hash show which frame
// arrived.
Bytes Frame(size_t n, BYTE seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; i++)
        b[i] = BYTE(seed + i * 3);
    return b;
}

// Compresses into a complete zlib stream. The buffer starts at the library's worst-case bound,
// compress then replaces n with the length really written, and the resize drops the unused tail,
// which would otherwise end up in the block as extra bytes.
Bytes Deflate(const Bytes& in)
{
    uLongf n = compressBound(uLong(in.size()));
    Bytes out(n);
    compress(out.data(), &n, in.data(), uLong(in.size()));
    out.resize(n);
    return out;
}

// One row of a packet table. Times are in 100 ns units and relative to the start of the segment
// the sample belongs to.
struct Expected {
    REFERENCE_TIME start, stop;
    bool sync;
    Bytes data;
};

// Compares what a sink got since its last segment with the wanted rows, in order. Payloads are
// compared by size and hash because the sink's events carry those and not the bytes. It also
// demands exactly one end of stream, so the graph must have finished before it is called.
void ExpectTable(RecordingSink* sink, const std::vector<Expected>& want)
{
    std::vector<SinkEvent> got = SamplesAfterLastSegment(sink);
    // A wrong count leaves this function before the loop can index past either list. The ASSERT
    // ends only this helper; the calling test goes on to its next statement.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].start, want[i].start);
        EXPECT_EQ(got[i].stop, want[i].stop);
        EXPECT_EQ(got[i].syncPoint, want[i].sync);
        EXPECT_EQ(got[i].size, long(want[i].data.size()));
        EXPECT_EQ(got[i].hash, HashBytes(want[i].data.data(), want[i].data.size()));
    }
    EXPECT_EQ(sink->CountOf(Ev::EndOfStream), 1u);
}

// Video key frames at the start of each 1-second cluster, three more frames in between.
FileSpec ClipOfClusters(int clusters, bool cues)
{
    FileSpec f;
    // The duration is in milliseconds here, matching the cluster timecodes: ten clusters give
    // 10000.0.
    f.duration = clusters * 1000.0;
    f.cues = cues;
    f.tracks.push_back(Video());
    for (int i = 0; i < clusters; i++) {
        ClusterSpec c;
        c.timecode = uint64_t(i) * 1000;
        // Block times are signed 16-bit offsets from the cluster's timecode. With k from 0 to 3
        // they are 0, 250, 500 and 750, so cluster 2 holds frames at 2000, 2250, 2500 and 2750 ms
        // and the next key frame follows at 3000 without a gap.
        for (int k = 0; k < 4; k++)
            c.blocks.push_back({1, int16_t(k * 250), k == 0, {Frame(30, BYTE(i * 4 + k))}});
        f.clusters.push_back(c);
    }
    return f;
}

// Creates a filter the way COM would, through the module's class table and a class factory, so a
// missing table entry shows up as null. The caller owns the one reference returned.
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

std::wstring MkvFixture(const wchar_t* name)
{
    return FixturePath((std::wstring(L"mkv\\") + name).c_str());
}
}  // namespace

// Runs five tracks through one graph and compares each pin's samples with a table worked out by
// hand. Each track covers a different path: plain blocks, three lacing forms, header stripping,
// zlib and a subtitle. Pins follow track order here, so sinks[i] belongs to track i + 1.
TEST(MatroskaSplitter, BlocksArriveAsFramesWithTheirTimes)
{
    // These bytes are declared in track 3's encoding and are absent from its stored frames. The
    // splitter has to put them back in front of every frame, which is why the table for that track
    // expects strip followed by the frame.
    const Bytes strip = {0xAB, 0xCD, 0xEF};
    FileSpec f;
    f.duration = 1000;
    f.tracks.push_back(Video());
    f.tracks.push_back(Audio(2));                                                  // laced
    f.tracks.push_back(Audio(3, "A_PCM/INT/LIT", CompressionEncoding(3, strip)));  // header stripping
    f.tracks.push_back(Audio(4, "A_PCM/INT/LIT", CompressionEncoding(0)));         // zlib
    TrackSpec sub;
    sub.number = 5;
    sub.type = 17;
    sub.codecId = "S_TEXT/UTF8";
    f.tracks.push_back(sub);

    // Two sizes that stress inflating differently. The frame pattern repeats every 256 bytes, so
    // the 3000 bytes of z0 shrink a great deal and the output buffer must grow well past the
    // input, while the 10 bytes of z1 come out longer when compressed.
    const Bytes z0 = Frame(3000, 1), z1 = Frame(10, 2);
    ClusterSpec c;
    // The last value is the block's duration in milliseconds, shared equally among its frames: 30
    // over three frames gives 10 ms each, 20 over two and 40 over four likewise.
    BlockSpec laced{2, 0, true, {Frame(11, 1), Frame(12, 2), Frame(13, 3)}, Lacing::Xiph, false, 30};
    BlockSpec ebml{2, 100, true, {Frame(40, 4), Frame(9, 5)}, Lacing::Ebml, false, 20};
    // Fixed lacing stores no frame sizes; the payload is divided evenly. All frames of such a
    // block must therefore have the same length, here four times 6 bytes.
    BlockSpec fixed{2, 200, true, {Frame(6, 6), Frame(6, 7), Frame(6, 8), Frame(6, 9)}, Lacing::Fixed, false, 40};
    // The tracks are interleaved out of time order: the block of track 3 at 10 ms comes after the
    // video block at 40 ms. Within a track the times still rise, and that is the order in which
    // each pin delivers.
    c.blocks = {
        {1, 0, true, {Frame(50, 10)}},
        laced,
        {3, 0, true, {Frame(20, 20)}, Lacing::None, false, 10},
        {4, 0, true, {Deflate(z0)}, Lacing::None, false, 10},
        {5, 0, true, {Bytes{'h', 'i'}}, Lacing::None, false, -1},
        {1, 40, false, {Frame(51, 11)}},
        ebml,
        {3, 10, true, {Frame(21, 21)}, Lacing::None, false, 10},
        {4, 10, true, {Deflate(z1)}, Lacing::None, false, 10},
        fixed,
        {1, 80, false, {Frame(52, 12)}},
    };
    // The cluster's blocks are serialized here by hand so that a malformed one can be slipped
    // between good ones, which a list of BlockSpec could not express. Any block added to the list
    // above goes through this loop too.
    Bytes raw;
    for (const BlockSpec& b : c.blocks) {
        raw = Cat({raw, BlockElement(b)});
        // The inserted block belongs to track 1 at 60 ms and declares a first laced frame of 250
        // bytes with just two bytes left. It yields no sample, but its time still counts: the
        // video frame at 40 ms is expected to stop at 60, not at 80.
        if (b.track == 1 && b.time == 40)  // a block whose lace sizes cannot be right: no frames
            raw = Cat({raw, El(0xA3, Cat({SizeBytes(1), Bytes{0, 60, 0x82, 1, 250, 1, 2}}))});
    }
    c.raw = raw;
    f.clusters.push_back(c);

    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"frames.mkv", Write(f).bytes)), S_OK);
    ASSERT_EQ(rig.filter->OutputPinCount(), 5u);
    rig.Connect();
    long code = 0;
    ASSERT_EQ(rig.graph.RunToCompletion(20000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);

    // Video: no durations, so each stops at the next start; the damaged block (at 60 ms) is passed over.
    ExpectTable(rig.sinks[0], {{0, 40 * kMs, true, Frame(50, 10)},
                               {40 * kMs, 60 * kMs, false, Frame(51, 11)},
                               {80 * kMs, 80 * kMs + 1, false, Frame(52, 12)}});
    // Laced audio: the block's time shared out, only the first frame a sync point.
    ExpectTable(rig.sinks[1], {{0, 10 * kMs, true, Frame(11, 1)},
                               {10 * kMs, 20 * kMs, false, Frame(12, 2)},
                               {20 * kMs, 30 * kMs, false, Frame(13, 3)},
                               {100 * kMs, 110 * kMs, true, Frame(40, 4)},
                               {110 * kMs, 120 * kMs, false, Frame(9, 5)},
                               {200 * kMs, 210 * kMs, true, Frame(6, 6)},
                               {210 * kMs, 220 * kMs, false, Frame(6, 7)},
                               {220 * kMs, 230 * kMs, false, Frame(6, 8)},
                               {230 * kMs, 240 * kMs, false, Frame(6, 9)}});
    // The durations of 10 ms come from the blocks themselves, and both samples are sync points
    // because each block holds a single frame marked as a key frame.
    ExpectTable(rig.sinks[2], {{0, 10 * kMs, true, Cat({strip, Frame(20, 20)})},
                               {10 * kMs, 20 * kMs, true, Cat({strip, Frame(21, 21)})}});
    ExpectTable(rig.sinks[3], {{0, 10 * kMs, true, z0}, {10 * kMs, 20 * kMs, true, z1}});
    // The subtitle block was given -1 as its duration, and its sample is expected to stop exactly
    // where it starts. The last video frame, by contrast, gets a stop one unit after its start.
    ExpectTable(rig.sinks[4], {{0, 0, true, Bytes{'h', 'i'}}});
}

// Covers how a stop time is chosen for blocks that carry none: from the next block's start if
// there is one, and from the track's default duration at the end of the stream.
TEST(MatroskaSplitter, BlocksWithoutDurationStopAtTheNextOrTheDefault)
{
    FileSpec f;
    TrackSpec v = Video();
    // The default duration is stored in nanoseconds, while samples use 100 ns units: 40000000
    // becomes 400000, which is 40 * kMs.
    v.defaultDuration = 40000000;  // 40 ms
    f.tracks.push_back(v);
    ClusterSpec c;
    // Two blocks share the time 40 ms on purpose. The first of them would get an empty span from
    // its successor, so its stop is pushed to start + 1. The last block has no successor and takes
    // the default: 40 + 40 = 80 ms.
    c.blocks = {{1, 0, true, {Frame(5, 1)}}, {1, 40, false, {Frame(5, 2)}}, {1, 40, false, {Frame(5, 3)}}};
    f.clusters.push_back(c);
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"dur.mkv", Write(f).bytes)), S_OK);
    rig.Connect();
    ASSERT_EQ(rig.graph.RunToCompletion(20000), S_OK);
    ExpectTable(rig.sinks[0], {{0, 40 * kMs, true, Frame(5, 1)},
                               {40 * kMs, 40 * kMs + 1, false, Frame(5, 2)},
                               {40 * kMs, 80 * kMs, false, Frame(5, 3)}});
}

// Checks everything the splitter publishes when a file is opened, before any streaming: pin names,
// texts, chapters, attachments and installed fonts. The rig lives in an inner scope because the
// last check needs the filter to be gone.
TEST(MatroskaSplitter, PinsChaptersAttachmentsAndFonts)
{
    FileSpec f;
    f.title = "A Title";
    f.tracks.push_back(Audio(1, "A_MPEG/L3"));
    TrackSpec commentary = Audio(2, "A_MPEG/L3");
    commentary.name = "Commentary";
    f.tracks.push_back(commentary);
    TrackSpec german = Audio(3, "A_AC3");
    german.language = "ger";
    f.tracks.push_back(german);
    // This track gets no pin but must not disturb the others: five tracks give four pins, and the
    // subtitle of track 5 sits at pin index 3.
    f.tracks.push_back(Audio(4, "A_MS/ACM"));  // CodecPrivate missing: no pin
    TrackSpec sub;
    sub.number = 5;
    sub.type = 17;
    sub.codecId = "S_TEXT/ASS";
    sub.codecPrivate = Bytes{'[', 'S', ']'};
    f.tracks.push_back(sub);
    ClusterSpec c;
    c.blocks = {{1, 0, true, {Frame(5, 1)}}};
    f.clusters.push_back(c);
    // A, B under A, C under B; D repeats A's UID and E names the edition (UID 0): both cut.
    f.chapters = ChaptersElement(
        Cat({ChapterAtom(1, 0, "A", ChapterAtom(2, 1000000000, "B", ChapterAtom(3, 2000000000, "C"))),
             ChapterAtom(1, 3000000000, "D", ChapterAtom(1, 3500000000, "D2")), ChapterAtom(0, 4000000000, "E")}));

    // Wine maps drive Z: to the root of the host's file system, so this reads a font installed on
    // the Linux side. The test stops at the check below when that font is not there.
    HANDLE fontFile = CreateFileW(L"Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf", GENERIC_READ,
                                  FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(fontFile, INVALID_HANDLE_VALUE);
    Bytes font(GetFileSize(fontFile, nullptr));
    DWORD got = 0;
    ReadFile(fontFile, font.data(), DWORD(font.size()), &got, nullptr);
    CloseHandle(fontFile);
    // The second attachment has a font's name and MIME type but 4000 bytes of the letter A. It
    // must still be listed as a resource, giving a count of 2, while the installer has to turn it
    // down and report one font.
    f.attachments =
        El(0x1941A469, Cat({El(0x61A7, Cat({Str(0x466E, "DejaVuSans.ttf"), Str(0x4660, "application/x-truetype-font"),
                                            El(0x465C, font), UInt(0x46AE, 1)})),
                            El(0x61A7, Cat({Str(0x466E, "fake.ttf"), Str(0x4660, "application/x-truetype-font"),
                                            El(0x465C, Bytes(4000, 0x41)), UInt(0x46AE, 2)}))}));

    TempDir dir;
    // Kept outside the inner scope so the paths survive the filter and can be checked for deletion
    // afterwards.
    std::vector<std::wstring> fontFiles;
    {
        Rig rig;
        ASSERT_EQ(rig.Load(dir.Write(L"pins.mkv", Write(f).bytes)), S_OK);
        ASSERT_EQ(rig.filter->OutputPinCount(), 4u);
        // A name is built from the language, then the track's own name if it has one, then the
        // kind with a number. The number counts within the kind, so the fourth pin is Subtitle01
        // and not Subtitle04. Tracks given no language here are expected as English.
        EXPECT_EQ(PinName(rig.Filter(), 0), L"English (Audio01)");
        EXPECT_EQ(PinName(rig.Filter(), 1), L"English, Commentary (Audio02)");
        EXPECT_EQ(PinName(rig.Filter(), 2), L"German (Audio03)");
        EXPECT_EQ(PinName(rig.Filter(), 3), L"English (Subtitle01)");

        BSTR text = nullptr;
        ASSERT_EQ(rig.filter->FetchText(L"TITL", &text), S_OK);
        EXPECT_STREQ(text, L"A Title");
        SysFreeString(text);
        ASSERT_EQ(rig.filter->OutputPin(2)->FetchText(L"LANG", &text), S_OK);
        EXPECT_STREQ(text, L"ger");
        SysFreeString(text);
        ASSERT_EQ(rig.filter->OutputPin(1)->FetchText(L"NAME", &text), S_OK);
        EXPECT_STREQ(text, L"Commentary");
        SysFreeString(text);

        std::vector<std::pair<REFERENCE_TIME, std::wstring>> chapters;
        for (DWORD i = 0; i < rig.filter->GetChapterCount(); i++) {
            REFERENCE_TIME t = 0;
            BSTR name = nullptr;
            rig.filter->GetChapter(i, &t, &name);
            // The pair copies the text into a wstring, so the BSTR can and must be freed right
            // after.
            chapters.emplace_back(t, name);
            SysFreeString(name);
        }
        // Nesting is flattened into the name, one plus sign for each level below the top. Times go
        // from nanoseconds in the file to 100 ns units: 1000000000 becomes 10000000 for B. D's
        // child D2 is missing as well, because a chapter that is cut takes its subtree with it.
        std::vector<std::pair<REFERENCE_TIME, std::wstring>> want = {
            {0, L"A"}, {10000000, L"+ B"}, {20000000, L"++ C"}};
        EXPECT_EQ(chapters, want);

        ASSERT_EQ(rig.filter->GetResourceCount(), 2u);
        BSTR name = nullptr, desc = nullptr, mime = nullptr;
        BYTE* data = nullptr;
        DWORD length = 0;
        // Starts at 1 so that the 0 expected below proves the call wrote the value.
        DWORD_PTR tag = 1;
        // The caller owns everything returned: the three strings are freed with SysFreeString, the
        // data with CoTaskMemFree.
        ASSERT_EQ(rig.filter->GetResource(0, &name, &desc, &mime, &data, &length, &tag), S_OK);
        EXPECT_STREQ(name, L"DejaVuSans.ttf");
        EXPECT_STREQ(mime, L"application/x-truetype-font");
        EXPECT_EQ(length, DWORD(font.size()));
        EXPECT_EQ(tag, 0u);
        SysFreeString(name);
        SysFreeString(desc);
        SysFreeString(mime);
        CoTaskMemFree(data);

        // Only the real font is handed to GDI; its face is there for this process.
        EXPECT_EQ(rig.filter->Fonts().InstalledCount(), 1u);
        // The list must be read while the fonts are installed, since releasing the pins below
        // empties the installer.
        fontFiles = rig.filter->Fonts().FontFiles();
        HDC dc = GetDC(nullptr);
        LOGFONTW lf = {};
        lstrcpynW(lf.lfFaceName, L"DejaVu Sans", LF_FACESIZE);
        bool found = false;
        EnumFontFamiliesExW(
            dc, &lf,
            [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM p) -> int {
                *reinterpret_cast<bool*>(p) = true;
                // Returning 0 ends the enumeration at the first match; one hit is enough to set
                // the flag passed through the LPARAM.
                return 0;
            },
            reinterpret_cast<LPARAM>(&found), 0);
        ReleaseDC(nullptr, dc);
        EXPECT_TRUE(found);

        // Opening again removes the fonts of the first open before installing anew.
        EXPECT_EQ(rig.filter->ReleaseOutputPins(), S_OK);
        EXPECT_EQ(rig.filter->Fonts().InstalledCount(), 0u);
    }
    // By now the rig and its filter are destroyed, so the temporary font files must have been
    // deleted; one still in use by GDI could be left on disk.
    for (const std::wstring& p : fontFiles)
        EXPECT_EQ(GetFileAttributesW(p.c_str()), INVALID_FILE_ATTRIBUTES) << "left behind";
}

// Checks the track descriptions byte by byte, because callers rely on the exact packed layout and
// not just on the values. The buffer is larger than the structures and filled with 0xEE, so a
// write past the end changes a guard byte.
TEST(MatroskaSplitter, TrackDescriptions)
{
    FileSpec f;
    TrackSpec v = Video();
    v.language = "fre";
    v.name = "Main";
    v.extra = VideoElement(64, 48, 16, 9);
    f.tracks.push_back(v);
    f.tracks.push_back(Audio(2, "A_MPEG/L3"));
    ClusterSpec c;
    c.blocks = {{1, 0, true, {Frame(5, 1)}}};
    f.clusters.push_back(c);
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"info.mkv", Write(f).bytes)), S_OK);
    ITrackInfo* info = rig.Query<ITrackInfo>(__uuidof(ITrackInfo));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->TrackCount(), 2u);

    BYTE raw[32];
    memset(raw, 0xEE, sizeof(raw));
    // The caller states the structure's size in the first two bytes, low byte first: 23 here, and
    // 24 for the video format further down. Byte 23 is then the first one that must stay 0xEE.
    raw[0] = 23;
    raw[1] = 0;
    ASSERT_TRUE(info->DescribeTrack(0, reinterpret_cast<TrackDescription*>(raw)));
    const BYTE wantDesc[23] = {23, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'f', 'r', 'e', 0};
    EXPECT_EQ(memcmp(raw, wantDesc, 23), 0);
    EXPECT_EQ(raw[23], 0xEE);

    memset(raw, 0xEE, sizeof(raw));
    raw[0] = 24;
    raw[1] = 0;
    ASSERT_TRUE(info->DescribeTrackFormat(0, raw));
    // The values are little-endian 32-bit numbers in a packed structure, so they fall on offsets
    // not divisible by four: width 64 at 6, height 48 at 10, then the display size 16 and 9 at 14
    // and 18.
    const BYTE wantVideo[24] = {24, 0, 0, 0, 0, 0, 64, 0, 0, 0, 48, 0, 0, 0, 16, 0, 0, 0, 9, 0, 0, 0, 0, 0};
    EXPECT_EQ(memcmp(raw, wantVideo, 24), 0);
    EXPECT_EQ(raw[24], 0xEE);

    memset(raw, 0xEE, sizeof(raw));
    // The size field still holds the 0xEE filler here, and the call is expected to succeed
    // regardless. The fields checked below end before byte 18, which must keep its filler.
    ASSERT_TRUE(info->DescribeTrackFormat(1, raw));
    FLOAT rate;
    // The rate lies at offset 2, which is not aligned for a float, so it is copied out instead of
    // read through a cast pointer.
    memcpy(&rate, raw + 2, 4);
    EXPECT_EQ(rate, 8000.0f);
    EXPECT_EQ(raw[10], 1);  // channels
    EXPECT_EQ(raw[14], 8);  // bits
    EXPECT_EQ(raw[18], 0xEE);
    ASSERT_TRUE(info->DescribeTrack(1, reinterpret_cast<TrackDescription*>(raw)));
    EXPECT_EQ(memcmp(raw + 19, "eng", 4), 0);

    BSTR s = info->TrackCodecId(1);
    EXPECT_STREQ(s, L"A_MPEG/L3");
    SysFreeString(s);
    s = info->TrackName(0);
    EXPECT_STREQ(s, L"Main");
    SysFreeString(s);
    // The file has two tracks, so index 2 is the first one out of range: text getters answer with
    // null and the describing call with FALSE.
    EXPECT_EQ(info->TrackName(2), nullptr);
    EXPECT_FALSE(info->DescribeTrack(2, reinterpret_cast<TrackDescription*>(raw)));
    info->Release();
}

// Ten clusters with cues, one second apart, make every expected position easy to derive. The test
// first reads the key frame list, then seeks during streaming with the key frame flag on in both
// directions and with it off.
TEST(MatroskaSplitter, CueSeeksLandOnClustersByDirection)
{
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"cues.mkv", Write(ClipOfClusters(10, true)).bytes)), S_OK);
    rig.Connect();
    IKeyFrameInfo* kfi = rig.Query<IKeyFrameInfo>(__uuidof(IKeyFrameInfo));
    UINT count = 0;
    ASSERT_EQ(kfi->CountKeyFrames(&count), S_OK);
    EXPECT_EQ(count, 10u);
    REFERENCE_TIME times[20] = {};
    // n goes in as the capacity of the array and comes out as the number of entries written. It is
    // not reset after the refused call, so a refusal must leave it large enough for the ten
    // entries of the next one.
    UINT n = 20;
    EXPECT_EQ(kfi->ListKeyFrames(&TIME_FORMAT_FRAME, times, &n), E_INVALIDARG);
    ASSERT_EQ(kfi->ListKeyFrames(&TIME_FORMAT_MEDIA_TIME, times, &n), S_OK);
    ASSERT_EQ(n, 10u);
    EXPECT_EQ(times[3], 30000000);
    // With room for fewer entries than exist, the call still succeeds and fills just the first
    // two.
    n = 2;
    ASSERT_EQ(kfi->ListKeyFrames(&TIME_FORMAT_MEDIA_TIME, times, &n), S_OK);
    EXPECT_EQ(n, 2u);
    kfi->Release();

    IKeyFrameSetting* setting = rig.Query<IKeyFrameSetting>(__uuidof(IKeyFrameSetting));
    // Slowing the sink keeps the 40 frames of this short clip from running through before the
    // seeks are made.
    rig.sinks[0]->SetReceiveDelay(5);
    ASSERT_EQ(rig.graph.Pause(), S_OK);
    ASSERT_TRUE(rig.sinks[0]->WaitForSamples(1, 5000));
    // Backward: 3.5 s falls back to the cluster at 3 s. Forward: one unit past 3.5 s moves on to 4
    // s. Exact: the segment begins at 5.5 s as asked, but decoding needs the key frame at 5 s, so
    // the first sample lies half a second before the segment start and has a negative time.
    struct Case {
        const char* name;
        LONG flag, direction;
        REFERENCE_TIME target, segment, first, reported;
    } cases[] = {{"backward", 1, 0, 35000000, 30000000, 30000000, 30000000},
                 {"forward", 1, 1, 35000001, 40000000, 40000000, 40000000},
                 {"exact", 0, 0, 55000000, 55000000, 50000000, 55000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each round because a seek uses the flag up; the loop ends by checking that
        // it reads 0.
        setting->SetKeyFrameSeek(c.flag);
        setting->SetSeekDirection(c.direction);
        rig.sinks[0]->Clear();
        REFERENCE_TIME pos = c.target, stop = 0;
        ASSERT_EQ(rig.Seeking()->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_NoPositioning),
                  S_OK);
        // SetPositions writes the position really taken back into pos, so an application learns
        // where a key frame seek landed.
        EXPECT_EQ(pos, c.reported);
        // Samples of the previous pass may still arrive after Clear: wait for the new segment's.
        ASSERT_TRUE(WaitFor(
            [&] {
                // The kind is preset to something other than NewSegment, so the condition holds
                // only after the helper has found a segment and filled this in.
                SinkEvent seg;
                seg.kind = Ev::Sample;
                return !SamplesAfterLastSegment(rig.sinks[0], &seg).empty() && seg.kind == Ev::NewSegment;
            },
            5000));
        SinkEvent seg;
        std::vector<SinkEvent> got = SamplesAfterLastSegment(rig.sinks[0], &seg);
        EXPECT_EQ(seg.start, c.segment);
        // Sample times are relative to their segment, so adding the segment start gives the
        // position in the file. For the exact case that is 55000000 - 5000000 = 50000000.
        EXPECT_EQ(seg.start + got[0].start, c.first);
        EXPECT_TRUE(got[0].syncPoint);
        LONG flag = -1;
        setting->GetKeyFrameSeek(&flag);
        EXPECT_EQ(flag, 0);
    }
    // A seek to the start leaves the flag as it is.
    setting->SetKeyFrameSeek(1);
    REFERENCE_TIME pos = 0, stop = 0;
    rig.sinks[0]->Clear();
    ASSERT_EQ(rig.Seeking()->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_NoPositioning), S_OK);
    LONG flag = 0;
    setting->GetKeyFrameSeek(&flag);
    EXPECT_EQ(flag, 1);
    setting->Release();
}

// Follows the index of a file without cues from empty, through the first slice, to complete, and
// then seeks with it. The worker fills the index while the graph is paused, so the counts are
// polled and not read once.
TEST(MatroskaSplitter, FilesWithoutCuesAreIndexedInTheBackground)
{
    TempDir dir;
    const int kClusters = 600;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"nocues.mkv", Write(ClipOfClusters(kClusters, false)).bytes)), S_OK);
    EXPECT_FALSE(rig.filter->IsBroken());
    rig.Connect();
    IKeyFrameInfo* kfi = rig.Query<IKeyFrameInfo>(__uuidof(IKeyFrameInfo));
    // Starts at 1 so that the 0 expected below must have been written by the call.
    UINT count = 1;
    ASSERT_EQ(kfi->CountKeyFrames(&count), S_OK);
    EXPECT_EQ(count, 0u);

    rig.sinks[0]->SetReceiveDelay(2);
    ASSERT_EQ(rig.graph.Pause(), S_OK);
    ASSERT_TRUE(rig.sinks[0]->WaitForSamples(1, 10000));
    // The filter reports the file as broken once streaming has started without cues; right after
    // opening, it did not.
    EXPECT_TRUE(rig.filter->IsBroken());
    kfi->CountKeyFrames(&count);
    // The first sample has already reached the sink, so the index must have its first entries
    // before delivery begins. If the whole index were left to the background worker, this check
    // would depend on timing.
    EXPECT_GT(count, 0u);
    // The index grows to every cluster; the times are the clusters' in order.
    ASSERT_TRUE(WaitFor(
        [&] {
            kfi->CountKeyFrames(&count);
            return count == UINT(kClusters);
        },
        60000))
        << count;
    // The index is complete at this point, so a capacity of kClusters covers it. Entry i must be
    // exactly i seconds, which also rules out duplicates and clusters stored out of order.
    std::vector<REFERENCE_TIME> times(kClusters);
    UINT n = kClusters;
    ASSERT_EQ(kfi->ListKeyFrames(&TIME_FORMAT_MEDIA_TIME, times.data(), &n), S_OK);
    for (UINT i = 0; i < n; i++)
        ASSERT_EQ(times[i], REFERENCE_TIME(i) * 10000000) << i;
    kfi->Release();

    IKeyFrameSetting* setting = rig.Query<IKeyFrameSetting>(__uuidof(IKeyFrameSetting));
    setting->SetKeyFrameSeek(1);
    rig.sinks[0]->Clear();
    // 420.5 s lies between two clusters. With the direction left at its initial 0 the seek goes
    // back to the cluster at 420 s, which exists only in the index built during this run.
    REFERENCE_TIME pos = 4205000000, stop = 0;
    ASSERT_EQ(rig.Seeking()->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_NoPositioning), S_OK);
    EXPECT_EQ(pos, 4200000000);
    setting->Release();
}

// Seeks to the last cluster of a much longer file while indexing may still be going on. How far
// the index has come depends on the machine, so the checks are bounds that hold at any progress.
TEST(MatroskaSplitter, SeeksDuringIndexingStayInsideTheIndex)
{
    TempDir dir;
    const int kClusters = 3000;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"long.mkv", Write(ClipOfClusters(kClusters, false)).bytes)), S_OK);
    rig.Connect();
    rig.sinks[0]->SetReceiveDelay(2);
    ASSERT_EQ(rig.graph.Pause(), S_OK);
    ASSERT_TRUE(rig.sinks[0]->WaitForSamples(1, 10000));
    IKeyFrameInfo* kfi = rig.Query<IKeyFrameInfo>(__uuidof(IKeyFrameInfo));
    IKeyFrameSetting* setting = rig.Query<IKeyFrameSetting>(__uuidof(IKeyFrameSetting));
    // Seek far beyond what is indexed yet: the start is the last indexed cluster or earlier.
    UINT before = 0;
    kfi->CountKeyFrames(&before);
    setting->SetKeyFrameSeek(1);
    REFERENCE_TIME pos = REFERENCE_TIME(kClusters - 1) * 10000000, stop = 0;
    ASSERT_EQ(rig.Seeking()->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_NoPositioning), S_OK);
    // Counted after the seek on purpose. The index only grows, so the landing point, at most the
    // last cluster indexed at that moment, cannot exceed this later count in seconds.
    UINT after = 0;
    kfi->CountKeyFrames(&after);
    // Checked whether or not the first index slice covered the file: the start lies inside
    // what is indexed either way.
    EXPECT_GT(after, 0u);
    EXPECT_LE(pos, REFERENCE_TIME(after) * 10000000);
    // A remainder of zero means the position is the start of a cluster, as these lie on whole
    // seconds.
    EXPECT_EQ(pos % 10000000, 0);
    kfi->Release();
    setting->Release();
}

// Calls BuildTrackTypes directly, with no file or graph, and checks how codec id and CodecPrivate
// turn into media types. An empty result matters as much as a filled one: it is how a track ends
// up without a pin.
TEST(MatroskaSplitter, MediaTypesOfCodecIds)
{
    using MatroskaReader::TrackEntry;
    auto track = [](uint64_t type, const char* id) {
        TrackEntry t;
        t.type = type;
        t.codecId.assign(id, id + strlen(id));
        t.video.pixelWidth = 64;
        t.video.pixelHeight = 48;
        t.audio.samplingFrequency = 22050.0;
        t.audio.channels = 2;
        return t;
    };
    // Bytes 6 to 27 are the first parameter set with its two-byte length of 20, byte 28 counts the
    // second kind, and bytes 29 to 34 are its one set, with a length of 4. Together they take 22 +
    // 6 = 28 bytes in the format block, hence the size 132 + 28 below.
    Bytes avc = {1, 0x42, 0, 0x1E, 0xFF, 0xE1, 0, 20};
    avc.insert(avc.end(), 20, 0x67);
    avc.insert(avc.end(), {1, 0, 4, 0x68, 1, 2, 3});
    Bytes vorbis2 = {1, 3, 'a', 'b', 'c', 'd'};
    // The first byte is the number of header packets less one, followed by the sizes of all but
    // the last. Here the packets are 3 and 2 bytes long and the last takes the remaining 2, so 7
    // bytes are appended to the newer format. The two-packet form above is offered in the older
    // type alone.
    Bytes vorbis3 = {2, 3, 2, 'a', 'b', 'c', 'd', 'e', 'f', 'g'};
    const GUID subtitle = {0xE487EB08, 0x6B26, 0x4BE9, {0x9D, 0xD3, 0x99, 0x34, 0x34, 0xD3, 0x13, 0xFD}};
    const GUID subtitleInfo = {0xA33D2F7D, 0x96BC, 0x4337, {0xB2, 0x3B, 0xA8, 0xB9, 0xFB, 0xC2, 0x95, 0xE9}};
    // The two lists run in parallel, one entry for each type in order of preference. The sizes are
    // a fixed structure plus whatever follows it: 88 is a VIDEOINFOHEADER, 20 is a WAVEFORMATEX of
    // 18 bytes with the 2 of CodecPrivate, 52 is the same with 34.
    struct Case {
        uint64_t type;
        const char* id;
        Bytes cp;
        std::vector<GUID> subtypes;
        std::vector<ULONG> formatSizes;
    } cases[] = {
        {1, "V_MPEG4/ISO/AVC", Bytes(5, 1), {FOURCCMap(MAKEFOURCC('M', 'P', '4', 'V'))}, {137}},
        {1, "V_MPEG4/ISO/AVC", avc, {FOURCCMap(MAKEFOURCC('A', 'V', 'C', '1'))}, {132 + 28}},
        {1, "V_MPEG4/ISO/AVC", Bytes{1, 0x42, 0, 0x1E, 0xFF, 0xE1, 0, 50, 1}, {}, {}},  // SPS past the end
        {1, "V_UNCOMPRESSED", {}, {}, {}},
        {1, "V_VP9", {}, {}, {}},
        {1, "V_MS/VFW/FOURCC", BitmapHeader(64, 48, "XVID"), {FOURCCMap(MAKEFOURCC('X', 'V', 'I', 'D'))}, {88}},
        {1, "V_MS/VFW/FOURCC", Bytes(10, 0), {}, {}},
        {1, "V_REAL/RV40", {}, {FOURCCMap(MAKEFOURCC('R', 'V', '4', '0'))}, {88}},
        {1, "V_THEORA", Bytes(20, 0), {}, {}},
        {2, "A_AAC", Bytes{0x12, 0x10}, {FOURCCMap(0xFF)}, {20}},
        {2, "A_AAC/MPEG2/LC", {}, {FOURCCMap(0xFF)}, {23}},
        {2, "A_AAC/MPEG4/LC/SBR", {}, {FOURCCMap(0xFF), FOURCCMap(0xFF)}, {23, 23}},
        {2, "A_AAC/MPEG4/HE", {}, {}, {}},
        {2,
         "A_FLAC",
         Bytes(34, 1),
         {GUID{0x1541C5C0, 0xCDDF, 0x477D, {0xBC, 0x0A, 0x86, 0xF8, 0xAE, 0x7F, 0x83, 0x54}}, FOURCCMap(0xF1AC)},
         {52, 52}},
        {2, "A_MPEG/L2", {}, {FOURCCMap(0x50), FOURCCMap(0x50)}, {18, 40}},
        {2, "A_MPEG/L3", {}, {FOURCCMap(0x55), FOURCCMap(0x55)}, {18, 30}},
        {2, "A_VORBIS", vorbis2, {MatroskaTypes::kVorbisSubtype}, {24}},
        {2,
         "A_VORBIS",
         vorbis3,
         {GUID{0x8D2FD10B, 0x5841, 0x4A6B, {0x89, 0x05, 0x58, 0x8F, 0xEC, 0x1A, 0xDE, 0xD9}},
          MatroskaTypes::kVorbisSubtype},
         {24 + 7, 24}},
        {2, "A_VORBIS", Bytes{2, 200, 200, 1}, {}, {}},
        {2, "A_REAL/COOK", {}, {FOURCCMap(MAKEFOURCC('C', 'O', 'O', 'K'))}, {18}},
        {17, "S_TEXT/ASCII", {}, {GUID_NULL}, {0}},
        {17,
         "S_TEXT/UTF8",
         Bytes{1, 2},
         {GUID{0x87C0B230, 0x03A8, 0x4FDF, {0x80, 0x10, 0xB2, 0x7A, 0x58, 0x48, 0x20, 0x0D}}},
         {522}},
        {17, "S_KATE", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + std::string(" ") + std::to_string(c.cp.size()));
        TrackEntry t = track(c.type, c.id);
        std::vector<CMediaType> mts = MatroskaTypes::BuildTrackTypes(t, c.cp);
        // The counts have to agree before the loop indexes the expected lists by i.
        ASSERT_EQ(mts.size(), c.subtypes.size());
        for (size_t i = 0; i < mts.size(); i++) {
            EXPECT_EQ(mts[i].subtype, c.subtypes[i]) << i;
            EXPECT_EQ(mts[i].cbFormat, c.formatSizes[i]) << i;
            // Subtitle tracks with an empty CodecPrivate are left out because the plain ASCII case
            // expects GUID_NULL and no format block at all.
            if (c.type == 17 && c.cp.size()) {
                EXPECT_EQ(mts[i].majortype, subtitle);
                EXPECT_EQ(mts[i].formattype, subtitleInfo);
            }
        }
    }
    // AVC: the sequence header holds both parameter sets with their lengths.
    TrackEntry t = track(1, "V_MPEG4/ISO/AVC");
    std::vector<CMediaType> mts = MatroskaTypes::BuildTrackTypes(t, avc);
    ASSERT_EQ(mts.size(), 1u);
    // The sequence header starts at offset 132 of the format block. It keeps the length fields but
    // drops the count byte between the two sets, so the second part starts at 29 in the source and
    // not at 28.
    EXPECT_EQ(memcmp(mts[0].pbFormat + 132, avc.data() + 6, 22), 0);
    EXPECT_EQ(memcmp(mts[0].pbFormat + 132 + 22, avc.data() + 29, 6), 0);
    // SBR: the doubled rate first.
    t = track(2, "A_AAC/MPEG4/LC/SBR");
    mts = MatroskaTypes::BuildTrackTypes(t, {});
    ASSERT_EQ(mts.size(), 2u);
    // A decoder that knows SBR takes the first type, at 2 * 22050 Hz with 5 bytes of extra data;
    // one that does not can fall back to the core rate with 2. Both blocks are 23 bytes long, so
    // cbSize is what tells them apart.
    EXPECT_EQ(reinterpret_cast<WAVEFORMATEX*>(mts[0].pbFormat)->nSamplesPerSec, 44100u);
    EXPECT_EQ(reinterpret_cast<WAVEFORMATEX*>(mts[0].pbFormat)->cbSize, 5);
    EXPECT_EQ(reinterpret_cast<WAVEFORMATEX*>(mts[1].pbFormat)->nSamplesPerSec, 22050u);
    EXPECT_EQ(reinterpret_cast<WAVEFORMATEX*>(mts[1].pbFormat)->cbSize, 2);
    // Display size: a VideoInfo2 type with the aspect before the VideoInfo one.
    t = track(1, "V_MS/VFW/FOURCC");
    t.video.displayWidth = 16;
    t.video.displayHeight = 9;
    mts = MatroskaTypes::BuildTrackTypes(t, BitmapHeader(64, 48, "XVID"));
    ASSERT_EQ(mts.size(), 2u);
    EXPECT_EQ(mts[0].formattype, FORMAT_VideoInfo2);
    EXPECT_EQ(mts[0].cbFormat, 112u);
    EXPECT_EQ(reinterpret_cast<VIDEOINFOHEADER2*>(mts[0].pbFormat)->dwPictAspectRatioX, 16u);
    EXPECT_EQ(reinterpret_cast<VIDEOINFOHEADER2*>(mts[0].pbFormat)->bmiHeader.biWidth, 64);
    EXPECT_EQ(mts[1].formattype, FORMAT_VideoInfo);
}

// Plays files made by real encoders from open to end. The VP9 clips are expected to fail at Load,
// in line with the table above, where V_VP9 yields no media type.
TEST(MatroskaSplitter, EncoderClips)
{
    ComScope com;
    struct Case {
        const wchar_t* clip;
        HRESULT load;
        size_t pins;
    } cases[] = {{L"h264_aac.mkv", S_OK, 2},    {L"h264_aac_nocues.mkv", S_OK, 2}, {L"subs_font.mkv", S_OK, 3},
                 {L"vp9_opus.webm", E_FAIL, 0}, {L"vp9_opus.mkv", E_FAIL, 0},      {L"mp3.mka", S_OK, 1},
                 {L"mp2.mka", S_OK, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip);
        std::wstring path = MkvFixture(c.clip);
        ASSERT_FALSE(path.empty());
        Rig rig;
        ASSERT_EQ(rig.Load(path), c.load);
        if (FAILED(c.load))
            continue;
        ASSERT_EQ(rig.filter->OutputPinCount(), c.pins);
        rig.Connect();
        long code = 0;
        ASSERT_EQ(rig.graph.RunToCompletion(30000, &code), S_OK);
        EXPECT_EQ(code, EC_COMPLETE);
        for (RecordingSink* sink : rig.sinks) {
            std::vector<SinkEvent> samples = SamplesAfterLastSegment(sink);
            EXPECT_FALSE(samples.empty());
            // Timestamps follow the display order while samples arrive in decoding order, so a
            // start may lie up to 200 ms (2000000 units) before the one ahead of it.
            for (size_t i = 1; i < samples.size(); i++)
                EXPECT_LE(samples[i - 1].start, samples[i].start + 2000000) << i;  // B-frames reorder a little
        }
        if (std::wstring(c.clip) == L"h264_aac.mkv") {
            EXPECT_EQ(rig.sinks[0]->ConnectedType().subtype, FOURCCMap(MAKEFOURCC('A', 'V', 'C', '1')));
            EXPECT_EQ(rig.sinks[1]->ConnectedType().subtype, FOURCCMap(0xFF));
            EXPECT_EQ(SamplesAfterLastSegment(rig.sinks[0]).size(), 50u);
            EXPECT_EQ(PinName(rig.Filter(), 1), L"German, Commentary (Audio01)");
        }
        if (std::wstring(c.clip) == L"subs_font.mkv") {
            EXPECT_EQ(rig.filter->Fonts().InstalledCount(), 1u);
            EXPECT_EQ(rig.filter->GetResourceCount(), 1u);
            std::vector<SinkEvent> lines = SamplesAfterLastSegment(rig.sinks[1]);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].start, 2000000);
            EXPECT_EQ(lines[0].stop, 9000000);
        }
    }
}

// Runs the same clip through both forms of the filter: the source, created from the class table
// and loading the path itself, and the splitter connected behind the system's file reader. Each
// must report its own class id.
TEST(MatroskaSplitter, ClassTableAndSplitterForm)
{
    ComScope com;
    IBaseFilter* source = CreateFromTable(CLSID_MorvaMkvSource);
    ASSERT_NE(source, nullptr);
    CLSID clsid = {};
    source->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_MorvaMkvSource);
    IFileSourceFilter* fs = nullptr;
    ASSERT_EQ(source->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs)), S_OK);
    ASSERT_EQ(fs->Load(MkvFixture(L"mp3.mka").c_str(), nullptr), S_OK);
    fs->Release();
    RecordingSink* sink = RecordingSink::Create();
    RunReport r = RunChain({source}, sink, 20000);
    EXPECT_EQ(r.code, EC_COMPLETE);
    EXPECT_GT(r.Samples().size(), 10u);
    sink->Release();
    source->Release();

    // The splitter form behind the system's file source.
    IBaseFilter* reader = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_AsyncReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&reader)),
              S_OK);
    reader->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs));
    ASSERT_EQ(fs->Load(MkvFixture(L"mp3.mka").c_str(), nullptr), S_OK);
    fs->Release();
    HRESULT hr = S_OK;
    auto* splitter = new CMatroskaSplitterFilter(nullptr, &hr);
    // The object is created with a reference count of zero, so this takes the first reference;
    // without it the graph's last release would delete the filter while the test still uses it.
    // The matching release is at the end.
    splitter->NonDelegatingAddRef();
    splitter->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_MorvaMkvSplitter);
    sink = RecordingSink::Create();
    r = RunChain({reader, static_cast<IBaseFilter*>(splitter)}, sink, 20000);
    EXPECT_EQ(r.connect, S_OK);
    EXPECT_EQ(r.code, EC_COMPLETE);
    EXPECT_GT(r.Samples().size(), 10u);
    sink->Release();
    splitter->NonDelegatingRelease();
    reader->Release();
}

// Opens copies that are cut short or have single bits flipped. Either outcome of Load is accepted,
// but a copy that opens must also run to an end within the time limit.
TEST(MatroskaSplitter, DamagedCopiesOpenOrFailCleanly)
{
    HANDLE h = CreateFileW(MkvFixture(L"h264_aac.mkv").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    Bytes clip(GetFileSize(h, nullptr));
    DWORD got = 0;
    ReadFile(h, clip.data(), DWORD(clip.size()), &got, nullptr);
    CloseHandle(h);

    TempDir dir;
    std::vector<Bytes> copies;
    for (size_t cut : {size_t(10), size_t(60), size_t(300), clip.size() / 3, clip.size() - 200})
        copies.emplace_back(clip.begin(), clip.begin() + ptrdiff_t(cut));
    // A fixed seed and a simple generator make the same damage on every run, so a failing index
    // can be reproduced.
    uint32_t seed = 12345;
    for (int i = 0; i < 12; i++) {
        Bytes c = clip;
        // Damage grows with the copy: one flip for the first, 34 for the twelfth. Odd flips land
        // anywhere in the file, even ones in its first 4096 bytes.
        for (int k = 0; k < 1 + i * 3; k++) {
            seed = seed * 1103515245 + 12345;
            // The head is where most of the structure is; hit it more often.
            size_t at = (seed >> 8) % (k % 2 ? c.size() : std::min<size_t>(c.size(), 4096));
            c[at] ^= BYTE(1 << ((seed >> 4) & 7));
        }
        copies.push_back(c);
    }
    int opened = 0;
    for (size_t i = 0; i < copies.size(); i++) {
        SCOPED_TRACE(i);
        Rig rig;
        std::wstring name = L"damaged" + std::to_wstring(i) + L".mkv";
        if (FAILED(rig.Load(dir.Write(name.c_str(), copies[i]))))
            continue;
        opened++;
        rig.Connect();
        long code = 0;
        EXPECT_EQ(rig.graph.RunToCompletion(20000, &code), S_OK);
    }
    // Guards against the test passing with nothing played because every copy was refused.
    EXPECT_GT(opened, 0);
}

// Puts a decoder behind the source to show that the media types and frames are usable, not just
// consistent with themselves.
TEST(MatroskaSplitter, PlaysThroughWineDecodersToTheEnd)
{
    ComScope com;
    const CLSID kMpegAudioDecoder = {0x4A2286E0, 0x7BEF, 0x11CE, {0x9B, 0xD9, 0x00, 0x00, 0xE2, 0x02, 0x59, 0x9C}};
    const CLSID kMp3Decoder = {0x38BE3000, 0xDBF4, 0x11D0, {0x86, 0x0E, 0x00, 0xA0, 0x24, 0xCF, 0xEF, 0x6D}};
    struct Case {
        const wchar_t* clip;
        CLSID decoder;
    } cases[] = {{L"mp2.mka", kMpegAudioDecoder}, {L"mp3.mka", kMp3Decoder}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip);
        IBaseFilter* decoder = nullptr;
        ASSERT_EQ(CoCreateInstance(c.decoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(&decoder)),
                  S_OK);
        HRESULT hr = S_OK;
        auto* source = new CMatroskaSourceFilter(nullptr, &hr);
        source->NonDelegatingAddRef();
        IFileSourceFilter* fs = nullptr;
        source->NonDelegatingQueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs));
        ASSERT_EQ(fs->Load(MkvFixture(c.clip).c_str(), nullptr), S_OK);
        fs->Release();
        RecordingSink* sink = RecordingSink::Create();
        RunReport r = RunChain({static_cast<IBaseFilter*>(source), decoder}, sink, 30000);
        EXPECT_EQ(r.connect, S_OK);
        EXPECT_EQ(r.code, EC_COMPLETE);
        std::vector<SinkEvent> samples = r.Samples();
        EXPECT_EQ(sink->ConnectedType().subtype, MEDIASUBTYPE_PCM);
        if (samples.empty()) {
            ADD_FAILURE() << "nothing decoded";
            continue;
        }
        // Two seconds of 44.1 kHz 16-bit mono, give or take the decoders' first and last frames.
        long bytes = 0;
        for (const SinkEvent& e : samples)
            bytes += e.size;
        // The exact figure is 2 * 44100 * 2 = 176400 bytes. The tolerance is a tenth of one
        // second, 8820 bytes, or 5 percent of the whole.
        EXPECT_NEAR(double(bytes), 2 * 44100 * 2, 44100 * 2 * 0.1);
        EXPECT_GE(samples.back().start, 18000000);
        sink->Release();
        source->NonDelegatingRelease();
        decoder->Release();
    }
}

TEST(MatroskaSplitter, CutCopiesEndTheirStream)
{
    // An encoder clip cut at twenty points: a copy opens and plays what it holds to the end of
    // its stream, or is refused. None waits for the rest of a file that no one writes.
    const Bytes clip = vaz::dshow::testkit::ReadWholeFile(MkvFixture(L"h264_aac.mkv"));
    ASSERT_FALSE(clip.empty());
    TempDir dir;
    int played = 0;
    for (int k = 1; k <= 20; k++) {
        // With k from 1 to 20 over 21 the cut is never empty and never the full file; a clip of
        // 21000 bytes would be cut at 1000, 2000 and so on to 20000.
        const size_t cut = clip.size() * size_t(k) / 21;
        SCOPED_TRACE(cut);
        Rig rig;
        // WriteOld gives the file an old time stamp, so the filter does not take it for one still
        // being written. The name is reused each round, which works because the previous rig has
        // been destroyed and has let go of the file.
        if (FAILED(rig.Load(dir.WriteOld(L"cut.mkv", Bytes(clip.begin(), clip.begin() + ptrdiff_t(cut))))))
            continue;
        rig.Connect();
        long code = 0;
        EXPECT_EQ(rig.graph.RunToCompletion(15000, &code), S_OK);
        EXPECT_EQ(code, EC_COMPLETE);
        played++;
    }
    EXPECT_GE(played, 15);
    // Written a moment ago: it might still grow, so its end is waited for a few seconds only.
    Rig fresh;
    ASSERT_EQ(fresh.Load(dir.Write(L"fresh.mkv", Bytes(clip.begin(), clip.begin() + ptrdiff_t(clip.size() / 2)))), S_OK);
    fresh.Connect();
    long code = 0;
    EXPECT_EQ(fresh.graph.RunToCompletion(15000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
}

// A run without blocks has to finish on both routes: end of stream at every sink, and an error
// event in the graph.
TEST(MatroskaSplitter, FilesWithoutClustersEndTheirRun)
{
    // Tracks but no cluster (what a burst over the first cluster's header leaves): it opens,
    // and the run must still end, not wait for blocks that never come.
    // Every pin ends its stream, so each renderer finishes; the graph hears the error too.
    FileSpec f;
    f.cues = false;
    f.tracks.push_back(Video());
    f.tracks.push_back(Audio(2, "A_MPEG/L3"));
    TempDir dir;
    Rig rig;
    ASSERT_EQ(rig.Load(dir.WriteOld(L"noclusters.mkv", Write(f).bytes)), S_OK);
    rig.Connect();
    ASSERT_EQ(rig.sinks.size(), 2u);
    // Started with Run and not RunToCompletion, because two different events must be collected
    // here and not just the first.
    ASSERT_EQ(rig.graph.Run(), S_OK);
    for (RecordingSink* sink : rig.sinks)
        EXPECT_TRUE(sink->WaitForEndOfStream(10000));
    bool complete = false, aborted = false;
    // Completion and the error may arrive in either order, so the loop notes what it sees and
    // stops once it has both. Three rounds bound the wait if one of them never comes.
    for (int i = 0; i < 3 && !(complete && aborted); i++) {
        long code = 0;
        const HRESULT hr = rig.graph.WaitForCompletion(10000, &code);
        complete = complete || code == EC_COMPLETE;
        if (code == EC_ERRORABORT) {
            aborted = true;
            EXPECT_EQ(hr, VFW_E_INVALID_FILE_FORMAT);
        }
    }
    EXPECT_TRUE(complete);
    EXPECT_TRUE(aborted);
}

namespace {
// A small file made for tag reading: a Tags element of nested simple tags before one cluster
// of MP3 frames, under 700 bytes.
Bytes TagHeavyFile()
{
    Bytes tags;
    // Six tags, each a simple tag with another nested inside. Names alternate between ARTIST and
    // TITLE, target levels run 50, 40, 30 and repeat, and the nested strings grow from 3 to 8
    // bytes, so element sizes vary throughout.
    for (int i = 0; i < 6; i++) {
        Bytes nested = Cat({Str(0x45A3, "PART"), Str(0x4487, std::string(3 + i, 'p'))});
        Bytes simple = Cat({Str(0x45A3, i % 2 ? "TITLE" : "ARTIST"), Str(0x447A, "und"), Str(0x4487, "tag value"),
                            El(0x67C8, nested)});
        tags = Cat({tags, El(0x7373, Cat({El(0x63C0, UInt(0x68CA, 50 - 10 * (i % 3))), El(0x67C8, simple)}))});
    }
    Bytes frame = {0xFF, 0xFB, 0x90, 0x64};
    frame.resize(60, 0x55);
    Bytes cluster = UInt(0xE7, 0);
    for (int k = 0; k < 3; k++) {
        BlockSpec b;
        // An MP3 frame of 1152 samples at 44100 Hz lasts about 26 ms. Three of them give the 78 ms
        // written as the duration below.
        b.time = int16_t(k * 26);
        b.frames = {frame};
        cluster = Cat({cluster, BlockElement(b)});
    }
    const Bytes ebml = El(0x1A45DFA3, Cat({UInt(0x4286, 1), UInt(0x42F7, 1), UInt(0x42F2, 4), UInt(0x42F3, 8),
                                           Str(0x4282, "matroska"), UInt(0x4287, 4), UInt(0x4285, 2)}));
    const Bytes info = El(0x1549A966, Cat({UInt(0x2AD7B1, 1000000), Float(0x4489, 78.0)}));
    const Bytes track = El(0x1654AE6B, El(0xAE, Cat({UInt(0xD7, 1), UInt(0x73C5, 1), UInt(0x83, 2),
                                                      Str(0x86, "A_MPEG/L3"),
                                                      El(0xE1, Cat({Float(0xB5, 44100.0), UInt(0x9F, 2)}))})));
    // The tags stand ahead of the cluster, so a reader that walks the segment in order has to get
    // through them, damaged or not, before it finds any block.
    return Cat({ebml, El(0x18538067, Cat({info, track, El(0x1254C367, tags), El(0x1F43B675, cluster)}))});
}

// Opens the file on a thread of its own; false when that does not return within the limit
// (the thread is left behind rather than the test hanging).
bool LoadReturns(const std::wstring& path, DWORD limitMs, HRESULT* hr)
{
    struct Job {
        std::wstring path;
        HRESULT hr = E_PENDING;
    };
    // The job is on the heap because both threads use it and the new one may outlive this call.
    auto* job = new Job{path};
    HANDLE t = CreateThread(
        nullptr, 0,
        [](void* arg) -> DWORD {
            auto* j = static_cast<Job*>(arg);
            // COM is initialized per thread, so the new thread needs its own call. The filter is
            // released before CoUninitialize so that none of its COM use comes after it.
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            HRESULT made = S_OK;
            auto* filter = new CMatroskaSourceFilter(nullptr, &made);
            filter->NonDelegatingAddRef();
            IFileSourceFilter* fs = nullptr;
            filter->NonDelegatingQueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs));
            j->hr = fs ? fs->Load(j->path.c_str(), nullptr) : E_NOINTERFACE;
            if (fs)
                fs->Release();
            filter->NonDelegatingRelease();
            CoUninitialize();
            return 0;
        },
        job, 0, nullptr);
    const bool returned = WaitForSingleObject(t, limitMs) == WAIT_OBJECT_0;
    // Closing the handle does not stop the thread; it just gives up this side's reference to it.
    CloseHandle(t);
    // On a timeout the job is deliberately not deleted, since the thread may still write its
    // result there. hr is left untouched as well.
    if (!returned)
        return false;
    *hr = job->hr;
    delete job;
    return true;
}
}  // namespace

TEST(MatroskaSplitter, TagHeavyFilesOpenAndEnd)
{
    const Bytes file = TagHeavyFile();
    // The size bounds the work below, which grows with every byte: at 699 bytes there are 700 cuts
    // and 466 altered copies, each opened on its own thread.
    ASSERT_LT(file.size(), 700u);
    TempDir dir;
    {
        Rig rig;
        ASSERT_EQ(rig.Load(dir.WriteOld(L"tags.mkv", file)), S_OK);
        rig.Connect();
        long code = 0;
        EXPECT_EQ(rig.graph.RunToCompletion(10000, &code), S_OK);
        EXPECT_EQ(code, EC_COMPLETE);
    }
    // Every cut, and every third byte changed to values that break sizes (all ones, the
    // first byte of an eight-byte size): each open returns.
    for (size_t n = 0; n <= file.size(); n++) {
        // n runs up to and including the size, so the cuts go from an empty file to the complete
        // one. The altered copies need a byte at n and skip that last round.
        std::vector<Bytes> copies = {Bytes(file.begin(), file.begin() + ptrdiff_t(n))};
        if (n < file.size() && n % 3 == 0)
            for (BYTE v : {BYTE(0xFF), BYTE(0x01)}) {
                copies.push_back(file);
                copies.back()[n] = v;
            }
        for (const Bytes& copy : copies) {
            HRESULT hr = S_OK;
            // The result of the open does not matter, just that it comes back within 10 seconds.
            // The test stops at the first hang, as the thread left behind may still hold the file
            // that the next round would rewrite.
            ASSERT_TRUE(LoadReturns(dir.WriteOld(L"tags_damaged.mkv", copy), 10000, &hr)) << n;
        }
    }
}
