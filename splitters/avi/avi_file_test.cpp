// The AVI parser on written files of every index layout, on the encoder's
// clip, and on damaged copies.
#include "splitters/avi/avi_file.h"

#include <gtest/gtest.h>

#include "platform/dshow/testkit/fixtures.h"
#include "splitters/avi/testing/avi_writer.h"
#include "splitters/base/async_file_reader.h"
#include "splitters/testing/spy_reader.h"
#include "splitters/testing/temp_dir.h"

using namespace avitest;
using testing_support::SpyReader;
using testing_support::TempDir;

namespace {
// The file parsed through a reader that records every read.
struct Opened {
    Opened(const std::wstring& path)
    {
        HRESULT hr = E_FAIL;
        reader = new CAsyncFileReader(path.c_str(), &hr);
        reader->NonDelegatingAddRef();
        reader->NonDelegatingQueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&inner));
        spy = std::make_unique<SpyReader>(inner);
        result = E_FAIL;
        file = std::make_unique<CAviFile>(spy.get(), &result);
    }
    ~Opened()
    {
        file.reset();
        spy.reset();
        inner->Release();
        reader->NonDelegatingRelease();
    }
    CAsyncFileReader* reader;
    IAsyncReader* inner = nullptr;
    std::unique_ptr<SpyReader> spy;
    HRESULT result;
    std::unique_ptr<CAviFile> file;
};

}  // namespace

TEST(AviFile, ChunkIndexMatchesWhatWasWrittenForEveryIndexLayout)
{
    struct Case {
        const char* name;
        IndexKind index;
        size_t avixFrom;
        bool audioFirst;
    } cases[] = {{"idx1 relative", IndexKind::Idx1Relative, SIZE_MAX, false},
                 {"idx1 absolute", IndexKind::Idx1Absolute, SIZE_MAX, false},
                 {"idx1 relative, audio first", IndexKind::Idx1Relative, SIZE_MAX, true},
                 {"idx1 absolute, audio first", IndexKind::Idx1Absolute, SIZE_MAX, true},
                 {"OpenDML", IndexKind::OpenDml, SIZE_MAX, false},
                 {"OpenDML with idx1", IndexKind::OpenDmlWithIdx1, SIZE_MAX, false},
                 {"OpenDML with AVIX", IndexKind::OpenDml, 41, false}};
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l = TwoStreamClip(40, 4, c.index);
        l.avixFrom = c.avixFrom;
        // Each audio chunk ahead of its video frame: the index's first entry names stream 1.
        if (c.audioFirst)
            for (size_t k = 0; k + 1 < l.chunks.size(); k += 2)
                std::swap(l.chunks[k], l.chunks[k + 1]);
        Written w = Write(l);
        Opened o(dir.Write(L"index.avi", w.bytes));
        ASSERT_EQ(o.result, S_OK);
        CAviFile& f = *o.file;
        EXPECT_FALSE(f.m_needsRebuild);
        ASSERT_EQ(f.StreamCount(), 2u);
        EXPECT_EQ(f.m_moviPos.size(), c.avixFrom == SIZE_MAX ? 1u : 2u);
        bool headers = c.index != IndexKind::OpenDml;
        for (int s = 0; s < 2; s++) {
            AviStream& st = *f.Stream(size_t(s));
            uint64_t before = 0;
            size_t n = 0;
            for (size_t k = 0; k < l.chunks.size(); k++) {
                if (l.chunks[k].stream != s)
                    continue;
                ASSERT_LT(n, st.chunks.size());
                const ChunkEntry& e = st.chunks[n];
                EXPECT_EQ(e.size, l.chunks[k].data.size()) << n;
                EXPECT_EQ(bool(e.fKeyFrame), l.chunks[k].key) << n;
                EXPECT_EQ(bool(e.fHasHeader), headers) << n;
                EXPECT_EQ(int64_t(e.filePos), w.chunkPos[k] + (headers ? 0 : 8)) << n;
                EXPECT_EQ(e.sizeBefore, before) << n;
                if (s == 0) {
                    EXPECT_EQ(e.keyFrameNumber, n / 4 * 4) << n;
                }
                before += e.size;
                n++;
            }
            EXPECT_EQ(st.chunks.size(), 40u);
            EXPECT_EQ(st.totalSize, before);
        }
        EXPECT_EQ(f.Stream(0)->keyFrames.size(), 10u);
        EXPECT_EQ(f.GetTotalDuration(), 16000000);  // 40 frames at 25 fps
    }
}

TEST(AviFile, MissingOrThinIndexAsksForARebuild)
{
    TempDir dir;
    struct Case {
        const char* name;
        int frames, gop;
        IndexKind index;
        bool rebuild;
    } cases[] = {{"no index", 40, 5, IndexKind::None, true},
                 {"9 key frames", 45, 5, IndexKind::Idx1Relative, true},
                 {"10 key frames", 50, 5, IndexKind::Idx1Relative, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opened o(dir.Write(L"thin.avi", Write(TwoStreamClip(c.frames, c.gop, c.index)).bytes));
        ASSERT_EQ(o.result, S_OK);
        EXPECT_EQ(o.file->m_needsRebuild, c.rebuild);
        EXPECT_EQ(o.file->Stream(0)->chunks.empty(), c.rebuild);
        EXPECT_EQ(o.file->Stream(1)->chunks.empty(), c.rebuild);
    }
    // An old index whose entries point at another stream's chunks is dropped for the rebuild.
    Written w = Write(TwoStreamClip(50, 5, IndexKind::Idx1Relative));
    std::vector<BYTE> bad = w.bytes;
    memcpy(&bad[size_t(w.chunkPos[0])], "01wb", 4);
    Opened b(dir.Write(L"badidx.avi", bad));
    ASSERT_EQ(b.result, S_OK);
    EXPECT_TRUE(b.file->m_needsRebuild);
    EXPECT_TRUE(b.file->m_badOldIndex);
    EXPECT_TRUE(b.file->Stream(0)->chunks.empty());
    EXPECT_TRUE(b.file->Stream(1)->chunks.empty());
    // An audio-only file without an index is rebuilt too.
    Layout audio = TwoStreamClip(10, 5, IndexKind::None);
    audio.streams.erase(audio.streams.begin());
    std::erase_if(audio.chunks, [](const ChunkSpec& c) { return c.stream == 0; });
    for (ChunkSpec& c : audio.chunks)
        c.stream = 0;
    Opened o(dir.Write(L"audio.avi", Write(audio).bytes));
    ASSERT_EQ(o.result, S_OK);
    EXPECT_TRUE(o.file->m_needsRebuild);
}

TEST(AviFile, TimingPaddingAndHeaderRepair)
{
    AviStream v;
    v.strh.fccType = AviCode("vids");
    v.strh.dwScale = 1001;
    v.strh.dwRate = 30000;
    v.chunks.resize(100);
    EXPECT_EQ(v.ChunkTime(30, 0), 10010000);
    EXPECT_EQ(v.ChunkAtTime(10010000), 30);
    EXPECT_EQ(v.ChunkAtTime(INT64_MAX / 2), 99);  // clamped to the last chunk

    AviStream a;
    a.strh.fccType = AviCode("auds");
    a.strh.dwScale = 4;
    a.strh.dwRate = 176400;
    a.strf = WaveFormat(1, 2, 44100, 4, 176400);
    EXPECT_EQ(a.PaddedChunkSize(1000), 1000u);
    EXPECT_EQ(a.PaddedChunkSize(1002), 1004u);
    EXPECT_EQ(a.ChunkAtTime(0), -1);  // no chunks
    a.chunks.resize(2);
    a.chunks[1].sizeBefore = 1000;
    EXPECT_EQ(a.ChunkTime(1, 1000), 56689);  // 250 frames at 44.1 kHz
    EXPECT_EQ(a.ChunkAtTime(56689), 1);
    EXPECT_EQ(a.ChunkAtTime(56000), 0);

    // MP3 with a bit-rate timing gets the frame timing of its format.
    TempDir dir;
    Layout l = TwoStreamClip(20, 2, IndexKind::Idx1Relative);
    l.streams[1].strf = WaveFormat(0x55, 2, 44100, 1152, 16000);
    l.streams[1].scale = 1;
    l.streams[1].rate = 128000;
    Opened o(dir.Write(L"mp3.avi", Write(l).bytes));
    ASSERT_EQ(o.result, S_OK);
    EXPECT_EQ(o.file->Stream(1)->strh.dwScale, 1152u);
    EXPECT_EQ(o.file->Stream(1)->strh.dwRate, 44100u);
    // Chunks of 3528 bytes padded to 4608 (4 blocks of 1152).
    EXPECT_EQ(o.file->Stream(1)->totalSize, 20u * 4608);
}

TEST(AviFile, FormsListsInfoTagsAndNames)
{
    TempDir dir;
    Layout l = TwoStreamClip(20, 2, IndexKind::Idx1Relative);
    l.streams[0].name = "Camera";
    l.info = {{"INAM", "A title"}, {"IART", "Someone"}, {"IXYZ", "unknown"}};
    Opened o(dir.Write(L"info.avi", Write(l).bytes));
    ASSERT_EQ(o.result, S_OK);
    EXPECT_EQ(o.file->m_info.size(), 2u);
    EXPECT_EQ(o.file->m_info[AviCode("INAM")], "A title");
    EXPECT_EQ(o.file->Stream(0)->name, "Camera");

    // A zero-size INFO list at the end runs to the end of the file.
    l.zeroSizeInfoAtEnd = true;
    Opened z(dir.Write(L"zero.avi", Write(l).bytes));
    ASSERT_EQ(z.result, S_OK);
    EXPECT_EQ(z.file->m_info[AviCode("IART")], "Someone");
    EXPECT_EQ(z.file->Stream(0)->chunks.size(), 20u);

    // A zero-size movi list hides the index behind it: the file is rebuilt.
    Layout m = TwoStreamClip(20, 2, IndexKind::Idx1Relative);
    m.zeroSizeMovi = true;
    Opened zm(dir.Write(L"zeromovi.avi", Write(m).bytes));
    ASSERT_EQ(zm.result, S_OK);
    EXPECT_TRUE(zm.file->m_needsRebuild);

    // INFO tags outside an INFO list are not stored.
    Written w = Write(TwoStreamClip(20, 2, IndexKind::Idx1Relative));
    std::vector<BYTE> b = w.bytes;
    // Rename the "strn"-less strl's "strf" of the audio stream? Simpler: a top-level INAM chunk at the end.
    const char tag[] = "INAMxxxx";
    DWORD four = 4;
    b.insert(b.end(), tag, tag + 4);
    b.insert(b.end(), reinterpret_cast<BYTE*>(&four), reinterpret_cast<BYTE*>(&four) + 4);
    b.insert(b.end(), tag + 4, tag + 8);
    Opened outside(dir.Write(L"outside.avi", b));
    ASSERT_EQ(outside.result, S_OK);
    EXPECT_TRUE(outside.file->m_info.empty());

    // AVIX as the first form type is accepted; other forms are not.
    std::vector<BYTE> x = w.bytes;
    memcpy(&x[8], "AVIX", 4);
    EXPECT_EQ(Opened(dir.Write(L"avix.avi", x)).result, S_OK);
    memcpy(&x[8], "WAVE", 4);
    EXPECT_EQ(Opened(dir.Write(L"wave.avi", x)).result, E_FAIL);
}

TEST(AviFile, RefusesBadStructure)
{
    TempDir dir;
    Written w = Write(TwoStreamClip(20, 2, IndexKind::Idx1Relative));
    // Stream count differing from the main header.
    Layout l = TwoStreamClip(20, 2, IndexKind::Idx1Relative);
    l.mainStreams = 3;
    EXPECT_EQ(Opened(dir.Write(L"count.avi", Write(l).bytes)).result, E_FAIL);
    // No movi list.
    std::vector<BYTE> nomovi(w.bytes.begin(), w.bytes.begin() + w.moviPos);
    EXPECT_EQ(Opened(dir.Write(L"nomovi.avi", nomovi)).result, E_FAIL);
    // An OpenDML entry count beyond its chunk: index dropped, file rebuilt.
    Written d = Write(TwoStreamClip(20, 2, IndexKind::OpenDml));
    std::vector<BYTE> odml = d.bytes;
    for (size_t i = 0; i + 4 <= odml.size(); i++)
        if (memcmp(&odml[i], "ix00", 4) == 0) {
            DWORD huge = 0x10000000;
            memcpy(&odml[i + 12], &huge, 4);
            break;
        }
    Opened od(dir.Write(L"odml.avi", odml));
    ASSERT_EQ(od.result, S_OK);
    EXPECT_TRUE(od.file->m_needsRebuild);
    EXPECT_TRUE(od.file->Stream(0)->chunks.empty());
}

TEST(AviFile, EncoderClipsOpen)
{
    // Key frame every 2 frames: the OpenDML index is kept.
    std::wstring path = vaz::dshow::testkit::FixturePath(L"clip_gop2.avi");
    ASSERT_FALSE(path.empty());
    Opened o(path);
    ASSERT_EQ(o.result, S_OK);
    ASSERT_EQ(o.file->StreamCount(), 2u);
    EXPECT_FALSE(o.file->m_needsRebuild);
    EXPECT_TRUE(o.file->Stream(0)->IsVideo());
    EXPECT_EQ(o.file->Stream(0)->chunks.size(), 25u);
    EXPECT_EQ(o.file->Stream(0)->keyFrames.size(), 13u);
    EXPECT_TRUE(o.file->Stream(0)->chunks[0].fKeyFrame);
    EXPECT_FALSE(o.file->Stream(0)->chunks[1].fKeyFrame);
    EXPECT_GT(o.file->Stream(1)->totalSize, 0u);
    EXPECT_NEAR(double(o.file->GetTotalDuration()), 1e7, 1e6);

    // The encoder's default spacing leaves 3 key frames: too few, the index is rebuilt.
    Opened sparse(vaz::dshow::testkit::FixturePath(L"clip.avi"));
    ASSERT_EQ(sparse.result, S_OK);
    EXPECT_TRUE(sparse.file->m_needsRebuild);
    EXPECT_TRUE(sparse.file->Stream(0)->chunks.empty());
    EXPECT_NEAR(double(sparse.file->GetTotalDuration()), 1e7, 1e6);  // from the frame count
}

// Truncated and bit-flipped copies open or fail, and never read outside the file.
TEST(AviFile, DamagedCopiesOpenOrFailCleanly)
{
    TempDir dir;
    std::vector<std::vector<BYTE>> sources = {Write(TwoStreamClip(30, 3, IndexKind::Idx1Relative)).bytes,
                                              Write(TwoStreamClip(30, 3, IndexKind::OpenDmlWithIdx1)).bytes};
    std::wstring clip = vaz::dshow::testkit::FixturePath(L"clip.avi");
    if (!clip.empty()) {
        HANDLE h = CreateFileW(clip.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        DWORD size = GetFileSize(h, nullptr), got = 0;
        std::vector<BYTE> b(size);
        ReadFile(h, b.data(), size, &got, nullptr);
        CloseHandle(h);
        sources.push_back(b);
    }
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245 + 12345; };
    int opened = 0, failed = 0;
    // Each copy opens with a consistent index (or one left to the rebuild), or fails with
    // E_FAIL; either way every read stayed inside the file.
    auto check = [&](const std::vector<BYTE>& t, const wchar_t* name) {
        Opened o(dir.Write(name, t));
        EXPECT_TRUE(o.result == S_OK || o.result == E_FAIL) << std::hex << o.result;
        for (const SpyReader::Call& c : o.spy->calls)
            EXPECT_TRUE(c.pos >= 0 && c.length >= 0 && c.pos + c.length <= LONGLONG(t.size()))
                << c.pos << " + " << c.length << " of " << t.size();
        if (o.result != S_OK) {
            failed++;
            return;
        }
        opened++;
        for (size_t i = 0; i < o.file->StreamCount(); i++) {
            AviStream& s = *o.file->Stream(i);
            if (o.file->m_needsRebuild) {
                EXPECT_TRUE(s.chunks.empty());
            }
            uint64_t before = 0;
            for (const ChunkEntry& e : s.chunks) {
                EXPECT_EQ(e.sizeBefore, before);
                before += s.PaddedChunkSize(e.size);
            }
            EXPECT_EQ(s.totalSize, before);
        }
    };
    for (const auto& src : sources) {
        for (size_t cut = 12; cut < src.size(); cut += src.size() / 23)
            check(std::vector<BYTE>(src.begin(), src.begin() + cut), L"cut.avi");
        for (int round = 0; round < 40; round++) {
            std::vector<BYTE> t = src;
            for (int k = 0; k < 8; k++) {
                size_t at = next() % std::min<size_t>(t.size(), 2048 + round * 400);
                t[at] ^= BYTE(1u << (next() % 8));
            }
            check(t, L"flip.avi");
        }
    }
    EXPECT_GT(opened, 0);
    EXPECT_GT(failed, 0);
}
