// Bit fields and Exp-Golomb codes (ue(v), se(v)) from a byte buffer, most
// significant bit first.
#pragma once

#include <cstdint>

class ExpGolombReader {
public:
    // No H.264 syntax element has more leading zeros than this; a longer run
    // (for instance zero padding to the end of the buffer) yields kInvalidCode.
    static constexpr int kMaxLeadingZeros = 32;
    static constexpr uint64_t kInvalidCode = 0xFFFFFFFFull;

    ExpGolombReader(const uint8_t* buffer, int size) : m_buffer(buffer), m_size(size) {}

    uint64_t ReadBits(int n);  // 1..64; 0 past the end
    uint64_t ReadUnsignedExpGolomb();
    int64_t ReadSignedExpGolomb();
    int64_t BytePosition() const { return m_pos - m_bitCount / 8; }

private:
    const uint8_t* m_buffer;
    int m_size;
    int m_pos = 0;
    int m_bitCount = 0;
    uint64_t m_bits = 0;
};
