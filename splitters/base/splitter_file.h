// Positioned, cached byte and bit reader over an IAsyncReader: the reader
// every container parser reads through. Hides whether the source is
// complete, still growing or a live stream of unknown size.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <cstdint>
#include <vector>

#include "splitters/base/growth_watch.h"

class CBaseSplitterFile {
public:
    CBaseSplitterFile(IAsyncReader* reader, HRESULT* phr, int cacheSize = 2048, bool requireRandomAccess = true,
                      bool allowStreaming = false);
    CBaseSplitterFile(const CBaseSplitterFile&) = delete;
    CBaseSplitterFile& operator=(const CBaseSplitterFile&) = delete;

    virtual HRESULT Read(BYTE* dest, int64_t count);
    virtual void OnComplete() {}
    virtual ~CBaseSplitterFile();
    virtual void Seek(int64_t pos);

    bool SetCacheSize(int64_t size);
    int64_t GetLength(bool update = false);
    int64_t GetAvailableLength();
    int64_t GetPos() const { return m_pos - (m_bitCount >> 3); }
    int64_t GetRemaining();
    bool IsStreaming() const { return m_streaming; }
    // For a parser waiting at the end for more: true once the source has not grown for a few
    // seconds (a cut file is finished, one being written is not).
    bool StoppedGrowing() { return m_growth.Finished(m_reader); }
    bool IsRandomAccess() const { return m_randomAccess; }

    // Inline while the bits are held: parsers read their headers field by field.
    uint64_t ReadBitField(int n, bool peek = false)
    {
        if (m_bitCount < n && !FillBits(n))
            return 0;
        uint64_t value = m_bitBuffer >> (m_bitCount - n);
        if (n < 64)
            value &= (uint64_t(1) << n) - 1;
        if (!peek)
            m_bitCount -= n;
        return value;
    }
    HRESULT ReadByteRun(BYTE* dest, int64_t count);
    void AlignToByte() { m_bitCount &= ~7; }
    uint64_t ReadUeGolomb();
    int64_t ReadSeGolomb();
    bool FindMpegStartCode(BYTE& code, int64_t limit = INT64_MAX);

    // The read-ahead bytes from the (byte-aligned) position on, filled when the position lies
    // outside them; 0 at the end or when the reader fails. Scans walk these instead of reading
    // byte by byte; what they use they pass with Seek.
    int64_t Buffered(const BYTE*& data);
    // The byte at pos, or -1 at or past the end; may move the position.
    int ByteAt(int64_t pos);
    // Up to n bytes from pos on into out, fewer at the end (the rest of out stays as it was);
    // the count. May move the position.
    int CopyAt(int64_t pos, BYTE* out, int n);

protected:
    IAsyncReader* m_reader = nullptr;
    std::vector<BYTE> m_cache;
    int64_t m_cachePos = 0, m_cacheLen = 0, m_cacheSize = 0;
    bool m_streaming = false, m_randomAccess = false;
    int64_t m_pos = 0, m_len = 0;
    DWORD m_lenCheckTime;
    int64_t m_startOffset = 0;
    uint64_t m_bitBuffer = 0;
    int m_bitCount = 0;
    GrowthWatch m_growth;

private:
    // A reader that was growing and is complete now: the subclass hears of it once.
    void CheckComplete();
    // Fills the read-ahead bytes from the position on; false at the end or on a failed read.
    bool FillCache();
    // Takes bytes into the bit buffer until it holds n bits; false when a read fails.
    bool FillBits(int n);
    bool InCache(int64_t pos) const { return pos >= m_cachePos && pos < m_cachePos + m_cacheLen; }
    // The n bytes from pos on when a complete file's read-ahead buffer holds them all, else null.
    const BYTE* Cached(int64_t pos, int64_t n) const
    {
        return m_randomAccess && n > 0 && InCache(pos) && InCache(pos + n - 1)
                   ? &m_cache[static_cast<size_t>(pos - m_cachePos)]
                   : nullptr;
    }

    static constexpr DWORD kLengthRefreshMs = 1999;
};
