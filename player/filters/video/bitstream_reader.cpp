/*
 * Takes bits singly in PeekBits, which leaves the position alone; Bits then moves on through Skip,
 * which clamps the position to the end and sets m_overrun, and Ue and Se build on Bits.
 * Rbsp::Assign copies a payload without its escape bytes, and PayloadOffset uses the recorded gaps
 * to map back.
 */
#include "player/filters/video/bitstream_reader.h"

uint32_t BitstreamReader::PeekBits(int n) const
{
    uint32_t v = 0;
    for (int i = 0; i < n; i++) {
        const uint64_t p = m_pos + uint64_t(i);
        const uint32_t bit = p < m_bits ? (m_data[p >> 3] >> (7 - (p & 7))) & 1 : 0;
        v = v << 1 | bit;
    }
    return v;
}

uint32_t BitstreamReader::Bits(int n)
{
    const uint32_t v = PeekBits(n);
    Skip(uint64_t(n));
    return v;
}

void BitstreamReader::Skip(uint64_t n)
{
    m_pos += n;
    if (m_pos > m_bits) {
        m_pos = m_bits;
        m_overrun = true;
    }
}

uint32_t BitstreamReader::Ue()
{
    int zeros = 0;
    while (!Bit()) {
        // Past the end Bit() gives only zeros, so the overrun test is what ends this loop there.
        if (m_overrun || ++zeros > 31) {
            m_overrun = true;
            return 0;
        }
    }
    if (zeros == 0)
        return 0;
    // For 00101, two zeros, the one and then 01 give 4 - 1 + 1 = 4.
    return uint32_t((uint64_t(1) << zeros) - 1 + Bits(zeros));
}

int32_t BitstreamReader::Se()
{
    const uint32_t k = Ue();
    // Codes 1, 2, 3 and 4 become 1, -1, 2 and -2.
    return (k & 1) ? int32_t((k + 1) / 2) : -int32_t(k / 2);
}

bool BitstreamReader::MoreRbspData() const
{
    if (m_pos >= m_bits)
        return false;
    // The last set bit of the buffer is the stop bit.
    uint64_t last = m_bits;
    while (last > m_pos) {
        const uint64_t p = last - 1;
        if ((m_data[p >> 3] >> (7 - (p & 7))) & 1)
            return p > m_pos;
        last--;
    }
    return false;
}

void Rbsp::Assign(const uint8_t* data, size_t size)
{
    bytes.clear();
    removedAt.clear();
    bytes.reserve(size);
    int zeros = 0;
    for (size_t i = 0; i < size; i++) {
        if (zeros >= 2 && data[i] == 3) {
            removedAt.push_back(bytes.size());
            zeros = 0;
            continue;
        }
        zeros = data[i] == 0 ? zeros + 1 : 0;
        bytes.push_back(data[i]);
    }
}

size_t Rbsp::PayloadOffset(size_t n) const
{
    // Payload 00 00 03 01 leaves removedAt {2}: offset 2 maps to 3, offset 1 stays 1.
    size_t removed = 0;
    for (size_t at : removedAt)
        if (at <= n)
            removed++;
    return n + removed;
}
