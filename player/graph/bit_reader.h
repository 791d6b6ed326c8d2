// Reads a byte buffer it does not own, most significant bit first. A read or
// peek that would need a byte past the end gives zeros and marks the reader
// overrun; the probes reject once it is.
#pragma once

#include <cstdint>

class BitReader {
public:
    void Init(const uint8_t* data, int size);
    uint32_t ReadBits(int n);        // 1 to 32
    uint32_t PeekBits(int n) const;  // what ReadBits(n) would give, changing nothing
    uint32_t ReadByte();             // drops the bits left of the byte read last
    int SkipBytes(int n);            // the old position; the bit buffer stays
    void ResetBits();
    bool AtEnd() const { return position_ >= size_; }
    void Rewind();
    bool Overrun() const { return overrun_; }
    int Position() const { return position_; }

private:
    uint32_t bitBuffer_ = 0;
    int bitsLeft_ = 0;
    int position_ = 0;
    const uint8_t* data_ = nullptr;
    int size_ = 0;
    mutable bool overrun_ = false;
};
