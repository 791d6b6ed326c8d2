/*
 * Turns partial reads and writes into exact ones and supplies the in-memory stream. The base class
 * loops over ReadPartial and WritePartial until the count is used up, and the integer readers and
 * CopyTo rest on those loops. The memory stream keeps one position for reading and writing, which
 * does not pass the end of its data.
 */
#include "platform/mp4/ap4_byte_stream.h"

#include <algorithm>
#include <cstring>

AP4_Result AP4_ByteStream::Read(void* buffer, AP4_Size count)
{
    auto* out = static_cast<AP4_UI08*>(buffer);
    while (count) {
        AP4_Size got = 0;
        AP4_Result r = ReadPartial(out, count, got);
        if (AP4_FAILED(r))
            return r;
        // A success with no bytes counts as the end, or the loop would never finish. Bytes already
        // read stay in the buffer on failure.
        if (got == 0)
            return AP4_ERROR_EOS;
        out += got;
        count -= got;
    }
    return AP4_SUCCESS;
}

AP4_Result AP4_ByteStream::ReadUI08(AP4_UI08& v)
{
    return Read(&v, 1);
}

AP4_Result AP4_ByteStream::ReadUI16(AP4_UI16& v)
{
    AP4_UI08 b[2];
    AP4_Result r = Read(b, 2);
    // A failed read sets the value to 0, so a caller never sees leftover bytes.
    v = AP4_FAILED(r) ? 0 : AP4_BytesToUInt16BE(b);
    return r;
}

AP4_Result AP4_ByteStream::ReadUI32(AP4_UI32& v)
{
    AP4_UI08 b[4];
    AP4_Result r = Read(b, 4);
    v = AP4_FAILED(r) ? 0 : AP4_BytesToUInt32BE(b);
    return r;
}

AP4_Result AP4_ByteStream::ReadUI64(AP4_UI64& v)
{
    AP4_UI08 b[8];
    AP4_Result r = Read(b, 8);
    v = AP4_FAILED(r) ? 0 : AP4_BytesToUInt64BE(b);
    return r;
}

AP4_Result AP4_ByteStream::Write(const void* buffer, AP4_Size count)
{
    auto* in = static_cast<const AP4_UI08*>(buffer);
    while (count) {
        AP4_Size done = 0;
        AP4_Result r = WritePartial(in, count, done);
        if (AP4_FAILED(r))
            return r;
        // As in Read, a success without progress has to stop the loop.
        if (done == 0)
            return AP4_ERROR_WRITE_FAILED;
        in += done;
        count -= done;
    }
    return AP4_SUCCESS;
}

AP4_Result AP4_ByteStream::CopyTo(AP4_ByteStream& to, AP4_LargeSize count)
{
    AP4_UI08 buffer[65536];
    while (count) {
        // The minimum is taken in 64 bits before narrowing, so a large count is not cut. 150000
        // bytes go as 65536, 65536 and 18928.
        AP4_Size chunk = AP4_Size(std::min<AP4_LargeSize>(count, sizeof(buffer)));
        AP4_Result r = Read(buffer, chunk);
        if (AP4_FAILED(r))
            return r;
        // Both streams advance from their current positions; after a failure the chunks already
        // written remain.
        r = to.Write(buffer, chunk);
        if (AP4_FAILED(r))
            return r;
        count -= chunk;
    }
    return AP4_SUCCESS;
}

void AP4_MemoryByteStream::Release()
{
    // The object may be gone after this call, so the caller must not touch it again.
    if (--m_count == 0)
        delete this;
}

AP4_Result AP4_MemoryByteStream::ReadPartial(void* buffer, AP4_Size count, AP4_Size& read)
{
    read = 0;
    if (m_pos >= m_data.size())
        return AP4_ERROR_EOS;
    read = AP4_Size(std::min<AP4_LargeSize>(count, m_data.size() - m_pos));
    memcpy(buffer, m_data.data() + m_pos, read);
    m_pos += read;
    return AP4_SUCCESS;
}

AP4_Result AP4_MemoryByteStream::WritePartial(const void* buffer, AP4_Size count, AP4_Size& written)
{
    // Overwrites in place and grows only for the part past the end: with 10 bytes and position 8,
    // writing 4 gives 12 bytes.
    if (m_pos + count > m_data.size())
        m_data.resize(size_t(m_pos + count));
    memcpy(m_data.data() + m_pos, buffer, count);
    m_pos += count;
    written = count;
    return AP4_SUCCESS;
}

AP4_Result AP4_MemoryByteStream::Seek(AP4_Position position)
{
    // The end itself is allowed: a read there reports the end of the stream and a write appends.
    // Going further is refused, so writes leave no gap.
    if (position > m_data.size())
        return AP4_FAILURE;
    m_pos = position;
    return AP4_SUCCESS;
}

AP4_Result AP4_MemoryByteStream::Tell(AP4_Position& position)
{
    position = m_pos;
    return AP4_SUCCESS;
}

AP4_Result AP4_MemoryByteStream::GetSize(AP4_LargeSize& size)
{
    size = m_data.size();
    return AP4_SUCCESS;
}
