// The presenter of the Enhanced Video Renderer: the EVR keeps its default
// mixer, which draws into this object's Direct3D 9 surfaces through a pool of
// Media Foundation samples; a thread of our own shows each frame at its time
// against the EVR's presentation clock.
#pragma once

#include "player/video/d3d9_allocator_presenter.h"

#include <d3d9.h>
#include <dxva2api.h>
#include <evr.h>
#include <mfidl.h>
#include <mferror.h>
#include <mftransform.h>
#include <strmif.h>

#include <atomic>
#include <deque>

// {7612B889-E070-4BCC-B808-91CB794174AB}
extern const CLSID CLSID_EVRCustomPresenter;
// {30C8E9F6-0415-4B81-A315-010AC6A9DA19}: UINT32, the index of the base
// surface a sample wraps.
extern const GUID SurfaceIndexAttribute;

// Not in every SDK's evcode.h.
constexpr long kProcessingLatencyEvent = 0x21;  // EC_PROCESSING_LATENCY

enum class PresenterState { Running = 0, Stopped = 1, Paused = 2, ThreadsDown = 3 };

// E_FAIL (output untouched) for another identifier; the construction's
// failure (and a null output) when it fails.
HRESULT CreateEVRAllocatorPresenter(REFCLSID clsid, HWND window, ISubtitlePresenter** out);

// What the presentation thread does with one sample in the Running state.
// Milliseconds until the frame is due, less half a refresh period; without a
// known refresh rate (0 Hz) the half period is left out.
LONGLONG PresentationDelayMs(LONGLONG sampleTime, LONGLONG frameDuration, LONGLONG clockTime, int refreshRate);
// Highest rate the display keeps up with: refresh x denominator / numerator,
// FLT_MAX without a refresh rate or frame rate.
float MaxRateFor(int refreshRate, UINT32 numerator, UINT32 denominator);

class EVRCustomPresenter : public D3D9AllocatorPresenter,
                           public IMFVideoPresenter,
                           public IMFTopologyServiceLookupClient,
                           public IMFVideoDeviceID,
                           public IMFGetService,
                           public IMFAsyncCallback,
                           public IMFVideoDisplayControl,
                           public IQualProp,
                           public IMFRateSupport {
public:
    EVRCustomPresenter(HWND window, HRESULT* result);
    ~EVRCustomPresenter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Presenter interface.
    HRESULT STDMETHODCALLTYPE CreateRenderer(IUnknown** renderer) override;
    HRESULT STDMETHODCALLTYPE SetTime(SubtitleTime time) override;
    void OnDeviceReset() override;
    int SurfaceMode() override { return 3; }  // one sample per ring surface

    // IMFClockStateSink
    STDMETHODIMP OnClockStart(MFTIME systemTime, LONGLONG startOffset) override;
    STDMETHODIMP OnClockStop(MFTIME systemTime) override;
    STDMETHODIMP OnClockPause(MFTIME systemTime) override;
    STDMETHODIMP OnClockRestart(MFTIME systemTime) override;
    STDMETHODIMP OnClockSetRate(MFTIME, float) override { return E_NOTIMPL; }

    // IMFVideoPresenter
    STDMETHODIMP ProcessMessage(MFVP_MESSAGE_TYPE message, ULONG_PTR parameter) override;
    STDMETHODIMP GetCurrentMediaType(IMFVideoMediaType** type) override;

    // IMFTopologyServiceLookupClient
    STDMETHODIMP InitServicePointers(IMFTopologyServiceLookup* lookup) override;
    STDMETHODIMP ReleaseServicePointers() override;

    // IMFVideoDeviceID
    STDMETHODIMP GetDeviceID(IID* iid) override;

    // IMFGetService
    STDMETHODIMP GetService(REFGUID service, REFIID riid, LPVOID* ppv) override;

    // IMFAsyncCallback
    STDMETHODIMP GetParameters(DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(IMFAsyncResult*) override { return E_NOTIMPL; }

    // IMFVideoDisplayControl
    STDMETHODIMP GetNativeVideoSize(SIZE* size, SIZE* aspect) override;
    STDMETHODIMP GetIdealVideoSize(SIZE* minimum, SIZE* maximum) override;
    STDMETHODIMP SetVideoPosition(const MFVideoNormalizedRect*, const LPRECT) override { return S_OK; }
    STDMETHODIMP GetVideoPosition(MFVideoNormalizedRect* source, LPRECT destination) override;
    STDMETHODIMP SetAspectRatioMode(DWORD mode) override;
    STDMETHODIMP GetAspectRatioMode(DWORD* mode) override;
    STDMETHODIMP SetVideoWindow(HWND) override { return S_OK; }
    STDMETHODIMP GetVideoWindow(HWND* window) override;
    STDMETHODIMP RepaintVideo() override;
    STDMETHODIMP GetCurrentImage(BITMAPINFOHEADER*, BYTE**, DWORD*, LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP SetBorderColor(COLORREF colour) override;
    STDMETHODIMP GetBorderColor(COLORREF* colour) override;
    STDMETHODIMP SetRenderingPrefs(DWORD prefs) override;
    STDMETHODIMP GetRenderingPrefs(DWORD* prefs) override;
    STDMETHODIMP SetFullscreen(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetFullscreen(BOOL*) override { return E_NOTIMPL; }

    // IQualProp
    STDMETHODIMP get_FramesDroppedInRenderer(int* frames) override;
    STDMETHODIMP get_FramesDrawn(int* frames) override;
    STDMETHODIMP get_AvgFrameRate(int* rate) override;
    STDMETHODIMP get_Jitter(int* jitter) override;
    STDMETHODIMP get_AvgSyncOffset(int* offset) override;
    STDMETHODIMP get_DevSyncOffset(int* deviation) override;

    // IMFRateSupport
    STDMETHODIMP GetSlowestRate(MFRATE_DIRECTION, BOOL, float* rate) override;
    STDMETHODIMP GetFastestRate(MFRATE_DIRECTION direction, BOOL thin, float* rate) override;
    STDMETHODIMP IsRateSupported(BOOL thin, float rate, float* nearest) override;

    // For tests.
    PresenterState State() const { return m_state.load(); }
    size_t FreeSampleCount();
    size_t ScheduledSampleCount();
    LONG QueuedSamples() const { return m_queuedSamples; }
    LONG PaintedFrames() const { return m_painted; }
    bool PinHooked() const { return m_pinHooked; }
    // The semaphore's count, read by releasing nothing (waits and gives back).
    LONG SampleSemaphoreCount();
    void SetRefreshRateForTest(int hz) { m_refreshRate = hz; }

private:
    // Output type negotiation with the mixer.
    HRESULT NegotiateOutputType();
    HRESULT AcceptMixerType(IMFMediaType* type);
    HRESULT BuildOutputType(IMFMediaType* mixerType, IMFMediaType** out);
    HRESULT ApplyOutputType(IMFMediaType* type);
    float MaxPlaybackRate(BOOL thin);
    void FinishFrameStep(bool cancelled);
    HRESULT IsShutDown() const;
    void ResetStatistics();
    void SendEvent(long code, LONG_PTR first, LONG_PTR second);

    // The sample pool and the presentation thread.
    HRESULT CreateSamples(LONG width, LONG height);
    void ClearSampleLists();
    HRESULT TakeFreeSample(IMFSample** sample);
    void ReturnToFreeList(IMFSample* sample);
    void QueueForPresentation(IMFSample* sample);
    void DropQueuedSamples();
    HRESULT PullFromMixer();
    void RetryPendingPull();
    void StartPresentationThread();
    void StopPresentationThread();
    static unsigned __stdcall PresentationThread(void* self);
    void PresentationLoop();
    void PresentSample(IMFSample* sample, LONG* previousLateness, UINT timerPeriod, MMRESULT* timer);

    using CreateDeviceManagerFn = HRESULT(WINAPI*)(UINT*, IDirect3DDeviceManager9**);
    using CreateSampleFn = HRESULT(WINAPI*)(IUnknown*, IMFSample**);
    using CreateMediaTypeFn = HRESULT(WINAPI*)(const MFVIDEOFORMAT*, IMFVideoMediaType**);
    using AvSetFn = HANDLE(WINAPI*)(LPCWSTR, LPDWORD);
    using AvRevertFn = BOOL(WINAPI*)(HANDLE);

    IMFClock* m_clock = nullptr;
    IDirect3DDeviceManager9* m_deviceManager = nullptr;
    IMFTransform* m_mixer = nullptr;
    IMediaEventSink* m_eventSink = nullptr;
    IMFVideoMediaType* m_mediaType = nullptr;
    DWORD m_aspectRatioMode = 1;  // MFVideoARMode_PreservePicture
    DWORD m_renderingPrefs = 0;
    COLORREF m_borderColour = 0;
    HANDLE m_quitEvent = INVALID_HANDLE_VALUE;
    HANDLE m_goEvent = INVALID_HANDLE_VALUE;
    HANDLE m_timerEvent = INVALID_HANDLE_VALUE;
    HANDLE m_flushEvent = INVALID_HANDLE_VALUE;
    HANDLE m_sampleSemaphore = INVALID_HANDLE_VALUE;
    bool m_pinHooked = false;
    HANDLE m_thread = INVALID_HANDLE_VALUE;
    std::atomic<PresenterState> m_state{PresenterState::ThreadsDown};
    std::deque<IMFSample*> m_freeSamples;
    std::deque<IMFSample*> m_scheduledSamples;
    std::atomic<bool> m_waitingForSample{false};
    UINT m_resetToken = 0;
    std::atomic<int> m_frameStep{0};
    volatile LONG m_droppedFrames = 0;
    volatile LONG m_drawnFrames = 0;
    int m_avgSyncOffset = 0;
    int m_devSyncOffset = 0;
    volatile LONG m_painted = 0;

    HMODULE m_dxva2 = nullptr;
    HMODULE m_evr = nullptr;
    HMODULE m_avrt = nullptr;
    CreateDeviceManagerFn m_createDeviceManager = nullptr;
    FARPROC m_createSurfaceBuffer = nullptr;  // required, not called
    CreateSampleFn m_createSample = nullptr;
    CreateMediaTypeFn m_createMediaType = nullptr;
    AvSetFn m_avSet = nullptr;
    AvRevertFn m_avRevert = nullptr;
};
