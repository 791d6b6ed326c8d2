// Renderer base: holds each sample until its presentation time on the reference clock.
#pragma once

#include "platform/dshow/amfilter.h"
#include "platform/dshow/seeking.h"

// The pin and the renderer point at each other, so this declaration lets the pin class come first.
class CBaseRenderer;

// Apart from QueryId, the overrides here pair up by name with methods of CBaseRenderer, reached
// through m_pRenderer. The friend declaration in CBaseRenderer opens its protected locks and state
// to this pin.
class CRendererInputPin : public CBaseInputPin {
public:
    CRendererInputPin(CBaseRenderer* pRenderer, HRESULT* phr, LPCWSTR Name);

    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP Receive(IMediaSample* pMediaSample) override;
    // The string is a task-memory copy that the caller frees with CoTaskMemFree.
    STDMETHODIMP QueryId(LPWSTR* Id) override { return AMGetWideString(L"In", Id); }

    HRESULT BreakConnect() override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT SetMediaType(const CMediaType* pmt) override;
    HRESULT CheckMediaType(const CMediaType* pmt) override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    IMemAllocator* Allocator() const { return m_pAllocator; }

protected:
    CBaseRenderer* m_pRenderer;
};

// A concrete renderer must supply CheckMediaType and DoRenderSample. The connection and streaming
// hooks default to success or to doing nothing, so it overrides just the ones it needs.
class CBaseRenderer : public CBaseFilter {
    friend class CRendererInputPin;

public:
    CBaseRenderer(REFCLSID RenderClass, LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr);
    ~CBaseRenderer();

    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    virtual HRESULT GetMediaPositionInterface(REFIID riid, void** ppv);

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME StartTime) override;
    STDMETHODIMP GetState(DWORD dwMSecs, FILTER_STATE* State) override;
    STDMETHODIMP FindPin(LPCWSTR Id, IPin** ppPin) override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;

    // What a concrete renderer supplies.
    virtual HRESULT CheckMediaType(const CMediaType* pmt) = 0;
    virtual HRESULT DoRenderSample(IMediaSample* pMediaSample) = 0;
    virtual HRESULT SetMediaType(const CMediaType* pmt) { return NOERROR; }
    virtual HRESULT CompleteConnect(IPin* pReceivePin) { return NOERROR; }
    virtual HRESULT BreakConnect() { return NOERROR; }

    // Hooks around streaming and rendering.
    virtual HRESULT OnStartStreaming() { return NOERROR; }
    virtual HRESULT OnStopStreaming() { return NOERROR; }
    virtual void OnReceiveFirstSample(IMediaSample* pMediaSample) {}
    virtual void OnRenderStart(IMediaSample* pMediaSample) {}
    virtual void OnRenderEnd(IMediaSample* pMediaSample) {}
    virtual void OnWaitStart() {}
    virtual void OnWaitEnd() {}
    virtual void PrepareRender() {}

    // S_OK: draw now; S_FALSE: schedule on the clock; E_FAIL: drop.
    virtual HRESULT ShouldDrawSampleNow(IMediaSample* pMediaSample, REFERENCE_TIME* ptrStart, REFERENCE_TIME* ptrEnd);
    // S_OK: wait for *pStartTime; S_FALSE: render at once; an error drops the sample.
    virtual HRESULT GetSampleTimes(IMediaSample* pMediaSample, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime);

    virtual HRESULT Receive(IMediaSample* pMediaSample);
    virtual HRESULT EndOfStream();
    virtual HRESULT BeginFlush();
    virtual HRESULT EndFlush();
    virtual HRESULT Active() { return NOERROR; }
    virtual HRESULT Inactive();

    BOOL IsEndOfStream() const { return m_bEOS; }
    BOOL IsStreaming() const { return m_bStreaming; }
    BOOL HaveCurrentSample();
    IMediaSample* GetCurrentSample();  // with a reference, or null
    // GetPin(0) runs first and its result is ignored. m_pInputPin starts out null, so a GetPin
    // that creates the pin on first use has filled it by the time it is read.
    CRendererInputPin* GetInputPin()
    {
        GetPin(0);
        return m_pInputPin;
    }

protected:
    virtual HRESULT PrepareReceive(IMediaSample* pMediaSample);
    virtual BOOL ScheduleSample(IMediaSample* pMediaSample);
    virtual HRESULT Render(IMediaSample* pMediaSample);
    HRESULT WaitForRenderTime();
    void WaitForReceiveToComplete();
    HRESULT CompleteStateChange(FILTER_STATE OldState);
    HRESULT StartStreaming();
    HRESULT StopStreaming();
    HRESULT SendEndOfStream();
    HRESULT ResetEndOfStream();
    HRESULT CancelNotification();
    HRESULT ClearPendingSample();
    // TRUE lets a Receive call block until its presentation time. FALSE sets a manual-reset event,
    // so the release holds for later waits too, until TRUE is passed again.
    void SourceThreadCanWait(BOOL bCanWait)
    {
        if (bCanWait)
            m_ThreadSignal.Reset();
        else
            m_ThreadSignal.Set();
    }
    // Ready and NotReady drive the event behind a pending state change: a paused renderer without
    // a frame reports an intermediate state until one arrives.
    void Ready() { m_evComplete.Set(); }
    void NotReady() { m_evComplete.Reset(); }

    CRendererPosPassThru* m_pPosition = nullptr;
    // Auto-reset, so one signal releases one wait and cannot leak into the wait for the next
    // sample.
    CAMEvent m_RenderEvent{FALSE};  // set by the clock at presentation time
    // Manual-reset, so a release that comes just before the wait begins is still seen.
    CAMEvent m_ThreadSignal{TRUE};  // set to release a waiting Receive (stop, flush)
    // Manual-reset, so several threads waiting for the same state change are all let through.
    CAMEvent m_evComplete{TRUE};    // set when a state change is complete
    BOOL m_bAbort = FALSE;
    BOOL m_bStreaming = FALSE;
    DWORD_PTR m_dwAdvise = 0;
    // A single slot: at most one sample is pending here, and null means none.
    IMediaSample* m_pMediaSample = nullptr;
    BOOL m_bEOS = FALSE;
    BOOL m_bEOSDelivered = FALSE;
    CRendererInputPin* m_pInputPin = nullptr;
    CCritSec m_InterfaceLock;  // the filter lock
    CCritSec m_RendererLock;   // guards the pending sample
    REFERENCE_TIME m_SignalTime = 0;
    volatile BOOL m_bInReceive = FALSE;
    CCritSec m_ObjectCreationLock;
};

// Video renderer base with the IQualProp statistics.
class CBaseVideoRenderer : public CBaseRenderer, public IQualProp, public IQualityControl {
public:
    CBaseVideoRenderer(REFCLSID RenderClass, LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr);

    // IUnknown is inherited through the filter base and through both quality interfaces. The macro
    // gives the class one set of its methods, which delegate to the owner.
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IQualProp
    STDMETHODIMP get_FramesDroppedInRenderer(int* cFramesDropped) override;
    STDMETHODIMP get_FramesDrawn(int* pcFramesDrawn) override;
    STDMETHODIMP get_AvgFrameRate(int* piAvgFrameRate) override;
    STDMETHODIMP get_Jitter(int* piJitter) override;
    STDMETHODIMP get_AvgSyncOffset(int* piAvg) override;
    STDMETHODIMP get_DevSyncOffset(int* piDev) override;

    // IQualityControl
    STDMETHODIMP Notify(IBaseFilter* pSelf, Quality q) override;
    STDMETHODIMP SetSink(IQualityControl* piqc) override;

    HRESULT ShouldDrawSampleNow(IMediaSample* pMediaSample, REFERENCE_TIME* ptrStart, REFERENCE_TIME* ptrEnd) override;
    void OnRenderStart(IMediaSample* pMediaSample) override;
    void OnRenderEnd(IMediaSample* pMediaSample) override;
    HRESULT OnStartStreaming() override;
    HRESULT OnStopStreaming() override;
    void ResetStatistics();

protected:
    CCritSec m_StatsLock;
    IQualityControl* m_pQSink = nullptr;
    int m_cFramesDropped = 0;
    int m_cFramesDrawn = 0;
    // A sum and a sum of squares are enough for mean and deviation without keeping the single
    // values. Offsets of 2 and 4 ms give sums of 6 and 20, so the mean is 3 and the variance 20/2
    // - 9 = 1.
    LONGLONG m_iTotAdjust = 0;  // sum of sync offsets (ms)
    LONGLONG m_iSumSqAdjust = 0;
    // Intervals lie between draws, so there is one fewer than there are frames: draws at 0, 40 and
    // 80 ms add up to 80 over two intervals.
    LONGLONG m_iSumFrameTime = 0;  // ms between successive draws
    LONGLONG m_iSumSqFrameTime = 0;
    DWORD m_tLastDraw = 0;
    DWORD m_tStreamingStart = 0;
    int m_iLastLateMs = 0;
};
