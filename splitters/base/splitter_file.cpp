#include "splitters/base/splitter_file.h"

#include <algorithm>

#include "splitters/base/exp_golomb_reader.h"

CBaseSplitterFile::CBaseSplitterFile(IAsyncReader* reader, HRESULT* phr, int cacheSize, bool requireRandomAccess,
                                     bool allowStreaming)
    : m_reader(reader), m_lenCheckTime(GetTickCount())
{
    HRESULT hr = S_OK;
    if (!m_reader) {
        hr = E_UNEXPECTED;
    } else {
        m_reader->AddRef();
        LONGLONG total = 0, available = 0;
        hr = m_reader->Length(&total, &available);
        m_streaming = total == 0 && available > 0;
        m_randomAccess = total > 0 && total == available;
        m_len = total;
        if (FAILED(hr) || (requireRandomAccess && !m_randomAccess) || (!allowStreaming && m_streaming) || total < 0)
            hr = E_FAIL;
        else if (!SetCacheSize(cacheSize))
            hr = E_OUTOFMEMORY;
        else
            hr = S_OK;
    }
    if (phr)
        *phr = hr;
}

CBaseSplitterFile::~CBaseSplitterFile()
{
    if (m_reader)
        m_reader->Release();
}

bool CBaseSplitterFile::SetCacheSize(int64_t size)
{
    std::vector<BYTE>().swap(m_cache);
    m_cacheLen = 0;
    m_cacheSize = 0;
    try {
        m_cache.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_cacheSize = size;
    return true;
}

int64_t CBaseSplitterFile::GetLength(bool update)
{
    LONGLONG total = 0, available = 0;
    if (m_streaming) {
        m_reader->Length(&total, &available);
        m_len = available - m_startOffset;
    } else if (update) {
        m_reader->Length(&total, &available);
        m_len = total - m_startOffset;
    } else if (GetTickCount() - m_lenCheckTime > kLengthRefreshMs) {
        // A growing file: learn its new size now and then.
        m_reader->Length(&total, &available);
        m_len = available - m_startOffset;
        m_lenCheckTime = GetTickCount();
    }
    return m_len;
}

int64_t CBaseSplitterFile::GetAvailableLength()
{
    LONGLONG total = 0, available = 0;
    m_reader->Length(&total, &available);
    return available - m_startOffset;
}

void CBaseSplitterFile::Seek(int64_t pos)
{
    int64_t len = GetLength();
    m_pos = std::min(std::max<int64_t>(pos, 0), std::max<int64_t>(len, 0));
    if (len <= 0)
        m_pos = len;
    m_bitCount = 0;
}

int64_t CBaseSplitterFile::GetRemaining()
{
    return std::max<int64_t>(GetLength() - GetPos(), 0);
}

HRESULT CBaseSplitterFile::Read(BYTE* dest, int64_t count)
{
    if (!m_reader)
        return E_NOINTERFACE;
    if (!m_randomAccess) {
        LONGLONG total = 0, available = 0;
        m_reader->Length(&total, &available);
        if (total - m_startOffset == available - m_startOffset) {
            m_randomAccess = true;
            OnComplete();
        }
    }
    if (m_cacheSize == 0 || m_cache.empty()) {
        HRESULT hr = m_reader->SyncRead(m_startOffset + m_pos, static_cast<LONG>(count), dest);
        m_pos += count;
        return hr;
    }
    // The part of the request already in the cache.
    if (m_pos >= m_cachePos && m_pos < m_cachePos + m_cacheLen) {
        int64_t n = std::min(count, m_cachePos + m_cacheLen - m_pos);
        memcpy(dest, &m_cache[static_cast<size_t>(m_pos - m_cachePos)], static_cast<size_t>(n));
        dest += n;
        count -= n;
        m_pos += n;
    }
    // Large requests bypass the cache in cache-sized blocks.
    while (count > m_cacheSize) {
        HRESULT hr = m_reader->SyncRead(m_startOffset + m_pos, static_cast<LONG>(m_cacheSize), dest);
        if (hr != S_OK)
            return hr;
        dest += m_cacheSize;
        count -= m_cacheSize;
        m_pos += m_cacheSize;
    }
    while (count > 0) {
        int64_t fill = std::min(GetLength() - m_pos, m_cacheSize);
        int64_t n = std::min(count, fill);
        if (n <= 0)
            return S_FALSE;
        HRESULT hr = m_reader->SyncRead(m_startOffset + m_pos, static_cast<LONG>(fill), m_cache.data());
        if (hr != S_OK)
            return hr;
        m_cachePos = m_pos;
        m_cacheLen = fill;
        memcpy(dest, m_cache.data(), static_cast<size_t>(n));
        dest += n;
        count -= n;
        m_pos += n;
    }
    return S_OK;
}

uint64_t CBaseSplitterFile::ReadBitField(int n, bool peek)
{
    while (m_bitCount < n) {
        BYTE b = 0;
        if (Read(&b, 1) != S_OK)
            return 0;
        m_bitBuffer = (m_bitBuffer << 8) | b;
        m_bitCount += 8;
    }
    uint64_t value = m_bitBuffer >> (m_bitCount - n);
    if (n < 64)
        value &= (uint64_t(1) << n) - 1;
    if (!peek)
        m_bitCount -= n;
    return value;
}

HRESULT CBaseSplitterFile::ReadByteRun(BYTE* dest, int64_t count)
{
    Seek(GetPos());
    return Read(dest, count);
}

uint64_t CBaseSplitterFile::ReadUeGolomb()
{
    int zeros = 0;
    while (ReadBitField(1) == 0) {
        // Bounded like the in-memory reader: zero padding must not run forever.
        if (++zeros > ExpGolombReader::kMaxLeadingZeros || (GetRemaining() == 0 && m_bitCount == 0))
            return ExpGolombReader::kInvalidCode;
    }
    if (zeros == 0)
        return 0;
    return (uint64_t(1) << zeros) - 1 + ReadBitField(zeros);
}

int64_t CBaseSplitterFile::ReadSeGolomb()
{
    uint64_t k = ReadUeGolomb();
    int64_t half = static_cast<int64_t>((k + 1) / 2);
    return (k & 1) ? half : -half;
}

bool CBaseSplitterFile::FindMpegStartCode(BYTE& code, int64_t limit)
{
    AlignToByte();
    uint32_t last = 0xFFFFFFFF;
    while (limit-- > 0) {
        if (GetRemaining() == 0)
            return false;
        BYTE b = static_cast<BYTE>(ReadBitField(8));
        if ((last & 0x00FFFFFF) == 0x000001) {
            code = b;
            return true;
        }
        last = (last << 8) | b;
    }
    return false;
}
