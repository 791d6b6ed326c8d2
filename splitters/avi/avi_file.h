// RIFF structure of an AVI or OpenDML file: headers, stream records and
// one chunk index per stream, built from the OpenDML indexes or idx1.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dshow/wxutil.h"
#include "splitters/base/splitter_file.h"

constexpr DWORD AviCode(const char (&s)[5])
{
    return DWORD(BYTE(s[0])) | DWORD(BYTE(s[1])) << 8 | DWORD(BYTE(s[2])) << 16 | DWORD(BYTE(s[3])) << 24;
}

// Stream number of a chunk code such as "01wb"; -1 when it has no digits.
int AviStreamNumber(DWORD code);

#pragma pack(push, 1)
struct ChunkEntry {
    uint64_t fKeyFrame : 1;
    uint64_t fHasHeader : 1;
    uint64_t sizeBefore : 62;
    uint64_t filePos;
    uint32_t size;
    uint32_t keyFrameNumber;
};
#pragma pack(pop)

struct AviMainHeader {
    DWORD fcc, cb;
    DWORD dwMicroSecPerFrame, dwMaxBytesPerSec, dwPaddingGranularity, dwFlags, dwTotalFrames, dwInitialFrames,
        dwStreams, dwSuggestedBufferSize, dwWidth, dwHeight, dwReserved[4];
};
static_assert(sizeof(AviMainHeader) == 64);

struct AviStreamHeader {
    DWORD fcc, cb;
    DWORD fccType, fccHandler, dwFlags;
    WORD wPriority, wLanguage;
    DWORD dwInitialFrames, dwScale, dwRate, dwStart, dwLength, dwSuggestedBufferSize, dwQuality, dwSampleSize;
    struct {
        SHORT left, top, right, bottom;
    } rcFrame;
};
static_assert(sizeof(AviStreamHeader) == 64);

class AviStream {
public:
    AviStreamHeader strh = {};
    std::vector<BYTE> strf;
    std::string name;
    std::vector<BYTE> indx;  // code, size, body; empty when none
    CCritSec lock;
    std::vector<ChunkEntry> chunks;
    uint64_t totalSize = 0;
    std::set<uint32_t> keyFrames;

    bool IsVideo() const { return strh.fccType == AviCode("vids"); }
    bool IsAudio() const { return strh.fccType == AviCode("auds"); }
    // The WAVEFORMATEX fields the timing needs (0 when the format is short).
    WORD BlockAlign() const;
    REFERENCE_TIME ChunkTime(uint32_t n, uint64_t sizeBefore) const;
    int64_t ChunkAtTime(REFERENCE_TIME t) const;  // caller holds the lock
    uint64_t PaddedChunkSize(uint32_t size) const;
};

class CAviFile : public CBaseSplitterFile, public CCritSec {
public:
    CAviFile(IAsyncReader* reader, HRESULT* phr);

    HRESULT ReadHeaders();
    HRESULT BuildChunkIndex();
    void ClearChunkIndex();
    REFERENCE_TIME GetTotalDuration();
    // The first dwStreams streams (those the file's header announces).
    size_t StreamCount() const { return m_avih.dwStreams < m_streams.size() ? m_avih.dwStreams : m_streams.size(); }
    AviStream* Stream(size_t i) const { return i < m_streams.size() ? m_streams[i].get() : nullptr; }
    void SetStreaming() { m_streaming = true; }

    AviMainHeader m_avih = {};
    DWORD m_extendedFrames = 0;
    std::vector<std::unique_ptr<AviStream>> m_streams;
    std::map<DWORD, std::string> m_info;
    std::vector<BYTE> m_idx1;  // code, size, entries; empty when none
    std::vector<int64_t> m_moviPos;
    uint32_t m_lastKeyFrame = 0;
    int64_t m_scannedTo = 0;
    volatile bool m_needsRebuild = false;
    bool m_badOldIndex = false;

    static constexpr int kMaxListDepth = 8;

private:
    HRESULT ParseList(DWORD parent, int64_t end, int depth);
    HRESULT ReadAt(int64_t pos, void* dest, int64_t count);
    bool ReadChunkBody(DWORD size, std::vector<BYTE>& out, size_t headerBytes = 0);
    HRESULT BuildFromSuperIndexes();
    HRESULT BuildFromOldIndex();
    void AddChunk(AviStream& s, uint32_t number, const ChunkEntry& e);
};
