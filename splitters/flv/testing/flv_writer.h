// Test-side FLV writer: a header and tags with chosen PreviousTagSize values.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace flvtest {

using Bytes = std::vector<BYTE>;

class Writer {
public:
    explicit Writer(uint32_t dataOffset = 9);
    // previousTagSize < 0: the true size of the tag before.
    void Tag(BYTE type, uint32_t timeStampMs, const Bytes& data, int64_t previousTagSize = -1);
    void Finish();  // the last PreviousTagSize
    Bytes bytes;

private:
    uint32_t m_lastSize = 0;
};

// Video tag data: frame type and codec nibbles, then the codec bytes.
Bytes VideoData(int frameType, int codecId, const Bytes& codec);
// Audio tag data: the format byte, then the payload.
Bytes AudioData(int soundFormat, int rate, int size, int type, const Bytes& payload);
// A VP6 key frame header with the given macroblock and display sizes.
Bytes Vp6KeyFrame(int hAdjust, int vAdjust, int mbRows, int mbCols, int displayRows, int displayCols);
// A Sorenson H.263 picture header with the picture size code (and size for codes 0 and 1).
Bytes H263Picture(int sizeCode, int width = 0, int height = 0);

}  // namespace flvtest
