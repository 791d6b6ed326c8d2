#include "platform/xqueue/xqueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring UniqueName(const wchar_t* tag)
{
    return std::wstring(L"vaz_xqueue_") + tag + L"_" + std::to_wstring(GetCurrentProcessId());
}

std::string ReadOne(CXQueue& queue, int* result)
{
    DWORD size = 0, number = 0;
    *result = queue.Read(nullptr, &size, &number, nullptr, 10);
    if (*result != CXQueue::kOk)
        return {};
    std::string bytes(size, '\0');
    *result = queue.Read(bytes.data(), &size, &number, nullptr, 10);
    return bytes;
}

TEST(XQueue, MessagesCrossBetweenTwoOpeningsInOrder)
{
    const std::wstring name = UniqueName(L"order");
    CXQueue owner, writer;
    EXPECT_EQ(writer.Open(name.c_str()), CXQueue::kNoSuchQueue);
    ASSERT_EQ(owner.Create(name.c_str(), 16, 64), CXQueue::kOk);
    CXQueue again;
    EXPECT_NE(again.Create(name.c_str(), 16, 64), CXQueue::kOk);  // one creator
    ASSERT_EQ(writer.Open(name.c_str()), CXQueue::kOk);

    // The users' word of the header is shared.
    owner.GetControlHeader()[CXQueue::kUserOffset] = 0x5A;
    EXPECT_EQ(writer.GetControlHeader()[CXQueue::kUserOffset], 0x5A);

    int result = -1;
    ReadOne(owner, &result);
    EXPECT_EQ(result, CXQueue::kEmpty);
    const std::string first(150, 'a');  // spans three blocks
    EXPECT_EQ(writer.Write(first.data(), DWORD(first.size()), 100), CXQueue::kOk);
    EXPECT_EQ(writer.Write("second", 6, 100), CXQueue::kOk);
    EXPECT_EQ(ReadOne(owner, &result), first);
    EXPECT_EQ(ReadOne(owner, &result), "second");
    ReadOne(owner, &result);
    EXPECT_EQ(result, CXQueue::kEmpty);

    // A buffer smaller than the message leaves it in place.
    writer.Write("third", 5, 100);
    char small[2];
    DWORD size = sizeof(small), number = 0;
    EXPECT_EQ(owner.Read(small, &size, &number, nullptr, 10), CXQueue::kBufferTooSmall);
    EXPECT_EQ(ReadOne(owner, &result), "third");
}

TEST(XQueue, SizesAreBoundedAndAFullQueueTimesOut)
{
    const std::wstring name = UniqueName(L"full");
    CXQueue queue;
    EXPECT_EQ(queue.Write("x", 1, 0), CXQueue::kNotOpen);
    ASSERT_EQ(queue.Create(name.c_str(), 4, 32), CXQueue::kOk);
    EXPECT_EQ(queue.Write("x", 0, 0), CXQueue::kBadSize);
    const std::vector<char> big(3 * 32, 'b');
    EXPECT_EQ(queue.Write(big.data(), DWORD(big.size()), 0), CXQueue::kBadSize);

    // Four blocks hold four one-block messages; the fifth waits, then gives up.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(queue.Write("1234", 4, 0), CXQueue::kOk) << i;
    const DWORD start = GetTickCount();
    EXPECT_EQ(queue.Write("1234", 4, 100), CXQueue::kTimedOut);
    EXPECT_GE(GetTickCount() - start, 90u);
    int result = -1;
    ReadOne(queue, &result);
    EXPECT_EQ(queue.Write("5678", 4, 0), CXQueue::kOk);  // room again, across the ring's end
    for (const char* expected : {"1234", "1234", "1234", "5678"})
        EXPECT_EQ(ReadOne(queue, &result), expected);
}

// Any process that opens the queue can rewrite its header: the creator keeps its own
// sizes, and counters or records out of them empty the queue instead of being followed.
TEST(XQueue, ARewrittenHeaderNeitherCrashesNorSizesTheReader)
{
    const std::wstring name = UniqueName(L"rewritten");
    CXQueue owner, writer;
    ASSERT_EQ(owner.Create(name.c_str(), 16, 64), CXQueue::kOk);
    ASSERT_EQ(writer.Open(name.c_str()), CXQueue::kOk);
    // The mapping as another process sees it.
    HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, (name + L"_DATA").c_str());
    ASSERT_NE(nullptr, mapping);
    auto* shared = static_cast<DWORD*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(nullptr, shared);
    enum { kBlocks = 1, kBlockSize, kHead, kUsed, kCount };
    struct Case {
        const char* what;
        int field;
        DWORD value;
        DWORD recordSize;  // the first record's size word, 0 to keep it
    } cases[] = {
        {"no blocks", kBlocks, 0, 0},
        {"zero block size", kBlockSize, 0, 0},
        {"huge blocks", kBlocks, 0x7FFFFFFF, 0},
        {"huge block size", kBlockSize, 0x10000000, 0},
        {"head far away", kHead, 0xFFFFFF00, 0},
        {"head off a block", kHead, 3, 0},
        {"used beyond", kUsed, 0xFFFFFFF0, 0},
        {"huge record", kCount, 1, 0xFFFFFFF0},
        {"record beyond used", kCount, 1, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(writer.Write("genuine", 7, 100), CXQueue::kOk);
        shared[c.field] = c.value;
        if (c.recordSize)
            shared[16 + shared[kHead] / 4] = c.recordSize;  // the data follows the 64-byte header
        DWORD size = 0, number = 0;
        const int peeked = owner.Read(nullptr, &size, &number, nullptr, 10);
        EXPECT_TRUE(peeked == CXQueue::kEmpty || (peeked == CXQueue::kOk && size == 7)) << peeked;
        int result = -1;
        ReadOne(owner, &result);
        // Whatever was left, the queue works on with the creator's sizes.
        EXPECT_EQ(writer.Write("after", 5, 100), CXQueue::kOk);
        std::string got = ReadOne(owner, &result);
        if (got == "genuine")
            got = ReadOne(owner, &result);
        EXPECT_EQ("after", got);
        shared[kBlocks] = 16, shared[kBlockSize] = 64, shared[kHead] = 0, shared[kUsed] = 0, shared[kCount] = 0;
    }
    UnmapViewOfFile(shared);
    CloseHandle(mapping);
}

}  // namespace
