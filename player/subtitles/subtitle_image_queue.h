// Subtitle pictures rendered ahead of the playback time. A worker thread at the
// lowest priority has the provider paint the spans that follow the current time
// into the allocator's static picture, copies each into a fresh dynamic picture
// and queues it; the presenter's drawing thread looks pictures up by time.
#pragma once

#include "player/subtitles/subtitle_interfaces.h"

#include "platform/dshow/combase.h"
#include "platform/dshow/wxutil.h"

#include <atomic>
#include <deque>

class SubtitleImageQueueBase : public CUnknown, public ISubtitleImageQueue {
public:
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE SetProvider(ISubtitleImageProvider* provider) override;
    HRESULT STDMETHODCALLTYPE GetProvider(ISubtitleImageProvider** provider) override;
    HRESULT STDMETHODCALLTYPE SetFrameRate(double frameRate) override;
    HRESULT STDMETHODCALLTYPE SetTime(SubtitleTime time) override;
    HRESULT STDMETHODCALLTYPE Flush() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestFlushOnRewind(SubtitleTime) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ResetTextureSize() override;

protected:
    SubtitleImageQueueBase(ISubtitleImageAllocator* allocator, HRESULT* phr);
    ~SubtitleImageQueueBase() override;

    // Has the provider paint the span's middle into the static picture.
    HRESULT RenderTo(SubtitleTime start, SubtitleTime stop, double frameRate, ISubtitleImage* staticPicture);

    CCritSec m_baseLock;  // the provider pointer and calls on the allocator
    ISubtitleImageProvider* m_provider = nullptr;
    std::atomic<double> m_frameRate{25.0};
    std::atomic<SubtitleTime> m_now{0};
    ISubtitleImageAllocator* m_allocator;
};

class SubtitleImageQueue : public SubtitleImageQueueBase {
public:
    // capacity: pictures rendered ahead (the presenters pass 3).
    SubtitleImageQueue(int capacity, ISubtitleImageAllocator* allocator, HRESULT* phr);
    ~SubtitleImageQueue() override;

    HRESULT STDMETHODCALLTYPE SetTime(SubtitleTime time) override;
    HRESULT STDMETHODCALLTYPE Invalidate(SubtitleTime from) override;
    bool STDMETHODCALLTYPE LookupImage(SubtitleTime time, ISubtitleImage** picture) override;
    HRESULT STDMETHODCALLTYPE GetImageTimes(int index, SubtitleTime* start, SubtitleTime* stop) override;
    HRESULT STDMETHODCALLTYPE GetStats(int* count, SubtitleTime* now, SubtitleTime* queueStart,
                                       SubtitleTime* queueStop) override;
    HRESULT STDMETHODCALLTYPE Flush() override;
    HRESULT STDMETHODCALLTYPE RequestFlushOnRewind(SubtitleTime time) override;

    // Rendering looks no further ahead of the current time than this.
    static constexpr SubtitleTime kHorizon = 600000000;

    // For tests: the worker thread, null when none was started.
    HANDLE WorkerThread() const { return m_thread; }

private:
    static DWORD WINAPI WorkerProc(void* self);
    DWORD Work();
    // Drops what has been shown; the time to render from.
    SubtitleTime UpdateQueue();
    void AppendQueue(ISubtitleImage* picture);
    int QueuedCount();
    // Paints what follows from; true when it queued a picture.
    // Queues the next span after from, under one hold of the provider's lock;
    // false when the pass is over. *from becomes the queued span's stop.
    bool RenderNext(ISubtitleImageProvider* provider, SubtitleTime* from, double frameRate);
    void DropAll();  // under the queue lock

    CCritSec m_queueLock;
    std::deque<ISubtitleImage*> m_pictures;
    const int m_capacity;
    SubtitleTime m_nowLast = 0;
    std::atomic<SubtitleTime> m_invalidateFrom{0};
    std::atomic<bool> m_breakBuffering{false};
    bool m_flushOnRewind = false;
    HANDLE m_exit = nullptr;
    HANDLE m_change = nullptr;
    HANDLE m_thread = nullptr;
    CCritSec m_threadLock;
};
