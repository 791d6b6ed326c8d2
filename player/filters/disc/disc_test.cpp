// DVD title sets, video CD files and audio CD tracks, from files the tests
// write (sparse where they are big) and from canned discs behind the drive seam.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

// The class library's strings first: later headers deprecate the printf forms they use.
#include "player/filters/disc/cdda_reader.h"
#include "player/filters/disc/cdxa_reader.h"
#include "player/filters/disc/vts_reader.h"

#include "framework/testutil/temp_folder_test.h"
#include "platform/dshow/testkit/async_sources.h"
#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/pull_sink.h"
#include "player/filters/audio/testing/pcm_source.h"

using namespace vaz::dshow::testkit;
using vaz::filters::testing::Adopt;
namespace fs = std::filesystem;

namespace {

// {D51BD5A1-7548-11CF-A520-0080C77EF58A}: the system's WAVE parser.
constexpr CLSID CLSID_WAVEParser = {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};

// Writes the given pieces into a file of `size` bytes; the rest stays sparse.
void WriteSparse(const fs::path& path, LONGLONG size, const std::map<LONGLONG, std::vector<BYTE>>& pieces)
{
    // CREATE_ALWAYS empties a file left at the same path, so a test can write one name several
    // times with no old bytes showing through. Share mode 0 makes the call fail while a reader
    // still holds that file open.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    // A seek past the end is allowed, and the gap it leaves reads as zeros. Sectors that a test
    // does not list are therefore zero-filled.
    for (const auto& [at, bytes] : pieces) {
        LARGE_INTEGER li;
        li.QuadPart = at;
        SetFilePointerEx(h, li, nullptr, FILE_BEGIN);
        DWORD put = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    }
    // The end is set after the pieces, so `size` decides the length whatever was written: zero
    // gives an empty file, and a size past the last piece adds a zero tail.
    LARGE_INTEGER end;
    end.QuadPart = size;
    SetFilePointerEx(h, end, nullptr, FILE_BEGIN);
    SetEndOfFile(h);
    CloseHandle(h);
}

// Takes the length from the caller instead of looking for a terminator, so a literal's closing
// zero stays out of the file.
std::vector<BYTE> Bytes(const char* s, size_t n)
{
    return std::vector<BYTE>(s, s + n);
}

// A VOB sector: file and sector number in front, then a byte pattern.
std::vector<BYTE> VobSector(int file, int sector)
{
    std::vector<BYTE> s(2048);
    for (int i = 0; i < 2048; ++i)
        s[i] = static_cast<BYTE>(i * 7 + file * 31 + sector);
    // The pattern keeps just the low byte of its sum, so sectors 0 and 256 of one file would look
    // alike. The two full integers in front tell them apart, even at sector 524287.
    memcpy(&s[0], &file, 4);
    memcpy(&s[4], &sector, 4);
    return s;
}

// Reads back the two integers VobSector puts in front, as {file, sector}. memcpy avoids any demand
// on the buffer's alignment.
std::pair<int, int> Marker(const BYTE* s)
{
    int f, n;
    memcpy(&f, s, 4);
    memcpy(&n, s + 4, 4);
    return {f, n};
}

// Gives contents just to the sectors in `written`. A test lists those it will read, which keeps a
// 1 GiB title cheap to make.
void WriteVob(const fs::path& path, int file, LONGLONG sectors, std::initializer_list<int> written)
{
    // Keys are byte offsets, made in 64 bits because sector number times 2048 passes the int range
    // from sector 1048576 on.
    std::map<LONGLONG, std::vector<BYTE>> pieces;
    for (int s : written)
        pieces[static_cast<LONGLONG>(s) * 2048] = VobSector(file, s);
    WriteSparse(path, sectors * 2048, pieces);
}

// Gives each test a VIDEO_TS folder with a valid IFO and no VOB files. The tests add the VOBs,
// since their sizes and gaps are what OpenIfo reacts to.
class VobTest : public TempFolderTest {
protected:
    VobTest() : TempFolderTest(L"vaz_vob") {}
    ComScope com_;
    void SetUp() override
    {
        TempFolderTest::SetUp();
        ts_ = dir_ / L"VIDEO_TS";
        fs::create_directories(ts_);
        ifo_ = ts_ / L"VTS_01_0.IFO";
        // OpenIfo compares the first 12 bytes and nothing more, so the rest of this sector can
        // stay zero.
        WriteSparse(ifo_, 2048, {{0, Bytes("DVDVIDEO-VTS", 12)}});
    }
    // Menu of 100 sectors, a title of 1 GiB and 10 sectors.
    void MakeTitleSet()
    {
        // File 0 is the menu, whose 100 sectors must be left out of the title. 524288 sectors of
        // 2048 bytes make exactly 1 GiB, and its last sector is written so that the step into file
        // 2 can be checked.
        WriteVob(ts_ / L"VTS_01_0.VOB", 0, 100, {0, 99});
        WriteVob(ts_ / L"VTS_01_1.VOB", 1, 524288, {0, 1, 2, 524287});
        WriteVob(ts_ / L"VTS_01_2.VOB", 2, 10, {0, 9});
    }
    fs::path ts_, ifo_;
};

TEST_F(VobTest, TitleSetReadsAsOneRunOfSectors)
{
    MakeTitleSet();
    CVobFile vob;
    std::vector<std::wstring> list;
    ASSERT_TRUE(vob.OpenIfo(ifo_.wstring(), &list));
    // The list names the menu too, hence three files, while the length below leaves out the menu's
    // 100 sectors.
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(vob.GetLength(), 524288 + 10);
    BYTE s[2048];
    EXPECT_EQ(vob.Seek(0), 0);
    ASSERT_TRUE(vob.Read(s));
    EXPECT_EQ(Marker(s), std::make_pair(1, 0));
    EXPECT_EQ(vob.Seek(524287), 524287);
    ASSERT_TRUE(vob.Read(s));
    EXPECT_EQ(Marker(s), std::make_pair(1, 524287));
    ASSERT_TRUE(vob.Read(s));  // on into the next file
    EXPECT_EQ(Marker(s), std::make_pair(2, 0));
    // With the menu the set has 100 + 524288 + 10 = 524398 sectors. The target is held to the last
    // one, 524397, and taking off the 100 menu sectors gives 524297, which is sector 9 of file 2.
    EXPECT_EQ(vob.Seek(1 << 30), 524297);  // beyond the end: the last sector
    ASSERT_TRUE(vob.Read(s));
    EXPECT_EQ(Marker(s), std::make_pair(2, 9));
    // The read before moved the position to the end of the set. Unlike Seek, Read does not clamp
    // there but reports failure.
    EXPECT_FALSE(vob.Read(s));
}

TEST_F(VobTest, EmptyMenuAndBrokenTitleSets)
{
    // A zero-length menu is passed over without ending the search and adds no offset, so the title
    // alone makes up the length.
    WriteVob(ts_ / L"VTS_01_0.VOB", 0, 0, {});
    WriteVob(ts_ / L"VTS_01_1.VOB", 1, 524288, {0});
    CVobFile vob;
    ASSERT_TRUE(vob.OpenIfo(ifo_.wstring()));
    EXPECT_EQ(vob.GetLength(), 524288);
    // A VOB that is not whole sectors ends the list; nothing is left to open.
    WriteSparse(ts_ / L"VTS_01_1.VOB", 2048 * 10 + 5, {});
    // 2048 * 10 + 5 leaves a remainder of 5, which clears the list, and OpenVobList refuses an
    // empty list.
    EXPECT_FALSE(vob.OpenIfo(ifo_.wstring()));
    // OpenIfo closes the previous set before it looks at the new one, so the 524288 sectors of the
    // first open do not outlive a failed second one.
    EXPECT_EQ(vob.GetLength(), 0);
    // Not a title-set IFO.
    WriteSparse(ts_ / L"VTS_01_1.VOB", 2048 * 10, {});
    // The VOB is whole sectors again, so the signature is the one thing left to refuse: VMG
    // instead of VTS in the last three of the 12 bytes.
    WriteSparse(ifo_, 2048, {{0, Bytes("DVDVIDEO-VMG", 12)}});
    EXPECT_FALSE(vob.OpenIfo(ifo_.wstring()));
    HRESULT hr = S_OK;
    ComPtr<CVTSReader> reader;
    reader = ComPtr<CVTSReader>(new CVTSReader(nullptr, &hr));
    EXPECT_EQ(reader->Load(ifo_.c_str(), nullptr), E_FAIL);
    EXPECT_EQ(reader->Load((ts_ / L"missing.ifo").c_str(), nullptr), E_FAIL);
}

TEST_F(VobTest, ReaderMapsBytesOntoTheTitle)
{
    MakeTitleSet();
    HRESULT hr = S_OK;
    ComPtr<CVTSReader> reader;
    reader = ComPtr<CVTSReader>(new CVTSReader(nullptr, &hr));
    ASSERT_EQ(hr, S_OK);
    ASSERT_EQ(reader->Load(ifo_.c_str(), nullptr), S_OK);
    LPOLESTR name = nullptr;
    // The name comes back in memory from the COM task allocator and belongs to the caller, who
    // must release it with CoTaskMemFree.
    ASSERT_EQ(reader->GetCurFile(&name, nullptr), S_OK);
    EXPECT_EQ(std::wstring(name), ifo_.wstring());
    CoTaskMemFree(name);
    EXPECT_EQ(reader->GetCurFile(nullptr, nullptr), E_POINTER);
    EXPECT_EQ(reader->LoadType()->subtype, MEDIASUBTYPE_MPEG2_PROGRAM);

    // The pin is asked for IAsyncReader just as a downstream filter would do when it connects.
    ComPtr<IAsyncReader> async;
    ASSERT_EQ(reader->GetPin(0)->QueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(async.GetAddressOf())),
              S_OK);
    LONGLONG total = 0, available = 0;
    async->Length(&total, &available);
    // The length is that of the title in bytes: the menu's 100 sectors are not in it, so byte 0 is
    // the start of VTS_01_1.VOB.
    EXPECT_EQ(total, (524288LL + 10) * 2048);
    // 1000 bytes at 3000: bytes 952..1951 of the title's second sector; the
    // next 2000 continue at byte 1952 of that sector.
    const std::vector<BYTE> second = VobSector(1, 1), third = VobSector(1, 2);
    std::vector<BYTE> a(1000), b(2000);
    ASSERT_EQ(async->SyncRead(3000, 1000, a.data()), S_OK);
    EXPECT_EQ(a, std::vector<BYTE>(second.begin() + 952, second.begin() + 1952));
    ComPtr<CVTSReader> keep = reader;
    // A second stream is driven directly because SyncRead names its position on each call, while
    // Read goes on from where the last one stopped. The continuation is what the second Read
    // checks.
    CVTSStream stream;
    ASSERT_TRUE(stream.Load(ifo_.c_str()));
    DWORD got = 0;
    ASSERT_EQ(stream.SetPointer(3000), S_OK);
    ASSERT_EQ(stream.Read(a.data(), 1000, FALSE, &got), S_OK);
    ASSERT_EQ(stream.Read(b.data(), 2000, FALSE, &got), S_OK);
    EXPECT_EQ(got, 2000u);
    // Sector two has 2048 - 1952 = 96 bytes left. The other 1904 must come from the front of
    // sector three, so one Read has to join two sectors.
    EXPECT_TRUE(std::equal(b.begin(), b.begin() + 96, second.begin() + 1952));
    EXPECT_TRUE(std::equal(b.begin() + 96, b.end(), third.begin()));
}

TEST_F(VobTest, WholeTitleThroughAGraph)
{
    // The files are small here so that the full title can be read and compared. The menu has a
    // marked sector of its own, which would change the hash if it leaked into the output.
    WriteVob(ts_ / L"VTS_01_0.VOB", 0, 100, {0});
    WriteVob(ts_ / L"VTS_01_1.VOB", 1, 300, {0, 299});
    WriteVob(ts_ / L"VTS_01_2.VOB", 2, 50, {0, 49});
    HRESULT hr = S_OK;
    ComPtr<CVTSReader> reader;
    reader = ComPtr<CVTSReader>(new CVTSReader(nullptr, &hr));
    ASSERT_EQ(reader->Load(ifo_.c_str(), nullptr), S_OK);
    ComPtr<PullSink> sink;
    sink = Adopt(PullSink::Create(65536, 4));
    Graph g;
    ASSERT_EQ(g.Create(), S_OK);
    g.Add(reader.Get(), L"VTS Reader");
    g.Add(sink.Get(), L"Pull");
    ASSERT_EQ(g.ConnectDirect(reader.Get(), sink.Get()), S_OK);
    ASSERT_EQ(g.Run(), S_OK);
    ASSERT_TRUE(sink->WaitFinished(20000));
    g.Stop();
    // 300 + 50 title sectors; with the menu it would be 450.
    EXPECT_EQ(sink->BytesRead(), 350 * 2048);
    std::vector<BYTE> all;
    // The expected bytes are the title files joined in number order, without file 0. The hash then
    // catches a wrong order or a repeated sector, which the byte count alone would let through.
    for (int f = 1; f <= 2; ++f) {
        auto bytes = ReadWholeFile((ts_ / (f == 1 ? L"VTS_01_1.VOB" : L"VTS_01_2.VOB")).wstring());
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(sink->Hash(), HashBytes(all.data(), all.size()));
}

// ------------------------------------------------------------------ CDXA

std::vector<BYTE> CdxaHeader(DWORD dataSize, DWORD riffSize)
{
    // The header is 44 bytes: the RIFF size at 4, the form and format tags at 8, "data" at 36 and
    // its size at 40. Bytes 16 to 35 stay zero, and the first raw sector follows at offset 44.
    std::vector<BYTE> h(44);
    memcpy(&h[0], "RIFF", 4);
    memcpy(&h[4], &riffSize, 4);
    memcpy(&h[8], "CDXAfmt ", 8);
    memcpy(&h[36], "data", 4);
    memcpy(&h[40], &dataSize, 4);
    return h;
}

// A mode-2 sector around 2324 bytes of payload, with its error code.
std::vector<BYTE> RawSector(const std::vector<BYTE>& payload, LONGLONG number)
{
    // Layout of the 2352 bytes: sync 0 to 11, header 12 to 15 with the mode last, subheader 16 to
    // 23, payload 24 to 2347, error code 2348 to 2351. Byte 11 closes the sync pattern with the
    // zero the vector already holds.
    std::vector<BYTE> s(2352);
    s[0] = 0;
    memset(&s[1], 0xFF, 10);
    s[12] = static_cast<BYTE>(number);
    s[15] = 2;
    memcpy(&s[24], payload.data(), std::min<size_t>(payload.size(), 2324));
    // The code covers bytes 16 to 2347, subheader and payload, so it must be computed after the
    // payload is in place. The sector number in byte 12 lies outside it.
    const DWORD edc = CdromEdc(&s[16], 2348 - 16);
    memcpy(&s[2348], &edc, 4);
    return s;
}

// `head` may hold at most 2324 bytes, as it is copied without a check. With no head and no fill
// the result is a zero sector, which the tests use as padding.
std::vector<BYTE> Payload(std::initializer_list<BYTE> head, BYTE fill = 0)
{
    std::vector<BYTE> p(2324, fill);
    std::copy(head.begin(), head.end(), p.begin());
    return p;
}

// A RIFF size counts what follows its own 8 bytes: 36 more header bytes plus the data, so one
// sector gives 2352 + 36 = 2388. A `riffDelta` other than zero makes that field disagree with the
// file.
void WriteCdxa(const fs::path& path, const std::vector<std::vector<BYTE>>& payloads, int riffDelta = 0)
{
    std::vector<BYTE> file = CdxaHeader(static_cast<DWORD>(payloads.size() * 2352),
                                        static_cast<DWORD>(payloads.size() * 2352 + 36 + riffDelta));
    for (size_t i = 0; i < payloads.size(); ++i) {
        auto s = RawSector(payloads[i], static_cast<LONGLONG>(i));
        file.insert(file.end(), s.begin(), s.end());
    }
    WriteSparse(path, static_cast<LONGLONG>(file.size()), {{0, file}});
}

class CdxaTest : public TempFolderTest {
protected:
    CdxaTest() : TempFolderTest(L"vaz_cdxa") {}
    ComScope com_;
    // Hands out a new reader for each load, so nothing found in one file can carry over to the
    // next case.
    ComPtr<CCDXAReader> NewReader()
    {
        HRESULT hr = S_OK;
        ComPtr<CCDXAReader> r;
        r = ComPtr<CCDXAReader>(new CCDXAReader(nullptr, &hr));
        EXPECT_EQ(hr, S_OK);
        return r;
    }
};

TEST_F(CdxaTest, SignaturesGiveTheSubtypeAndTheStart)
{
    const auto pad = Payload({});
    struct Case {
        const char* name;
        std::vector<std::vector<BYTE>> payloads;
        GUID subtype;
        LONGLONG start;
        LONGLONG length;
    };
    // The RIFF size of 100 does not count the tag and the size field, so the AVI is 108 bytes
    // long. That bound wins over the 2 * 2324 bytes that follow its start.
    const std::vector<BYTE> avi = Payload({'R', 'I', 'F', 'F', 100, 0, 0, 0, 'A', 'V', 'I', ' '});
    // The start is the first sector with a known signature, and the length runs from there to the
    // end of the file. The first case has five sectors, three of them padding, which leaves 2 *
    // 2324 = 4648 bytes. The two MPEG cases differ in the byte after the pack start code, 0x21
    // against 0x44.
    const Case cases[] = {
        {"mpeg-1 after padding",
         {pad, pad, pad, Payload({0, 0, 1, 0xBA, 0x21}), pad},
         MEDIASUBTYPE_MPEG1System,
         3,
         2 * 2324},
        {"mpeg-2", {Payload({0, 0, 1, 0xBA, 0x44}), pad}, MEDIASUBTYPE_MPEG2_PROGRAM, 0, 2 * 2324},
        {"avi bounded by its riff", {pad, avi, pad}, MEDIASUBTYPE_Avi, 1, 108},
        {"mp4",
         {Payload({0, 0, 0, 0x18, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm', 0, 0, 0, 0, 'm', 'p', '4', '1'})},
         MEDIASUBTYPE_QTMovie,
         0,
         2324},
        {"mov", {Payload({0, 0, 0, 8, 'm', 'o', 'o', 'v'})}, MEDIASUBTYPE_QTMovie, 0, 2324},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir_ / L"AVSEQ01.DAT";
        WriteCdxa(path, c.payloads);
        // The reader lives for one turn of the loop. It must let go of the file before the next
        // turn, because WriteSparse opens the same path without sharing.
        auto r = NewReader();
        ASSERT_EQ(r->Load(path.c_str(), nullptr), S_OK);
        EXPECT_EQ(r->LoadType()->majortype, MEDIATYPE_Stream);
        EXPECT_EQ(r->LoadType()->subtype, c.subtype);
        EXPECT_EQ(r->Stream().DataStartSector(), c.start);
        EXPECT_EQ(r->Stream().Size(), c.length);
        BYTE first[5];
        DWORD got = 0;
        // Position 0 is the first payload byte of the start sector, not of the file: the RIFF
        // header, the padding sectors and the 24 bytes in front of the payload are all skipped.
        ASSERT_EQ(r->Stream().SetPointer(0), S_OK);
        ASSERT_EQ(r->Stream().Read(first, 5, FALSE, &got), S_OK);
        EXPECT_EQ(memcmp(first, c.payloads[c.start].data(), 5), 0);
        // The length itself is already out of range for this stream, and length - 1 is the last
        // position it takes. The audio CD stream differs: it accepts its own length.
        EXPECT_EQ(r->Stream().SetPointer(c.length), S_FALSE);
        EXPECT_EQ(r->Stream().SetPointer(c.length - 1), S_OK);
    }
}

TEST_F(CdxaTest, RefusedFiles)
{
    const fs::path path = dir_ / L"MUSIC01.DAT";
    struct Case {
        const char* name;
        std::vector<std::vector<BYTE>> payloads;
        int riffDelta;
    };
    // Each case has one reason to fail. "OggS" is a signature the reader takes elsewhere, so in
    // the first case the wrong RIFF size alone must refuse the file.
    const Case cases[] = {
        {"riff size off by one", {Payload({'O', 'g', 'g', 'S'})}, 1},
        {"pack start of no known kind", {Payload({0, 0, 1, 0xBA, 0x00})}, 0},
        {"nothing recognised", {Payload({1, 2, 3, 4}), Payload({})}, 0},
        {"no sectors", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCdxa(path, c.payloads, c.riffDelta);
        EXPECT_EQ(NewReader()->Load(path.c_str(), nullptr), E_FAIL);
    }
    // 20 bytes cannot hold the 44-byte header, so the reader has to cope with a short read before
    // it looks at any field.
    WriteSparse(path, 20, {{0, Bytes("RIFF", 4)}});
    EXPECT_EQ(NewReader()->Load(path.c_str(), nullptr), E_FAIL);
    EXPECT_EQ(NewReader()->Load((dir_ / L"none.dat").c_str(), nullptr), E_FAIL);
}

TEST_F(CdxaTest, RegisteredCheckBytesGiveTheSubtype)
{
    const wchar_t* key = L"Media Type\\{e436eb83-524f-11ce-9f53-0020af0ba770}\\{7A1B2C3D-0000-4000-8000-00AA00BBCCDD}";
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // The pattern is groups of four: offset, count, mask, value. An empty mask compares whole
    // bytes, so the first group wants "VAZ1" at 0. The second masks two bytes at 6 with F0F0: 1A
    // 2B becomes 10 20 and matches, while 3A 2B becomes 30 20 and does not.
    const wchar_t pattern[] = L"0, 4, , 56415A31, 6, 2, F0F0, 1020";
    // The size is in bytes and takes in the closing zero, as a REG_SZ value requires.
    RegSetValueExW(k, L"0", 0, REG_SZ, reinterpret_cast<const BYTE*>(pattern), sizeof(pattern));
    RegCloseKey(k);
    const fs::path path = dir_ / L"OTHER.DAT";
    WriteCdxa(path, {Payload({'V', 'A', 'Z', '1', 0, 0, 0x1A, 0x2B}), Payload({})});
    auto r = NewReader();
    // Results are kept in variables and checked after the key is deleted. An assertion that
    // returned from here would leave the test's type registered on the machine.
    HRESULT hr = r->Load(path.c_str(), nullptr);
    const GUID subtype = r->LoadType()->subtype;
    // Lets go of the file, which the next WriteCdxa must open for itself alone. The subtype was
    // copied out first because it lives in the reader.
    r.Reset();
    // A payload that fails the masked bytes is not taken.
    WriteCdxa(path, {Payload({'V', 'A', 'Z', '1', 0, 0, 0x3A, 0x2B}), Payload({})});
    HRESULT hrMasked = NewReader()->Load(path.c_str(), nullptr);
    // A pack start code of no MPEG kind ends the probe: a pattern that
    // matches it is never asked.
    const wchar_t pack[] = L"0, 4, , 000001BA";
    // Replaces value 0 of the same key. The new pattern would match the next payload, so a refusal
    // shows that the probe stopped before it asked the registry.
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_SET_VALUE, &k) == ERROR_SUCCESS) {
        RegSetValueExW(k, L"0", 0, REG_SZ, reinterpret_cast<const BYTE*>(pack), sizeof(pack));
        RegCloseKey(k);
    }
    WriteCdxa(path, {Payload({0, 0, 1, 0xBA, 0x00}), Payload({})});
    HRESULT hrPack = NewReader()->Load(path.c_str(), nullptr);
    // From here on the registry is as it was, and the assertions may end the test early.
    RegDeleteKeyW(HKEY_CLASSES_ROOT, key);
    EXPECT_EQ(hrPack, E_FAIL);
    ASSERT_EQ(hr, S_OK);
    const GUID expect = {0x7A1B2C3D, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0xAA, 0x00, 0xBB, 0xCC, 0xDD}};
    EXPECT_EQ(subtype, expect);
    EXPECT_EQ(hrMasked, E_FAIL);
}

TEST_F(CdxaTest, SectorsBeyondFourGigabytesAndDamagedSectors)
{
    const LONGLONG sectors = 1826300;  // the file ends past 4 GiB
    const LONGLONG farSector = 1826250;
    std::map<LONGLONG, std::vector<BYTE>> pieces;
    // Both sizes are 32-bit fields and wrap: 1826300 * 2352 = 4295457600 is stored as 490304. The
    // length expected below must therefore come from the size of the file and not from the header.
    pieces[0] = CdxaHeader(static_cast<DWORD>(sectors * 2352), static_cast<DWORD>(sectors * 2352 + 36));
    // A signature in sector 0 makes the stream start there, so stream sector numbers equal file
    // sector numbers in the rest of the test.
    pieces[44] = RawSector(Payload({'O', 'g', 'g', 'S'}), 0);
    pieces[44 + farSector * 2352] = RawSector(Payload({'F', 'A', 'R', '!'}, 0x5A), farSector);
    const fs::path path = dir_ / L"BIG.DAT";
    WriteSparse(path, 44 + sectors * 2352 + 1000, pieces);  // a torn last sector too
    auto r = NewReader();
    ASSERT_EQ(r->Load(path.c_str(), nullptr), S_OK);
    ASSERT_GT(44 + farSector * 2352, 0x100000000LL);
    // The extra 1000 bytes are less than a sector and do not count.
    EXPECT_EQ(r->Stream().Size(), sectors * 2324);
    // With the check on, a sector whose code RawSector computed must still be delivered unchanged.
    r->Stream().SetEdcCheck(true);
    BYTE b[8];
    DWORD got = 0;
    // The stream position is 1826250 * 2324 = 4244205000, which still fits 32 bits, but the file
    // offset behind it, 4295340044, does not. The reader has to do that conversion in 64 bits.
    ASSERT_EQ(r->Stream().SetPointer(farSector * 2324), S_OK);
    ASSERT_EQ(r->Stream().Read(b, 8, FALSE, &got), S_OK);
    EXPECT_EQ(memcmp(b, "FAR!\x5A\x5A\x5A\x5A", 8), 0);
    // A read over the end fills what there is.
    ASSERT_EQ(r->Stream().SetPointer(sectors * 2324 - 4), S_OK);
    // Four of the eight bytes exist. The short read is reported with S_FALSE and the true count,
    // not as an error.
    EXPECT_EQ(r->Stream().Read(b, 8, FALSE, &got), S_FALSE);
    EXPECT_EQ(got, 4u);
}

TEST_F(CdxaTest, VideoCdThroughTheSystemMpegSplitter)
{
    const std::vector<BYTE> mpeg = ReadWholeFile(FixturePath(L"clip_mpeg1.mpg"));
    ASSERT_FALSE(mpeg.empty());
    // Two zero sectors go in front, so the splitter can see the clip from its first byte only if
    // the reader skips them.
    std::vector<std::vector<BYTE>> payloads(2, Payload({}));
    // Cuts the clip into sector payloads. The last piece is usually shorter than 2324 bytes and
    // keeps zeros behind it, so the stream may end with a little padding.
    for (size_t at = 0; at < mpeg.size(); at += 2324) {
        std::vector<BYTE> p(2324, 0);
        std::copy(mpeg.begin() + at, mpeg.begin() + std::min(mpeg.size(), at + 2324), p.begin());
        payloads.push_back(p);
    }
    const fs::path path = dir_ / L"AVSEQ02.DAT";
    WriteCdxa(path, payloads);
    auto r = NewReader();
    ASSERT_EQ(r->Load(path.c_str(), nullptr), S_OK);
    EXPECT_EQ(r->LoadType()->subtype, MEDIASUBTYPE_MPEG1System);
    ComPtr<IBaseFilter> splitter;
    ASSERT_EQ(CoCreateInstance(CLSID_MPEG1Splitter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(splitter.GetAddressOf())),
              S_OK);
    // The system splitter must take the plain file first, else it cannot run here.
    {
        // This trial has a graph and a splitter of its own, so the splitter under test stays
        // unconnected. A refusal here says something about the system and not about the reader,
        // hence a skip instead of a failure.
        auto plain = Adopt(FileAsyncSource::Create());
        ASSERT_EQ(plain->Load(FixturePath(L"clip_mpeg1.mpg").c_str(), nullptr), S_OK);
        ComPtr<IBaseFilter> probe;
        ASSERT_EQ(CoCreateInstance(CLSID_MPEG1Splitter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(probe.GetAddressOf())),
                  S_OK);
        Graph pg;
        ASSERT_EQ(pg.Create(), S_OK);
        pg.Add(plain.Get(), L"File");
        pg.Add(probe.Get(), L"MPEG-1 splitter");
        if (FAILED(pg.ConnectDirect(plain.Get(), probe.Get())))
            GTEST_SKIP() << "the system MPEG-1 splitter takes no file here";
    }
    Graph g;
    ASSERT_EQ(g.Create(), S_OK);
    g.Add(r.Get(), L"CDXA Reader");
    g.Add(splitter.Get(), L"MPEG-1 splitter");
    ASSERT_EQ(g.ConnectDirect(r.Get(), splitter.Get()), S_OK);
    EXPECT_TRUE(FindPin(splitter.Get(), PINDIR_OUTPUT));  // it found the video stream
}

// ------------------------------------------------------------------ audio CD

struct CannedDisc {
    CDROM_TOC toc = {};
    std::vector<BYTE> cdText;  // as the drive returns it, length field first
    std::vector<LONGLONG> badSectors;
};

// Address holds minutes, seconds and frames in its bytes 1 to 3; byte 0 stays zero.
void SetTrack(CDROM_TOC& toc, int index, int number, int control, int m, int s, int f)
{
    TRACK_DATA& t = toc.TrackData[index];
    t.TrackNumber = static_cast<UCHAR>(number);
    t.Control = static_cast<UCHAR>(control);
    t.Address[1] = static_cast<UCHAR>(m);
    t.Address[2] = static_cast<UCHAR>(s);
    t.Address[3] = static_cast<UCHAR>(f);
}

// Tracks 1 and 2 audio (sectors 0 and 600), 3 data (4350), lead-out at 8850.
CDROM_TOC ThreeTracks()
{
    CDROM_TOC toc = {};
    toc.FirstTrack = 1;
    toc.LastTrack = 3;
    // The length counts what follows its own field: 2 bytes for the first and last track numbers
    // and 8 for each of four entries, the lead-out included. That is 34, stored high byte first.
    const int length = 2 + 4 * 8;
    toc.Length[0] = 0;
    toc.Length[1] = static_cast<UCHAR>(length);
    // A sector number is (minutes * 60 + seconds) * 75 + frames - 150. So 0:02:00 is sector 0,
    // 0:10:00 is 750 - 150 = 600, 1:00:00 is 4350 and 2:00:00 is 8850.
    SetTrack(toc, 0, 1, 0, 0, 2, 0);
    SetTrack(toc, 1, 2, 2, 0, 10, 0);  // digital copy allowed: still audio
    SetTrack(toc, 2, 3, 4, 1, 0, 0);
    SetTrack(toc, 3, 0xAA, 4, 2, 0, 0);
    return toc;
}

// The bytes depend on nothing but the sector and the index, so a test can work out what any sector
// should hold without asking the device.
void SamplePattern(LONGLONG sector, BYTE* s)
{
    for (int i = 0; i < 2352; ++i)
        s[i] = static_cast<BYTE>(sector * 3 + i);
}

class CannedDevice : public ICdDevice {
public:
    // Keeps a reference, so the disc must outlive the device. Both belong to the fixture's test,
    // and what a test changes in the disc shows up in the next call.
    explicit CannedDevice(const CannedDisc& d) : d_(d) {}
    bool ReadToc(CDROM_TOC* toc) override
    {
        *toc = d_.toc;
        return true;
    }
    bool ReadCdText(UCHAR, BYTE* buffer, DWORD size, DWORD* delivered) override
    {
        // No text makes the call fail, as with a disc that has no CD-Text. Otherwise the data is
        // cut to the caller's buffer and the true count is returned.
        if (d_.cdText.empty())
            return false;
        *delivered = std::min<DWORD>(size, static_cast<DWORD>(d_.cdText.size()));
        memcpy(buffer, d_.cdText.data(), *delivered);
        return true;
    }
    bool ReadRawSector(LONGLONG diskOffset, BYTE* buffer) override
    {
        // Raw reads are addressed in units of 2048 bytes although 2352 are delivered, so the
        // offset is divided by 2048 to get the sector.
        const LONGLONG sector = diskOffset / 2048;
        if (std::find(d_.badSectors.begin(), d_.badSectors.end(), sector) != d_.badSectors.end())
            return false;
        SamplePattern(sector, buffer);
        return true;
    }

private:
    const CannedDisc& d_;
};

// The array reference accepts just a literal of 12 characters plus its terminator, so a text of
// the wrong length does not compile. Byte 2 and the last two bytes of the 18 stay zero.
std::vector<BYTE> Pack(BYTE type, BYTE track, BYTE position, const char (&text)[13])
{
    std::vector<BYTE> p(18, 0);
    p[0] = type;
    p[1] = track;
    p[3] = position;
    memcpy(&p[4], text, 12);
    return p;
}

class CddaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        disc_.toc = ThreeTracks();
        // The opener is shared by all readers and captures this fixture. It knows drive E in
        // either case and has no device for other letters.
        SetCdDeviceOpener([this](wchar_t letter) -> std::unique_ptr<ICdDevice> {
            if (towupper(letter) != L'E')
                return nullptr;
            return std::make_unique<CannedDevice>(disc_);
        });
    }
    // Clears the opener, which would otherwise hold a pointer to a destroyed fixture.
    void TearDown() override { SetCdDeviceOpener({}); }
    ComPtr<CCDDAReader> NewReader()
    {
        HRESULT hr = S_OK;
        ComPtr<CCDDAReader> r;
        r = ComPtr<CCDDAReader>(new CCDDAReader(nullptr, &hr));
        EXPECT_EQ(hr, S_OK);
        return r;
    }
    ComScope com_;
    CannedDisc disc_;
};

TEST_F(CddaTest, PathsAndTracks)
{
    struct Case {
        const wchar_t* path;
        HRESULT expect;
        LONGLONG sectors;
    };
    // A track runs to the start of the next entry: 600 - 0 sectors for track 1 and 4350 - 600 =
    // 3750 for track 2. The refused paths cover a data track, absent or oversized numbers, a wrong
    // extension and a path without a usable drive.
    const Case cases[] = {
        {L"E:\\Track1.cda", S_OK, 600}, {L"e:\\TRACK01.CDA", S_OK, 600}, {L"E:\\Track02.cda", S_OK, 3750},
        {L"E:\\Track3.cda", E_FAIL, 0},  // data track
        {L"E:\\Track9.cda", E_FAIL, 0}, {L"E:\\Track.cda", E_FAIL, 0},   {L"E:\\Track1.wav", E_FAIL, 0},
        {L"Track1.cda", E_FAIL, 0},     {L"F:\\Track1.cda", E_FAIL, 0},  {L"E:\\Track99999999999.cda", E_FAIL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.path, c.path + wcslen(c.path)));
        auto r = NewReader();
        ASSERT_EQ(r->Load(c.path, nullptr), c.expect);
        if (c.expect == S_OK) {
            // The stream is a WAVE file made up on the fly, so 44 header bytes come on top of the
            // samples.
            EXPECT_EQ(r->Stream().Size(), c.sectors * 2352 + 44);
            EXPECT_EQ(r->LoadType()->subtype, MEDIASUBTYPE_WAVE);
        }
    }
    ComPtr<IBaseFilter> viaCom;
    EXPECT_EQ(NewReader()->QueryInterface(__uuidof(IAMMediaContent), reinterpret_cast<void**>(viaCom.GetAddressOf())),
              S_OK);
}

TEST_F(CddaTest, WaveHeaderAndSamples)
{
    // Sector 605 is the sixth of track 2, which starts at 600.
    disc_.badSectors = {605};
    auto r = NewReader();
    ASSERT_EQ(r->Load(L"E:\\Track02.cda", nullptr), S_OK);
    CCDDAStream& s = r->Stream();
    const LONGLONG data = 3750LL * 2352;
    std::vector<BYTE> head(44 + 10);
    DWORD got = 0;
    ASSERT_EQ(s.SetPointer(0), S_OK);
    // 54 bytes take the 44-byte header and the first 10 sample bytes in one call, so the read has
    // to cross from made-up data to disc data.
    ASSERT_EQ(s.Read(head.data(), 54, FALSE, &got), S_OK);
    EXPECT_EQ(got, 54u);
    EXPECT_EQ(memcmp(&head[0], "RIFF", 4), 0);
    DWORD v32;
    memcpy(&v32, &head[4], 4);
    EXPECT_EQ(v32, data + 36);
    EXPECT_EQ(memcmp(&head[8], "WAVEfmt ", 8), 0);
    // Little-endian fields of the format chunk: size 16, PCM, 2 channels, 44100 Hz (0xAC44),
    // 176400 bytes a second (0x2B110), 4 bytes a frame, 16 bits.
    const BYTE fmt[] = {16, 0, 0, 0, 1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0};
    EXPECT_EQ(memcmp(&head[16], fmt, sizeof(fmt)), 0);
    memcpy(&v32, &head[40], 4);
    EXPECT_EQ(v32, data);
    BYTE expect[2352];
    SamplePattern(600, expect);
    EXPECT_EQ(memcmp(&head[44], expect, 10), 0);
    // Across a sector boundary, and a sector the drive cannot read is silence.
    std::vector<BYTE> b(3000);
    // This is byte 100 of sector 604. The rest of that sector gives 2252 bytes, and the other 748
    // come from sector 605, which must read as zeros while the call still succeeds.
    ASSERT_EQ(s.SetPointer(44 + 2352 * 4 + 100), S_OK);
    ASSERT_EQ(s.Read(b.data(), 3000, FALSE, &got), S_OK);
    SamplePattern(604, expect);
    EXPECT_EQ(memcmp(b.data(), expect + 100, 2252), 0);
    EXPECT_EQ(b[2252], 0);
    EXPECT_EQ(b[2999], 0);
    // The end of the track is the lead-out's address.
    EXPECT_EQ(s.SetPointer(44 + data), S_OK);
    ASSERT_EQ(s.Read(b.data(), 100, FALSE, &got), S_OK);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(s.SetPointer(44 + data + 1), S_FALSE);
    EXPECT_EQ(s.SetPointer(-1), S_FALSE);
}

TEST_F(CddaTest, DamagedTablesOfContentsAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(CDROM_TOC&)> damage;
    };
    // Track 2 moved to 0:01:00 falls on sector 75 - 150 = -75, before track 1. A start at 0:00:00
    // gives -150. A length of 10 has room for one entry, too few for three tracks and the
    // lead-out.
    const Case cases[] = {
        {"last before first", [](CDROM_TOC& t) { t.FirstTrack = 3, t.LastTrack = 1; }},
        {"too many tracks", [](CDROM_TOC& t) { t.LastTrack = 120; }},
        {"length too short for the entries", [](CDROM_TOC& t) { t.Length[1] = 10; }},
        {"next track before this one", [](CDROM_TOC& t) { SetTrack(t, 1, 2, 0, 0, 1, 0); }},
        {"start before the disc", [](CDROM_TOC& t) { SetTrack(t, 0, 1, 0, 0, 0, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an intact table, so the damage of one does not add to the next.
        disc_.toc = ThreeTracks();
        c.damage(disc_.toc);
        EXPECT_EQ(NewReader()->Load(L"E:\\Track1.cda", nullptr), E_FAIL);
    }
}

TEST_F(CddaTest, CdTextTitlesAndPerformers)
{
    std::vector<BYTE> packs;
    auto add = [&](std::vector<BYTE> p) { packs.insert(packs.end(), p.begin(), p.end()); };
    add(Pack(0x80, 0, 0, "Disc Title\0A"));  // "A" carries over into track 1
    // Position 1 says that one character of this title stood in the pack before. "A" and "lpha"
    // join to "Alpha", and after the zero "Beta" begins the title of the next track.
    add(Pack(0x80, 1, 1, "lpha\0Beta\0\0\0"));
    add(Pack(0x80, 2, 4, "\0\0\0\0\0\0\0\0\0\0\0\0"));
    add(Pack(0x80, 9, 0, "No such trk\0"));  // beyond the last track: skipped
    // Track 0 stands for the whole disc. Track 1 has no performer of its own and is expected to
    // take "Band" from here, while track 2 has "Solo".
    add(Pack(0x81, 0, 0, "Band\0\0\0\0\0\0\0\0"));
    add(Pack(0x81, 2, 0, "Solo\0\0\0\0\0\0\0\0"));
    add(Pack(0x8F, 0, 0, "\0\0\0\0\0\0\0\0\0\0\0\0"));
    // The length field counts the two bytes after it as well: 7 packs of 18 bytes are 126, plus 2
    // is 128, stored high byte first.
    const size_t length = packs.size() + 2;
    disc_.cdText = {static_cast<BYTE>(length >> 8), static_cast<BYTE>(length), 0, 0};
    disc_.cdText.insert(disc_.cdText.end(), packs.begin(), packs.end());
    // The 7 bytes are fewer than a pack and lie past the stated length, so they must not be read
    // as text.
    disc_.cdText.resize(disc_.cdText.size() + 7);  // a torn pack at the end

    struct Case {
        const wchar_t* path;
        const wchar_t* title;
        const wchar_t* author;
    };
    for (Case c : {Case{L"E:\\Track01.cda", L"Alpha", L"Band"}, Case{L"E:\\Track02.cda", L"Beta", L"Solo"}}) {
        auto r = NewReader();
        ASSERT_EQ(r->Load(c.path, nullptr), S_OK);
        ComPtr<IAMMediaContent> content;
        ASSERT_EQ(r->QueryInterface(__uuidof(IAMMediaContent), reinterpret_cast<void**>(content.GetAddressOf())), S_OK);
        // The getters hand over strings that the caller owns and frees with SysFreeString.
        BSTR title = nullptr, author = nullptr;
        ASSERT_EQ(content->get_Title(&title), S_OK);
        ASSERT_EQ(content->get_AuthorName(&author), S_OK);
        EXPECT_STREQ(title, c.title);
        EXPECT_STREQ(author, c.author);
        SysFreeString(title);
        SysFreeString(author);
        EXPECT_EQ(r->Stream().DiscTitle(), L"Disc Title");
        EXPECT_EQ(content->get_Title(nullptr), E_POINTER);
        EXPECT_EQ(content->get_Rating(&title), E_NOTIMPL);
    }
    // Without CD-Text the texts stay empty; loading still works.
    disc_.cdText.clear();
    auto r = NewReader();
    ASSERT_EQ(r->Load(L"E:\\Track01.cda", nullptr), S_OK);
    EXPECT_TRUE(r->Stream().TrackTitle().empty());
}

TEST_F(CddaTest, TrackPlaysThroughTheSystemWaveParser)
{
    auto r = NewReader();
    ASSERT_EQ(r->Load(L"E:\\Track1.cda", nullptr), S_OK);
    LPOLESTR name = nullptr;
    ASSERT_EQ(r->GetCurFile(&name, nullptr), S_OK);
    EXPECT_STREQ(name, L"E:\\Track1.cda");
    CoTaskMemFree(name);
    ComPtr<IBaseFilter> parser;
    ASSERT_EQ(CoCreateInstance(CLSID_WAVEParser, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(parser.GetAddressOf())),
              S_OK);
    ComPtr<RecordingSink> sink;
    sink = Adopt(RecordingSink::Create());
    // Set before the run, because the first sample's bytes are compared after it.
    sink->SetKeepBytes(true);
    RunReport report = RunChain({r.Get(), parser.Get()}, sink.Get(), 20000);
    ASSERT_EQ(report.connect, S_OK);
    EXPECT_EQ(report.code, EC_COMPLETE);
    const CMediaType type = sink->ConnectedType();
    ASSERT_EQ(type.majortype, MEDIATYPE_Audio);
    EXPECT_EQ(reinterpret_cast<const WAVEFORMATEX*>(type.pbFormat)->nSamplesPerSec, 44100u);
    auto samples = report.Samples();
    ASSERT_FALSE(samples.empty());
    LONGLONG total = 0;
    for (const SinkEvent& e : samples)
        total += e.size;
    // The parser consumes the 44-byte header, so what arrives is the samples alone: 600 * 2352 =
    // 1411200 bytes, in however many pieces it chooses.
    EXPECT_EQ(total, 600LL * 2352);
    BYTE expect[2352];
    SamplePattern(0, expect);
    // Stops the test before the comparison below could read past a short first sample.
    ASSERT_GE(samples[0].bytes.size(), 64u);
    EXPECT_EQ(memcmp(samples[0].bytes.data(), expect, 64), 0);
}

}  // namespace
