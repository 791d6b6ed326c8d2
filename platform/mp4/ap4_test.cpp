// The atom kit over movies written by the test writer: sample tables against
// what was written, 64-bit offsets, compressed headers, QuickTime sound
// regrouping, and damaged files that must fail cleanly.
#include <gtest/gtest.h>

#include "platform/mp4/ap4_entries.h"
#include "platform/mp4/ap4_file.h"
#include "platform/mp4/testing/mp4_writer.h"

using namespace mp4test;

namespace {
// Repeatable bytes that differ by seed: seed 1 gives 31, 38, 45 and so on. Since 31 is odd, no two
// seeds from 0 to 255 share a first byte, so data read from another sample's place shows up as a
// mismatch.
Bytes Pattern(size_t n, uint8_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; i++)
        b[i] = uint8_t(seed * 31 + i * 7);
    return b;
}

// Video with B-frame style composition offsets and a key frame every 4; audio in chunks of 3.
MovieSpec TwoTracks()
{
    MovieSpec m;
    TrackSpec v;
    v.id = 1;
    v.handler = "vide";
    v.timescale = 25;
    v.entry = VisualEntry("avc1", 64, 48, {Box("avcC", Bytes{1, 0x42, 0, 0x1E, 0xFF, 0xE0, 0})});
    // Sizes grow by 13 (100, 113, 126, ...), so a wrong sum of earlier sizes gives a wrong offset.
    // The other fields are duration, composition offset and sync flag.
    for (int i = 0; i < 20; i++)
        v.samples.push_back({Pattern(100 + i * 13, uint8_t(i)), 1, (i % 4) == 1 ? 2 : 0, i % 4 == 0});
    TrackSpec a;
    a.id = 2;
    a.handler = "soun";
    a.timescale = 22050;
    a.entry = SoundEntry("mp4a", 1, 16, 22050, {Esds(0x40, 5, Bytes{0x13, 0x88})});
    // 17 samples in chunks of 3 leave 2 for the last chunk, so the chunk size isn't the same
    // throughout.
    a.samplesPerChunk = 3;
    for (int i = 0; i < 17; i++)
        a.samples.push_back({Pattern(50 + i, uint8_t(100 + i)), 1024, 0, true});
    m.tracks = {v, a};
    return m;
}

struct Opened {
    explicit Opened(const Bytes& bytes) : stream(new AP4_MemoryByteStream(bytes))
    {
        file = std::make_unique<AP4_File>(*stream, AP4_DefaultAtomFactory::Instance);
    }
    ~Opened()
    {
        // The file goes first because it and its tracks use the stream; only then is the reference
        // taken at construction given back.
        file.reset();
        stream->Release();
    }
    AP4_Movie* Movie() const { return file->GetMovie(); }
    AP4_MemoryByteStream* stream;
    std::unique_ptr<AP4_File> file;
};

// An ASSERT that fails in here leaves only this helper; the calling test carries on with its next
// statement.
void ExpectSamplesAsWritten(const AP4_Track& t, const TrackSpec& plan)
{
    ASSERT_EQ(t.GetSampleCount(), plan.samples.size());
    // Decoding times aren't part of the plan; they are the running sum of the written durations.
    uint64_t dts = 0;
    for (AP4_Ordinal i = 0; i < t.GetSampleCount(); i++) {
        AP4_Sample s;
        AP4_DataBuffer d;
        ASSERT_EQ(t.ReadSample(i, s, d), AP4_SUCCESS) << i;
        const SampleSpec& w = plan.samples[i];
        EXPECT_EQ(Bytes(d.GetData(), d.GetData() + d.GetDataSize()), w.data) << i;
        EXPECT_EQ(s.GetDts(), dts) << i;
        EXPECT_EQ(s.GetCts(), dts + w.ctsOffset) << i;
        EXPECT_EQ(s.GetDuration(), w.duration) << i;
        // The plan gives a track one sample entry, number 1 in the file and index 0 here.
        EXPECT_EQ(s.GetDescriptionIndex(), 0u) << i;
        EXPECT_EQ(t.GetSampleTable().IsSync(i), w.sync) << i;
        dts += w.duration;
    }
}
}  // namespace

// The same two tracks are written in four layouts and have to read back the same from each, so a
// failure in one row points at the handling of that layout.
TEST(Mp4Kit, SampleTablesMatchWhatWasWrittenInEveryLayout)
{
    struct Case {
        const char* name;
        bool moovFirst, compress, co64;
    } cases[] = {{"movie header at the end", false, false, false},
                 {"movie header first", true, false, false},
                 {"64-bit chunk offsets", false, false, true},
                 {"compressed movie header", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovieSpec m = TwoTracks();
        m.moovFirst = c.moovFirst;
        m.compressMoov = c.compress;
        m.co64 = c.co64;
        Opened o(WriteMovie(m));
        ASSERT_NE(o.Movie(), nullptr);
        ASSERT_EQ(o.Movie()->GetTracks().size(), 2u);
        const AP4_Track& v = *o.Movie()->GetTrack(1);
        const AP4_Track& a = *o.Movie()->GetTrack(2);
        EXPECT_EQ(v.GetType(), AP4_Track::TYPE_VIDEO);
        EXPECT_EQ(a.GetType(), AP4_Track::TYPE_AUDIO);
        EXPECT_EQ(v.GetMediaTimeScale(), 25u);
        // 20 samples of duration 1 at 25 per second.
        EXPECT_EQ(v.GetDurationMs(), 800u);
        ExpectSamplesAsWritten(v, m.tracks[0]);
        ExpectSamplesAsWritten(a, m.tracks[1]);
        // The path resolves only if the track constructor has parsed the children of the visual
        // entry, past its fixed header.
        EXPECT_NE(v.GetTrakAtom()->FindChild("mdia/minf/stbl/stsd/avc1/avcC"), nullptr);
        // The cast keeps a null pointer null, and both null and the type tag are checked before a
        // member of the derived class is read.
        auto* d = static_cast<AP4_MpegAudioSampleDescription*>(a.GetSampleDescription(0));
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->GetType(), AP4_SampleDescription::TYPE_MPEG);
        EXPECT_EQ(d->GetObjectTypeId(), 0x40);
        EXPECT_EQ(d->GetDecoderInfo(), (Bytes{0x13, 0x88}));
        EXPECT_EQ(d->GetSampleRate(), 22050u);
        EXPECT_EQ(v.GetSampleDescription(0), nullptr);  // avc1: read directly by the splitter
    }
}

TEST(Mp4Kit, TimeLookupFindsTheSampleHoldingTheTime)
{
    Opened o(WriteMovie(TwoTracks()));
    const AP4_Track& v = *o.Movie()->GetTrack(1);
    struct {
        AP4_UI64 ms;
        // At 25 per second a sample lasts 40 ms, so 39 is still sample 0 and 40 is sample 1. 5000
        // ms is time 125, past the end, and gives the last sample, 19.
        AP4_Ordinal index;
    } cases[] = {{0, 0}, {39, 0}, {40, 1}, {399, 9}, {400, 10}, {799, 19}, {5000, 19}};
    for (auto c : cases) {
        // 99 is no valid index here, so a lookup that succeeds without writing its result is
        // caught.
        AP4_Ordinal i = 99;
        ASSERT_EQ(v.GetSampleIndexForTimeStampMs(c.ms, i), AP4_SUCCESS);
        EXPECT_EQ(i, c.index) << c.ms;
    }
}

TEST(Mp4Kit, OffsetsBeyondFourGigabytesStayWhole)
{
    MovieSpec m = TwoTracks();
    m.co64 = true;
    // 5 GiB doesn't fit in 32 bits, hence the 64-bit chunk offsets set above.
    m.offsetBias = 5ull << 30;
    Opened o(WriteMovie(m));
    ASSERT_NE(o.Movie(), nullptr);
    const AP4_Track& v = *o.Movie()->GetTrack(1);
    AP4_Sample s;
    ASSERT_EQ(v.GetSample(3, s), AP4_SUCCESS);
    // The bias plus the sizes of samples 0 to 2, 339 bytes, into the media data. An offset cut to
    // 32 bits at any point would differ.
    EXPECT_EQ(s.GetOffset(), MediaDataOffset(m) + m.offsetBias + 100 + 113 + 126);
    // Past the end of this small file: a refusal, never a wrapped read.
    AP4_DataBuffer d;
    // GetSample works from the tables alone and succeeds; ReadSample compares the offset with the
    // stream size and refuses.
    EXPECT_NE(v.ReadSample(3, s, d), AP4_SUCCESS);
}

TEST(Mp4Kit, CompressedHeaderOfAnotherKindGivesNoTracks)
{
    MovieSpec m = TwoTracks();
    m.compressMoov = true;
    Bytes bytes = WriteMovie(m);
    // Renames the compression tag in place; both tags have four letters, so no box size changes.
    // The movie object still exists but holds no tracks.
    for (size_t i = 0; i + 4 <= bytes.size(); i++)
        if (memcmp(&bytes[i], "zlib", 4) == 0)
            memcpy(&bytes[i], "lzma", 4);
    Opened o(bytes);
    ASSERT_NE(o.Movie(), nullptr);
    EXPECT_TRUE(o.Movie()->GetTracks().empty());
}

TEST(Mp4Kit, QuickTimeVersionOneSoundIsRegroupedIntoFrames)
{
    // Sample size 1 in the table, the real frames 4 (16-bit stereo) or 8 bytes (two per packet).
    struct Case {
        uint32_t perPacket, bytesPerFrame, perChunk;
        // Row 1 has one frame per packet, so sample 7 starts at 7 * 4. In row 2, 100 samples
        // become 50 packets, 5 to a chunk of 80 bytes; sample 7 is the third packet of the second
        // chunk, at 80 + 16. In row 3, 5 samples per chunk don't divide by 2, so RegroupSound
        // refuses and 100 samples of duration 1 remain.
        uint32_t count, duration, offsetOfSample7;
    } cases[] = {{1, 4, 10, 100, 1, 7 * 4}, {2, 8, 10, 50, 2, 80 + 2 * 8}, {2, 8, 5, 100, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perPacket << " per packet, " << c.perChunk << " per chunk");
        MovieSpec m;
        TrackSpec a;
        a.handler = "soun";
        a.timescale = 8000;
        a.entry = SoundEntry("twos", 2, 16, 8000, {}, 1, c.perPacket, c.bytesPerFrame);
        a.samplesPerChunk = c.perChunk;
        a.constantSize = true;
        // The table claims one byte per sample while the data written is bytesPerFrame long, the
        // mismatch that regrouping resolves.
        a.declaredSampleSize = 1;
        for (uint32_t i = 0; i < 100; i++)
            a.samples.push_back({Pattern(c.bytesPerFrame, uint8_t(i)), 1, 0, true});
        m.tracks = {a};
        Opened o(WriteMovie(m));
        const AP4_Track& t = *o.Movie()->GetTracks()[0];
        EXPECT_EQ(t.GetSampleCount(), c.count);
        AP4_Sample s;
        ASSERT_EQ(t.GetSample(7, s), AP4_SUCCESS);
        EXPECT_EQ(s.GetDuration(), c.duration);
        // An offset of 0 marks the row in which regrouping is refused.
        if (c.offsetOfSample7) {
            EXPECT_EQ(s.GetSize(), c.bytesPerFrame);
            EXPECT_EQ(s.GetOffset(), MediaDataOffset(m) + c.offsetOfSample7);
        } else {
            EXPECT_EQ(s.GetSize(), 1u);  // tables that do not allow it stay as they are
        }
    }
    // Frames of one byte per packet: every sample read back is the frame that was written.
    MovieSpec m;
    TrackSpec a;
    a.handler = "soun";
    a.timescale = 8000;
    // One sample per packet and 4 bytes per frame: the sample count stays at 30, so the track can
    // be compared with the plan sample by sample.
    a.entry = SoundEntry("twos", 2, 16, 8000, {}, 1, 1, 4);
    a.samplesPerChunk = 10;
    a.constantSize = true;
    a.declaredSampleSize = 1;
    for (uint32_t i = 0; i < 30; i++)
        a.samples.push_back({Pattern(4, uint8_t(i)), 1, 0, true});
    m.tracks = {a};
    Opened o(WriteMovie(m));
    ExpectSamplesAsWritten(*o.Movie()->GetTracks()[0], a);
}

TEST(Mp4Kit, HandlerTypesGiveTrackKinds)
{
    struct {
        const char* handler;
        AP4_Track::Type kind;
    } cases[] = {{"soun", AP4_Track::TYPE_AUDIO},  {"vide", AP4_Track::TYPE_VIDEO}, {"text", AP4_Track::TYPE_TEXT},
                 {"tx3g", AP4_Track::TYPE_TEXT},   {"subp", AP4_Track::TYPE_SUBP},  {"hint", AP4_Track::TYPE_HINT},
                 {"meta", AP4_Track::TYPE_UNKNOWN}};
    for (auto c : cases) {
        MovieSpec m = TwoTracks();
        // Only the video track is kept and only its handler changes, so the kind has to come from
        // the handler and not from the sample entry.
        m.tracks.resize(1);
        m.tracks[0].handler = c.handler;
        Opened o(WriteMovie(m));
        ASSERT_EQ(o.Movie()->GetTracks().size(), 1u);
        EXPECT_EQ(o.Movie()->GetTracks()[0]->GetType(), c.kind) << c.handler;
    }
}

TEST(Mp4Kit, CountsLargerThanTheirAtomAreRefusedBeforeAllocating)
{
    for (const char* table : {"stsz", "stco", "stsc", "stts"}) {
        SCOPED_TRACE(table);
        MovieSpec m = TwoTracks();
        Bytes bytes = WriteMovie(m);
        // The entry count of the first such table becomes huge.
        size_t at = 0;
        // Starts at 4 because a box type comes after its 4-byte size. The first match belongs to
        // the first track.
        for (size_t i = 4; i + 4 <= bytes.size(); i++)
            if (memcmp(&bytes[i], table, 4) == 0) {
                // Skips the type and the version and flags; "stsz" has its constant size before
                // the count, hence 4 more. These are the places where Build reads the counts.
                at = i + 4 + 4 + (std::string(table) == "stsz" ? 4 : 0);
                break;
            }
        ASSERT_NE(at, 0u);
        // Big-endian 0x7FFFFFF0, far more entries than the atom has bytes for.
        bytes[at] = 0x7F, bytes[at + 1] = 0xFF, bytes[at + 2] = 0xFF, bytes[at + 3] = 0xF0;
        Opened o(bytes);
        ASSERT_NE(o.Movie(), nullptr);
        if (std::string(table) == "stts") {
            // A time table beyond its atom is ignored; the track keeps its other tables.
            continue;
        }
        // Build fails, so the movie drops track 1. Track 2 has tables of its own and stays.
        EXPECT_EQ(o.Movie()->GetTrack(1), nullptr);
        EXPECT_NE(o.Movie()->GetTrack(2), nullptr);
    }
}

// Two kinds of damage: cuts through a movie with its header first, where the right outcome is
// known for each sample, and changed header bytes, where a movie may or may not open but a sample
// that reads has to lie inside the file.
TEST(Mp4Kit, DamagedFilesNeverCrash)
{
    // A sample that reads is one that lies inside the file, with as many bytes as it claims.
    auto expectSamplesInside = [](const Opened& o, size_t fileSize, AP4_Ordinal most) {
        // The cap matters because a damaged count can be enormous when the sample size is
        // constant, as no per-sample entries limit it then.
        for (const auto& t : o.Movie()->GetTracks())
            for (AP4_Ordinal i = 0; i < t->GetSampleCount() && i < most; i++) {
                AP4_Sample s;
                AP4_DataBuffer d;
                if (t->ReadSample(i, s, d) != AP4_SUCCESS)
                    continue;
                EXPECT_EQ(d.GetDataSize(), s.GetSize()) << i;
                EXPECT_LE(s.GetOffset() + s.GetSize(), fileSize) << i;
                AP4_Ordinal idx;
                // The result is ignored: on damaged tables the lookup may fail, but it has to
                // return.
                t->GetSampleIndexForTimeStampMs(i * 40, idx);
            }
    };
    // Every truncation of a movie whose header comes first: once the header is whole the movie
    // opens with both tracks, and exactly the samples written before the cut read.
    MovieSpec first = TwoTracks();
    first.moovFirst = true;
    const Bytes head = WriteMovie(first);
    {
        Opened whole(head);
        ASSERT_NE(whole.Movie(), nullptr);
    }
    size_t opened = 0, truncations = 0;
    // Cuts fall at 0, 7, 14 and so on, below the full length.
    for (size_t n = 0; n < head.size(); n += 7) {
        truncations++;
        Opened o(Bytes(head.begin(), head.begin() + n));
        if (!o.Movie())
            continue;
        opened++;
        ASSERT_EQ(o.Movie()->GetTracks().size(), 2u) << n;
        // Tracks come back in the order of their "trak" atoms, so counting along matches them with
        // the plan.
        size_t plan = 0;
        for (const auto& t : o.Movie()->GetTracks()) {
            const TrackSpec& written = first.tracks[plan++];
            ASSERT_EQ(t->GetSampleCount(), written.samples.size()) << n;
            for (AP4_Ordinal i = 0; i < t->GetSampleCount(); i++) {
                AP4_Sample s;
                AP4_DataBuffer d;
                const AP4_Result r = t->ReadSample(i, s, d);
                // ReadSample fills s from the tables before it checks the range, so offset and
                // size are usable even when the read is refused.
                const bool inside = s.GetOffset() + s.GetSize() <= n;
                EXPECT_EQ(r == AP4_SUCCESS, inside) << n << " " << i;
                if (r == AP4_SUCCESS)
                    EXPECT_EQ(Bytes(d.GetData(), d.GetData() + d.GetDataSize()), written.samples[i].data) << n << " " << i;
            }
        }
    }
    // The cuts inside the header fail, the rest open.
    EXPECT_GT(opened, 0u);
    EXPECT_LT(opened, truncations);

    // A byte flip at every position of the header of a movie whose header comes last.
    Bytes good = WriteMovie(TwoTracks());
    size_t moovAt = good.size() - 1;
    while (moovAt > 4 && memcmp(&good[moovAt], "moov", 4) != 0)
        moovAt--;
    ASSERT_GT(moovAt, 4u);
    // Starts at the 4-byte size in front of the type, so the size of the header box is damaged
    // too.
    for (size_t i = moovAt - 4; i < good.size(); i++) {
        Bytes bad = good;
        // A XOR with a nonzero value always changes the byte: 0x00 becomes 0xA5, for example.
        bad[i] ^= 0xA5;
        Opened o(bad);
        if (o.Movie())
            expectSamplesInside(o, bad.size(), 64);
    }
}

TEST(Mp4Kit, ChaptersAndTagsAreRead)
{
    MovieSpec m = TwoTracks();
    // Two chapters, so the reader has to step over the first title to reach the second. The start
    // value is expected back unscaled.
    m.udta = {Chpl({{0, "Intro"}, {5000000, "Main"}}), Meta({IlstItem(0xA96E616D, Bytes{'S', 'o', 'n', 'g'})})};
    Opened o(WriteMovie(m));
    std::vector<AP4_Chapter> c = AP4_ReadChpl(o.Movie()->GetMoovAtom()->FindChild("udta/chpl"));
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].start, 5000000u);
    EXPECT_EQ(c[1].title, "Main");
    std::vector<AP4_TagItem> tags = AP4_ReadIlst(o.Movie()->GetMoovAtom()->FindChild("udta/meta/ilst"));
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].type, 0xA96E616Du);
    EXPECT_EQ(tags[0].value, (Bytes{'S', 'o', 'n', 'g'}));
}
