// ASF (Windows Media) files through libavformat's ASF demuxer, also while
// they are still being written: a scan thread indexes the file as it grows
// and the demultiplexing loop waits where the written data ends.
#pragma once

#include <atomic>
#include <vector>

#include "splitters/asf/asf_demuxer.h"
#include "splitters/base/splitter_filter.h"
#include "framework/dshow/ovs_class_ids.h"

inline constexpr CLSID CLSID_MorvaAsfSplitter = {
    0x5B6E3AE1, 0x4F0C, 0x4C84, {0x9B, 0x2D, 0x61, 0x3A, 0x5E, 0x20, 0x7C, 0x41}};

class CASFSplitterFilter : public CBaseSplitterFilter {
public:
    CASFSplitterFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CASFSplitterFilter() override;

    HRESULT BuildOutputPins(IAsyncReader* reader) override;
    bool PrepareDemux() override;
    void RepositionDemux(REFERENCE_TIME start) override;
    bool RunDemux() override;
    bool StopWorker() override;
    HRESULT ApplySeekPositions(DWORD_PTR caller, LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                               DWORD stopFlags) override;

    // The media type pointer 1 opens in stream mode (no first index pass).
    STDMETHODIMP Load(LPCOLESTR name, const AM_MEDIA_TYPE* mt) override;

    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* target, const GUID* targetFormat, LONGLONG source,
                                   const GUID* sourceFormat) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;

    // The time up to which the index has seen data.
    REFERENCE_TIME AvailableEnd() const { return m_stop; }
    bool ScanRunning() const { return m_scanning; }

private:
    void ScanLoop();
    void StopScan();
    // The largest last index entry time over the streams (100 ns); -1 with none.
    REFERENCE_TIME IndexedEnd();
    // Copies the scan context's index entries into the demux context's streams.
    void AdoptScanIndex();

    bool m_streamMode = false;
    bool m_drop = false;
    CCritSec m_scanLock;
    // Indexes beside playback until the index is complete, then waits for the
    // filter's stop request (a request also ends the scan).
    class ScanWorker : public CAMThread {
    public:
        explicit ScanWorker(CASFSplitterFilter* filter) : m_filter(filter) {}
        DWORD ThreadProc() override;

    private:
        CASFSplitterFilter* m_filter;
    };
    ScanWorker m_scanWorker{this};
    std::atomic<bool> m_scanning{false};  // written by the scan worker, read by tests and the graph thread
    AsfDemuxer m_demux;
    AsfDemuxer m_scan;
    std::vector<int> m_adopted;  // per stream, the scan index entries copied so far
    GUID m_timeFormat = TIME_FORMAT_MEDIA_TIME;
};

class CASFSourceFilter : public CASFSplitterFilter {
public:
    CASFSourceFilter(LPUNKNOWN outer, HRESULT* phr);
};
