/*
 * Builds FLV byte streams and codec headers in memory with field values the caller picks. Writer
 * appends to its public bytes: the constructor lays down the header, Tag writes the size of the
 * previous tag ahead of its own, and Finish has to come last to write the size of the final one.
 * The free functions make payloads to pass to Tag, and Bits packs the headers whose fields cross
 * byte boundaries.
 */
#include "splitters/flv/testing/flv_writer.h"

namespace flvtest {
namespace {
void Put(Bytes& b, uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; i--)
        b.push_back(BYTE(v >> (8 * i)));
}

// MSB-first bit writer.
class Bits {
public:
    void Put(uint32_t v, int n)
    {
        for (int i = n - 1; i >= 0; i--) {
            // A zero byte is added at every eighth bit, so only the one bits have to be set.
            if (m_count % 8 == 0)
                m_bytes.push_back(0);
            if ((v >> i) & 1)
                m_bytes.back() |= BYTE(0x80 >> (m_count % 8));
            m_count++;
        }
    }
    Bytes Take()
    {
        m_bytes.resize(m_bytes.size() + 8, 0);  // padding the readers may look into
        return m_bytes;
    }

private:
    Bytes m_bytes;
    int m_count = 0;
};
}  // namespace

Writer::Writer(uint32_t dataOffset)
{
    bytes = {'F', 'L', 'V', 1, 5};
    Put(bytes, dataOffset, 4);
    bytes.resize(dataOffset, 0);
}

void Writer::Tag(BYTE type, uint32_t timeStampMs, const Bytes& data, int64_t previousTagSize)
{
    // The first tag gets 0 here, the initial m_lastSize.
    Put(bytes, previousTagSize < 0 ? m_lastSize : uint32_t(previousTagSize), 4);
    bytes.push_back(type);
    Put(bytes, uint32_t(data.size()), 3);
    Put(bytes, timeStampMs & 0xFFFFFF, 3);
    // The top timestamp byte follows the low three: 0x01020304 is stored as 02 03 04 01.
    bytes.push_back(BYTE(timeStampMs >> 24));
    Put(bytes, 0, 3);
    bytes.insert(bytes.end(), data.begin(), data.end());
    // 11 bytes of tag header count too, so 5 data bytes give 16.
    m_lastSize = uint32_t(data.size()) + 11;
}

void Writer::Finish()
{
    Put(bytes, m_lastSize, 4);
}

Bytes VideoData(int frameType, int codecId, const Bytes& codec)
{
    Bytes b = {BYTE((frameType << 4) | codecId)};
    b.insert(b.end(), codec.begin(), codec.end());
    return b;
}

Bytes AudioData(int soundFormat, int rate, int size, int type, const Bytes& payload)
{
    Bytes b = {BYTE((soundFormat << 4) | (rate << 2) | (size << 1) | type)};
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

Bytes Vp6KeyFrame(int hAdjust, int vAdjust, int mbRows, int mbCols, int displayRows, int displayCols)
{
    Bits b;
    b.Put(uint32_t((hAdjust << 4) | vAdjust), 8);
    b.Put(0, 1);   // key frame
    b.Put(10, 6);  // quantiser
    b.Put(1, 1);   // separated coefficients
    b.Put(0, 5);
    b.Put(1, 2);  // filter header
    b.Put(0, 1);
    b.Put(0, 16);
    b.Put(uint32_t(mbRows), 8);
    b.Put(uint32_t(mbCols), 8);
    b.Put(uint32_t(displayRows), 8);
    b.Put(uint32_t(displayCols), 8);
    return b.Take();
}

Bytes H263Picture(int sizeCode, int width, int height)
{
    Bits b;
    b.Put(1, 17);
    b.Put(0, 13);
    b.Put(uint32_t(sizeCode), 3);
    if (sizeCode <= 1) {
        // Code 0 stores each dimension in 8 bits, code 1 in 16.
        b.Put(uint32_t(width), 8 * (sizeCode + 1));
        b.Put(uint32_t(height), 8 * (sizeCode + 1));
    }
    return b.Take();
}

}  // namespace flvtest
