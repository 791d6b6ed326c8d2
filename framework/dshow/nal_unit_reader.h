// Walks the H.264 NAL units of one buffer, in start-code (Annex B) form or
// with big-endian length prefixes of 1 to 4 bytes. It never reads at or past
// the buffer's end: a prefix or header byte that would need such bytes ends
// the walk.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

class NalUnitReader {
public:
    // prefixWidth 0 selects start codes.
    void Init(const BYTE* buffer, size_t size, int prefixWidth);
    // The next unit: header fields, unit start and payload start; the
    // position moves to its end (the next start code or length prefix).
    bool ReadNext();
    // The end of the current unit, searched from the position.
    bool FindNextUnit();

    size_t UnitStart() const { return m_unitStart; }  // start code or length prefix
    size_t DataPos() const { return m_dataPos; }      // the header byte
    size_t DataEnd() const { return m_pos; }          // the payload runs up to here
    int ForbiddenBit() const { return m_forbidden; }
    int RefIdc() const { return m_refIdc; }
    int UnitType() const { return m_type; }

private:
    bool StartCodeAt(size_t i) const
    {
        return i + 3 <= m_size && m_buf[i] == 0 && m_buf[i + 1] == 0 && m_buf[i + 2] == 1;
    }

    int m_forbidden = 0, m_refIdc = 0, m_type = 0;
    size_t m_unitStart = 0, m_dataPos = 0;
    const BYTE* m_buf = nullptr;
    size_t m_pos = 0;
    uint64_t m_nextLimit = 0;  // where the current length-prefixed unit ends, at most the size
    size_t m_size = 0;
    int m_width = 0;
};
