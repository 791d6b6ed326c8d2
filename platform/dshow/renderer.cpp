/*
 * Takes samples from one input pin, holds a single one at a time until the clock reaches its start
 * time, and hands it to the derived class to draw. The streaming thread goes through
 * PrepareReceive, WaitForRenderTime and Render, while Stop, Pause, Run and the flush calls wake or
 * hold it through events. The interface lock is taken before the renderer lock, and m_bInReceive
 * tells state changes whether a receive is still under way. End of stream is reported only while
 * streaming and after the held sample is gone. The video class adds late-frame dropping and timing
 * statistics.
 */
#include "platform/dshow/renderer.h"

#include <cmath>
#include <cwchar>

CBaseRenderer::CBaseRenderer(REFCLSID RenderClass, LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr)
    : CBaseFilter(pName, pUnk, &m_InterfaceLock, RenderClass)
{
    Ready();
}

CBaseRenderer::~CBaseRenderer()
{
    // Ends the timer period if streaming is still on, so that timeBeginPeriod stays balanced.
    StopStreaming();
    ClearPendingSample();
    if (m_pPosition)
        m_pPosition->NonDelegatingRelease();
    delete m_pInputPin;
}

STDMETHODIMP CBaseRenderer::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaPosition || riid == IID_IMediaSeeking)
        return GetMediaPositionInterface(riid, ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

// Creates the position object on first request and reuses it afterwards. GetPin takes the same
// creation lock again on this thread, which a critical section allows.
HRESULT CBaseRenderer::GetMediaPositionInterface(REFIID riid, void** ppv)
{
    CAutoLock lock(&m_ObjectCreationLock);
    if (!m_pPosition) {
        HRESULT hr = S_OK;
        m_pPosition =
            new (std::nothrow) CRendererPosPassThru(NAME("Renderer CPosPassThru"), GetOwner(), &hr, GetPin(0));
        if (!m_pPosition)
            return E_OUTOFMEMORY;
        if (FAILED(hr)) {
            delete m_pPosition;
            m_pPosition = nullptr;
            return E_NOINTERFACE;
        }
        // The renderer's own reference, dropped in the destructor. It has to be the non-delegating
        // count, because the ordinary one goes to the owner.
        m_pPosition->NonDelegatingAddRef();
    }
    return m_pPosition->NonDelegatingQueryInterface(riid, ppv);
}

// The pin is created on first use, so code that reads m_pInputPin directly relies on an earlier
// GetPin call.
CBasePin* CBaseRenderer::GetPin(int n)
{
    CAutoLock lock(&m_ObjectCreationLock);
    if (n != 0)
        return nullptr;
    if (!m_pInputPin) {
        HRESULT hr = S_OK;
        m_pInputPin = new (std::nothrow) CRendererInputPin(this, &hr, L"In");
    }
    return m_pInputPin;
}

STDMETHODIMP CBaseRenderer::FindPin(LPCWSTR Id, IPin** ppPin)
{
    CheckPointer(ppPin, E_POINTER);
    CheckPointer(Id, E_POINTER);
    if (wcscmp(Id, L"In") == 0) {
        *ppPin = GetPin(0);
        if (*ppPin) {
            (*ppPin)->AddRef();
            return S_OK;
        }
        return E_OUTOFMEMORY;
    }
    *ppPin = nullptr;
    return VFW_E_NOT_FOUND;
}

// Decides whether a pause is complete. With no connection or after end of stream no frame will
// come, so waiting for one would leave GetState intermediate for good. A held frame counts only if
// the filter was not stopped before.
HRESULT CBaseRenderer::CompleteStateChange(FILTER_STATE OldState)
{
    if (!GetInputPin()->IsConnected() || m_bEOS) {
        Ready();
        return S_OK;
    }
    if (HaveCurrentSample() && OldState != State_Stopped) {
        Ready();
        return S_OK;
    }
    // Paused without a frame yet: the transition completes when one arrives.
    NotReady();
    return S_FALSE;
}

// The order matters. The waiting streaming thread is released first, then its receive is waited
// out, and only then is the sample cleared. The interface lock is held throughout, so no new
// receive can get past PrepareReceive meanwhile.
STDMETHODIMP CBaseRenderer::Stop()
{
    CAutoLock lock(&m_InterfaceLock);
    if (m_State == State_Stopped)
        return NOERROR;
    if (!GetInputPin()->IsConnected()) {
        m_State = State_Stopped;
        return NOERROR;
    }
    CBaseFilter::Stop();
    StopStreaming();
    SourceThreadCanWait(FALSE);
    ResetEndOfStream();
    CancelNotification();
    Ready();
    WaitForReceiveToComplete();
    // The pin's Inactive sets this flag to turn samples away during the stop; it is cleared only
    // once no receive is left that should see it.
    m_bAbort = FALSE;
    {
        CAutoLock sampleLock(&m_RendererLock);
        ClearPendingSample();
    }
    OnStopStreaming();
    return NOERROR;
}

STDMETHODIMP CBaseRenderer::Pause()
{
    CAutoLock lock(&m_InterfaceLock);
    FILTER_STATE old = m_State;
    if (old == State_Paused)
        return CompleteStateChange(State_Paused);
    if (old == State_Stopped) {
        m_bAbort = FALSE;
        OnStartStreaming();
    }
    HRESULT hr = CBaseFilter::Pause();
    if (FAILED(hr))
        return hr;
    // Coming from running, this stops rendering but keeps the held sample. Cancelling the advise
    // leaves the streaming thread waiting until Run schedules that sample again.
    StopStreaming();
    SourceThreadCanWait(TRUE);
    CancelNotification();
    if (!m_pInputPin->IsConnected()) {
        Ready();
        return S_FALSE;
    }
    if (old == State_Stopped) {
        CAutoLock sampleLock(&m_RendererLock);
        ClearPendingSample();
    }
    return CompleteStateChange(old);
}

STDMETHODIMP CBaseRenderer::Run(REFERENCE_TIME StartTime)
{
    CAutoLock lock(&m_InterfaceLock);
    FILTER_STATE old = m_State;
    if (old == State_Running)
        return NOERROR;
    // Has to come before StartStreaming, which schedules the held sample against the m_tStart set
    // here.
    HRESULT hr = CBaseFilter::Run(StartTime);
    if (FAILED(hr))
        return hr;
    if (!m_pInputPin->IsConnected()) {
        Ready();
        return S_OK;
    }
    Ready();
    StartStreaming();
    return NOERROR;
}

// Waits up to dwMSecs for the transition to finish. On a timeout the state is still filled in, and
// the return code marks it as intermediate.
STDMETHODIMP CBaseRenderer::GetState(DWORD dwMSecs, FILTER_STATE* State)
{
    CheckPointer(State, E_POINTER);
    if (WaitForSingleObject(m_evComplete, dwMSecs) == WAIT_TIMEOUT) {
        *State = m_State;
        return VFW_S_STATE_INTERMEDIATE;
    }
    *State = m_State;
    return NOERROR;
}

HRESULT CBaseRenderer::Inactive()
{
    if (m_pPosition)
        m_pPosition->ResetMediaTime();
    CAutoLock sampleLock(&m_RendererLock);
    ClearPendingSample();
    return NOERROR;
}

BOOL CBaseRenderer::HaveCurrentSample()
{
    CAutoLock lock(&m_RendererLock);
    return m_pMediaSample != nullptr;
}

// A non-null result carries a reference that the caller must release; null means no sample is
// held.
IMediaSample* CBaseRenderer::GetCurrentSample()
{
    CAutoLock lock(&m_RendererLock);
    if (m_pMediaSample)
        m_pMediaSample->AddRef();
    return m_pMediaSample;
}

// The answer steers GetSampleTimes: S_OK draws at once, S_FALSE waits for the start time and a
// failure drops the sample. This default leaves it all to the clock.
HRESULT CBaseRenderer::ShouldDrawSampleNow(IMediaSample*, REFERENCE_TIME*, REFERENCE_TIME*)
{
    return S_FALSE;
}

// S_OK means wait for the clock, S_FALSE means render at once, and a failure means do not render.
// S_OK is returned only when a clock is set, which lets ScheduleSample use m_pClock unchecked.
HRESULT CBaseRenderer::GetSampleTimes(IMediaSample* pMediaSample, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime)
{
    HRESULT hr = pMediaSample->GetTime(pStartTime, pEndTime);
    if (FAILED(hr))
        return S_FALSE;  // no time stamp: render at once
    if (hr == S_OK && *pEndTime < *pStartTime)
        return VFW_E_START_TIME_AFTER_END;
    if (!m_pClock)
        return S_FALSE;
    hr = ShouldDrawSampleNow(pMediaSample, pStartTime, pEndTime);
    if (hr == S_OK)
        return S_FALSE;
    if (FAILED(hr))
        return hr;
    return S_OK;
}

// Arranges for m_RenderEvent to be signalled and returns FALSE only when the sample is to be
// dropped. The clock adds base and start: with m_tStart 50,000,000 and start 400,000 it fires at
// 50,400,000. If the advise fails, the event is set directly so the streaming thread does not wait
// forever.
BOOL CBaseRenderer::ScheduleSample(IMediaSample* pMediaSample)
{
    REFERENCE_TIME start = 0, end = 0;
    HRESULT hr = GetSampleTimes(pMediaSample, &start, &end);
    if (FAILED(hr))
        return FALSE;
    if (hr == S_OK) {
        m_SignalTime = end;
        hr = m_pClock->AdviseTime(m_tStart, start, reinterpret_cast<HEVENT>(static_cast<HANDLE>(m_RenderEvent)),
                                  &m_dwAdvise);
        if (SUCCEEDED(hr))
            return TRUE;
        m_dwAdvise = 0;
    }
    m_RenderEvent.Set();
    return TRUE;
}

HRESULT CBaseRenderer::PrepareReceive(IMediaSample* pMediaSample)
{
    CAutoLock lock(&m_InterfaceLock);
    // Set under the interface lock, so a stop or flush holding that lock sees either no receive or
    // one it must wait for. Each failing exit below has to clear it again.
    m_bInReceive = TRUE;
    HRESULT hr = m_pInputPin->CBaseInputPin::Receive(pMediaSample);
    if (hr != NOERROR) {
        m_bInReceive = FALSE;
        // S_FALSE, as returned during a flush, is turned into a failure because Receive tests only
        // with FAILED.
        return FAILED(hr) ? hr : E_FAIL;
    }
    AM_SAMPLE2_PROPERTIES* props = m_pInputPin->SampleProps();
    // A format change can travel with a sample, and must be applied before that sample is
    // scheduled or drawn.
    if ((props->dwSampleFlags & AM_SAMPLE_TYPECHANGED) && props->pMediaType) {
        hr = m_pInputPin->SetMediaType(reinterpret_cast<CMediaType*>(props->pMediaType));
        if (FAILED(hr)) {
            m_bInReceive = FALSE;
            return hr;
        }
    }
    CAutoLock sampleLock(&m_RendererLock);
    // Only one sample may be held, and none is accepted after end of stream or during a stop.
    if (m_pMediaSample || m_bEOS || m_bAbort) {
        Ready();
        m_bInReceive = FALSE;
        return E_UNEXPECTED;
    }
    if (m_pPosition)
        m_pPosition->RegisterMediaTime(pMediaSample);
    // While paused the sample is held unscheduled, and StartStreaming schedules it later. It is
    // stored only after scheduling succeeds, so a dropped frame leaves nothing pending.
    if (m_bStreaming && !ScheduleSample(pMediaSample)) {
        m_bInReceive = FALSE;
        return VFW_E_SAMPLE_REJECTED;
    }
    m_pMediaSample = pMediaSample;
    m_pMediaSample->AddRef();
    return NOERROR;
}

// The thread signal comes first in the array, so if both events are set, WaitForMultipleObjects
// reports the state change and the frame is not drawn.
HRESULT CBaseRenderer::WaitForRenderTime()
{
    HANDLE handles[2] = {m_ThreadSignal, m_RenderEvent};
    OnWaitStart();
    DWORD r = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    OnWaitEnd();
    if (r == WAIT_OBJECT_0)
        return VFW_E_STATE_CHANGED;
    return NOERROR;
}

// Polls about once a millisecond and gives up after 60,000 rounds, a minute or more. PeekMessageW
// lets messages sent from other threads be handled, so a receive blocked in SendMessage to this
// thread's window can finish. PM_NOREMOVE leaves posted messages in the queue.
void CBaseRenderer::WaitForReceiveToComplete()
{
    for (int guard = 0; m_bInReceive && guard < 60000; guard++) {
        MSG msg;
        PeekMessageW(&msg, nullptr, WM_NULL, WM_NULL, PM_NOREMOVE);
        Sleep(1);
    }
}

// Blocks the upstream thread until the sample is due, which paces the stream. A sample dropped for
// lateness returns NOERROR, so the source carries on.
HRESULT CBaseRenderer::Receive(IMediaSample* pSample)
{
    CheckPointer(pSample, E_POINTER);
    HRESULT hr = PrepareReceive(pSample);
    if (FAILED(hr))
        return hr == VFW_E_SAMPLE_REJECTED ? NOERROR : hr;

    // The first frame of a pause is shown at once and completes the transition. The thread then
    // goes on to wait below until Run schedules the frame or a stop or flush releases it.
    if (m_State == State_Paused) {
        PrepareRender();
        m_bInReceive = FALSE;
        {
            CAutoLock lock(&m_InterfaceLock);
            // A stop may have run while the flag was clear and the lock not yet taken.
            if (m_State == State_Stopped)
                return NOERROR;
            m_bInReceive = TRUE;
            CAutoLock sampleLock(&m_RendererLock);
            OnReceiveFirstSample(pSample);
        }
        Ready();
    }

    hr = WaitForRenderTime();
    // Woken by a stop or flush, which clears the held sample itself.
    if (FAILED(hr)) {
        m_bInReceive = FALSE;
        return NOERROR;
    }
    PrepareRender();
    // Cleared before taking the locks: a flush or stop waits on it while holding them.
    m_bInReceive = FALSE;

    CAutoLock lock(&m_InterfaceLock);
    if (m_State == State_Stopped)
        return NOERROR;
    CAutoLock sampleLock(&m_RendererLock);
    if (!m_pMediaSample)
        return NOERROR;  // flushed while we woke up
    Render(m_pMediaSample);
    ClearPendingSample();
    // An end of stream that came while this sample was held was only noted, so it is sent now that
    // the sample is gone.
    if (m_bEOS)
        SendEndOfStream();
    return NOERROR;
}

HRESULT CBaseRenderer::Render(IMediaSample* pMediaSample)
{
    if (!pMediaSample)
        return S_FALSE;
    if (!m_bStreaming)
        return S_FALSE;
    OnRenderStart(pMediaSample);
    HRESULT hr = DoRenderSample(pMediaSample);
    OnRenderEnd(pMediaSample);
    return hr;
}

// The m_bStreaming check pairs each timeBeginPeriod with one timeEndPeriod. A sample held from the
// pause is scheduled now; if there is none, an end of stream noted during the pause is reported.
HRESULT CBaseRenderer::StartStreaming()
{
    CAutoLock lock(&m_RendererLock);
    if (m_bStreaming)
        return NOERROR;
    m_bStreaming = TRUE;
    timeBeginPeriod(1);
    if (m_pMediaSample) {
        ScheduleSample(m_pMediaSample);
        return NOERROR;
    }
    if (m_bEOS)
        SendEndOfStream();
    return NOERROR;
}

HRESULT CBaseRenderer::StopStreaming()
{
    CAutoLock lock(&m_RendererLock);
    if (m_bStreaming) {
        m_bStreaming = FALSE;
        timeEndPeriod(1);
    }
    return NOERROR;
}

// Reports completion at most once until ResetEndOfStream. It can be called early, since it does
// nothing until end of stream is noted, streaming is on and no sample is held.
HRESULT CBaseRenderer::SendEndOfStream()
{
    if (!m_bEOS || m_bEOSDelivered || !m_bStreaming)
        return NOERROR;
    if (m_pMediaSample)
        return NOERROR;  // after the last frame
    m_bEOSDelivered = TRUE;
    if (m_pPosition)
        m_pPosition->EOS();
    return NotifyEvent(EC_COMPLETE, S_OK, 0);
}

HRESULT CBaseRenderer::ResetEndOfStream()
{
    CAutoLock lock(&m_RendererLock);
    m_bEOS = FALSE;
    m_bEOSDelivered = FALSE;
    m_SignalTime = 0;
    return NOERROR;
}

HRESULT CBaseRenderer::CancelNotification()
{
    if (m_dwAdvise && m_pClock)
        m_pClock->Unadvise(m_dwAdvise);
    m_dwAdvise = 0;
    // The clock may have fired before Unadvise, and a leftover signal would release the next
    // sample too early.
    m_RenderEvent.Reset();
    return NOERROR;
}

HRESULT CBaseRenderer::ClearPendingSample()
{
    CAutoLock lock(&m_RendererLock);
    if (m_pMediaSample) {
        m_pMediaSample->Release();
        m_pMediaSample = nullptr;
    }
    return NOERROR;
}

// The input pin calls this with both locks held. While paused it only notes the end, but still
// completes the pause because no frame will follow.
HRESULT CBaseRenderer::EndOfStream()
{
    if (m_State == State_Stopped)
        return NOERROR;
    m_bEOS = TRUE;
    if (m_pMediaSample)
        return NOERROR;
    if (m_bStreaming)
        SendEndOfStream();
    Ready();
    return NOERROR;
}

// A paused renderer loses its frame here and so is not ready until a new one arrives. The
// streaming thread must be released before the wait, or the wait would run to its limit.
HRESULT CBaseRenderer::BeginFlush()
{
    if (m_State == State_Paused)
        NotReady();
    SourceThreadCanWait(FALSE);
    CancelNotification();
    ClearPendingSample();
    WaitForReceiveToComplete();
    return NOERROR;
}

HRESULT CBaseRenderer::EndFlush()
{
    if (m_pPosition)
        m_pPosition->ResetMediaTime();
    SourceThreadCanWait(TRUE);
    return NOERROR;
}

// ---- input pin

CRendererInputPin::CRendererInputPin(CBaseRenderer* pRenderer, HRESULT* phr, LPCWSTR Name)
    : CBaseInputPin(NAME("Renderer pin"), pRenderer, &pRenderer->m_InterfaceLock, phr, Name), m_pRenderer(pRenderer)
{}

STDMETHODIMP CRendererInputPin::EndOfStream()
{
    CAutoLock lock(&m_pRenderer->m_InterfaceLock);
    CAutoLock sampleLock(&m_pRenderer->m_RendererLock);
    if (IsFlushing() || IsStopped())
        return S_OK;
    HRESULT hr = CheckStreaming();
    if (FAILED(hr))
        return hr;
    return m_pRenderer->EndOfStream();
}

// The base pin goes into flushing first, so that new samples are refused while the renderer
// empties itself. End of stream is reset last, as one received before the flush no longer applies.
STDMETHODIMP CRendererInputPin::BeginFlush()
{
    CAutoLock lock(&m_pRenderer->m_InterfaceLock);
    {
        CAutoLock sampleLock(&m_pRenderer->m_RendererLock);
        CBaseInputPin::BeginFlush();
        m_pRenderer->BeginFlush();
    }
    return m_pRenderer->ResetEndOfStream();
}

// Reverse order of BeginFlush: the renderer can wait for samples again before the pin accepts
// them.
STDMETHODIMP CRendererInputPin::EndFlush()
{
    CAutoLock lock(&m_pRenderer->m_InterfaceLock);
    CAutoLock sampleLock(&m_pRenderer->m_RendererLock);
    HRESULT hr = m_pRenderer->EndFlush();
    if (SUCCEEDED(hr))
        hr = CBaseInputPin::EndFlush();
    return hr;
}

STDMETHODIMP CRendererInputPin::Receive(IMediaSample* pSample)
{
    return m_pRenderer->Receive(pSample);
}

// The renderer goes first and can refuse by failing, which leaves the base pin untouched;
// CompleteConnect works the same way.
HRESULT CRendererInputPin::BreakConnect()
{
    HRESULT hr = m_pRenderer->BreakConnect();
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::BreakConnect();
}

HRESULT CRendererInputPin::CompleteConnect(IPin* pReceivePin)
{
    HRESULT hr = m_pRenderer->CompleteConnect(pReceivePin);
    if (FAILED(hr))
        return hr;
    return CBaseInputPin::CompleteConnect(pReceivePin);
}

HRESULT CRendererInputPin::SetMediaType(const CMediaType* pmt)
{
    HRESULT hr = CBaseInputPin::SetMediaType(pmt);
    if (FAILED(hr))
        return hr;
    return m_pRenderer->SetMediaType(pmt);
}

HRESULT CRendererInputPin::CheckMediaType(const CMediaType* pmt)
{
    return m_pRenderer->CheckMediaType(pmt);
}

HRESULT CRendererInputPin::Active()
{
    return m_pRenderer->Active();
}

HRESULT CRendererInputPin::Inactive()
{
    // Set before decommit so a Receive blocked on a buffer gives up.
    m_pRenderer->m_bAbort = TRUE;
    m_pRenderer->SourceThreadCanWait(FALSE);
    HRESULT hr = m_pRenderer->Inactive();
    CBaseInputPin::Inactive();
    return hr;
}

// ---- video renderer statistics

CBaseVideoRenderer::CBaseVideoRenderer(REFCLSID RenderClass, LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr)
    : CBaseRenderer(RenderClass, pName, pUnk, phr)
{}

STDMETHODIMP CBaseVideoRenderer::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IQualProp)
        return GetInterface(static_cast<IQualProp*>(this), ppv);
    if (riid == IID_IQualityControl)
        return GetInterface(static_cast<IQualityControl*>(this), ppv);
    return CBaseRenderer::NonDelegatingQueryInterface(riid, ppv);
}

void CBaseVideoRenderer::ResetStatistics()
{
    CAutoLock lock(&m_StatsLock);
    m_cFramesDropped = 0;
    m_cFramesDrawn = 0;
    m_iTotAdjust = 0;
    m_iSumSqAdjust = 0;
    m_iSumFrameTime = 0;
    m_iSumSqFrameTime = 0;
    m_tLastDraw = 0;
    m_tStreamingStart = timeGetTime();
}

// Pause calls this only when leaving the stopped state, so the figures continue across pause and
// run, and stay readable after a stop.
HRESULT CBaseVideoRenderer::OnStartStreaming()
{
    ResetStatistics();
    return NOERROR;
}

HRESULT CBaseVideoRenderer::OnStopStreaming()
{
    return NOERROR;
}

HRESULT CBaseVideoRenderer::ShouldDrawSampleNow(IMediaSample* pMediaSample, REFERENCE_TIME* ptrStart,
                                                REFERENCE_TIME* ptrEnd)
{
    CRefTime now;
    if (FAILED(StreamTime(now)))
        return S_FALSE;
    // Whole frames already behind the clock are dropped, except key frames.
    REFERENCE_TIME late = now - *ptrStart;
    {
        CAutoLock lock(&m_StatsLock);
        m_iLastLateMs = static_cast<int>(late / 10000);
    }
    if (*ptrEnd > *ptrStart && now > *ptrEnd && pMediaSample->IsSyncPoint() != S_OK) {
        CAutoLock lock(&m_StatsLock);
        m_cFramesDropped++;
        return E_FAIL;
    }
    return late >= 0 ? S_OK : S_FALSE;
}

void CBaseVideoRenderer::OnRenderStart(IMediaSample*) {}

void CBaseVideoRenderer::OnRenderEnd(IMediaSample*)
{
    CAutoLock lock(&m_StatsLock);
    DWORD t = timeGetTime();
    // The first frame has no predecessor, so n frames give n - 1 intervals.
    if (m_cFramesDrawn > 0) {
        LONGLONG dt = static_cast<LONGLONG>(t - m_tLastDraw);
        m_iSumFrameTime += dt;
        m_iSumSqFrameTime += dt * dt;
    }
    m_tLastDraw = t;
    m_iTotAdjust += m_iLastLateMs;
    m_iSumSqAdjust += static_cast<LONGLONG>(m_iLastLateMs) * m_iLastLateMs;
    m_cFramesDrawn++;
}

STDMETHODIMP CBaseVideoRenderer::get_FramesDroppedInRenderer(int* p)
{
    CheckPointer(p, E_POINTER);
    CAutoLock lock(&m_StatsLock);
    *p = m_cFramesDropped;
    return NOERROR;
}

STDMETHODIMP CBaseVideoRenderer::get_FramesDrawn(int* p)
{
    CheckPointer(p, E_POINTER);
    CAutoLock lock(&m_StatsLock);
    *p = m_cFramesDrawn;
    return NOERROR;
}

// 250 frames in 10,000 ms give 2500, which is 25 frames per second.
STDMETHODIMP CBaseVideoRenderer::get_AvgFrameRate(int* p)
{
    CheckPointer(p, E_POINTER);
    CAutoLock lock(&m_StatsLock);
    // Frames per 100 seconds.
    DWORD elapsed = timeGetTime() - m_tStreamingStart;
    *p = elapsed ? static_cast<int>(static_cast<LONGLONG>(m_cFramesDrawn) * 100000 / elapsed) : 0;
    return NOERROR;
}

// Standard deviation of the frame intervals in ms, from the running sums. Intervals of 30 and 50
// have mean 40 and variance 1700 - 1600 = 100, giving 10. Rounding can push the variance slightly
// below zero, hence the guard before the root.
STDMETHODIMP CBaseVideoRenderer::get_Jitter(int* p)
{
    CheckPointer(p, E_POINTER);
    CAutoLock lock(&m_StatsLock);
    int n = m_cFramesDrawn - 1;
    if (n < 1) {
        *p = 0;
        return NOERROR;
    }
    double mean = static_cast<double>(m_iSumFrameTime) / n;
    double var = static_cast<double>(m_iSumSqFrameTime) / n - mean * mean;
    *p = static_cast<int>(std::sqrt(var > 0 ? var : 0));
    return NOERROR;
}

// Mean lateness in ms; a negative value means frames were early.
STDMETHODIMP CBaseVideoRenderer::get_AvgSyncOffset(int* p)
{
    CheckPointer(p, E_POINTER);
    CAutoLock lock(&m_StatsLock);
    *p = m_cFramesDrawn ? static_cast<int>(m_iTotAdjust / m_cFramesDrawn) : 0;
    return NOERROR;
}

STDMETHODIMP CBaseVideoRenderer::get_DevSyncOffset(int* p)
{
    CheckPointer(p, E_POINTER);
    CAutoLock lock(&m_StatsLock);
    if (m_cFramesDrawn < 2) {
        *p = 0;
        return NOERROR;
    }
    double mean = static_cast<double>(m_iTotAdjust) / m_cFramesDrawn;
    double var = static_cast<double>(m_iSumSqAdjust) / m_cFramesDrawn - mean * mean;
    *p = static_cast<int>(std::sqrt(var > 0 ? var : 0));
    return NOERROR;
}

STDMETHODIMP CBaseVideoRenderer::Notify(IBaseFilter*, Quality q)
{
    // Pass quality messages on to a sink, else upstream.
    if (m_pQSink)
        return m_pQSink->Notify(this, q);
    return m_pInputPin ? m_pInputPin->PassNotify(q) : VFW_E_NOT_FOUND;
}

STDMETHODIMP CBaseVideoRenderer::SetSink(IQualityControl* piqc)
{
    CAutoLock lock(&m_InterfaceLock);
    // Kept without a reference, so the sink must stay alive until it is replaced or cleared with
    // null.
    m_pQSink = piqc;
    return NOERROR;
}
