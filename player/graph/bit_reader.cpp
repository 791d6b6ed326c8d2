/*
 * Keeps a byte position plus up to seven unread bits of the last byte. ReadBits uses those bits
 * first and then pulls whole bytes through ReadByte; PeekBits repeats the same steps on local
 * copies. The overrun mark stays set through Rewind and ResetBits until Init.
 */
#include "player/graph/bit_reader.h"

void BitReader::Init(const uint8_t* data, int size)
{
    data_ = data;
    size_ = data ? size : 0;
    bitBuffer_ = 0;
    bitsLeft_ = 0;
    position_ = 0;
    overrun_ = false;
}

uint32_t BitReader::ReadByte()
{
    bitBuffer_ = 0;
    bitsLeft_ = 0;
    if (position_ < 0 || position_ >= size_) {
        overrun_ = true;
        // The position moves on even past the end, so Position still counts the bytes asked for.
        ++position_;
        return 0;
    }
    return data_[position_++];
}

uint32_t BitReader::ReadBits(int n)
{
    // The unused bits of the last byte, then whole bytes as needed.
    uint64_t value = bitBuffer_ & ((1u << bitsLeft_) - 1);
    int have = bitsLeft_;
    while (have < n) {
        value = (value << 8) | ReadByte();
        have += 8;
    }
    const int spare = have - n;
    bitsLeft_ = spare;
    bitBuffer_ = static_cast<uint32_t>(value & ((uint64_t(1) << spare) - 1));
    return static_cast<uint32_t>(value >> spare);
}

uint32_t BitReader::PeekBits(int n) const
{
    uint64_t value = bitBuffer_ & ((1u << bitsLeft_) - 1);
    int have = bitsLeft_;
    int pos = position_;
    while (have < n) {
        uint32_t byte = 0;
        if (pos >= 0 && pos < size_)
            byte = data_[pos];
        else
            overrun_ = true;
        ++pos;
        value = (value << 8) | byte;
        have += 8;
    }
    return static_cast<uint32_t>(value >> (have - n));
}

int BitReader::SkipBytes(int n)
{
    const int old = position_;
    position_ += n;
    return old;
}

void BitReader::ResetBits()
{
    bitBuffer_ = 0;
    bitsLeft_ = 0;
}

void BitReader::Rewind()
{
    position_ = 0;
    ResetBits();
}
