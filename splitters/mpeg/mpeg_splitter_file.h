// Reader of the MPEG splitter: recognises program, transport (188/192),
// bare PES and PVA streams, finds their elementary streams and programs,
// the time-stamp span and the mean byte rate.
#pragma once

#include <list>
#include <map>

#include "platform/dshow/wxutil.h"
#include "splitters/base/splitter_file_ex.h"
#include "splitters/mpeg/clip_info.h"

enum class MpegFileKind { Unknown = 0, ProgramStream = 1, TransportStream = 2, PesStream = 3, PvaStream = 4 };

class CMpegSplitterFile;

struct MpegStreamEntry {
    CMpegSplitterFile* owner = nullptr;
    CMediaType mt;
    WORD pid = 0;
    BYTE pesid = 0;
    BYTE subid = 0;

    DWORD TrackNumber() const { return pid ? pid : (DWORD(pesid) << 8) | subid; }
    bool operator==(const MpegStreamEntry& o) const { return TrackNumber() == o.TrackNumber(); }
};

class MpegStreamList : public std::list<MpegStreamEntry> {
public:
    void Insert(const MpegStreamEntry& e);
    bool Contains(const MpegStreamEntry& e) const;
    const MpegStreamEntry* Find(DWORD track) const;
};

enum MpegStreamGroup { kVideoGroup = 0, kAudioGroup = 1, kSubpicGroup = 2, kGroupCount = 3 };
LPCWSTR StreamGroupName(int group);

struct TsProgram {
    WORD number = 0;
    struct Stream {
        WORD pid = 0;
        DWORD type = 0;
    } streams[64] = {};
};

class CMpegSplitterFile : public CBaseSplitterFileEx {
public:
    CMpegSplitterFile(IAsyncReader* reader, HRESULT* phr, bool graphicsSubtitles, ClipInfoFile& clipInfo);

    void OnComplete() override;

    DWORD RegisterStream(WORD pid, BYTE pesid, DWORD len);
    void RegisterGraphicsSubtitle(WORD pid, const char* language);
    // Looks at most `limit` bytes past the position (the seek search must not read a whole damaged file).
    REFERENCE_TIME NextTimestamp(DWORD track, int64_t limit = INT64_MAX);
    void ParseProgramTables(const TsHeader& h);
    // The pointer is the demultiplexing thread's: a later program table may erase the program.
    const TsProgram* FindProgramOfPid(WORD pid, int* index = nullptr, const ClipStream** clip = nullptr);
    // A copy of the program of a pid, for other threads; false when no program holds it.
    bool CopyProgramOfPid(WORD pid, TsProgram& program);
    MpegStreamList* PrimaryStreamList();
    // The stream type of a pid: the clip information's, else the program map's, else 0.
    DWORD StreamTypeOfPid(WORD pid);

    MpegFileKind m_kind = MpegFileKind::Unknown;
    // Bytes per second; 64 bits, as a tiny time span over a few bytes is a very large rate.
    int64_t m_rate = 0;
    REFERENCE_TIME m_rtMin = INT64_MAX, m_rtMax = 0;
    int64_t m_posMin = INT64_MAX, m_posMax = 0;
    bool m_graphicsSubtitles = false;
    ClipInfoFile& m_clipInfo;
    std::map<WORD, BYTE> m_pesIdOfPid;
    std::map<WORD, TsProgram> m_programs;
    CCritSec m_programLock;
    // Guards m_streams: the demultiplexing thread adds the streams it meets, stream selection
    // (graph thread) walks the lists.
    CCritSec m_streamLock;
    MpegStreamList m_streams[kGroupCount];
    AvcHeader m_avc = {};

private:
    HRESULT Initialise();
    HRESULT ScanForStreams(int64_t start, int64_t end);
    void UpdateBounds(REFERENCE_TIME t);
    void ComputeRate(int64_t packRate);
    // Comes a before b in a stream list?
    bool ComesFirst(const MpegStreamEntry& a, const MpegStreamEntry& b);
    friend class MpegStreamList;
};

// Ordering rank of an audio stream; larger goes first.
int64_t AudioRank(const CMediaType& mt, DWORD streamType);
