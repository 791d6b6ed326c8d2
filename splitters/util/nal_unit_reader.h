// Walks the H.264 NAL units of one buffer, in start-code (Annex B) form or
// with big-endian length prefixes of 1 to 4 bytes.
#pragma once

#include <windows.h>

#include <cstddef>

class NalUnitReader {
public:
    // prefixWidth 0 selects start codes.
    void Init(const BYTE* buffer, size_t size, int prefixWidth);
    bool ReadNext();

    size_t UnitStart() const { return m_unitStart; }
    size_t DataPos() const { return m_dataPos; }
    size_t DataEnd() const { return m_pos; }
    int ForbiddenBit() const { return m_forbidden; }
    int RefIdc() const { return m_refIdc; }
    int UnitType() const { return m_type; }

private:
    bool StartCodeAt(size_t i) const
    {
        return i + 3 <= m_size && m_buf[i] == 0 && m_buf[i + 1] == 0 && m_buf[i + 2] == 1;
    }

    const BYTE* m_buf = nullptr;
    size_t m_size = 0, m_pos = 0, m_nextBoundary = 0;
    int m_width = 0;
    size_t m_unitStart = 0, m_dataPos = 0;
    int m_forbidden = 0, m_refIdc = 0, m_type = 0;
};
