/*
 * Runs the file reader, and the buffered bit and byte reader on top of it, against files written
 * to a temporary directory. The first tests cover the reader alone, with one file and with a list
 * of parts joined into one stream. The later ones put CBaseSplitterFile over it and compare its
 * scans with a plain byte walk, and its large reads with a log of the calls reaching the reader
 * below.
 */
#include "splitters/base/async_file_reader.h"
#include "splitters/base/splitter_file.h"
#include "splitters/testing/spy_reader.h"
#include "splitters/testing/temp_dir.h"

#include <gtest/gtest.h>

using testing_support::Bytes;
using testing_support::SpyReader;
using testing_support::TempDir;

namespace {
// Holds a reader with one reference.
struct ReaderRef {
    // The reference taken here is given back by the destructor, so the holder must not be copied:
    // a copy would release one it never took.
    explicit ReaderRef(CAsyncFileReader* r) : reader(r) { reader->NonDelegatingAddRef(); }
    ~ReaderRef() { reader->NonDelegatingRelease(); }
    CAsyncFileReader* operator->() const { return reader; }
    CAsyncFileReader* reader;
};
}  // namespace

TEST(AsyncFileReader, SinglePartBounds)
{
    TempDir dir;
    std::wstring path = dir.Write(L"one.bin", Bytes(100));
    HRESULT hr = E_FAIL;
    ReaderRef r(new CAsyncFileReader(path.c_str(), &hr));
    ASSERT_EQ(hr, S_OK);
    BYTE buf[101] = {};
    EXPECT_EQ(r->SyncRead(90, 10, buf), S_OK);
    EXPECT_EQ(buf[9], 99);
    // The fill value shows that a request one byte too long (90 + 11 > 100) fails as a whole
    // instead of delivering the ten bytes that exist.
    memset(buf, 0xEE, sizeof(buf));
    EXPECT_EQ(r->SyncRead(90, 11, buf), E_FAIL);
    EXPECT_EQ(buf[0], 0xEE);  // nothing read
    // A request out of bounds does not count as a read failure.
    EXPECT_FALSE(r->HadReadFailure());
    EXPECT_STREQ(r->GetCurrentPath(), path.c_str());

    // A single part reports its live size.
    HANDLE h = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD written = 0;
    WriteFile(h, buf, 20, &written, nullptr);
    CloseHandle(h);
    LONGLONG total = 0, available = 0;
    // Asked after the append: 100 + 20 bytes. A size remembered from opening would still give 100.
    r->Length(&total, &available);
    EXPECT_EQ(total, 120);
    EXPECT_EQ(available, 120);

    // Starts as S_OK so that the E_FAIL below can only come from the constructor.
    HRESULT missing = S_OK;
    ReaderRef bad(new CAsyncFileReader(dir.File(L"absent.bin").c_str(), &missing));
    EXPECT_EQ(missing, E_FAIL);
}

TEST(AsyncFileReader, PartListReadsAsOneStream)
{
    TempDir dir;
    std::vector<PartListEntry> parts = {{dir.Write(L"a.bin", Bytes(100, 0)).c_str(), 0, 100000000},
                                        {dir.Write(L"b.bin", Bytes(50, 100)).c_str(), 50000000, 80000000}};
    HRESULT hr = E_FAIL;
    ReaderRef r(new CAsyncFileReader(parts, &hr));
    ASSERT_EQ(hr, S_OK);
    // No part has the offset -1, so a write by the reader shows.
    REFERENCE_TIME offset = -1;
    r->SetPartOffsetSink(&offset);
    EXPECT_EQ(r->GetOpenHandle(), INVALID_HANDLE_VALUE);  // nothing open until the first read
    EXPECT_STREQ(r->GetCurrentPath(), parts[0].path);

    LONGLONG total = 0, available = 0;
    r->Length(&total, &available);
    EXPECT_EQ(total, 150);
    EXPECT_EQ(available, 150);
    // The second offset equals the span of the first part, 100000000 - 0; the second part's own
    // 50000000 does not enter into it.
    EXPECT_EQ(r->PartOffsets(), (std::vector<REFERENCE_TIME>{0, 100000000}));

    BYTE buf[20] = {};
    // Ten bytes come from each part. The second file's values start at 100, so the joined stream
    // counts on from 90 to 109.
    ASSERT_EQ(r->SyncRead(90, 20, buf), S_OK);  // across the boundary
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(buf[i], 90 + i);
    // After a read across the boundary the sink holds the offset of the part read last.
    EXPECT_EQ(offset, 100000000);
    EXPECT_STREQ(r->GetCurrentPath(), parts[1].path);

    ASSERT_EQ(r->SyncRead(100, 1, buf), S_OK);  // position 100 is byte 0 of part two
    EXPECT_EQ(buf[0], 100);
    // Going back to the first part must also set the sink back.
    ASSERT_EQ(r->SyncRead(0, 1, buf), S_OK);
    EXPECT_EQ(offset, 0);
    // 140 + 10 ends exactly at the total of 150, which is allowed; one byte more is not.
    EXPECT_EQ(r->SyncRead(140, 10, buf), S_OK);
    EXPECT_EQ(r->SyncRead(140, 11, buf), E_FAIL);

    // One absent part is enough to fail the whole list.
    std::vector<PartListEntry> broken = {parts[0], {dir.File(L"absent.bin").c_str(), 0, 0}};
    HRESULT bad = S_OK;
    ReaderRef b(new CAsyncFileReader(broken, &bad));
    EXPECT_EQ(bad, E_FAIL);
}

TEST(AsyncFileReader, InterfacesAnswered)
{
    TempDir dir;
    HRESULT hr = E_FAIL;
    ReaderRef r(new CAsyncFileReader(dir.Write(L"x.bin", Bytes(4)).c_str(), &hr));
    for (const IID& iid : {IID_IAsyncReader, __uuidof(ISyncReader), __uuidof(IFileHandle), IID_IUnknown}) {
        IUnknown* unk = nullptr;
        EXPECT_EQ(r->NonDelegatingQueryInterface(iid, reinterpret_cast<void**>(&unk)), S_OK);
        // A successful query adds a reference, which has to be returned or the reader would
        // outlive its holder.
        unk->Release();
    }
    IUnknown* unk = nullptr;
    EXPECT_EQ(r->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&unk)), E_NOINTERFACE);
    EXPECT_EQ(r->Request(nullptr, 0), E_NOTIMPL);
    EXPECT_TRUE(r->IsKindOf(RUNTIME_CLASS(CMultiFiles)));
}

TEST(SplitterFile, BitsGolombAndStartCodes)
{
    TempDir dir;
    // 1 | 010 | 00111 | 010 | 011 | pad  then 00 00 01 B3 after some junk.
    std::vector<BYTE> bytes = {0xA3, 0xA6, 0x00, 0x12, 0x00, 0x00, 0x01, 0xB3, 0x44};
    HRESULT hr = E_FAIL;
    ReaderRef r(new CAsyncFileReader(dir.Write(L"bits.bin", bytes).c_str(), &hr));
    // The cache of 4 bytes is smaller than the 9-byte file, so the reads below need several fills.
    CBaseSplitterFile f(r.reader, &hr, 4);
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(f.ReadUeGolomb(), 0u);
    EXPECT_EQ(f.ReadUeGolomb(), 1u);
    // 00111 has two leading zeros, then the 1, then 11: 3 + 4 - 1 = 6.
    EXPECT_EQ(f.ReadUeGolomb(), 6u);
    EXPECT_EQ(f.ReadSeGolomb(), 1);
    EXPECT_EQ(f.ReadSeGolomb(), -1);
    EXPECT_EQ(f.GetPos(), 2);  // one bit of byte 1 is left, not a whole byte

    f.Seek(2);
    EXPECT_EQ(f.ReadBitField(4), 0u);
    EXPECT_EQ(f.GetPos(), 3);  // half a byte is no whole byte left in the bit buffer
    BYTE b = 0;
    // The four bits left over from byte 2 are dropped, and the run starts at byte 3.
    ASSERT_EQ(f.ReadByteRun(&b, 1), S_OK);  // from the next whole byte
    EXPECT_EQ(b, 0x12);

    BYTE code = 0;
    ASSERT_TRUE(f.FindMpegStartCode(code));
    EXPECT_EQ(code, 0xB3);
    // The prefix occupies bytes 4 to 6 and the code byte 7, so the position ends up just behind
    // the code.
    EXPECT_EQ(f.GetPos(), 8);
    // Only 0x44 is left, too little for another prefix.
    EXPECT_FALSE(f.FindMpegStartCode(code));

    // Seeks outside the file are clamped to its two ends, 0 and 9.
    f.Seek(-5);
    EXPECT_EQ(f.GetPos(), 0);
    f.Seek(100);
    EXPECT_EQ(f.GetPos(), 9);
    EXPECT_EQ(f.ReadBitField(8), 0u);  // at the end
    BYTE big[16];
    f.Seek(7);
    // Two of the four bytes exist: a short read is reported as S_FALSE, not as an error.
    EXPECT_EQ(f.Read(big, 4), S_FALSE);
}

TEST(SplitterFile, BlockScansFindWhatAByteWalkFinds)
{
    // Start codes planted across the 16-byte read-ahead blocks, among zero runs and noise.
    std::vector<BYTE> bytes(600);
    // The noise stays within 0x40 to 0xCF. It never holds a 0 or 1, so prefixes occur only where
    // they are planted.
    for (size_t i = 0; i < bytes.size(); i++)
        bytes[i] = BYTE(0x40 + (i * 37) % 0x90);
    // 47 and 48 overlap on purpose of the data: the second overwrites the 1 and the code of the
    // first, leaving three zeros before the 1 at 50.
    for (size_t at : {14u, 31u, 47u, 48u, 100u, 250u, 593u}) {
        bytes[at] = bytes[at + 1] = 0;
        bytes[at + 2] = 1;
        bytes[at + 3] = BYTE(0xB0 + at % 16);
    }
    // Forty zeros fill more than two blocks, and the 1 behind them still completes a prefix; its
    // code is the noise byte at 341.
    std::fill(bytes.begin() + 300, bytes.begin() + 340, BYTE(0));
    bytes[340] = 1;
    struct Found {
        bool ok;
        BYTE code;
        int64_t pos;
    };
    // What reading byte after byte gives.
    auto walk = [&](int64_t pos, int64_t limit) -> Found {
        // All ones, so that no zeros from before the starting point count towards a prefix.
        uint32_t last = 0xFFFFFFFF;
        while (limit-- > 0) {
            if (pos >= int64_t(bytes.size()))
                return {false, 0, pos};
            BYTE b = bytes[size_t(pos++)];
            // Tested before b is shifted in: the prefix must be complete already, which makes b
            // the code.
            if ((last & 0x00FFFFFF) == 1)
                return {true, b, pos};
            last = (last << 8) | b;
        }
        return {false, 0, pos};
    };
    TempDir dir;
    HRESULT hr = E_FAIL;
    ReaderRef r(new CAsyncFileReader(dir.Write(L"codes.bin", bytes).c_str(), &hr));
    CBaseSplitterFile f(r.reader, &hr, 16);
    ASSERT_EQ(hr, S_OK);
    // A step of 3 shares no factor with 16, so the scans start at every offset within a block. The
    // bound keeps four bytes available for the 32-bit peek.
    for (int64_t from = 0; from + 4 <= int64_t(bytes.size()); from += 3) {
        // 4 is the smallest limit that can succeed, three prefix bytes and the code; 17 goes one
        // byte beyond a block.
        for (int64_t limit : {int64_t(1), int64_t(4), int64_t(5), int64_t(17), int64_t(90), INT64_MAX}) {
            for (bool peeked : {false, true}) {
                SCOPED_TRACE(testing::Message() << from << " " << limit << " " << peeked);
                f.Seek(from);
                if (peeked)
                    f.ReadBitField(32, true);  // four whole bytes wait in the bit buffer
                BYTE code = 0;
                const Found want = walk(from, limit);
                ASSERT_EQ(f.FindMpegStartCode(code, limit), want.ok);
                // The position has to agree after a failed scan too, whether the limit or the end
                // of the file stopped it.
                ASSERT_EQ(f.GetPos(), want.pos);
                if (want.ok) {
                    ASSERT_EQ(code, want.code);
                }
            }
        }
        ASSERT_EQ(f.ByteAt(from), bytes[size_t(from)]);
    }
    EXPECT_EQ(f.ByteAt(int64_t(bytes.size())), -1);
}

TEST(SplitterFile, LargeReadsBypassTheCache)
{
    TempDir dir;
    std::vector<BYTE> bytes = Bytes(1000);
    HRESULT hr = E_FAIL;
    ReaderRef r(new CAsyncFileReader(dir.Write(L"big.bin", bytes).c_str(), &hr));
    IAsyncReader* inner = nullptr;
    ASSERT_EQ(r->NonDelegatingQueryInterface(IID_IAsyncReader, reinterpret_cast<void**>(&inner)), S_OK);
    SpyReader spy(inner);
    {
        // The inner scope destroys the file object before the interface beneath it is released.
        CBaseSplitterFile f(&spy, &hr, 64);
        ASSERT_EQ(hr, S_OK);
        std::vector<BYTE> out(1000);
        BYTE first[3];
        ASSERT_EQ(f.Read(first, 3), S_OK);
        ASSERT_EQ(spy.calls.size(), 1u);  // one cache fill
        EXPECT_EQ(spy.calls[0].pos, 0);
        EXPECT_EQ(spy.calls[0].length, 64);
        // Cleared so that the count below covers the large read alone.
        spy.calls.clear();
        ASSERT_EQ(f.Read(out.data() + 3, 997), S_OK);
        memcpy(out.data(), first, 3);
        EXPECT_EQ(out, bytes);
        EXPECT_EQ(f.GetRemaining(), 0);
        // 61 bytes come from the cache, 14 blocks of 64 go straight into the destination,
        // and the last 40 through one more cache fill.
        ASSERT_EQ(spy.calls.size(), 15u);
        for (size_t i = 0; i < 14; i++) {
            // Destination offset and file position match, so each block lands in its final place
            // without a copy.
            EXPECT_EQ(spy.calls[i].pos, LONGLONG(64 + 64 * i)) << i;
            EXPECT_EQ(spy.calls[i].length, 64) << i;
            EXPECT_EQ(spy.calls[i].buffer, out.data() + 64 + 64 * i) << i;
        }
        EXPECT_EQ(spy.calls[14].pos, 960);
        EXPECT_EQ(spy.calls[14].length, 40);
        BYTE* tail = spy.calls[14].buffer;
        EXPECT_TRUE(tail < out.data() || tail >= out.data() + out.size());  // into the cache
    }
    inner->Release();
}
