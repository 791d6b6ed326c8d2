/*
 * Collects bytes in a 64-bit accumulator and cuts bit fields off its upper end; the Exp-Golomb
 * readers are built on ReadBits.
 */
#include "splitters/base/exp_golomb_reader.h"

uint64_t ExpGolombReader::ReadBits(int n)
{
    while (m_bitCount < n) {
        if (m_pos >= m_size)
            return 0;
        m_bits = (m_bits << 8) | m_buffer[m_pos++];
        m_bitCount += 8;
    }
    m_bitCount -= n;
    uint64_t value = m_bits >> m_bitCount;
    if (n < 64)
        value &= (uint64_t(1) << n) - 1;
    return value;
}

uint64_t ExpGolombReader::ReadUnsignedExpGolomb()
{
    int zeros = 0;
    while (ReadBits(1) == 0) {
        if (++zeros > kMaxLeadingZeros)
            return kInvalidCode;
    }
    if (zeros == 0)
        return 0;
    // The loop has already consumed the 1 bit. For 00100 the two remaining bits give 0 + 4 - 1 =
    // 3.
    return ReadBits(zeros) + (uint64_t(1) << zeros) - 1;
}

int64_t ExpGolombReader::ReadSignedExpGolomb()
{
    uint64_t k = ReadUnsignedExpGolomb();
    int64_t half = static_cast<int64_t>((k + 1) / 2);
    return (k & 1) ? half : -half;
}
