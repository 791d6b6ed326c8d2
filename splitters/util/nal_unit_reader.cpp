/*
 * Steps through a buffer one NAL unit per ReadNext call, once Init has set the buffer and its
 * form. m_pos is the end of the current unit and the start of the next; in prefixed form
 * m_nextBoundary marks where the next length prefix lies.
 */
#include "splitters/util/nal_unit_reader.h"

#include <algorithm>

void NalUnitReader::Init(const BYTE* buffer, size_t size, int prefixWidth)
{
    // The buffer is not copied, so it must outlive the walk.
    m_buf = buffer;
    m_size = buffer ? size : 0;
    m_width = std::clamp(prefixWidth, 0, 4);
    m_pos = 0;
    m_nextBoundary = 0;
}

bool NalUnitReader::ReadNext()
{
    if (m_pos >= m_size)
        return false;
    m_unitStart = m_pos;
    // Away from a boundary the last unit ended at a start code inside the prefixed data, so the
    // next one is found by start code too.
    bool prefixed = m_width > 0 && m_pos == m_nextBoundary;
    if (prefixed) {
        if (m_size - m_pos < size_t(m_width))
            return false;
        size_t length = 0;
        for (int i = 0; i < m_width; i++)
            length = length << 8 | m_buf[m_pos + i];
        m_dataPos = m_pos + m_width;
        m_nextBoundary = m_dataPos + length;
    } else {
        size_t i = m_pos;
        while (i < m_size && !StartCodeAt(i))
            i++;
        if (i >= m_size) {
            m_pos = m_size;
            return false;
        }
        m_dataPos = i + 3;
    }
    // The unit ends at the next start code, the next length boundary or the buffer end.
    size_t limit = m_size > 4 ? m_size - 4 : 0;
    if (m_width > 0 && m_nextBoundary > m_dataPos)
        limit = std::min(limit, m_nextBoundary);
    // A four-byte start code is matched from its second zero, so its first zero falls to the unit
    // before.
    size_t end = m_dataPos;
    while (end < limit && !StartCodeAt(end))
        end++;
    if (end >= limit || !StartCodeAt(end)) {
        if (m_width > 0 && m_nextBoundary > m_dataPos && m_nextBoundary <= m_size)
            end = m_nextBoundary;
        else
            end = m_size;
    }
    if (m_dataPos < m_size) {
        // A byte of 0x65 gives forbidden bit 0, reference idc 3 and type 5.
        BYTE b = m_buf[m_dataPos];
        m_forbidden = b >> 7;
        m_refIdc = (b >> 5) & 3;
        m_type = b & 0x1F;
    } else {
        m_forbidden = m_refIdc = m_type = 0;
    }
    m_pos = std::max(end, m_dataPos);
    return true;
}
