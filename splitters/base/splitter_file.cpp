/*
 * Serves byte runs, bit fields and start-code scans from an IAsyncReader, with one read-ahead
 * block in between. The position m_pos runs ahead of the caller's by the whole bytes held in the
 * bit buffer, so GetPos subtracts them and Seek drops them; code that copies bytes has to seek to
 * GetPos first. Requests go to the block where it covers them and to SyncRead otherwise. A source
 * still growing is asked for its length again, and once it is complete the short paths through
 * Cached open up.
 */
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
        // Three kinds of source come out of these two lines. Total 0 with 400 available is a
        // stream, 1000 of 1000 is random access, and 400 of 1000 is neither: a growing file,
        // refused unless requireRandomAccess is false.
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
    // The swap gives the old memory back before the new block is asked for. Size and length are
    // zeroed first, so a failed allocation leaves a state that Read and Buffered recognise as
    // having no cache.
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

// A stream is asked on each call, other sources on request or once kLengthRefreshMs has passed.
// The unsigned tick difference survives the wrap of GetTickCount: from 0xFFFFFF00 to 0x800 it is
// 2304 ms.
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
    // Parsers seek at every header: within the known length (which only grows) the answer
    // is the same without asking again.
    int64_t len = !m_streaming && m_len > 0 && pos >= 0 && pos <= m_len ? m_len : GetLength();
    m_pos = std::min(std::max<int64_t>(pos, 0), std::max<int64_t>(len, 0));
    if (len <= 0)
        m_pos = len;
    // The held bits belong to the old position and must not be read at the new one.
    m_bitCount = 0;
}

int64_t CBaseSplitterFile::GetRemaining()
{
    return std::max<int64_t>(GetLength() - GetPos(), 0);
}

// Asks the reader until total and available agree, then sets m_randomAccess, so the call to
// OnComplete happens once. A source that was complete when opened returns at the first test and
// gets no call from here.
void CBaseSplitterFile::CheckComplete()
{
    if (m_randomAccess)
        return;
    LONGLONG total = 0, available = 0;
    m_reader->Length(&total, &available);
    if (total - m_startOffset == available - m_startOffset) {
        m_randomAccess = true;
        OnComplete();
    }
}

bool CBaseSplitterFile::FillCache()
{
    const int64_t fill = std::min(GetLength() - m_pos, m_cacheSize);
    if (fill <= 0 || m_reader->SyncRead(m_startOffset + m_pos, static_cast<LONG>(fill), m_cache.data()) != S_OK)
        return false;
    m_cachePos = m_pos;
    m_cacheLen = fill;
    return true;
}

// Serves a request in three steps: what the cache holds, then whole blocks straight into dest,
// then the rest through a refilled cache. With a 2048-byte cache holding the first 500 of 5000
// bytes, two blocks go direct and the last 404 come from a new block, whose other 1644 bytes serve
// the next call. S_FALSE means the end came first; the bytes before it are already in dest and
// passed.
HRESULT CBaseSplitterFile::Read(BYTE* dest, int64_t count)
{
    if (!m_reader)
        return E_NOINTERFACE;
    CheckComplete();
    if (m_cacheSize == 0 || m_cache.empty()) {
        HRESULT hr = m_reader->SyncRead(m_startOffset + m_pos, static_cast<LONG>(count), dest);
        m_pos += count;
        return hr;
    }
    // The part of the request already in the cache.
    if (InCache(m_pos)) {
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

// The pointer holds until the cache is next refilled or resized. Seeking to GetPos gives back
// whole bytes held as bits and skips a partly read one: m_pos 10 with 12 bits held becomes 9.
int64_t CBaseSplitterFile::Buffered(const BYTE*& data)
{
    data = nullptr;
    if (!m_reader || m_cacheSize == 0 || m_cache.empty())
        return 0;
    Seek(GetPos());
    CheckComplete();
    if (!InCache(m_pos) && !FillCache())
        return 0;
    data = &m_cache[static_cast<size_t>(m_pos - m_cachePos)];
    return m_cachePos + m_cacheLen - m_pos;
}

int CBaseSplitterFile::ByteAt(int64_t pos)
{
    if (const BYTE* b = Cached(pos, 1))
        return *b;
    Seek(pos);
    // Tested before reading, because ReadBitField also gives 0 when there is nothing to read.
    if (GetRemaining() == 0)
        return -1;
    return static_cast<int>(ReadBitField(8));
}

int CBaseSplitterFile::CopyAt(int64_t pos, BYTE* out, int n)
{
    if (const BYTE* b = Cached(pos, n)) {
        memcpy(out, b, static_cast<size_t>(n));
        return n;
    }
    int got = 0;
    for (int b; got < n && (b = ByteAt(pos + got)) >= 0; got++)
        out[got] = static_cast<BYTE>(b);
    return got;
}

// Bytes enter at the low end of a 64-bit buffer. Up to 57 bits fit whatever is still held; beyond
// that the oldest bits can be pushed out, as 1 held bit plus 8 new bytes make 65.
bool CBaseSplitterFile::FillBits(int n)
{
    while (m_bitCount < n) {
        BYTE b = 0;
        // A complete file's bytes come straight from the read-ahead buffer.
        if (const BYTE* held = Cached(m_pos, 1)) {
            b = *held;
            m_pos++;
        } else if (Read(&b, 1) != S_OK)
            return false;
        m_bitBuffer = (m_bitBuffer << 8) | b;
        m_bitCount += 8;
    }
    return true;
}

HRESULT CBaseSplitterFile::ReadByteRun(BYTE* dest, int64_t count)
{
    // Read starts at m_pos, which lies past bytes still held as bits, so these are handed back
    // first.
    Seek(GetPos());
    // Payload copies run for every packet: straight from the read-ahead buffer when it holds them.
    if (const BYTE* b = Cached(m_pos, count)) {
        memcpy(dest, b, static_cast<size_t>(count));
        m_pos += count;
        return S_OK;
    }
    return Read(dest, count);
}

// Counts the zeros before the first 1 bit, then reads as many bits again. For 00101 that is two
// zeros, then 01, so 3 + 1 = 4.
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

// Maps the unsigned codes 0, 1, 2, 3, 4 to 0, 1, -1, 2, -2.
int64_t CBaseSplitterFile::ReadSeGolomb()
{
    uint64_t k = ReadUeGolomb();
    int64_t half = static_cast<int64_t>((k + 1) / 2);
    return (k & 1) ? half : -half;
}

// Gives the byte after a 00 00 01 prefix and leaves the position just behind it. The limit counts
// every byte looked at, prefix and code included.
bool CBaseSplitterFile::FindMpegStartCode(BYTE& code, int64_t limit)
{
    AlignToByte();
    // Starts as all ones so that no prefix is seen before three real bytes have passed. It
    // outlives the loop's rounds, so a prefix split between two blocks is still found.
    uint32_t last = 0xFFFFFFFF;
    auto step = [&](BYTE b) {
        bool hit = (last & 0x00FFFFFF) == 0x000001;
        last = (last << 8) | b;
        return hit;
    };
    // Whole bytes still held as bits first, then block by block through the read-ahead
    // buffer; byte by byte again where it has nothing (the end, a failed read).
    bool blocks = true;
    while (limit > 0) {
        const BYTE* d = nullptr;
        int64_t n = m_bitCount == 0 && blocks ? Buffered(d) : 0;
        if (n <= 0) {
            // Held bits merely postpone the block scan; an empty answer from Buffered ends it for
            // the rest of the call.
            blocks = m_bitCount > 0 && blocks;
            if (GetRemaining() == 0)
                return false;
            limit--;
            BYTE b = static_cast<BYTE>(ReadBitField(8));
            if (step(b)) {
                code = b;
                return true;
            }
            continue;
        }
        const int64_t start = m_pos, take = std::min(n, limit);
        for (int64_t i = 0; i < take; i++) {
            if (step(d[i])) {
                code = d[i];
                Seek(start + i + 1);
                return true;
            }
        }
        Seek(start + take);
        limit -= take;
    }
    return false;
}
