// The moving half of the EVR presenter: the sample pool over the base
// surfaces, the pull from the mixer and the presentation thread.
#include "player/video/evr_custom_presenter.h"

#include <mmsystem.h>
#include <process.h>

#include <algorithm>

#include "framework/dshow/device_work.h"
#include "player/video/renderer_pin_hooks.h"

namespace {

constexpr DWORD kThreadStopMs = 10000;
constexpr DWORD kTerminatedExitCode = 0xDEAD;

// Resets the handle to INVALID_HANDLE_VALUE, the mark for "not open" that the semaphore and thread
// checks test for, so a second call does nothing.
void CloseIfOpen(HANDLE& handle)
{
    if (handle != INVALID_HANDLE_VALUE && handle)
        CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
}

// Each list entry owns one reference, given up here before the pointers are dropped.
void ReleaseAll(std::deque<IMFSample*>& list)
{
    for (IMFSample* s : list)
        s->Release();
    list.clear();
}

}  // namespace

// Times are in 100 ns units, the result in milliseconds; zero or less means the frame's end is
// already due. With a sample at 1000000, a duration of 400000, the clock at 900000 and 60 Hz, 50
// ms remain, less a half period of 500 / 60 = 8, giving 42.
LONGLONG PresentationDelayMs(LONGLONG sampleTime, LONGLONG frameDuration, LONGLONG clockTime, int refreshRate)
{
    const LONGLONG untilDue = (sampleTime + frameDuration - clockTime) / 10000;
    // Wine on Xvfb reports 0 Hz: no half period to take off then.
    const LONGLONG halfPeriod = refreshRate > 0 ? LONGLONG(500u / unsigned(refreshRate)) : 0;
    return untilDue - halfPeriod;
}

HRESULT EVRCustomPresenter::CreateSamples(LONG width, LONG height)
{
    ReleaseVideoSurfaces();
    // A top-down format has a negative height, but surfaces need a positive one.
    m_nativeSize = SIZE{width, std::abs(height)};
    HRESULT hr = CreateVideoSurfaces();
    // ClearSampleLists takes this lock again, which a critical section allows on the same thread.
    CAutoLock lock(&m_presenterLock);
    ClearSampleLists();
    for (int i = 0; i < m_surfaceCount; ++i) {
        IMFSample* sample = nullptr;
        hr = m_videoSurfaces[i] ? m_createSample(m_videoSurfaces[i], &sample) : E_UNEXPECTED;
        if (FAILED(hr))
            continue;
        // The sample carries its surface index because a skipped surface, or reuse in another
        // order, makes its place in the list meaningless. PresentSample reads it back.
        sample->SetUINT32(SurfaceIndexAttribute, UINT32(i));
        m_freeSamples.push_back(sample);
    }
    return hr;
}

void EVRCustomPresenter::ClearSampleLists()
{
    CAutoLock lock(&m_presenterLock);
    ReleaseAll(m_scheduledSamples);
    ReleaseAll(m_freeSamples);
}

// Hands the list's own reference to the caller, who must release it. On failure the output pointer
// is not written.
HRESULT EVRCustomPresenter::TakeFreeSample(IMFSample** sample)
{
    CAutoLock lock(&m_presenterLock);
    // One sample always stays behind: the surface shown now.
    if (m_freeSamples.size() < 2)
        return MF_E_SAMPLEALLOCATOR_EMPTY;
    *sample = m_freeSamples.front();
    m_freeSamples.pop_front();
    return S_OK;
}

// Adds a reference for the list, so the caller still has to release its own.
void EVRCustomPresenter::ReturnToFreeList(IMFSample* sample)
{
    CAutoLock lock(&m_presenterLock);
    sample->AddRef();
    m_freeSamples.push_back(sample);
}

void EVRCustomPresenter::QueueForPresentation(IMFSample* sample)
{
    CAutoLock lock(&m_presenterLock);
    sample->AddRef();
    m_scheduledSamples.push_back(sample);
}

// Samples move between the lists with their references, so no AddRef or Release is needed. One
// semaphore count is taken per sample without waiting: three queued samples take the count from 3
// to 0.
void EVRCustomPresenter::DropQueuedSamples()
{
    CAutoLock lock(&m_presenterLock);
    InterlockedExchange(&m_queuedSamples, 0);
    while (!m_scheduledSamples.empty()) {
        m_freeSamples.push_back(m_scheduledSamples.front());
        m_scheduledSamples.pop_front();
        if (m_sampleSemaphore != INVALID_HANDLE_VALUE)
            WaitForSingleObject(m_sampleSemaphore, 0);
    }
}

size_t EVRCustomPresenter::FreeSampleCount()
{
    CAutoLock lock(&m_presenterLock);
    return m_freeSamples.size();
}

size_t EVRCustomPresenter::ScheduledSampleCount()
{
    CAutoLock lock(&m_presenterLock);
    return m_scheduledSamples.size();
}

// Counts by taking until a zero-length wait fails, then gives the same number back in one call.
// Returns -1 when there is no semaphore.
LONG EVRCustomPresenter::SampleSemaphoreCount()
{
    if (m_sampleSemaphore == INVALID_HANDLE_VALUE)
        return -1;
    LONG count = 0;
    while (WaitForSingleObject(m_sampleSemaphore, 0) == WAIT_OBJECT_0)
        ++count;
    if (count > 0)
        ReleaseSemaphore(m_sampleSemaphore, count, nullptr);
    return count;
}

// Fills free samples from the mixer and queues them until the free list runs short or the mixer
// fails. Needing more input is the usual failure, so the returned code is often an error in normal
// play.
HRESULT EVRCustomPresenter::PullFromMixer()
{
    HRESULT mixerResult = S_OK;
    while (SUCCEEDED(mixerResult)) {
        IMFSample* sample = nullptr;
        if (FAILED(TakeFreeSample(&sample))) {
            // Remembered so that RetryPendingPull resumes once the presentation thread has given a
            // sample back.
            m_waitingForSample = true;
            break;
        }
        MFT_OUTPUT_DATA_BUFFER buffer = {};
        buffer.dwStreamID = 0;
        buffer.pSample = sample;
        DWORD status = 0;
        LONGLONG before = 0, after = 0;
        MFTIME system = 0;
        if (m_clock)
            m_clock->GetCorrelatedTime(0, &before, &system);
        mixerResult = m_mixer ? m_mixer->ProcessOutput(0, 1, &buffer, &status) : MF_E_INVALIDREQUEST;
        if (m_clock)
            m_clock->GetCorrelatedTime(0, &after, &system);
        // The mixer may attach an event collection, which the caller of ProcessOutput has to
        // release.
        if (buffer.pEvents)
            buffer.pEvents->Release();
        if (FAILED(mixerResult)) {
            // Need-more-input (or any failure): the sample goes back unused.
            ReturnToFreeList(sample);
            sample->Release();
            break;
        }
        // The mixer drew the frame on this thread; another may paint it.
        FinishDeviceWork(Device());
        if (m_eventSink) {
            CAutoLock lock(&m_presenterLock);
            // How far the clock moved during ProcessOutput; without a clock both readings stay
            // zero.
            LONGLONG latency = after - before;
            m_eventSink->Notify(kProcessingLatencyEvent, reinterpret_cast<LONG_PTR>(&latency), 0);
        }
        if (m_pinHooked) {
            if (ISubtitleImageQueue* queue = Queue()) {
                LONGLONG duration = 0;
                const double rate = SegmentRate;
                // Duration is in 100 ns units: 400000 gives 25 frames per second, or 12.5 at a
                // segment rate of 2. The checks keep both divisors from being zero.
                if (SUCCEEDED(sample->GetSampleDuration(&duration)) && duration > 0 && rate != 0)
                    queue->SetFrameRate(10000000.0 / double(duration) / rate);
                queue->Release();
            }
        }
        QueueForPresentation(sample);
        sample->Release();
        // Released only after the sample is queued, so a thread woken by it finds the sample in
        // the list.
        if (m_sampleSemaphore != INVALID_HANDLE_VALUE)
            ReleaseSemaphore(m_sampleSemaphore, 1, nullptr);
        InterlockedIncrement(&m_queuedSamples);
    }
    return mixerResult;
}

void EVRCustomPresenter::RetryPendingPull()
{
    // The exchange clears the flag as it reads it, so one shortage leads to one retry; the pull
    // sets it again if samples run out.
    if (m_waitingForSample.exchange(false))
        PullFromMixer();
}

void EVRCustomPresenter::StartPresentationThread()
{
    if (m_state != PresenterState::ThreadsDown)
        return;
    // Quit and flush are manual-reset, since the loop may see them in its inner wait and must find
    // them still set in the outer one. Go and timer are auto-reset and wake it once per signal.
    m_quitEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_goEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_timerEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_flushEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The maximum is at least 1 because Windows refuses a semaphore with a maximum of zero.
    m_sampleSemaphore = CreateSemaphoreW(nullptr, 0, std::max(1, m_surfaceCount), nullptr);
    // Set before the thread starts, as the thread reads the state.
    m_state = PresenterState::Stopped;
    m_thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, PresentationThread, this, 0, nullptr));
    if (!m_thread)
        m_thread = INVALID_HANDLE_VALUE;
}

void EVRCustomPresenter::StopPresentationThread()
{
    if (m_state != PresenterState::ThreadsDown) {
        SetEvent(m_flushEvent);
        SetEvent(m_quitEvent);
        // The handles are closed only after this wait, because the loop waits on them and its
        // timer signals one of them.
        if (m_thread != INVALID_HANDLE_VALUE) {
            if (WaitForSingleObject(m_thread, kThreadStopMs) == WAIT_TIMEOUT)
                TerminateThread(m_thread, kTerminatedExitCode);
        }
        CloseIfOpen(m_thread);
        CloseIfOpen(m_sampleSemaphore);
        CloseIfOpen(m_goEvent);
        CloseIfOpen(m_timerEvent);
        CloseIfOpen(m_flushEvent);
        CloseIfOpen(m_quitEvent);
    }
    m_state = PresenterState::ThreadsDown;
}

unsigned __stdcall EVRCustomPresenter::PresentationThread(void* self)
{
    static_cast<EVRCustomPresenter*>(self)->PresentationLoop();
    return 0;
}

void EVRCustomPresenter::PresentationLoop()
{
    HANDLE mmcss = nullptr;
    DWORD taskIndex = 0;
    if (m_avSet)
        mmcss = m_avSet(L"Playback", &taskIndex);
    TIMECAPS caps = {};
    UINT period = 1;
    // At least 1 ms; the same value must go to timeEndPeriod at the end.
    if (timeGetDevCaps(&caps, sizeof(caps)) == MMSYSERR_NOERROR)
        period = std::max(1u, std::min(caps.wPeriodMin, caps.wPeriodMax));
    timeBeginPeriod(period);

    MMRESULT timer = 0;
    LONG previousLateness = 0;
    for (;;) {
        HANDLE waits[] = {m_quitEvent, m_flushEvent, m_goEvent, m_timerEvent};
        // When several are signalled the lowest index is returned, so quit comes before flush, and
        // flush before go and timer.
        const DWORD which = WaitForMultipleObjects(4, waits, FALSE, INFINITE);
        if (which == WAIT_OBJECT_0)
            break;
        if (which == WAIT_OBJECT_0 + 1) {
            if (timer) {
                timeKillEvent(timer);
                timer = 0;
            }
            DropQueuedSamples();
            ResetEvent(m_flushEvent);
            continue;
        }
        if (which == WAIT_OBJECT_0 + 3)
            timer = 0;  // fired: a one-shot timer is gone, its id may be another's now
        if (which == WAIT_OBJECT_0 + 3 && m_state != PresenterState::Running)
            continue;  // a timer armed before the pause
        if (which != WAIT_OBJECT_0 + 2 && which != WAIT_OBJECT_0 + 3)
            break;  // the handles are gone
        HANDLE sampleWaits[] = {m_quitEvent, m_flushEvent, m_sampleSemaphore};
        // Woken by quit or flush, the loop goes round so that the outer wait handles it.
        if (WaitForMultipleObjects(3, sampleWaits, FALSE, INFINITE) != WAIT_OBJECT_0 + 2) {
            Sleep(1);
            continue;
        }
        IMFSample* sample = nullptr;
        {
            CAutoLock lock(&m_presenterLock);
            if (m_scheduledSamples.empty())
                continue;
            sample = m_scheduledSamples.front();
            m_scheduledSamples.pop_front();
        }
        PresentSample(sample, &previousLateness, period, &timer);
        // The sample has to be back in the free list before the retry, or the pull could again
        // find too few. The Release below drops the reference taken over from the scheduled list.
        ReturnToFreeList(sample);
        RetryPendingPull();
        sample->Release();
    }
    if (timer)
        timeKillEvent(timer);
    timeEndPeriod(period);
    if (m_avRevert && mmcss)
        m_avRevert(mmcss);
}

// Shows one sample and decides what wakes the loop next: a timer when the frame is early, the go
// event when it is late or no clock exists, and neither when not running or stepping.
void EVRCustomPresenter::PresentSample(IMFSample* sample, LONG* previousLateness, UINT timerPeriod, MMRESULT* timer)
{
    UINT32 index = 0;
    if (SUCCEEDED(sample->GetUINT32(SurfaceIndexAttribute, &index)) && int(index) < m_surfaceCount)
        m_currentIndex = int(index);
    LONGLONG sampleTime = 0;
    sample->GetSampleTime(&sampleTime);
    // Sample times are scaled by the rate: with a segment start of 0 and a rate of 2, a sample at
    // 20000000 gives 40000000.
    if (m_pinHooked)
        D3D9AllocatorPresenter::SetTime(SubtitleTime(double(SegmentStart) + double(sampleTime) * SegmentRate));
    InterlockedIncrement(&m_drawnFrames);
    InterlockedDecrement(&m_queuedSamples);
    FinishFrameStep(false);

    auto paint = [this] {
        DrawFrame(true);
        InterlockedIncrement(&m_painted);
    };
    if (m_state != PresenterState::Running || m_frameStep != 0) {
        paint();
        return;
    }
    if (!m_clock) {
        // Running without a clock: nothing to pace against, show it now and
        // take the next one.
        paint();
        SetEvent(m_goEvent);
        return;
    }
    LONGLONG clockTime = 0;
    MFTIME system = 0;
    m_clock->GetCorrelatedTime(0, &clockTime, &system);
    const LONGLONG delay = PresentationDelayMs(sampleTime, FrameDuration, clockTime, m_refreshRate);
    // A timer still armed would signal later, perhaps after its event is closed.
    if (*timer) {
        timeKillEvent(*timer);
        *timer = 0;
    }
    // An early frame is painted at once; the timer then holds back the next sample, not this one.
    if (delay > 0) {
        paint();
        // A far-off time (a clock jump, a bad stamp) waits no more than this;
        // the next sample measures again.
        constexpr LONGLONG kLongestWaitMs = 1000;
        *timer = timeSetEvent(UINT(std::min(delay, kLongestWaitMs)), timerPeriod,
                              reinterpret_cast<LPTIMECALLBACK>(m_timerEvent), 0, TIME_ONESHOT | TIME_CALLBACK_EVENT_SET);
        *previousLateness = LONG(-delay);
        return;
    }
    const LONG lateness = LONG(-delay);
    if (lateness > *previousLateness)
        paint();
    InterlockedIncrement(&m_droppedFrames);
    // No timer is armed on this path, so the go event makes the loop take the next sample straight
    // away.
    SetEvent(m_goEvent);
    *previousLateness = lateness;
}
