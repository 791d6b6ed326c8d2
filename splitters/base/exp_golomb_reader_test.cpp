/*
 * Checks the bit reader on small byte arrays worked out by hand: codes read as unsigned and
 * signed, plain fields with the byte position, and input that runs out.
 */
#include "splitters/base/exp_golomb_reader.h"

#include <gtest/gtest.h>

// Bits 1 010 011 00100 1 (pad) -> 0b1010 0110 0100 1000 = 0xA6 0x48
TEST(ExpGolombReader, UnsignedAndSignedCodes)
{
    const uint8_t bits[] = {0xA6, 0x48};
    ExpGolombReader ue(bits, 2);
    EXPECT_EQ(ue.ReadUnsignedExpGolomb(), 0u);
    EXPECT_EQ(ue.ReadUnsignedExpGolomb(), 1u);
    EXPECT_EQ(ue.ReadUnsignedExpGolomb(), 2u);
    EXPECT_EQ(ue.ReadUnsignedExpGolomb(), 3u);

    // The same bits again: unsigned 0, 1, 2, 3 become signed 0, 1, -1, 2, odd codes being the
    // positive ones.
    ExpGolombReader se(bits, 2);
    EXPECT_EQ(se.ReadSignedExpGolomb(), 0);
    EXPECT_EQ(se.ReadSignedExpGolomb(), 1);
    EXPECT_EQ(se.ReadSignedExpGolomb(), -1);
    EXPECT_EQ(se.ReadSignedExpGolomb(), 2);
}

TEST(ExpGolombReader, BitFieldsAndPosition)
{
    const uint8_t bytes[] = {0x12, 0x34, 0x56};
    ExpGolombReader r(bytes, 3);
    EXPECT_EQ(r.ReadBits(8), 0x12u);
    EXPECT_EQ(r.ReadBits(8), 0x34u);
    EXPECT_EQ(r.ReadBits(8), 0x56u);
    EXPECT_EQ(r.BytePosition(), 3);
    EXPECT_EQ(r.ReadBits(8), 0u);  // past the end

    ExpGolombReader mixed(bytes, 3);
    EXPECT_EQ(mixed.ReadBits(4), 0x1u);
    EXPECT_EQ(mixed.BytePosition(), 1);  // half a byte held is no whole byte
    EXPECT_EQ(mixed.ReadBits(12), 0x234u);
    EXPECT_EQ(mixed.BytePosition(), 2);
}

TEST(ExpGolombReader, ZeroRunEnds)
{
    const uint8_t zeros[16] = {};
    ExpGolombReader r(zeros, 16);
    // The 33rd zero bit ends the loop, long before the 128 bits are used up.
    EXPECT_EQ(r.ReadUnsignedExpGolomb(), ExpGolombReader::kInvalidCode);
    ExpGolombReader empty(zeros, 0);
    // Past the end each bit reads as 0, so the same limit stops an empty buffer.
    EXPECT_EQ(empty.ReadUnsignedExpGolomb(), ExpGolombReader::kInvalidCode);
}
