// Reads bits of a byte buffer it does not own, most significant first, with
// the Exp-Golomb codes of H.264. Reading past the end gives zeros and marks
// the reader overrun, so a header cut short is caught by one check at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class BitstreamReader {
public:
    BitstreamReader(const uint8_t* data, size_t size) : m_data(data), m_bits(uint64_t(size) * 8) {}

    uint32_t Bits(int n);  // 0 to 32
    bool Bit() { return Bits(1) != 0; }
    uint32_t PeekBits(int n) const;
    uint32_t Ue();  // more than 31 leading zeros: overrun
    int32_t Se();
    void Skip(uint64_t n);
    uint64_t Position() const { return m_pos; }
    uint64_t BitsLeft() const { return m_pos < m_bits ? m_bits - m_pos : 0; }
    bool Overrun() const { return m_overrun; }
    bool ByteAligned() const { return (m_pos & 7) == 0; }
    // True while the rest holds more than the RBSP stop bit and its padding.
    bool MoreRbspData() const;

private:
    const uint8_t* m_data;
    uint64_t m_bits;
    uint64_t m_pos = 0;
    bool m_overrun = false;
};

// The RBSP of one NAL unit payload: emulation-prevention bytes (00 00 03)
// removed. escapedBefore(n) maps a position in the RBSP back to the payload.
struct Rbsp {
    std::vector<uint8_t> bytes;
    std::vector<size_t> removedAt;  // RBSP offsets where a 03 byte was dropped
    void Assign(const uint8_t* data, size_t size);
    // Payload bytes that precede RBSP byte offset n.
    size_t PayloadOffset(size_t n) const;
};
