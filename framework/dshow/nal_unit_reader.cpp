#include "framework/dshow/nal_unit_reader.h"

#include <algorithm>

void NalUnitReader::Init(const BYTE* buffer, size_t size, int prefixWidth)
{
    m_buf = buffer;
    m_size = buffer ? size : 0;
    m_width = std::clamp(prefixWidth, 0, 4);
    m_pos = 0;
    m_nextLimit = 0;
    m_unitStart = m_dataPos = 0;
}

bool NalUnitReader::FindNextUnit()
{
    size_t end = m_size > 4 ? m_size - 4 : 0;
    if (m_nextLimit > 0 && m_nextLimit < end)
        end = static_cast<size_t>(m_nextLimit);
    for (size_t i = m_pos; i < end; ++i) {
        if (StartCodeAt(i)) {
            m_pos = i;
            return true;
        }
    }
    if (m_width > 0 && m_nextLimit < m_size) {
        m_pos = static_cast<size_t>(m_nextLimit);
        return true;
    }
    m_pos = m_size;
    return false;
}

bool NalUnitReader::ReadNext()
{
    if (m_pos >= m_size)
        return false;
    if (m_width > 0 && m_pos == m_nextLimit) {
        if (m_size - m_pos < size_t(m_width))
            return false;
        uint64_t length = 0;
        for (int i = 0; i < m_width; i++)
            length = length << 8 | m_buf[m_pos + i];
        m_unitStart = m_pos;
        m_dataPos = m_pos + m_width;
        // A length that claims more than the buffer ends at the buffer.
        m_nextLimit = std::min<uint64_t>(m_dataPos + length, m_size);
        // The search for a start code inside the unit begins after the
        // prefix, which may itself read 00 00 01.
        m_pos = m_dataPos;
    } else {
        size_t i = m_pos;
        while (i < m_size && !StartCodeAt(i))
            i++;
        if (i >= m_size) {
            m_pos = m_size;
            return false;
        }
        m_unitStart = i;
        m_dataPos = m_pos = i + 3;
    }
    if (m_dataPos >= m_size) {
        m_pos = m_size;
        return false;
    }
    FindNextUnit();
    const BYTE header = m_buf[m_dataPos];
    m_forbidden = header >> 7;
    m_refIdc = (header >> 5) & 3;
    m_type = header & 0x1F;
    return true;
}
