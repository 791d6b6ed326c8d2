/*
 * Renders subtitle spans ahead of time on a low-priority worker thread, so that a finished picture
 * can be fetched by time. SetTime, Invalidate and RequestFlushOnRewind change state and set
 * m_change; the worker then wakes, drops pictures that are over and asks the provider for spans
 * beyond the end of the queue. Each span is painted into the static picture, copied into a dynamic
 * one and appended. m_queueLock guards the picture list, m_baseLock the provider pointer and the
 * allocator calls; the provider's own lock is held while a span is rendered.
 */
#include "player/subtitles/subtitle_image_queue.h"

#include <algorithm>

namespace {

constexpr int kMaxTexts = 20;

}  // namespace

// ---- base

SubtitleImageQueueBase::SubtitleImageQueueBase(ISubtitleImageAllocator* allocator, HRESULT* phr)
    : CUnknown(NAME("SubtitleImageQueue"), nullptr), m_allocator(allocator)
{
    if (m_allocator)
        m_allocator->AddRef();
    if (phr)
        *phr = m_allocator ? S_OK : E_FAIL;
}

SubtitleImageQueueBase::~SubtitleImageQueueBase()
{
    if (m_allocator)
        m_allocator->Release();
    if (m_provider)
        m_provider->Release();
}

STDMETHODIMP SubtitleImageQueueBase::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_ISubtitleImageQueue)
        return GetInterface(static_cast<ISubtitleImageQueue*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// Null detaches the provider. The new one is referenced before the old is released, so setting the
// same provider again can't drop its last reference. Invalidate runs after m_baseLock is released,
// so m_queueLock is not nested inside it.
HRESULT STDMETHODCALLTYPE SubtitleImageQueueBase::SetProvider(ISubtitleImageProvider* provider)
{
    {
        CAutoLock lock(&m_baseLock);
        if (provider)
            provider->AddRef();
        if (m_provider)
            m_provider->Release();
        m_provider = provider;
    }
    Invalidate(-1);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImageQueueBase::GetProvider(ISubtitleImageProvider** provider)
{
    CheckPointer(provider, E_POINTER);
    CAutoLock lock(&m_baseLock);
    *provider = m_provider;
    if (!m_provider)
        return E_FAIL;
    m_provider->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImageQueueBase::SetFrameRate(double frameRate)
{
    m_frameRate = frameRate;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImageQueueBase::SetTime(SubtitleTime time)
{
    m_now = time;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitleImageQueueBase::ResetTextureSize()
{
    CAutoLock lock(&m_baseLock);
    return m_allocator ? m_allocator->ResetTextureSize() : E_FAIL;
}

// Paints what the provider shows at the middle of the span, for example at 2 s for a span of 1 s
// to 3 s. RenderNext calls this with the provider already locked by Work, so the provider's lock
// must nest on one thread.
HRESULT SubtitleImageQueueBase::RenderTo(SubtitleTime start, SubtitleTime stop, double frameRate,
                                         ISubtitleImage* staticPicture)
{
    if (!staticPicture)
        return E_FAIL;
    ISubtitleImageProvider* provider = nullptr;
    if (FAILED(GetProvider(&provider)))
        return E_FAIL;
    if (FAILED(provider->Lock())) {
        provider->Release();
        return E_FAIL;
    }
    SubtitleImageDesc desc;
    // The clear must precede Lock, since the surface can't be filled while locked; it wipes what
    // the previous painting left dirty.
    if (FAILED(staticPicture->ClearDirtyRect(kSubtitleClearColour)) || FAILED(staticPicture->Lock(&desc))) {
        provider->Unlock();
        provider->Release();
        return E_FAIL;
    }
    // A video rectangle wider than the picture falls back to the full width: 0..1920 in a picture
    // 100 wide becomes 0..100. Height is treated alike.
    if (desc.width < desc.videoRect.right - desc.videoRect.left) {
        desc.videoRect.left = 0;
        desc.videoRect.right = desc.width;
    }
    if (desc.height < desc.videoRect.bottom - desc.videoRect.top) {
        desc.videoRect.top = 0;
        desc.videoRect.bottom = desc.height;
    }
    SubtitleTextEntry texts[kMaxTexts];
    // Carries the array size in and the number of entries out; the clamp below keeps the loop
    // inside the array.
    int count = kMaxTexts;
    RECT bounds = {};
    // The middle of the span, without overflowing for spans that never end.
    const SubtitleTime middle = start + (stop - start) / 2;
    const HRESULT hr = provider->Render(&desc, middle, frameRate, &bounds, texts, &count);
    count = std::clamp(count, 0, kMaxTexts);
    staticPicture->ClearTexts();
    for (int i = 0; i < count; ++i)
        staticPicture->AddText(texts[i].text, &texts[i].rect);
    staticPicture->SetStart(start);
    staticPicture->SetStop(stop);
    // The bounds become the dirty rectangle, which limits the later copy and clear. This runs even
    // if Render failed, so the picture is not left locked.
    staticPicture->Unlock(&bounds);
    provider->Unlock();
    provider->Release();
    return hr;
}

// ---- queue with its worker

SubtitleImageQueue::SubtitleImageQueue(int capacity, ISubtitleImageAllocator* allocator, HRESULT* phr)
    : SubtitleImageQueueBase(allocator, phr), m_capacity(capacity)
{
    HRESULT hr = allocator ? S_OK : E_FAIL;
    if (SUCCEEDED(hr) && capacity <= 0)
        hr = E_INVALIDARG;
    if (SUCCEEDED(hr)) {
        // Both events are manual-reset and must exist before the thread starts, since Work waits
        // on them at once.
        m_exit = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_change = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!m_exit || !m_change)
            hr = E_OUTOFMEMORY;
    }
    if (SUCCEEDED(hr)) {
        CAutoLock lock(&m_threadLock);
        if (!m_thread)
            m_thread = CreateThread(nullptr, 0, &SubtitleImageQueue::WorkerProc, this, 0, nullptr);
        if (!m_thread)
            hr = E_OUTOFMEMORY;
    }
    if (phr)
        *phr = hr;
}

// Order matters: the worker must have ended before the handles it waits on are closed and the
// pictures are dropped. m_breakBuffering cuts short a pass under way. The base destructor releases
// the allocator and provider afterwards.
SubtitleImageQueue::~SubtitleImageQueue()
{
    m_breakBuffering = true;
    {
        CAutoLock lock(&m_threadLock);
        if (m_thread) {
            SetEvent(m_exit);
            WaitForSingleObject(m_thread, INFINITE);
            CloseHandle(m_thread);
            m_thread = nullptr;
        }
    }
    if (m_exit)
        CloseHandle(m_exit);
    if (m_change)
        CloseHandle(m_change);
    CAutoLock lock(&m_queueLock);
    DropAll();
}

DWORD WINAPI SubtitleImageQueue::WorkerProc(void* self)
{
    return static_cast<SubtitleImageQueue*>(self)->Work();
}

DWORD SubtitleImageQueue::Work()
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
    // The exit event is not reset here: a queue destroyed before this thread first
    // ran has already set it, and must still see its worker end.
    bool poll = true;
    for (;;) {
        HANDLE events[2] = {m_exit, m_change};
        // When poll is true the wait is a mere check and another pass follows at once; otherwise
        // the worker sleeps until an event is set.
        const DWORD woke = WaitForMultipleObjects(2, events, FALSE, poll ? 0 : INFINITE);
        poll = false;
        // With both events set the lower index is reported, so exit wins over a change. A failed
        // wait ends the thread too.
        if (woke != WAIT_TIMEOUT && woke != WAIT_OBJECT_0 + 1)
            return 0;
        // Reset after waking, so a change made during the pass wakes the next wait.
        ResetEvent(m_change);
        Sleep(1);

        const double fps = m_frameRate;
        const SubtitleTime from = UpdateQueue();
        ISubtitleImageProvider* provider = nullptr;
        if (SUCCEEDED(GetProvider(&provider))) {
            // The provider's lock is what its streaming thread takes to add
            // subtitles; held for a whole pass at this priority it would stall
            // playback, so it is taken again for each span.
            SubtitleTime next = from;
            while (SUCCEEDED(provider->Lock())) {
                const bool queued = RenderNext(provider, &next, fps);
                provider->Unlock();
                if (!queued)
                    break;
                poll = true;
            }
        }
        {
            CAutoLock lock(&m_queueLock);
            // Done after rendering, so a picture queued while Invalidate was being called is
            // judged as well. With m_invalidateFrom at 2 s, a picture for 0..1 s stays and one for
            // 1..3 s goes, though it began earlier. poll then brings a new pass to refill the
            // queue.
            if (m_breakBuffering) {
                poll = true;
                const SubtitleTime invalidFrom = m_invalidateFrom;
                for (auto it = m_pictures.begin(); it != m_pictures.end();) {
                    if ((*it)->GetStop() > invalidFrom) {
                        (*it)->Release();
                        it = m_pictures.erase(it);
                    } else {
                        ++it;
                    }
                }
                m_breakBuffering = false;
            }
        }
        if (provider)
            provider->Release();
    }
}

// Queues at most one span and moves *from to its end. False ends the pass: the queue is full, the
// next span starts too far ahead, the positions have run out or m_breakBuffering was set. A span
// that fails to render is passed over.
bool SubtitleImageQueue::RenderNext(ISubtitleImageProvider* provider, SubtitleTime* from, double fps)
{
    for (UINT_PTR pos = provider->GetStartPosition(*from, fps); pos && !m_breakBuffering;
         pos = provider->GetNext(pos)) {
        if (QueuedCount() >= m_capacity)
            return false;
        const SubtitleTime start = provider->GetStart(pos, fps);
        const SubtitleTime stop = provider->GetStop(pos, fps);
        const SubtitleTime now = m_now;
        if (now >= start && now >= stop)
            continue;  // over
        if (start >= now + kHorizon)
            return false;
        if (stop <= *from)
            continue;  // queued already
        provider->IsAnimated(pos);
        if (std::max(start, *from) >= stop)
            continue;
        SIZE textureSize = {}, virtualSize = {};
        POINT virtualTopLeft = {};
        const HRESULT sizes = provider->GetTextureSizes(pos, &textureSize, &virtualSize, &virtualTopLeft);
        ISubtitleImage* scratch = nullptr;
        {
            // One lock covers both calls, so ResetTextureSize can't come between setting the size
            // and getting the picture.
            CAutoLock lock(&m_baseLock);
            if (SUCCEEDED(sizes))
                m_allocator->SetTextureSize(textureSize);
            if (FAILED(m_allocator->GetStatic(&scratch)))
                continue;
        }
        HRESULT hr = RenderTo(start, stop, fps, scratch);
        ISubtitleImage* picture = nullptr;
        if (hr == S_OK) {
            CAutoLock lock(&m_baseLock);
            hr = m_allocator->AllocDynamic(&picture);
        }
        // CopyTo may return S_FALSE for a blank picture; that is no failure, so the blank is
        // queued and the span counts as done.
        if (hr == S_OK && picture)
            hr = scratch->CopyTo(picture);
        scratch->Release();
        if (FAILED(hr) || !picture) {
            if (picture)
                picture->Release();
            continue;
        }
        if (SUCCEEDED(sizes))
            picture->SetVirtualTexture(virtualSize.cx, virtualSize.cy, virtualTopLeft.x, virtualTopLeft.y);
        AppendQueue(picture);
        picture->Release();
        *from = stop;
        return true;
    }
    return false;
}

// Returns the time from which rendering continues. With pictures ending at 1 s and 3 s and a clock
// of 1.5 s, the first is dropped and 3 s is returned; an empty queue returns the clock. Each
// appended picture ends later than the one before, so checking the front is enough. A step back
// empties the queue only if a flush was requested, and uses up that request.
SubtitleTime SubtitleImageQueue::UpdateQueue()
{
    CAutoLock lock(&m_queueLock);
    const SubtitleTime now = m_now;
    if (now < m_nowLast && m_flushOnRewind) {
        DropAll();
        m_flushOnRewind = false;
    } else {
        while (!m_pictures.empty() && m_pictures.front()->GetStop() <= now) {
            m_pictures.front()->Release();
            m_pictures.pop_front();
        }
    }
    m_nowLast = now;
    return m_pictures.empty() ? now : m_pictures.back()->GetStop();
}

void SubtitleImageQueue::AppendQueue(ISubtitleImage* picture)
{
    CAutoLock lock(&m_queueLock);
    picture->AddRef();
    m_pictures.push_back(picture);
}

int SubtitleImageQueue::QueuedCount()
{
    CAutoLock lock(&m_queueLock);
    return int(m_pictures.size());
}

// The caller must hold m_queueLock.
void SubtitleImageQueue::DropAll()
{
    for (ISubtitleImage* p : m_pictures)
        p->Release();
    m_pictures.clear();
}

HRESULT STDMETHODCALLTYPE SubtitleImageQueue::SetTime(SubtitleTime time)
{
    m_now = time;
    SetEvent(m_change);
    return S_OK;
}

// Only marks the request; the worker discards the pictures at the end of its pass, so LookupImage
// can still return them until then.
HRESULT STDMETHODCALLTYPE SubtitleImageQueue::Invalidate(SubtitleTime from)
{
    {
        CAutoLock lock(&m_queueLock);
        m_invalidateFrom = from;
        m_breakBuffering = true;
    }
    SetEvent(m_change);
    return S_OK;
}

// A span includes its start and excludes its stop, so at 1 s a picture for 1..3 s is found and one
// for 0..1 s is not. The reference is added under the lock, before the worker could release the
// queue's own.
bool STDMETHODCALLTYPE SubtitleImageQueue::LookupImage(SubtitleTime time, ISubtitleImage** picture)
{
    if (!picture)
        return false;
    *picture = nullptr;
    CAutoLock lock(&m_queueLock);
    for (ISubtitleImage* p : m_pictures) {
        if (p->GetStart() <= time && time < p->GetStop()) {
            p->AddRef();
            *picture = p;
            return true;
        }
    }
    return false;
}

HRESULT STDMETHODCALLTYPE SubtitleImageQueue::GetImageTimes(int index, SubtitleTime* start, SubtitleTime* stop)
{
    CheckPointer(start, E_POINTER);
    CheckPointer(stop, E_POINTER);
    CAutoLock lock(&m_queueLock);
    if (index < 0 || size_t(index) >= m_pictures.size()) {
        *start = *stop = -1;
        return E_INVALIDARG;
    }
    *start = m_pictures[size_t(index)]->GetStart();
    *stop = m_pictures[size_t(index)]->GetStop();
    return S_OK;
}

// Null outputs are skipped. queueStart is the clock as UpdateQueue last saw it, not the start of
// the first picture.
HRESULT STDMETHODCALLTYPE SubtitleImageQueue::GetStats(int* count, SubtitleTime* now, SubtitleTime* queueStart,
                                                       SubtitleTime* queueStop)
{
    CAutoLock lock(&m_queueLock);
    if (count)
        *count = int(m_pictures.size());
    if (now)
        *now = m_now;
    if (queueStart)
        *queueStart = m_nowLast;
    if (queueStop)
        *queueStop = m_pictures.empty() ? m_nowLast : m_pictures.back()->GetStop();
    return S_OK;
}

// Does not wake the worker, so refilling waits for its next pass.
HRESULT STDMETHODCALLTYPE SubtitleImageQueue::Flush()
{
    CAutoLock lock(&m_queueLock);
    DropAll();
    return S_OK;
}

// Arms a flush that UpdateQueue carries out when it next sees the clock go back; the time argument
// is not used.
HRESULT STDMETHODCALLTYPE SubtitleImageQueue::RequestFlushOnRewind(SubtitleTime)
{
    {
        CAutoLock lock(&m_queueLock);
        m_flushOnRewind = true;
    }
    SetEvent(m_change);
    return S_OK;
}
