#include "framework/dshow/nal_unit_reader.h"

#include "platform/dshow/testkit/fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

struct Unit {
    size_t start, data, end;
    int type, ref;
};

std::vector<Unit> Walk(const std::vector<BYTE>& b, int width, size_t limit = 1000)
{
    NalUnitReader r;
    r.Init(b.data(), b.size(), width);
    std::vector<Unit> units;
    while (units.size() < limit && r.ReadNext())
        units.push_back({r.UnitStart(), r.DataPos(), r.DataEnd(), r.UnitType(), r.RefIdc()});
    return units;
}

TEST(NalUnitReader, StartCodeFraming)
{
    // A four-byte start code, then a three-byte one.
    const std::vector<BYTE> b = {0, 0, 0, 1, 0x67, 1, 2, 3, 4, 0, 0, 1, 0x68, 5, 6, 7, 8, 9};
    const auto units = Walk(b, 0);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].start, 1u);
    EXPECT_EQ(units[0].data, 4u);
    EXPECT_EQ(units[0].end, 9u);
    EXPECT_EQ(units[0].type, 7);
    EXPECT_EQ(units[0].ref, 3);
    EXPECT_EQ(units[1].start, 9u);
    EXPECT_EQ(units[1].type, 8);
    EXPECT_EQ(units[1].end, b.size());
}

TEST(NalUnitReader, LengthFraming)
{
    // Units of 10 and 5 bytes behind four-byte lengths; the second holds
    // what looks like a start code in its last four bytes, past the scan.
    std::vector<BYTE> b = {0, 0, 0, 10, 0x65, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 5, 0x41, 0, 0, 1, 2};
    const auto units = Walk(b, 4);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].data, 4u);
    EXPECT_EQ(units[0].end, 14u);
    EXPECT_EQ(units[0].type, 5);
    EXPECT_EQ(units[1].start, 14u);
    EXPECT_EQ(units[1].data, 18u);
    EXPECT_EQ(units[1].end, b.size());
    EXPECT_EQ(units[1].type, 1);

    // A length prefix that itself reads 00 00 01 is no start code.
    std::vector<BYTE> big = {0, 0, 1, 0};  // 256 bytes follow
    big.push_back(0x65);
    big.resize(4 + 256, 0x11);
    const auto one = Walk(big, 4);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].data, 4u);
    EXPECT_EQ(one[0].end, big.size());
}

TEST(NalUnitReader, NeverReadsPastTheBuffer)
{
    // Lengths that claim more than the buffer (up to the full 32 bits) end
    // at the buffer; prefixes and headers cut short end the walk.
    const std::vector<std::vector<BYTE>> cases = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0x65, 1, 2, 3},
        {0x7F, 0xFF, 0xFF, 0xF0, 0x65, 1},
        {0, 0, 0, 2, 0x65, 1, 0, 0},  // the second prefix is two bytes short
        {0, 0, 0, 0},                 // a zero length with no header byte
    };
    for (const auto& b : cases) {
        const auto units = Walk(b, 4);
        for (const Unit& u : units) {
            EXPECT_LT(u.data, b.size());
            EXPECT_LE(u.end, b.size());
        }
    }
    EXPECT_EQ(Walk(cases[0], 4).size(), 1u);
    EXPECT_EQ(Walk(cases[0], 4)[0].end, cases[0].size());
    EXPECT_TRUE(Walk(cases[3], 4).empty());
    EXPECT_TRUE(Walk({0, 0, 1}, 0).empty());     // a start code without a header byte
    EXPECT_TRUE(Walk({0, 0, 0, 0}, 0).empty());  // zeros only
    NalUnitReader r;
    r.Init(nullptr, 100, 0);
    EXPECT_FALSE(r.ReadNext());
}

TEST(NalUnitReader, WalksAnEncodedStream)
{
    const std::wstring path = vaz::dshow::testkit::FixturePath(L"nal_clip.h264");
    ASSERT_FALSE(path.empty());
    std::ifstream in(path.c_str(), std::ios::binary);
    const std::vector<BYTE> annexB((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(annexB.size(), 100u);

    const auto units = Walk(annexB, 0);
    int sps = 0, pps = 0, idr = 0, slices = 0;
    for (const Unit& u : units) {
        sps += u.type == 7;
        pps += u.type == 8;
        idr += u.type == 5;
        slices += u.type == 1;
        EXPECT_GT(u.end, u.data);
    }
    EXPECT_GE(sps, 1);
    EXPECT_GE(pps, 1);
    EXPECT_EQ(idr, 2);  // ten frames, an IDR every fifth
    EXPECT_EQ(slices, 8);

    // The same units behind four-byte lengths give the same types and sizes.
    std::vector<BYTE> prefixed;
    for (const Unit& u : units) {
        size_t end = u.end;
        while (end > u.data && annexB[end - 1] == 0)
            --end;  // the zero byte of a following four-byte start code
        const auto n = static_cast<uint32_t>(end - u.data);
        for (int shift : {24, 16, 8, 0})
            prefixed.push_back(BYTE(n >> shift));
        prefixed.insert(prefixed.end(), annexB.begin() + u.data, annexB.begin() + end);
    }
    NalUnitReader r;
    r.Init(prefixed.data(), prefixed.size(), 4);
    size_t count = 0;
    while (r.ReadNext()) {
        ASSERT_LT(count, units.size());
        EXPECT_EQ(r.UnitType(), units[count].type);
        ++count;
    }
    EXPECT_EQ(count, units.size());
}

}  // namespace
