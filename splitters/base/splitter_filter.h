// Base of every container filter: owns the pins, runs the demultiplexing
// thread, routes packets to the pin of their track, flushes, seeks and
// answers the information interfaces. A container supplies the parsing.
#pragma once

#include <qnetwork.h>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/dshow/amfilter.h"
#include "splitters/base/bags.h"
#include "splitters/base/font_installer.h"
#include "splitters/base/multi_files.h"
#include "splitters/base/splitter_output_pin.h"

class CBaseSplitterFilter;

// The start and stop a SetPositions request asks for, from the present ones
// (current0, stop0), in whatever unit the caller uses.
void ResolveSeekPositions(LONGLONG current0, LONGLONG stop0, const LONGLONG* current, DWORD currentFlags,
                          const LONGLONG* stop, DWORD stopFlags, LONGLONG& newCurrent, LONGLONG& newStop);

class CBaseSplitterInputPin : public CBasePin {
public:
    CBaseSplitterInputPin(CBaseSplitterFilter* filter, CCritSec* lock, HRESULT* phr);
    ~CBaseSplitterInputPin() override;

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
    HRESULT GetMediaType(int, CMediaType*) override { return E_UNEXPECTED; }
    HRESULT CheckConnect(IPin* pin) override;
    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* pin) override;

    STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP EndOfStream() override { return S_OK; }

    IAsyncReader* Reader() const { return m_reader; }

private:
    CBaseSplitterFilter* SplitterFilter() const;
    IAsyncReader* m_reader = nullptr;
};

class CBaseSplitterFilter : public CBaseFilter,
                            public CCritSec,
                            public IDSMPropertyBagImpl,
                            public IDSMResourceBagImpl,
                            public IDSMChapterBagImpl,
                            protected CAMThread,
                            public IFileSourceFilter,
                            public IMediaSeeking,
                            public IAMOpenProgress,
                            public IAMMediaContent,
                            public IAMExtendedSeeking,
                            public IKeyFrameInfo,
                            public IBufferInfo,
                            public IBrokenFile {
public:
    enum Command : DWORD { kCmdExit = 0, kCmdSeek = 1 };
    static constexpr DWORD kSeekingCaps = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards |
                                          AM_SEEKING_CanSeekBackwards | AM_SEEKING_CanGetStopPos |
                                          AM_SEEKING_CanGetDuration;

    CBaseSplitterFilter(LPCTSTR name, LPUNKNOWN outer, HRESULT* phr, const CLSID& clsid);
    ~CBaseSplitterFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;
    LPAMOVIESETUP_FILTER GetSetupData() override { return nullptr; }

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;

    // Container interface, in this order.
    virtual HRESULT ReleaseOutputPins();
    virtual HRESULT BuildOutputPins(IAsyncReader* reader) = 0;
    virtual CStringW GetActivePartPath(IAsyncReader* reader);
    virtual HRESULT RoutePacket(PacketPtr p, bool& noOutput, bool queue);
    virtual bool PrepareDemux() = 0;
    virtual void RepositionDemux(REFERENCE_TIME start) = 0;
    virtual bool RunDemux() = 0;
    virtual bool StopWorker() { return true; }
    virtual bool CollectPartList(LPCWSTR path, std::vector<PartListEntry>& parts) { return false; }
    virtual void AdjustSeekPositions(REFERENCE_TIME requested, REFERENCE_TIME actual, DWORD_PTR caller,
                                     LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags)
    {}
    virtual HRESULT ApplySeekPositions(DWORD_PTR caller, LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                       DWORD stopFlags);
    virtual bool QueueEndOfStreamAll();

    // Helpers for containers.
    CBaseSplitterOutputPin* FindOutputPin(DWORD track);
    HRESULT AttachOutputPin(DWORD track, std::unique_ptr<CBaseSplitterOutputPin> pin);
    HRESULT RenumberOutputPin(DWORD from, DWORD to, const AM_MEDIA_TYPE* mt);
    REFERENCE_TIME GetMaxQueuedDuration();
    HRESULT BeginFlushAll();
    HRESULT EndFlushAll();
    bool WantsMoreData();
    void SetDuration(REFERENCE_TIME duration);
    bool CommandPending() { return CheckRequest(nullptr) != FALSE; }
    // Queue space: the demultiplexing thread waits while full() holds, a command being
    // pending ending the wait too. A flush or a failed delivery wakes it at once; a packet
    // taken wakes it only when its pin is drying up, was over its own limit, or the queues
    // together fell below the low-water mark. Waits and wakes stay in the process (an
    // address wait): a kernel event costs two wineserver round trips a wake under Wine.
    void NotifyQueueSpace()
    {
        if (m_spaceWanted.exchange(false))
            WakeDemuxThread();
    }
    // count and bytes: the pin's queue after the packet went; bytesBefore: before.
    void PacketTaken(CBaseSplitterOutputPin* pin, int count, int bytes, int bytesBefore)
    {
        if (m_spaceWanted.load() && ShouldWakeForSpace(pin, count, bytes, bytesBefore))
            NotifyQueueSpace();
    }
    void WaitForQueueSpace(const std::function<bool()>& full);
    size_t OutputPinCount() const { return m_outputs.size(); }
    CBaseSplitterOutputPin* OutputPin(size_t i) const { return m_outputs[i].get(); }

    // IFileSourceFilter (source form only)
    STDMETHODIMP Load(LPCOLESTR name, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* name, AM_MEDIA_TYPE* mt) override;

    // IMediaSeeking
    STDMETHODIMP GetCapabilities(DWORD* caps) override;
    STDMETHODIMP CheckCapabilities(DWORD* caps) override;
    STDMETHODIMP IsFormatSupported(const GUID* format) override;
    STDMETHODIMP QueryPreferredFormat(GUID* format) override;
    STDMETHODIMP GetTimeFormat(GUID* format) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* format) override;
    STDMETHODIMP SetTimeFormat(const GUID* format) override;
    STDMETHODIMP GetDuration(LONGLONG* duration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* stop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* current) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop, DWORD stopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* current, LONGLONG* stop) override;
    STDMETHODIMP GetAvailable(LONGLONG* earliest, LONGLONG* latest) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP GetRate(double* rate) override;
    STDMETHODIMP GetPreroll(LONGLONG* preroll) override;

    // IAMOpenProgress
    STDMETHODIMP QueryProgress(LONGLONG* total, LONGLONG* current) override;
    STDMETHODIMP AbortOperation() override;

    // IDispatch of IAMMediaContent and IAMExtendedSeeking
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAMMediaContent
    STDMETHODIMP get_AuthorName(BSTR* v) override { return FetchText(L"AUTH", v); }
    STDMETHODIMP get_Title(BSTR* v) override { return FetchText(L"TITL", v); }
    STDMETHODIMP get_Rating(BSTR* v) override { return FetchText(L"RTNG", v); }
    STDMETHODIMP get_Description(BSTR* v) override { return FetchText(L"DESC", v); }
    STDMETHODIMP get_Copyright(BSTR* v) override { return FetchText(L"CPYR", v); }
    STDMETHODIMP get_BaseURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_LogoURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_LogoIconURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_WatermarkURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_MoreInfoURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_MoreInfoBannerImage(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_MoreInfoBannerURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_MoreInfoText(BSTR*) override { return E_NOTIMPL; }

    // IAMExtendedSeeking
    STDMETHODIMP get_ExSeekCapabilities(long* caps) override;
    STDMETHODIMP get_MarkerCount(long* count) override;
    STDMETHODIMP get_CurrentMarker(long* marker) override;
    STDMETHODIMP GetMarkerTime(long marker, double* seconds) override;
    STDMETHODIMP GetMarkerName(long marker, BSTR* name) override;
    STDMETHODIMP put_PlaybackSpeed(double) override { return E_NOTIMPL; }
    STDMETHODIMP get_PlaybackSpeed(double*) override { return E_NOTIMPL; }

    // IKeyFrameInfo: containers with an index answer it.
    STDMETHODIMP CountKeyFrames(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP ListKeyFrames(const GUID*, REFERENCE_TIME*, UINT*) override { return E_NOTIMPL; }

    // IBufferInfo
    STDMETHODIMP_(int) GetBufferCount() override;
    STDMETHODIMP GetBufferState(int index, int* samples, int* bytes) override;
    STDMETHODIMP_(DWORD) GetBufferPriority() override { return static_cast<DWORD>(m_priority); }

    // IBrokenFile
    STDMETHODIMP_(bool) IsBroken() override { return m_broken; }

    friend class CBaseSplitterInputPin;

protected:
    DWORD ThreadProc() override;
    void OnRequestPosted() override { WakeDemuxThread(); }
    // Ends the demultiplexing thread and waits for it. A container calls it first in
    // its destructor: the thread runs the container's overrides until it ends.
    void StopDemuxThread();
    HRESULT CompleteInputConnection();
    // The reader a source-form Load reads through.
    virtual HRESULT CreateSourceReader(LPCWSTR name, IAsyncReader** reader);
    void DeleteInputPin() { m_input.reset(); }
    // The connected, downstream-active outputs become the active pins; with newSegment each
    // gets the pass's new segment, and a flush in progress ends the list.
    void ResetActivePins(bool newSegment);

    // Fields more than one thread touches say which thread owns them. "Graph thread":
    // the callers of the filter's interfaces; "demultiplexing thread": ThreadProc and the
    // container's RunDemux. A plain field read beside its writer is one aligned word
    // (no torn values on x86-64) whose stale value does no harm where it is read.

    // Set by the container while it opens (graph thread) or prepares a pass
    // (demultiplexing thread); read by any caller of IsBroken.
    bool m_broken = false;
    FontInstaller m_fontInstaller;  // fonts of the open file, removed with its pins
    // Guards m_pinMap: pins are added while opening and renumbered by a stream switch
    // (graph thread), looked up per packet by the demultiplexing thread.
    CCritSec m_pinMapLock;
    std::unordered_map<DWORD, CBaseSplitterOutputPin*> m_pinMap;
    // Guards m_pendingTypes: queued by a stream switch (graph thread), taken by the
    // demultiplexing thread with the track's next packet.
    CCritSec m_pendingTypeLock;
    std::unordered_map<DWORD, CMediaType> m_pendingTypes;
    std::list<std::unique_ptr<CBaseSplitterOutputPin>> m_retiredPins;
    ISyncReader* m_syncReader = nullptr;
    CStringW m_fileName;
    std::unique_ptr<CBaseSplitterInputPin> m_input;
    IAsyncReader* m_sourceReader = nullptr;  // source form: the reader Load made
    std::vector<std::unique_ptr<CBaseSplitterOutputPin>> m_outputs;
    // Written by the thread that opens or indexes (graph thread, a container's index
    // worker or the demultiplexing thread); read by callers of QueryProgress.
    LONGLONG m_openProgress = 100;
    // Set by AbortOperation (graph thread); read by the opening and indexing loops.
    bool m_abort = false;
    // Guards m_duration and the index workers' updates of m_stop while they grow it.
    CCritSec m_durationLock;
    REFERENCE_TIME m_duration = 0;
    // m_start/m_stop: the demultiplexing thread's pass, copied from m_newStart/m_newStop at
    // each pass start; a seek (graph thread, under the filter lock) writes the new pair
    // while that thread is parked in CallWorker or not running. m_current: moved on by the
    // demultiplexing thread with every packet routed, read by the graph thread.
    REFERENCE_TIME m_start = 0, m_stop = 0, m_current = 0;
    REFERENCE_TIME m_newStart = 0, m_newStop = 0;
    double m_rate = 1.0;  // written by SetRate (graph thread), read at each pass start
    // The demultiplexing thread's own (cleared in the destructor once it is gone).
    std::vector<DWORD> m_discontinuitySent;
    std::vector<CBaseSplitterOutputPin*> m_activePins;
    // Set while no flush is in progress (manual reset): a pass starts only after its seek's flush ended.
    CAMEvent m_endFlush;
    volatile LONG m_spaceSeq = 0;  // moved on by each wake of WaitForQueueSpace
    std::atomic<bool> m_spaceWanted{false};  // the demultiplexing thread waits in WaitForQueueSpace
    // The pins of m_activePins and m_outputs as the buffering test takes them, kept beside
    // them by the demultiplexing thread so that the test, run per packet, builds nothing.
    std::vector<IBufferedPin*> m_bufferedActive, m_bufferedAll;
    // Written by the graph thread (flushes around Stop and seeks), read by the demultiplexing thread.
    std::atomic<bool> m_flushing{false};
    LONG m_priority = 0;  // demultiplexing thread only
    bool m_alternativeCommandLoop = false;
    // Graph thread, under the filter lock: the seeks of the pins and the graph.
    REFERENCE_TIME m_lastSeekStart = INT64_MIN;
    std::vector<DWORD_PTR> m_lastSeekers;

private:
    void WakeDemuxThread()
    {
        InterlockedIncrement(&m_spaceSeq);
        WakeByAddressAll(const_cast<LONG*>(&m_spaceSeq));
    }
    bool ShouldWakeForSpace(CBaseSplitterOutputPin* pin, int count, int bytes, int bytesBefore);
    void DropActivePin(CBaseSplitterOutputPin* pin);
    // One pass of RunDemux to its end; false when it threw.
    bool RunPass();
    // BuildOutputPins; a failure it throws is returned as an error.
    HRESULT BuildPinsGuarded(IAsyncReader* reader);
    void SetSyncReader(IAsyncReader* reader);
    void ServeCommandsOnly();
};
