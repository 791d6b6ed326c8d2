// Matroska splitter (input pin on an asynchronous reader) and source (opens
// the file itself): pins and types from the tracks, chapters, attachments and
// fonts; block demultiplexing, cue seeks and a background index for files
// without cues; track descriptions.
#pragma once

#include <atomic>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "splitters/base/interfaces.h"
#include "splitters/base/splitter_filter.h"
#include "splitters/matroska/matroska_file.h"

// One block of one track, with its frames, on its way to the pin.
class _MKVPacket : public Packet {
public:
    size_t GetDataSize() const override;
    bool IsKindOf(LONG typeId) const override { return typeId == ClassTypeId() || Packet::IsKindOf(typeId); }
    static LONG ClassTypeId();

    MatroskaReader::BlockGroup group;
};

class CMatroskaSplitterOutputPin : public CBaseSplitterOutputPin {
public:
    CMatroskaSplitterOutputPin(const std::vector<CMediaType>& mts, LPCWSTR name, CBaseFilter* filter, CCritSec* lock,
                               REFERENCE_TIME defaultDuration, HRESULT* phr);
    ~CMatroskaSplitterOutputPin() override;

    HRESULT DeliverEndOfStream() override;
    HRESULT DeliverEndFlush() override;
    HRESULT SendPacket(PacketPtr p) override;

private:
    HRESULT SendFrames(std::unique_ptr<_MKVPacket> p);

    CCritSec m_pendingLock;
    std::vector<std::unique_ptr<_MKVPacket>> m_pending;
    REFERENCE_TIME m_defaultDuration;
};

class CMatroskaSplitterFilter : public CBaseSplitterFilter, public ITrackInfo, public IKeyFrameSetting {
public:
    CMatroskaSplitterFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CMatroskaSplitterFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT BuildOutputPins(IAsyncReader* reader) override;
    bool PrepareDemux() override;
    void RepositionDemux(REFERENCE_TIME start) override;
    bool RunDemux() override;
    bool StopWorker() override;
    void AdjustSeekPositions(REFERENCE_TIME requested, REFERENCE_TIME actual, DWORD_PTR caller, LONGLONG* current,
                             DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;

    // Scans clusters for the index of a file without cues; true when it stopped for a waiting command.
    bool IndexClusters(DWORD budgetMs);

    // IKeyFrameInfo
    STDMETHODIMP CountKeyFrames(UINT* count) override;
    STDMETHODIMP ListKeyFrames(const GUID* format, REFERENCE_TIME* times, UINT* count) override;

    // IKeyFrameSetting
    STDMETHODIMP SetKeyFrameSeek(LONG value) override;
    STDMETHODIMP GetKeyFrameSeek(LONG* value) override;
    STDMETHODIMP ClearSeekMoved() override;
    STDMETHODIMP SetSeekDirection(LONG direction) override;

    // ITrackInfo
    STDMETHODIMP_(UINT) TrackCount() override;
    STDMETHODIMP_(BOOL) DescribeTrack(UINT index, TrackDescription* description) override;
    STDMETHODIMP_(BOOL) DescribeTrackFormat(UINT index, void* format) override;
    STDMETHODIMP_(BSTR) TrackCodecId(UINT index) override;
    STDMETHODIMP_(BSTR) TrackName(UINT index) override;
    STDMETHODIMP_(BSTR) TrackCodecName(UINT index) override;
    STDMETHODIMP_(BSTR) TrackCodecInfoUrl(UINT index) override;
    STDMETHODIMP_(BSTR) TrackCodecDownloadUrl(UINT index) override;

    MatroskaReader::CMatroskaFile* File() const { return m_file.get(); }
    CCritSec& IndexLock() { return m_indexLock; }
    bool Indexing() const { return m_indexing; }
    FontInstaller& Fonts() { return m_fontInstaller; }

private:
    void StopIndexBuilder();
    // The first atom of each chapter UID, in the order a walk of the tree meets them, and the
    // atoms already listed.
    struct ChapterWalk {
        std::unordered_map<uint64_t, const MatroskaReader::ChapterAtom*> byUid;
        std::unordered_set<const MatroskaReader::ChapterAtom*> visited;
    };
    void AddChapters(const MatroskaReader::ChapterAtom& atom, int depth, const std::string& language,
                     ChapterWalk& walk);
    void InstallFonts();
    const MatroskaReader::TrackEntry* TrackAt(UINT index) const;
    bool SendVorbisHeaders();

    std::unique_ptr<MatroskaReader::CMatroskaFile> m_file;
    std::unordered_map<DWORD, const MatroskaReader::TrackEntry*> m_trackMap;
    std::vector<const MatroskaReader::TrackEntry*> m_trackList;
    std::unique_ptr<MatroskaReader::ElementCursor> m_root, m_segment, m_cluster, m_block;
    std::unique_ptr<MatroskaReader::ElementCursor> m_indexRoot, m_indexSegment, m_indexCluster;
    int64_t m_indexPos = 0;
    CCritSec m_indexLock;

    // Indexes a slice of clusters every period beside playback until the index is
    // complete, then waits for the filter's stop request (a request also ends the work).
    class IndexWorker : public CAMThread {
    public:
        explicit IndexWorker(CMatroskaSplitterFilter* filter) : m_filter(filter) {}
        DWORD ThreadProc() override;

    private:
        CMatroskaSplitterFilter* m_filter;
    };
    IndexWorker m_indexWorker{this};
    std::atomic<bool> m_indexing{false};
    bool m_firstCluster = true;
    bool m_fontsInstalled = false;
    std::atomic<LONG> m_keyFrameSeek{1};
    std::atomic<LONG> m_seekDirection{0};
    std::atomic<bool> m_seekMoved{false};
};

class CMatroskaSourceFilter : public CMatroskaSplitterFilter {
public:
    CMatroskaSourceFilter(LPUNKNOWN outer, HRESULT* phr);
};
