// The Matroska file reader on files written by the test-side EBML writer:
// head reading, refusals, defaults, value readings, lacing and content decoding.
#include "splitters/matroska/matroska_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "splitters/matroska/testing/counting_reader.h"
#include "splitters/matroska/testing/ebml_writer.h"
#include "splitters/testing/temp_dir.h"

using namespace mkvtest;
using MatroskaReader::CMatroskaFile;
using testing_support::TempDir;

namespace {
// The default number 1 matches the track number that SmallFile gives its blocks, so a file made
// from this track has blocks that belong to it.
TrackSpec VideoTrack(uint64_t number = 1)
{
    TrackSpec t;
    t.number = number;
    t.codecPrivate = BitmapHeader(64, 48, "XVID");
    t.extra = VideoElement(64, 48);
    return t;
}

// A file of one video track whose clusters last one second each. SmallFile(3) has a duration of
// 3000 and clusters at 0, 1000 and 2000; SmallFile(0) has the track but no cluster, which is the
// base for tests that add their own block.
FileSpec SmallFile(int clusters = 3)
{
    FileSpec f;
    f.duration = clusters * 1000.0;
    f.tracks.push_back(VideoTrack());
    for (int i = 0; i < clusters; i++) {
        ClusterSpec c;
        c.timecode = uint64_t(i) * 1000;
        // Block times are relative to their cluster: k = 2 in the cluster at 1000 stands for 1500.
        // The first of the four blocks is the key frame, and each one is filled with its own k.
        for (int k = 0; k < 4; k++)
            c.blocks.push_back({1, int16_t(k * 250), k == 0, {Bytes(20, BYTE(k))}});
        f.clusters.push_back(c);
    }
    return f;
}

// Opens the bytes as a file; the reader and file live as long as this.
struct Opened {
    // Tests that keep two files open in one directory pass different names, so the second write
    // does not replace the first file.
    Opened(const TempDir& dir, const Bytes& bytes, const wchar_t* name = L"t.mkv") : reader(dir.Write(name, bytes))
    {
        file = std::make_unique<CMatroskaFile>(&reader, &hr);
    }
    CountingReader reader;
    // Starts as a failure, and is initialised before the constructor body hands its address to
    // CMatroskaFile.
    HRESULT hr = E_FAIL;
    // Declared after the reader, so it is destroyed first, while the reader it was given still
    // exists.
    std::unique_ptr<CMatroskaFile> file;
};

// compressBound gives the room for the worst case; compress then overwrites n with the real
// length, and the resize trims the buffer to it.
Bytes Deflate(const Bytes& in)
{
    uLongf n = compressBound(uLong(in.size()));
    Bytes out(n);
    compress(out.data(), &n, in.data(), uLong(in.size()));
    out.resize(n);
    return out;
}

// A zlib stream of count zero bytes, made without holding them.
Bytes DeflateZeros(size_t count)
{
    z_stream z = {};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const Bytes zeros(1 << 20, 0);
    Bytes out;
    BYTE chunk[1 << 16];
    // The condition is left out so that the round with Z_FINISH is run even for a count of 0. For
    // 300 MiB the loop makes 300 rounds of 1 MiB, each from the same block of zeros.
    for (size_t left = count;;) {
        const size_t take = std::min(left, zeros.size());
        z.next_in = const_cast<BYTE*>(zeros.data());
        z.avail_in = uInt(take);
        left -= take;
        // Z_FINISH goes with the last piece only; without it the stream would lack its end and its
        // checksum.
        const int flush = left ? Z_NO_FLUSH : Z_FINISH;
        // A full chunk means that deflate may hold more output, so it is called again until it
        // leaves room in the chunk.
        do {
            z.next_out = chunk;
            z.avail_out = sizeof(chunk);
            deflate(&z, flush);
            out.insert(out.end(), chunk, chunk + (sizeof(chunk) - z.avail_out));
        } while (z.avail_out == 0);
        if (!left)
            break;
    }
    deflateEnd(&z);
    return out;
}

// Reads the one block of the file's first cluster.
HRESULT ReadOnlyBlock(CMatroskaFile& f, MatroskaReader::BlockGroup& g)
{
    // Goes down one level at a time from the root. A level that is missing leaves the following
    // pointers null, and the result is E_FAIL before g is touched.
    MatroskaReader::ElementCursor root(&f, nullptr);
    auto seg = root.OpenChild(MatroskaReader::Id::Segment, true);
    auto cluster = seg ? seg->OpenChild(MatroskaReader::Id::Cluster, true) : nullptr;
    auto block = cluster ? cluster->FirstBlock() : nullptr;
    if (!block)
        return E_FAIL;
    return f.ReadBlockGroup(*block, g);
}
}  // namespace

TEST(MatroskaFile, HeadIsReadWithDefaults)
{
    TempDir dir;
    FileSpec plan = SmallFile();
    plan.title = "Title";
    TrackSpec audio;
    audio.number = 2;
    audio.type = 2;
    audio.codecId = "A_MPEG/L3";
    // The Audio element is present but empty, so the 8000 Hz and the single channel expected below
    // can only come from defaults.
    audio.extra = El(0xE1, Bytes());  // Audio without rate or channels
    plan.tracks.push_back(audio);
    Opened o(dir, Write(plan).bytes);
    ASSERT_EQ(o.hr, S_OK);
    const auto& seg = o.file->m_segment;
    ASSERT_EQ(seg.tracks.size(), 1u);
    ASSERT_EQ(seg.tracks[0].entries.size(), 2u);
    const auto& v = seg.tracks[0].entries[0];
    EXPECT_EQ(v.CodecId(), "V_MS/VFW/FOURCC");
    EXPECT_EQ(v.video.pixelWidth.Value(), 64u);
    EXPECT_TRUE(v.flagDefault.IsSet());
    EXPECT_EQ(v.flagDefault.Value(), 1u);
    const auto& a = seg.tracks[0].entries[1];
    EXPECT_DOUBLE_EQ(a.audio.samplingFrequency.Value(), 8000.0);
    EXPECT_EQ(a.audio.channels.Value(), 1u);
    EXPECT_EQ(seg.info.timecodeScale.Value(), 1000000u);
    // Three clusters of 1000 each, as SmallFile planned them; the value is in timecode units, not
    // yet in reference time.
    EXPECT_DOUBLE_EQ(seg.info.duration.Value(), 3000.0);
    EXPECT_STREQ(seg.info.title, L"Title");
    ASSERT_EQ(seg.cues.size(), 1u);
    // One cue point for each of the three clusters.
    EXPECT_EQ(seg.cues[0].points.size(), 3u);
    EXPECT_FALSE(o.file->m_noCues);
    EXPECT_EQ(o.file->MasterTrackNumber(), 1u);
    // With a scale of 1000000 ns, timecode 1000 is one second, which is 10000000 units of 100 ns.
    EXPECT_EQ(o.file->ToReferenceTime(1000), 10000000);
}

TEST(MatroskaFile, RefusesOtherDocumentsAndVersions)
{
    TempDir dir;
    // Read versions 1 and 2 are accepted and 3 is refused. The type must match as a whole:
    // "matroskax" would pass a comparison that looked at the first eight characters only.
    struct Case {
        const char* docType;
        uint64_t readVersion;
        HRESULT want;
    } cases[] = {{"matroska", 2, S_OK},
                 {"matroska", 1, S_OK},
                 {"matroska", 3, E_FAIL},
                 {"webm", 2, E_FAIL},
                 {"matroskax", 2, E_FAIL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.docType) + " " + std::to_string(c.readVersion));
        FileSpec plan = SmallFile(1);
        plan.docType = c.docType;
        plan.docTypeReadVersion = c.readVersion;
        Opened o(dir, Write(plan).bytes);
        EXPECT_EQ(o.hr, c.want);
    }
    Bytes notEbml = Write(SmallFile(1)).bytes;
    // The EBML header ID begins with 0x1A. 0x1B still announces a four-byte ID, so the reader
    // meets a well-formed ID that is the wrong one.
    notEbml[0] = 0x1B;
    EXPECT_EQ(Opened(dir, notEbml).hr, E_FAIL);
    // An empty file has no header at all and must fail in the same way.
    EXPECT_EQ(Opened(dir, Bytes()).hr, E_FAIL);
}

TEST(MatroskaFile, IndexedElementsBehindClustersAreFoundWithoutWalkingClusters)
{
    TempDir dir;
    FileSpec plan = SmallFile(3);
    plan.chapters = ChaptersElement(ChapterAtom(11, 0, "A"));
    plan.attachments = AttachmentsElement("a.bin", "application/octet-stream", Bytes(10, 7));
    plan.tracksAfterClusters = true;  // found through the SeekHead
    Opened o(dir, Write(plan).bytes);
    ASSERT_EQ(o.hr, S_OK);
    const auto& seg = o.file->m_segment;
    EXPECT_EQ(seg.tracks.size(), 1u);
    EXPECT_EQ(seg.cues.size(), 1u);
    ASSERT_EQ(seg.chapters.size(), 1u);
    ASSERT_EQ(seg.attachments.size(), 1u);
    // The size matches the ten bytes planned above, which shows that the attachment was reached
    // and its length read.
    EXPECT_EQ(seg.attachments[0].files[0].dataSize, 10);
    EXPECT_STREQ(seg.chapters[0].editions[0].atoms[0].displays[0].string, L"A");

    // Without a SeekHead the walk passes the clusters to reach Tracks, but gets no indexed elements.
    plan.seekHead = false;
    // The first file is still open in o, hence the other name.
    Opened walked(dir, Write(plan).bytes, L"w.mkv");
    ASSERT_EQ(walked.hr, S_OK);
    EXPECT_EQ(walked.file->m_segment.tracks.size(), 1u);
    // The chapters are still in the plan; they are absent here because nothing points to them, not
    // because they were not written.
    EXPECT_TRUE(walked.file->m_segment.chapters.empty());
}

// Guards the cost of opening. If each cluster were visited, the file with 3000 clusters would need
// thousands of reads more than the one with 4, far beyond the allowance of 8.
TEST(MatroskaFile, OpeningReadsAboutTheSameForLongAndShortFiles)
{
    TempDir dir;
    FileSpec shortSpec = SmallFile(4), longSpec = SmallFile(3000);
    Opened a(dir, Write(shortSpec).bytes, L"short.mkv");
    Opened b(dir, Write(longSpec).bytes, L"long.mkv");
    ASSERT_EQ(a.hr, S_OK);
    ASSERT_EQ(b.hr, S_OK);
    // Shows that the long file's cues were really read, so the low read count does not come from
    // skipping them.
    EXPECT_EQ(b.file->m_segment.cues[0].points.size(), 3000u);
    // The long file's cues are larger; everything else is read the same way.
    EXPECT_LE(b.reader.Reads(), a.reader.Reads() + 8) << a.reader.Reads();
}

TEST(MatroskaFile, MalformedElementsAreRefusedOrBounded)
{
    TempDir dir;
    // A TrackEntry whose size runs past Tracks, and a CodecPrivate that claims more than its entry.
    Bytes entry = Cat({UInt(0xD7, 1), UInt(0x83, 1), Str(0x86, "V_MPEG4/ISO/ASP")});
    // The declared size is 50 bytes more than the content. As this is the last entry in Tracks, it
    // reaches past the end of its parent.
    Bytes badEntry = Cat({IdBytes(0xAE), SizeBytes(entry.size() + 50), entry});
    // The header claims 1000 bytes but four follow, and the entry around it ends there.
    Bytes overrun = Cat({IdBytes(0x63A2), SizeBytes(1000), Bytes(4, 1)});
    // Number 2 tells this entry from the bad one, which carries number 1.
    Bytes okEntry = El(0xAE, Cat({UInt(0xD7, 2), UInt(0x83, 1), Str(0x86, "V_MPEG4/ISO/ASP"), overrun}));
    // The segment holds Info and Tracks alone, with no SeekHead, cues or clusters, and opening it
    // is still expected to succeed.
    Bytes head = Cat({El(0x1549A966, UInt(0x2AD7B1, 1000000)), El(0x1654AE6B, Cat({okEntry, badEntry}))});
    Bytes ebml = El(0x1A45DFA3, Cat({Str(0x4282, "matroska"), UInt(0x4285, 2)}));
    Bytes file = Cat({ebml, El(0x18538067, head)});
    Opened o(dir, file);
    ASSERT_EQ(o.hr, S_OK);
    ASSERT_EQ(o.file->m_segment.tracks.size(), 1u);
    const auto& entries = o.file->m_segment.tracks[0].entries;
    // The overlong entry is dropped while its neighbour stays. Within that neighbour the same rule
    // holds one level down: the overlong CodecPrivate reads as empty and the other fields survive.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].number.Value(), 2u);
    EXPECT_TRUE(entries[0].codecPrivate.empty());
}

TEST(MatroskaFile, ValueReadings)
{
    TempDir dir;
    // Each case puts one element into Info. Numbers are big-endian, so 01 00 is 256, and FF FE is
    // -2 because the sign is extended from two bytes; read as unsigned it would be 65534.
    struct Case {
        uint32_t id;
        Bytes data;
        bool set;
        double value;
    } cases[] = {
        {0x4489, Bytes{0x40, 0x49, 0x0F, 0xDB}, true, 3.14159274101257324},  // 4-byte float
        {0x4489, Bytes(10, 0), false, 0},                                    // 10-byte float: unset
        {0x4461, Bytes{0xFF, 0xFE}, true, -2},                               // signed, sign-extended
        {0x4461, Bytes(9, 1), false, 0},                                     // longer than 8: refused
        {0x2AD7B1, Bytes{0x01, 0x00}, true, 256},
        {0x2AD7B1, Bytes(9, 1), true, 1000000},  // refused: the default stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Bytes info = El(0x1549A966, El(c.id, c.data));
        // The header names the document type but no read version, and the file must open all the
        // same.
        Bytes file = Cat({El(0x1A45DFA3, Cat({Str(0x4282, "matroska")})), El(0x18538067, info)});
        Opened o(dir, file);
        ASSERT_EQ(o.hr, S_OK);
        const auto& i = o.file->m_segment.info;
        if (c.id == 0x4489) {
            EXPECT_EQ(i.duration.IsSet(), c.set);
            // An element that was refused and has no other value reads as 0, so the value can be
            // compared in the unset cases too.
            EXPECT_DOUBLE_EQ(i.duration.Value(), c.value);
        } else if (c.id == 0x4461) {
            EXPECT_EQ(i.dateUtc.IsSet(), c.set);
            EXPECT_EQ(double(i.dateUtc.Value()), c.value);
        } else {
            EXPECT_EQ(double(i.timecodeScale.Value()), c.value);
        }
    }
}

TEST(MatroskaFile, LacedBlocks)
{
    TempDir dir;
    // Fills each frame with its own value, 1, 2, 3 and so on, so frames that are swapped or cut at
    // the wrong offset fail the comparison of contents.
    auto frames = [](std::initializer_list<size_t> sizes) {
        std::vector<Bytes> out;
        BYTE v = 1;
        for (size_t s : sizes)
            out.push_back(Bytes(s, v++));
        return out;
    };
    // 256 is the largest lace: the count is stored less one in a single byte, here as 255.
    std::vector<Bytes> fixed256(256, Bytes(3, 9));
    // Xiph sizes are sums of bytes that end with one below 255: 600 is 255, 255, 90, and 255 needs
    // a closing 0. EBML lacing stores the first size and then differences, so 10, 30, 5 becomes
    // 10, +20, -25. In both, the last frame's size is not stored; it is what remains of the block.
    struct Case {
        const char* name;
        BlockSpec block;
        std::vector<size_t> want;
    } cases[] = {
        {"none", {1, 0, true, frames({17})}, {17}},
        {"xiph 255, 0, rest", {1, 0, true, frames({255, 0, 7}), Lacing::Xiph}, {255, 0, 7}},
        {"xiph 600, 2", {1, 0, true, frames({600, 2}), Lacing::Xiph}, {600, 2}},
        {"fixed 256 frames", {1, 0, true, fixed256, Lacing::Fixed}, std::vector<size_t>(256, 3)},
        {"ebml one frame", {1, 0, true, frames({40}), Lacing::Ebml}, {40}},
        {"ebml 10, 30, 5, 8", {1, 0, true, frames({10, 30, 5, 8}), Lacing::Ebml}, {10, 30, 5, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileSpec plan = SmallFile(0);
        ClusterSpec cl;
        cl.blocks.push_back(c.block);
        plan.clusters.push_back(cl);
        Opened o(dir, Write(plan).bytes);
        ASSERT_EQ(o.hr, S_OK);
        MatroskaReader::BlockGroup g;
        ASSERT_EQ(ReadOnlyBlock(*o.file, g), S_OK);
        ASSERT_EQ(g.block.frames.size(), c.want.size());
        for (size_t i = 0; i < c.want.size(); i++) {
            // Sizes are compared before contents so that a failure names the wrong length rather
            // than just unequal bytes.
            EXPECT_EQ(g.block.frames[i].size(), c.want[i]) << i;
            EXPECT_EQ(g.block.frames[i], c.block.frames[i]) << i;
        }
    }

    // Lace sizes that claim more than the block holds give no frames.
    FileSpec plan = SmallFile(0);
    ClusterSpec cl;
    // In order: track number 1, a zero timecode in two bytes, the flags for Xiph lacing, the frame
    // count less one, the claimed size, then the frame data.
    Bytes data = Cat({SizeBytes(1), Bytes{0, 0, 0x02, 1, 200, 1, 2, 3}});  // Xiph, 2 frames, first 200 of 4
    // The block is built by hand because its sizes must contradict its length; 0xA3 is the ID of a
    // SimpleBlock.
    cl.raw = El(0xA3, data);
    plan.clusters.push_back(cl);
    Opened o(dir, Write(plan).bytes);
    MatroskaReader::BlockGroup g;
    EXPECT_EQ(ReadOnlyBlock(*o.file, g), E_FAIL);
    EXPECT_TRUE(g.block.frames.empty());
}

TEST(MatroskaFile, SyncPointsOfBlockKinds)
{
    TempDir dir;
    // The expected sync equals the key flag for both kinds, though it is stored differently: a
    // SimpleBlock has a flag bit, while a BlockGroup is a key frame when it refers to no other
    // block.
    struct Case {
        bool simple, key, sync;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, true}, {false, false, false}};
    for (const Case& c : cases) {
        FileSpec plan = SmallFile(0);
        ClusterSpec cl;
        BlockSpec b{1, 0, c.key, {Bytes(5, 1)}};
        b.simple = c.simple;
        cl.blocks.push_back(b);
        plan.clusters.push_back(cl);
        Opened o(dir, Write(plan).bytes);
        MatroskaReader::BlockGroup g;
        ASSERT_EQ(ReadOnlyBlock(*o.file, g), S_OK);
        EXPECT_EQ(g.IsSyncPoint(), c.sync) << c.simple << c.key;
    }
}

TEST(MatroskaFile, ContentDecoding)
{
    TempDir dir;
    // A pattern that repeats every 13 bytes compresses well, yet is not constant, so misplaced
    // output shows in the comparison.
    const Bytes payload = [] {
        Bytes b(5000);
        for (size_t i = 0; i < b.size(); i++)
            b[i] = BYTE(i * 7 % 13);
        return b;
    }();
    const Bytes bomb = DeflateZeros(300u << 20);
    // scope is what the caller is decoding, and an encoding made for another scope leaves the data
    // alone and still succeeds. Where ok is false, want equals stored: a failed decoding must not
    // leave half-converted bytes behind.
    struct Case {
        const char* name;
        Bytes encodings;
        Bytes stored;
        uint64_t scope;
        bool ok;
        Bytes want;
    } cases[] = {
        {"zlib", CompressionEncoding(0), Deflate(payload), 1, true, payload},
        {"header stripping", CompressionEncoding(3, Bytes{0xAB, 0xCD}), Bytes{1, 2}, 1, true, Bytes{0xAB, 0xCD, 1, 2}},
        {"other scope untouched", CompressionEncoding(0, {}, 2), Bytes{1, 2}, 1, true, Bytes{1, 2}},
        {"broken zlib", CompressionEncoding(0), Bytes{1, 2, 3}, 1, false, Bytes{1, 2, 3}},
        // 300 KB that would inflate to 300 MB: refused, the stored bytes kept.
        {"zlib past the cap", CompressionEncoding(0), bomb, 1, false, bomb},
        {"unknown algorithm", CompressionEncoding(1), Bytes{1, 2}, 1, false, Bytes{1, 2}},
        {"encryption", El(0x6D80, El(0x6240, Cat({UInt(0x5033, 1), El(0x5035, UInt(0x47E1, 5))}))), Bytes{1}, 1, false,
         Bytes{1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileSpec plan = SmallFile(0);
        // Appended to the existing extra so that the track keeps its Video element.
        plan.tracks[0].extra = Cat({plan.tracks[0].extra, c.encodings});
        Opened o(dir, Write(plan).bytes);
        ASSERT_EQ(o.hr, S_OK);
        const auto& t = o.file->m_segment.tracks[0].entries[0];
        // DecodeContent works in place, so it gets a copy and the case stays as it was.
        Bytes data = c.stored;
        EXPECT_EQ(t.DecodeContent(data, c.scope), c.ok);
        EXPECT_EQ(data, c.want);
    }
}

TEST(MatroskaFile, DamagedClusterIsResynchronised)
{
    TempDir dir;
    FileSpec plan = SmallFile(3);
    Written w = Write(plan);
    // The second cluster's size byte becomes invalid (0x00).
    Bytes bytes = w.bytes;
    // The cluster ID takes four bytes, so offset 4 is the first size byte. The position of its
    // highest set bit gives the length of the size, and 0x00 has no such bit.
    bytes[size_t(w.clusterPos[1]) + 4] = 0x00;
    Opened o(dir, bytes);
    ASSERT_EQ(o.hr, S_OK);
    MatroskaReader::ElementCursor root(o.file.get(), nullptr);
    auto seg = root.OpenChild(MatroskaReader::Id::Segment, true);
    auto cluster = seg->OpenChild(MatroskaReader::Id::Cluster, true);
    ASSERT_TRUE(cluster);
    EXPECT_EQ(cluster->HeaderPos(), w.clusterPos[0]);
    ASSERT_TRUE(cluster->NextSibling(true));
    // From the first cluster the next one found is the third: the reader searches on past the
    // damaged header instead of ending the walk there.
    EXPECT_EQ(cluster->HeaderPos(), w.clusterPos[2]);
    EXPECT_FALSE(cluster->NextSibling(true));
}
