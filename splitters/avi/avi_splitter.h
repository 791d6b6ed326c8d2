// AVI splitter (input pin on an asynchronous reader) and AVI source (opens
// the file itself): pins and types from CAviFile, stream-turn demultiplexing,
// key-frame seeking, frame time format and the background index rebuild.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "splitters/avi/avi_file.h"
#include "splitters/base/interfaces.h"
#include "splitters/base/splitter_filter.h"
#include "framework/dshow/ovs_class_ids.h"

class CAviSplitterOutputPin : public CBaseSplitterOutputPin {
public:
    using CBaseSplitterOutputPin::CBaseSplitterOutputPin;
    HRESULT CheckConnect(IPin* pin) override;
};

class CAviSplitterFilter : public CBaseSplitterFilter, public IKeyFrameSetting2 {
public:
    CAviSplitterFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CAviSplitterFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    STDMETHODIMP Load(LPCOLESTR name, const AM_MEDIA_TYPE* mt) override;

    HRESULT BuildOutputPins(IAsyncReader* reader) override;
    bool PrepareDemux() override;
    void RepositionDemux(REFERENCE_TIME start) override;
    bool RunDemux() override;
    bool StopWorker() override;
    void AdjustSeekPositions(REFERENCE_TIME requested, REFERENCE_TIME actual, DWORD_PTR caller, LONGLONG* current,
                             DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;
    HRESULT ApplySeekPositions(DWORD_PTR caller, LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                               DWORD stopFlags) override;

    virtual HRESULT DeliverQueuedPacket(PacketPtr p, bool& dropped);
    virtual HRESULT AcceptStreamType(const CMediaType& mt) { return S_OK; }

    // IMediaSeeking: the frame time format.
    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                   const GUID* sourceFormat) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;

    // IKeyFrameInfo
    STDMETHODIMP CountKeyFrames(UINT* count) override;
    STDMETHODIMP ListKeyFrames(const GUID* format, REFERENCE_TIME* times, UINT* count) override;

    // IKeyFrameSetting2
    STDMETHODIMP SetKeyFrameSeek(LONG value) override;
    STDMETHODIMP GetKeyFrameSeek(LONG* value) override;
    STDMETHODIMP ClearSeekMoved() override;
    STDMETHODIMP SetSeekDirection(LONG direction) override;
    STDMETHODIMP FindKeyFrame(LONG direction, REFERENCE_TIME time, LONGLONG* chunk) override;

    CAviFile* File() const { return m_file.get(); }
    bool RebuildRunning() const;
    // The pause between the index rebuild's background passes. Six passes that find
    // nothing new end a rebuild, so a short file no one writes ends its stream about 3 s
    // after its last chunk; the mutation run, whose copies never grow, shortens it.
    static constexpr DWORD kRebuildPassIntervalMs = 500;
    void SetRebuildPassInterval(DWORD ms) { m_passIntervalMs = ms; }

protected:
    HRESULT CreateSourceReader(LPCWSTR name, IAsyncReader** reader) override;

private:
    AviStream* FirstVideo(size_t* index = nullptr) const;
    // Key frame a seek to t in that direction picks on a video stream (lock held); -1 without one.
    int64_t ChooseKeyFrame(const AviStream& s, REFERENCE_TIME t, LONG direction) const;
    void PositionExactly(REFERENCE_TIME t);
    HRESULT MediaToFrames(LONGLONG media, LONGLONG* frames);
    HRESULT FramesToMedia(LONGLONG frames, LONGLONG* media);

    // Index rebuild.
    HRESULT ScanPass(HANDLE file, bool background);
    HRESULT ScanChunks(HANDLE file, int64_t end, std::vector<uint64_t>& sizes, DWORD startTick, bool background,
                       int depth, int& counter);
    void AddScannedChunk(HANDLE file, AviStream& s, size_t index, DWORD code, int64_t pos, DWORD size, DWORD word,
                         std::vector<uint64_t>& sizes);
    bool ScanStep(HANDLE file);
    void StopRebuildWorker();
    HANDLE OpenForScan() const;

    // Scans the file in passes beside playback until the index is complete, then waits
    // for the filter's stop request (a pending request also ends the scan).
    class RebuildWorker : public CAMThread {
    public:
        explicit RebuildWorker(CAviSplitterFilter* filter) : m_filter(filter) {}
        bool StopRequested() { return CheckRequest(nullptr) != FALSE; }
        DWORD ThreadProc() override;

    private:
        CAviSplitterFilter* m_filter;
    };

    std::vector<uint32_t> m_cursor;
    std::atomic<bool> m_seekMoved{false};
    std::unique_ptr<CAviFile> m_file;
    REFERENCE_TIME m_headerDuration = 0;
    std::atomic<LONG> m_keyFrameSeek{1};
    std::atomic<LONG> m_seekDirection{0};
    GUID m_timeFormat = TIME_FORMAT_MEDIA_TIME;
    RebuildWorker m_rebuild{this};
    std::atomic<bool> m_workerAlive{false};  // written by the rebuild worker, read by the demultiplexing thread
    int64_t m_lastScanLength = -1;
    int m_idlePasses = 0;
    std::atomic<DWORD> m_passIntervalMs{kRebuildPassIntervalMs};
};

class CAviSourceFilter : public CAviSplitterFilter {
public:
    CAviSourceFilter(LPUNKNOWN outer, HRESULT* phr);
};
