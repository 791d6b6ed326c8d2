/*
 * Checks kind detection on fixture files, small byte buffers and bare path strings. The helpers
 * build contents in memory, the fixture class writes them into a temporary folder, and the tests
 * call the public functions on the resulting paths. Sizes matter: the default padding of 20000
 * bytes is enough for the 10240-byte reads of the probes but below the length ProbeTsSync asks
 * for. Some cases rest on the row order of the media kind table, so reordering it changes the
 * expected kinds.
 */
#include "player/graph/media_kind.h"

#include "framework/testutil/temp_folder_test.h"
#include "platform/dshow/testkit/fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadFixture(const wchar_t* name)
{
    const std::wstring path = vaz::dshow::testkit::FixturePath(name);
    // A missing fixture is reported without stopping the test; the stream then fails to open and
    // the result is empty.
    EXPECT_FALSE(path.empty()) << "missing fixture";
    std::ifstream in(path.c_str(), std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes Padded(Bytes b, size_t size = 20000)
{
    // A longer buffer is returned whole, not cut.
    if (b.size() < size)
        b.resize(size, 0);
    return b;
}

Bytes Text(const char* s, size_t size = 20000)
{
    return Padded(Bytes(s, s + strlen(s)), size);
}

// An EBML header with the given document type, padded past the probe's read.
Bytes Ebml(const std::string& docType)
{
    // The fifth byte is the header size, which the probe skips. After it come elements made of a
    // two-byte id, a one-byte size and a value, such as 42 86, 81, 01.
    Bytes b = {0x1A, 0x45, 0xDF, 0xA3, 0xA3, 0x42, 0x86, 0x81, 0x01, 0x42, 0xF7, 0x81,
               0x01, 0x42, 0xF2, 0x81, 0x04, 0x42, 0xF3, 0x81, 0x08, 0x42, 0x82};
    // One size byte is enough for a short name: "webm" gives 0x84.
    b.push_back(static_cast<unsigned char>(0x80 | docType.size()));
    b.insert(b.end(), docType.begin(), docType.end());
    // These two elements bring the probe's count to three; without them it would run on through
    // the padding and fail.
    for (unsigned char c : {0x42, 0x87, 0x81, 0x02, 0x42, 0x85, 0x81, 0x02})
        b.push_back(c);
    return Padded(b);
}

// size counts the 8 header bytes and must be at least 8; the payload is size - 8 zeros.
void Atom(Bytes& b, const char* type, uint32_t size)
{
    for (int shift : {24, 16, 8, 0})
        b.push_back(static_cast<unsigned char>(size >> shift));
    b.insert(b.end(), type, type + 4);
    b.resize(b.size() + size - 8, 0);
}

// Transport packets behind 4-byte time stamps, repeated up to at least size.
Bytes TimeStamped(const Bytes& ts, size_t size)
{
    // A packet adds 192 bytes, and whole rounds are appended, so the result may exceed size. ts
    // must hold at least one full packet for out to grow.
    Bytes out;
    while (out.size() < size) {
        for (size_t p = 0; p + 188 <= ts.size(); p += 188) {
            for (int i = 0; i < 4; ++i)
                out.push_back(0x11);
            out.insert(out.end(), ts.begin() + p, ts.begin() + p + 188);
        }
    }
    return out;
}

class MediaKindDetection : public TempFolderTest {
protected:
    MediaKindDetection() : TempFolderTest(L"media_kind") {}
    std::wstring Write(const std::wstring& name, const Bytes& b)
    {
        const auto path = dir_ / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a probe opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
        return path.wstring();
    }
};

TEST_F(MediaKindDetection, ByExtensionAndContent)
{
    const Bytes avi = ReadFixture(L"clip.avi"), mkv = ReadFixture(L"clip.mkv"), mp4 = ReadFixture(L"clip.mp4");
    const Bytes ps = ReadFixture(L"clip.mpg"), mpeg1 = ReadFixture(L"clip_mpeg1.mpg"), ts = ReadFixture(L"clip.ts");
    const Bytes asf = ReadFixture(L"clip.wmv"), ogg = ReadFixture(L"clip.ogg"), flv = ReadFixture(L"clip.flv");
    // The MP4 walk steps over both atoms and fails in the zero padding, while the QuickTime walk
    // accepts at "moov"; that is why f.mp4 ends up as another kind.
    Bytes quickTime;  // no "ftyp": known atoms, then the movie
    Atom(quickTime, "free", 16);
    Atom(quickTime, "moov", 64);
    quickTime = Padded(quickTime, 200);
    Bytes lone47 = Padded(Bytes{0x47, 0x40, 0x00, 0x30});  // one sync byte, nothing after it

    // The files share one folder, so names must differ. Names without an extension exercise the
    // content search alone.
    struct Case {
        const wchar_t* name;
        Bytes content;
        MediaKind kind;
    } cases[] = {
        {L"a.AVI", avi, kMediaKindAvi},
        {L"b.avi", mpeg1, kMediaKindMpeg1},  // its own probe fails, the loop finds the system stream
        {L"c.avi", mkv, kMediaKindMatroska},
        {L"d.mov", mp4, kMediaKindMov},  // "ftyp" satisfies the QuickTime walker first
        {L"e.mp4", mp4, kMediaKindMp4},
        {L"f.mp4", quickTime, kMediaKindMov},
        {L"g", ps, kMediaKindMpeg2PS},
        {L"h", mpeg1, kMediaKindMpeg1},
        {L"i.mpg", Bytes(ps.begin(), ps.begin() + 5000), kMediaKindMpeg1},  // too short for any probe
        {L"j.ts", ts, kMediaKindMpeg2TS},
        {L"k.m2ts", TimeStamped(ts, 150000), kMediaKindMpeg2TS},  // the 192-byte packet sync test
        {L"l.m2ts", TimeStamped(ts, 20000), kMediaKindMpeg2TS},   // too short for it: the header test
        {L"m", lone47, kMediaKindUnknown},
        {L"n.wmv", asf, kMediaKindAsf},
        {L"o.wmf", asf, kMediaKindWmf},
        {L"p", asf, kMediaKindAsf},
        {L"q.asx", Text("<asx version=\"3.0\"></asx>"), kMediaKindAsx},
        {L"r.ogm", ogg, kMediaKindOgg},
        {L"s", Text("fLaC"), kMediaKindFlac},
        {L"t.dat", flv, kMediaKindFlv},
        {L"u", Text(".RMF"), kMediaKindRmf},
        {L"v", Text("DMSKM"), kMediaKindDmSkm},
        {L"w.swf", Text("FWS"), kMediaKindUnknown},  // the Flash movie is asked for, never detected
        {L"x.", Text("nothing to see"), kMediaKindUnknown},
        {L"y", Text("nothing to see"), kMediaKindUnknown},
        {L"z.mkv", Ebml("webm"), kMediaKindMatroska},  // kept from the extension though its probe says no
        {L"za", Ebml("webm"), kMediaKindUnknown},
        {L"zb", Ebml("MaTroska"), kMediaKindMatroska},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectMediaKind(Write(c.name, c.content).c_str()), c.kind) << c.name;
}

TEST_F(MediaKindDetection, ProbesAskedDirectly)
{
    EXPECT_TRUE(ProbeMediaKind(kMediaKindSwf, Write(L"a.swf", Text("FWS")).c_str()));
    EXPECT_TRUE(ProbeMediaKind(kMediaKindSwf, Write(L"b", Text("CWS")).c_str()));
    EXPECT_FALSE(ProbeMediaKind(kMediaKindSwf, Write(L"c", Text("ZWS")).c_str()));
    EXPECT_FALSE(ProbeMediaKind(kMediaKindSwf, Write(L"d", Bytes{'F', 'W'}).c_str()));  // short

    // A transport stream needs its sync byte confirmed a packet later.
    Bytes ts = ReadFixture(L"clip.ts");
    EXPECT_TRUE(ProbeMediaKind(kMediaKindMpeg2TS, Write(L"e.ts", ts).c_str()));
    // Keeping one packet leaves zeros from index 188 on, so its sync byte has no partner.
    Bytes broken = Padded(Bytes(ts.begin(), ts.begin() + 188), 20000);
    EXPECT_FALSE(ProbeMediaKind(kMediaKindMpeg2TS, Write(L"f.ts", broken).c_str()));

    Bytes mp4 = ReadFixture(L"clip.mp4");
    Bytes quickTime;
    Atom(quickTime, "wide", 8);  // unknown to both walkers
    Atom(quickTime, "moov", 64);
    EXPECT_FALSE(ProbeMediaKind(kMediaKindMov, Write(L"g.mov", quickTime).c_str()));
    Bytes tiny;
    Atom(tiny, "free", 8);
    tiny.insert(tiny.end(), {0, 0, 0, 4, 'f', 'r', 'e', 'e'});  // a size below 8 jumps far past the end
    EXPECT_FALSE(ProbeMediaKind(kMediaKindMp4, Write(L"h.mp4", tiny).c_str()));

    EXPECT_FALSE(ProbeMediaKind(kMediaKindAvi, (dir_ / L"missing.avi").wstring().c_str()));
    // The content is a real MP4, so the refusal comes from the range test on kind, one step
    // outside either end.
    EXPECT_FALSE(ProbeMediaKind(16, Write(L"i", mp4).c_str()));
    EXPECT_FALSE(ProbeMediaKind(-1, Write(L"j", mp4).c_str()));
    // The extension is not enough: the file must open before DetectMediaKind falls back on it.
    EXPECT_EQ(DetectMediaKind((dir_ / L"missing.avi").wstring().c_str()), kMediaKindUnknown);
}

// Needs no files: a URL here is settled by its scheme or fails to open as a path.
TEST(MediaKind, UrlsAndExtensions)
{
    struct Case {
        const wchar_t* path;
        MediaKind kind;
    } urls[] = {
        {L"MMS://host/stream", kMediaKindMmsUrl},
        {L"rTsP://host/x.mkv", kMediaKindUrl},
        {L"HTTP://host/x.avi", kMediaKindUrl},
        {L"ftp://host/x", kMediaKindUrl},
        {L"https://host/clip.mp4", kMediaKindUnknown},  // no web scheme of its own; cannot be opened
        {L"://x.avi", kMediaKindUnknown},
    };
    for (const Case& c : urls)
        EXPECT_EQ(DetectMediaKind(c.path), c.kind) << c.path;

    // The part after the last dot of the last path component counts, so "a.avi." yields an empty
    // extension and the dot in a folder name is ignored.
    Case extensions[] = {
        {L"c:\\x\\a.MKV", 4}, {L"a.svi", 0},         {L"a.vorbis", 6}, {L"a.m2ts", 10},  {L"a.tp", 10},
        {L"a.mov", 5},        {L"a.skm", 8},         {L"a.swf", 16},   {L"a.dmskm", 14}, {L"a..avi..", 16},
        {L"a.avi.", 16},      {L"c:\\d.avi\\b", 16}, {L"noext", 16},   {L"", 16},
    };
    for (const Case& c : extensions)
        EXPECT_EQ(GetMediaKindByExtension(c.path), c.kind) << c.path;
    EXPECT_EQ(GetMediaKindByExtension(nullptr), 16);
    EXPECT_EQ(DetectMediaKind(nullptr), 16);
}

}  // namespace
