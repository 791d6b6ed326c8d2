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

}  // namespace
