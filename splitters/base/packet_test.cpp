/*
 * Tests the packet queue, the packet buffer and the buffering decision on small hand-made inputs.
 * The queue tests push packets whose start time and flags decide between merging and a separate
 * entry, then check counts, byte totals and removal order. The payload test compares addresses to
 * see that a freed large block is handed out again. The buffering tests give WantsMoreData fake
 * pins with fixed fill levels and read back its answer, the priority variable and the priority set
 * on the pins.
 */
#include "splitters/base/buffering.h"
#include "splitters/base/packet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
PacketPtr MakePacket(size_t bytes, REFERENCE_TIME start, BOOL appendable = FALSE, BYTE fill = 0)
{
    auto p = std::make_unique<Packet>();
    std::vector<BYTE> data(bytes, fill);
    p->SetData(data.data(), bytes);
    p->rtStart = start;
    p->bAppendable = appendable;
    return p;
}

class DerivedPacket : public Packet {
public:
    // Hides the base function of the same name, so this class gets an identifier of its own;
    // IsKindOf tests that one first and then asks the base.
    static LONG ClassTypeId()
    {
        static const LONG id = NextPacketTypeId();
        return id;
    }
    bool IsKindOf(LONG id) const override { return id == ClassTypeId() || Packet::IsKindOf(id); }
};
}  // namespace

TEST(PacketQueue, MergesOnlyUntimedAppendableContinuations)
{
    CPacketQueue q;
    q.Add(MakePacket(10, kNoTime, TRUE));  // empty queue: own entry
    EXPECT_EQ(q.GetCount(), 1);
    q.Add(MakePacket(5, kNoTime, TRUE));  // tail has no start: own entry
    EXPECT_EQ(q.GetCount(), 2);
    q.Add(MakePacket(20, 1000));
    q.Add(MakePacket(7, kNoTime, TRUE, 0xAB));  // glued to the timed tail
    EXPECT_EQ(q.GetCount(), 3);

    // The tail is still the timed packet, so the discontinuity flag alone keeps these three bytes
    // apart.
    auto disc = MakePacket(3, kNoTime, TRUE);
    disc->bDiscontinuity = TRUE;
    q.Add(std::move(disc));
    auto typed = MakePacket(3, kNoTime, TRUE);
    AM_MEDIA_TYPE mt = {};
    mt.majortype = MEDIATYPE_Video;
    typed->SetMediaType(&mt);
    q.Add(std::move(typed));
    EXPECT_EQ(q.GetCount(), 5);
    EXPECT_EQ(q.GetSize(), 10 + 5 + 20 + 7 + 3 + 3);

    q.Remove();
    q.Remove();
    // The 10 and 5 byte entries are gone. This one holds 20 + 7 bytes, so index 26 is the last
    // glued byte, and 48 - 10 - 5 - 27 leaves 6 in the queue.
    PacketPtr merged = q.Remove();
    ASSERT_EQ(merged->GetCount(), 27u);
    EXPECT_EQ(merged->rtStart, 1000);
    EXPECT_EQ((*merged)[26], 0xAB);
    EXPECT_EQ(q.GetSize(), 6);
}

TEST(PacketQueue, EndOfStreamMarkerAndSpan)
{
    CPacketQueue q;
    q.Add(MakePacket(1, 5000));
    EXPECT_EQ(q.GetDuration(), 0);
    q.Add(MakePacket(1, 2000));
    EXPECT_EQ(q.GetDuration(), -3000);  // no ordering check
    q.Add(nullptr);
    EXPECT_EQ(q.GetCount(), 3);
    q.Remove();
    q.Remove();
    // This null is the end-of-stream entry itself, not a sign of an empty queue.
    EXPECT_EQ(q.Remove(), nullptr);
    q.Add(MakePacket(100, 0));
    q.RemoveAll();
    EXPECT_EQ(q.GetCount(), 0);
    EXPECT_EQ(q.GetSize(), 0);
}

TEST(Packet, KindOfFollowsTheClassFamily)
{
    Packet base;
    DerivedPacket derived;
    EXPECT_NE(Packet::ClassTypeId(), DerivedPacket::ClassTypeId());
    EXPECT_TRUE(derived.IsKindOf(Packet::ClassTypeId()));
    EXPECT_TRUE(derived.IsKindOf(DerivedPacket::ClassTypeId()));
    EXPECT_FALSE(base.IsKindOf(DerivedPacket::ClassTypeId()));
    base.SetData("ab", 2);
    base.SetCount(0);
    EXPECT_EQ(base.GetData(), nullptr);
}

// Payloads grow across the small/large storage boundary and keep their bytes; a large
// block freed by one packet serves the next frame of about that size instead of fresh pages.
TEST(Packet, PayloadGrowthKeepsBytesAndLargeBlocksAreReused)
{
    const size_t kFrame = 3 * 1024 * 1024 + 777;  // a size no other packet of the program has
    Packet grown;
    std::vector<BYTE> head(1000);
    for (size_t i = 0; i < head.size(); i++)
        head[i] = BYTE(i * 7);
    // 1000 bytes lie below kStockMinBytes and come from the heap; appending 131072 more moves them
    // into a large block.
    grown.SetData(head.data(), head.size());
    std::vector<BYTE> tail(packet_bytes::kStockMinBytes * 2, 0x5A);
    grown.Append(tail.data(), tail.size());
    // Ten bytes past the room of 132072 make Grow double it to 264144, so the contents move once
    // more.
    grown.SetCount(grown.GetCount() + 10);  // uninitialised growth keeps what is there
    ASSERT_EQ(grown.GetCount(), head.size() + tail.size() + 10);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), grown.GetData()));
    EXPECT_EQ(grown[head.size()], 0x5A);
    EXPECT_EQ(grown[head.size() + tail.size() - 1], 0x5A);

    const BYTE* first = nullptr;
    {
        Packet a;
        a.SetCount(kFrame);
        // Only the address is kept, for comparison. The inner scope must end before b asks for
        // room, because the destructor of a is what returns the block to the stock.
        first = a.GetData();
    }
    Packet b;
    b.SetCount(kFrame - 1);  // a slightly smaller frame fits the kept block
    EXPECT_EQ(b.GetData(), first);
    Packet c;
    c.SetCount(kFrame);  // the block is taken: another one
    EXPECT_NE(c.GetData(), first);
    Packet tiny;
    tiny.SetCount(100);  // small payloads never take a large block
    EXPECT_NE(tiny.GetData(), first);
}
namespace {
struct FakePin : IBufferedPin {
    FakePin(int c, int b, bool s = false) : count(c), bytes(b), sparse(s) {}
    int QueueCount() override { return count; }
    int QueueBytes() override { return bytes; }
    bool IsSparseStream() override { return sparse; }
    void SetDeliveryThreadPriority(int p) override { priority = p; }
    int count, bytes;
    bool sparse;
    // A start value no test expects, so a check on the priority passes only after
    // SetDeliveryThreadPriority was called.
    int priority = -100;
};
}  // namespace

TEST(Buffering, DryingPinLowersDeliveryPriorityOnce)
{
    FakePin dry(0, 0), full(600, 4000000);
    std::vector<IBufferedPin*> pins{&full, &dry};
    LONG priority = Buffering::kPriorityNormal;
    EXPECT_TRUE(WantsMoreData(pins, pins, priority));
    EXPECT_EQ(priority, Buffering::kPriorityBelowNormal);
    EXPECT_EQ(dry.priority, THREAD_PRIORITY_BELOW_NORMAL);
    // The change reaches the well-filled pin too, not just the empty one.
    EXPECT_EQ(full.priority, THREAD_PRIORITY_BELOW_NORMAL);

    // Refilled past the restore totals: normal again; 1000 packets stops the demuxer.
    dry.count = 400;
    dry.bytes = 20000;
    // 600 + 400 packets make the 1000, while 4,020,000 bytes stay below the 5,242,880 of the table
    // test, so the packet count decides here.
    EXPECT_FALSE(WantsMoreData(pins, pins, priority));
    EXPECT_EQ(priority, Buffering::kPriorityNormal);
    EXPECT_EQ(dry.priority, THREAD_PRIORITY_NORMAL);
}

TEST(Buffering, ThresholdTable)
{
    // Rows sit on both sides of a limit, 999 and 1000 packets or 5242879 and 5242880 bytes (5 *
    // 1024 * 1024), so a comparison that is off by one shows up.
    struct Case {
        int count, bytes;
        bool sparse;
        bool wants;
        LONG priorityAfter;
    } cases[] = {
        {0, 0, true, true, Buffering::kPriorityNormal},  // sparse never dries up
        {999, 100000, false, true, Buffering::kPriorityNormal},
        {1000, 100000, false, false, Buffering::kPriorityNormal},
        {10, 5242880, false, false, Buffering::kPriorityNormal},
        {10, 5242879, false, true, Buffering::kPriorityNormal},
        {2, 4000, false, true, Buffering::kPriorityNormal},  // low but still > 3412 bytes
        {2, 3000, false, true, Buffering::kPriorityBelowNormal},
    };
    for (const Case& c : cases) {
        FakePin pin(c.count, c.bytes, c.sparse);
        std::vector<IBufferedPin*> pins{&pin};
        // Set afresh for each row, since WantsMoreData changes it and a lowered value would carry
        // over into the next case.
        LONG priority = Buffering::kPriorityNormal;
        EXPECT_EQ(WantsMoreData(pins, pins, priority), c.wants) << c.count << "/" << c.bytes;
        EXPECT_EQ(priority, c.priorityAfter) << c.count << "/" << c.bytes;
    }
}
