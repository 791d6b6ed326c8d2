/*
 * Holds the state that subtitle drawing depends on and turns it into one blended picture per
 * DrawSubtitle call. Setters store rectangles, clock, timing and options under m_stateLock;
 * DrawSubtitle copies them under that lock, converts the clock to subtitle time, looks the picture
 * up in the queue, places it and blends it. Calls that do work in the queue or allocator are made
 * with the lock released, on a pointer that was given its own reference while the lock was held.
 * Nothing can be drawn before AttachSubtitleLayer has supplied a queue, while a provider set
 * earlier is kept and passed on then.
 */
#include "player/subtitles/subtitle_presenter_base.h"

#include <cmath>

namespace {

SubtitleMatrix Identity()
{
    SubtitleMatrix r = {};
    for (int i = 0; i < 4; ++i)
        r.m[i][i] = 1;
    return r;
}

// Tiny products are cleared, so right angles give exact zeros.
SubtitleMatrix Multiply(const SubtitleMatrix& a, const SubtitleMatrix& b)
{
    SubtitleMatrix r = {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[i][k] * b.m[k][j];
            // The float cosine of a quarter turn comes out near -4.4e-8 rather than 0, which is
            // below this threshold.
            r.m[i][j] = std::fabs(s) < 1e-7f ? 0.0f : s;
        }
    return r;
}

SubtitleMatrix RotationX(float a)
{
    SubtitleMatrix r = Identity();
    r.m[1][1] = std::cos(a);
    r.m[1][2] = -std::sin(a);
    r.m[2][1] = std::sin(a);
    r.m[2][2] = std::cos(a);
    return r;
}

SubtitleMatrix RotationY(float a)
{
    SubtitleMatrix r = Identity();
    r.m[0][0] = std::cos(a);
    r.m[0][2] = -std::sin(a);
    r.m[2][0] = std::sin(a);
    r.m[2][2] = std::cos(a);
    return r;
}

// With row vectors, row i is where axis i ends up: a positive angle turns the x axis towards -y,
// which is counter-clockwise on a screen whose y grows downwards.
SubtitleMatrix RotationZ(float a)
{
    SubtitleMatrix r = Identity();
    r.m[0][0] = std::cos(a);
    r.m[0][1] = -std::sin(a);
    r.m[1][0] = std::sin(a);
    r.m[1][1] = std::cos(a);
    return r;
}

SubtitleMatrix Scale(float x, float y, float z)
{
    SubtitleMatrix r = Identity();
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

// The offsets sit in the last row because points are row vectors; TransformCorners adds m[3][j]
// for the same reason.
SubtitleMatrix Translation(float x, float y, float z)
{
    SubtitleMatrix r = Identity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

SubtitleTime ToSubtitleTime(SubtitleTime streamTime, const SubtitleTiming& timing)
{
    // The delay is widened before the multiplication, as 300000 ms times 10000 would not fit in 32
    // bits. It is taken off before scaling, so it counts in stream time: 11 s with a 500 ms delay
    // and equal speeds gives 10.5 s. speedDiv must not be 0, which SetTiming ensures.
    return ((streamTime - SubtitleTime(timing.delayMs) * 10000) * timing.speedMul) / timing.speedDiv;
}

RECT PlaceSubtitle(RECT target, const RECT& videoRect, const RECT& windowRect, const RECT& limitRect, bool belowVideo)
{
    // Ten pixels for a 1920-wide video, scaled and truncated: 5 at 960, 1 at 256 and 0 below 192.
    const int margin = int((videoRect.right - videoRect.left) * 10.0 / 1920.0);
    if (belowVideo) {
        const LONG top = videoRect.bottom + margin;
        const LONG moved = top - target.top;
        OffsetRect(&target, 0, moved);
        const LONG windowHeight = windowRect.bottom - windowRect.top;
        // Only a picture that moved down is checked against the window. With a 1080-high window
        // and a video bottom of 980, a target of 880 to 980 moves to 990 to 1090; 1090 + 5 exceeds
        // 1080, so it goes back up by 15 to 975 to 1075. Comparing with a height means the target
        // is measured from the window's top, not the screen's.
        if (moved > 0 && target.bottom + margin / 2 > windowHeight)
            OffsetRect(&target, 0, windowHeight - margin / 2 - target.bottom);
    }
    // An empty rectangle means no limit. This step comes after the below-video move, so the limit
    // has the last word: a bottom of 1000 against a limit of 900 with margin 10 ends at 890.
    if (!IsRectEmpty(&limitRect) && limitRect.bottom < target.bottom)
        OffsetRect(&target, 0, limitRect.bottom - margin - target.bottom);
    return target;
}

// With row vectors the leftmost factor acts first, so the default order turns about z, then x,
// then y. The unit scale and zero translation leave the rotation unchanged.
SubtitleMatrix SubtitleRotation(float x, float y, float z, bool swapOrder)
{
    SubtitleMatrix m = Multiply(Identity(), Scale(1, 1, 1));
    if (swapOrder)
        m = Multiply(Multiply(Multiply(m, RotationY(y)), RotationX(x)), RotationZ(z));
    else
        m = Multiply(Multiply(Multiply(m, RotationZ(z)), RotationX(x)), RotationY(y));
    return Multiply(m, Translation(0, 0, 0));
}

// A bad window is reported only through phr; the object still exists and has to be released. The
// angle is set without a repaint because Paint belongs to the derived class, which is not
// constructed yet.
SubtitlePresenterBase::SubtitlePresenterBase(LPCTSTR name, HWND window, HRESULT* phr)
    : CUnknown(name, nullptr), m_window(window), m_transform(Identity())
{
    HRESULT hr = S_OK;
    if (!IsWindow(window)) {
        hr = E_INVALIDARG;
    } else {
        GetWindowRect(window, &m_windowRect);
        SetVideoAngle(0, 0, 0, false);
    }
    if (phr)
        *phr = hr;
}

SubtitlePresenterBase::~SubtitlePresenterBase()
{
    if (m_queue)
        m_queue->Release();
    if (m_allocator)
        m_allocator->Release();
    if (m_provider)
        m_provider->Release();
}

STDMETHODIMP SubtitlePresenterBase::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_ISubtitlePresenter)
        return GetInterface(static_cast<ISubtitlePresenter*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// New references are taken before old ones are dropped, so passing the objects already attached
// does not destroy them. The provider gets a temporary reference as well, since another thread may
// replace it once the lock is released. The old queue is released before the old allocator, the
// same order as in the destructor.
void SubtitlePresenterBase::AttachSubtitleLayer(ISubtitleImageAllocator* allocator, ISubtitleImageQueue* queue)
{
    ISubtitleImageAllocator* oldAllocator;
    ISubtitleImageQueue* oldQueue;
    ISubtitleImageProvider* provider;
    {
        CAutoLock lock(&m_stateLock);
        if (allocator)
            allocator->AddRef();
        if (queue)
            queue->AddRef();
        oldAllocator = m_allocator;
        oldQueue = m_queue;
        m_allocator = allocator;
        m_queue = queue;
        provider = m_provider;
        if (provider)
            provider->AddRef();
    }
    if (queue && provider)
        queue->SetProvider(provider);
    if (provider)
        provider->Release();
    if (oldQueue)
        oldQueue->Release();
    if (oldAllocator)
        oldAllocator->Release();
}

// The reference is added under the lock, so AttachSubtitleLayer on another thread cannot free the
// queue between reading the pointer and using it. The caller releases it.
ISubtitleImageQueue* SubtitlePresenterBase::Queue()
{
    CAutoLock lock(&m_stateLock);
    if (m_queue)
        m_queue->AddRef();
    return m_queue;
}

SubtitleTime SubtitlePresenterBase::CurrentSubtitleTime()
{
    CAutoLock lock(&m_stateLock);
    return ToSubtitleTime(m_now, m_timing);
}

void SubtitlePresenterBase::GetPositionRects(RECT* windowRect, RECT* videoRect)
{
    CAutoLock lock(&m_stateLock);
    *windowRect = m_windowRect;
    *videoRect = m_videoRect;
}

ISubtitleImageAllocator* SubtitlePresenterBase::Allocator()
{
    CAutoLock lock(&m_stateLock);
    if (m_allocator)
        m_allocator->AddRef();
    return m_allocator;
}

bool SubtitlePresenterBase::AutoPaint()
{
    CAutoLock lock(&m_stateLock);
    return m_autoPaint;
}

SIZE STDMETHODCALLTYPE SubtitlePresenterBase::GetVideoSize(bool correctAspect)
{
    SIZE size = m_nativeSize;
    // The height stays and the width follows the aspect, truncated: 720 x 576 at 16:9 gives 576 *
    // 16 / 9 = 1024. An unset aspect leaves the native size.
    if (correctAspect && m_aspect.cx > 0 && m_aspect.cy > 0)
        size.cx = size.cy * m_aspect.cx / m_aspect.cy;
    return size;
}

HRESULT STDMETHODCALLTYPE SubtitlePresenterBase::SetPosition(RECT windowRect, RECT videoRect)
{
    bool windowChanged, sizeChanged, videoChanged, autoPaint;
    ISubtitleImageAllocator* allocator;
    ISubtitleImageQueue* queue;
    {
        CAutoLock lock(&m_stateLock);
        // The comparisons must come before the new rectangles overwrite the old ones. A window
        // that only moves sets windowChanged but not sizeChanged, so its queued pictures stay
        // valid.
        windowChanged = !SameRect(windowRect, m_windowRect);
        sizeChanged = windowRect.right - windowRect.left != m_windowRect.right - m_windowRect.left ||
                      windowRect.bottom - windowRect.top != m_windowRect.bottom - m_windowRect.top;
        videoChanged = !SameRect(videoRect, m_videoRect);
        m_windowRect = windowRect;
        m_videoRect = videoRect;
        autoPaint = m_autoPaint;
        allocator = m_allocator;
        queue = m_queue;
        if (allocator)
            allocator->AddRef();
        if (queue)
            queue->AddRef();
    }
    if (sizeChanged || videoChanged) {
        if (allocator) {
            // The allocator learns the new sizes before the queue is invalidated, so pictures
            // painted again afterwards find them in place.
            allocator->SetCurrentSize(SIZE{windowRect.right - windowRect.left, windowRect.bottom - windowRect.top});
            allocator->SetCurrentVideoRect(videoRect);
        }
        if (queue)
            queue->Invalidate(-1);
    }
    if (allocator)
        allocator->Release();
    if (queue)
        queue->Release();
    // With auto-paint off, the rectangles are still stored and the queue still invalidated; only
    // the repaint is left out. Paint runs after m_stateLock is released.
    if (autoPaint && (windowChanged || videoChanged))
        Paint(sizeChanged || videoChanged);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitlePresenterBase::SetTime(SubtitleTime time)
{
    {
        CAutoLock lock(&m_stateLock);
        m_now = time;
    }
    if (ISubtitleImageQueue* queue = Queue()) {
        // m_now keeps the raw stream time, while the queue is given the corrected one.
        queue->SetTime(CurrentSubtitleTime());
        queue->Release();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitlePresenterBase::SetProvider(ISubtitleImageProvider* provider)
{
    {
        CAutoLock lock(&m_stateLock);
        // Adding the new reference first keeps the provider alive when the same one is set again.
        // Null is accepted and passed on to the queue.
        if (provider)
            provider->AddRef();
        if (m_provider)
            m_provider->Release();
        m_provider = provider;
    }
    if (ISubtitleImageQueue* queue = Queue()) {
        queue->SetProvider(provider);
        queue->Release();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitlePresenterBase::Invalidate(SubtitleTime from)
{
    if (ISubtitleImageQueue* queue = Queue()) {
        queue->Invalidate(from);
        queue->Release();
    }
    return S_OK;
}

// The order flag is reset here, so angles set through this method turn about z, x, y.
HRESULT STDMETHODCALLTYPE SubtitlePresenterBase::SetVideoAngle(float x, float y, float z, bool repaint)
{
    {
        CAutoLock lock(&m_stateLock);
        m_swapRotationOrder = false;
        m_transform = SubtitleRotation(x, y, z, m_swapRotationOrder);
    }
    if (repaint)
        Paint(true);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitlePresenterBase::SetLimitRect(RECT rect)
{
    CAutoLock lock(&m_stateLock);
    m_limitRect = rect;
    return S_OK;
}

// Fails when there is no queue or no picture for the current time. Either pointer may be null, and
// with both null the call just tells whether a picture is there.
HRESULT STDMETHODCALLTYPE SubtitlePresenterBase::GetCurrentTimes(SubtitleTime* start, SubtitleTime* stop)
{
    ISubtitleImageQueue* queue = Queue();
    if (!queue)
        return E_FAIL;
    ISubtitleImage* picture = nullptr;
    const bool found = queue->LookupImage(CurrentSubtitleTime(), &picture);
    queue->Release();
    if (!found || !picture)
        return E_FAIL;
    if (start)
        *start = picture->GetStart();
    if (stop)
        *stop = picture->GetStop();
    picture->Release();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitlePresenterBase::SetBelowVideo(bool below)
{
    CAutoLock lock(&m_stateLock);
    m_belowVideo = below;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitlePresenterBase::GetTexts(SubtitleTime time, SubtitleTextArray* texts)
{
    CheckPointer(texts, E_POINTER);
    ISubtitleImageQueue* queue = Queue();
    if (!queue)
        return E_FAIL;
    ISubtitleImage* picture = nullptr;
    // -1 stands for the current time. Other values are taken as subtitle time already, without
    // delay or speed correction.
    const bool found = queue->LookupImage(time == -1 ? CurrentSubtitleTime() : time, &picture);
    queue->Release();
    if (!found || !picture)
        return E_FAIL;
    const HRESULT hr = picture->CopyTexts(texts);
    picture->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE SubtitlePresenterBase::SetTiming(int delayMs, int speedMul, int speedDiv)
{
    // A zero divisor would fault in every draw; a negative speed runs time backwards.
    if (speedMul <= 0 || speedDiv <= 0)
        return E_INVALIDARG;
    // m_now is left alone: DrawSubtitle uses the new timing on its next call, but the queue hears
    // of it with the next SetTime.
    CAutoLock lock(&m_stateLock);
    m_timing = SubtitleTiming{delayMs, speedMul, speedDiv};
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitlePresenterBase::SetAutoPaint(bool autoPaint)
{
    CAutoLock lock(&m_stateLock);
    m_autoPaint = autoPaint;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitlePresenterBase::RequestFlushOnRewind(SubtitleTime time)
{
    if (ISubtitleImageQueue* queue = Queue()) {
        const HRESULT hr = queue->RequestFlushOnRewind(time);
        queue->Release();
        return hr;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE SubtitlePresenterBase::ResetTextureSize()
{
    if (ISubtitleImageQueue* queue = Queue()) {
        const HRESULT hr = queue->ResetTextureSize();
        queue->Release();
        return hr;
    }
    return S_OK;
}

void SubtitlePresenterBase::DrawSubtitle(SIZE targetSize, const SubtitleImageDesc* targetDesc)
{
    ISubtitleImageQueue* queue;
    SubtitleTime t;
    RECT videoRect, windowRect, limitRect;
    bool belowVideo;
    {
        // One locked copy gives the whole frame matching rectangles and time, even if SetPosition
        // or SetTime runs meanwhile.
        CAutoLock lock(&m_stateLock);
        queue = m_queue;
        if (!queue)
            return;
        queue->AddRef();
        t = ToSubtitleTime(m_now, m_timing);
        videoRect = m_videoRect;
        windowRect = m_windowRect;
        limitRect = m_limitRect;
        belowVideo = m_belowVideo;
    }
    ISubtitleImage* picture = nullptr;
    const bool found = queue->LookupImage(t, &picture);
    queue->Release();
    if (!found || !picture)
        return;
    RECT source, target;
    if (SUCCEEDED(picture->GetSourceAndTarget(&targetSize, &source, &target))) {
        target = PlaceSubtitle(target, videoRect, windowRect, limitRect, belowVideo);
        picture->BlendTo(&source, &target, targetDesc);
    }
    picture->Release();
}

void SubtitlePresenterBase::TransformCorners(RECT rect, SubtitleCorner (&corners)[4])
{
    SubtitleMatrix m;
    {
        CAutoLock lock(&m_stateLock);
        m = m_transform;
    }
    const int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
    const float dx = float(rect.right - rect.left), dy = float(rect.bottom - rect.top);
    const float diagonal = std::sqrt(dx * dx + dy * dy);
    // A corner lies about half a diagonal from the centre, so dividing its depth by k, just over
    // 1.5 diagonals, gives at most about a third. That holds z roughly between 0.17 and 0.83, away
    // from a zero divisor. The + 1 keeps k above zero for an empty rectangle. For 200 x 100 the
    // diagonal is 223.6 and k is 336.
    const float k = float(int(1.5f * diagonal) + 1);
    const POINT at[4] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.left, rect.bottom}, {rect.right, rect.bottom}};
    for (int i = 0; i < 4; ++i) {
        const float v[3] = {float(at[i].x - cx), float(at[i].y - cy), 0.0f};
        float out[3];
        for (int j = 0; j < 3; ++j)
            out[j] = v[0] * m.m[0][j] + v[1] * m.m[1][j] + v[2] * m.m[2][j] + m.m[3][j];
        const float z = out[2] / k + 0.5f;
        // An unturned corner has z = 0.5, so it is divided by 1 and stays put. Smaller z spreads
        // corners outwards: at depth -100 with k = 336, z is 0.2024 and an offset of -50 from the
        // centre grows to about -123.5.
        corners[i] = SubtitleCorner{out[0] / (2 * z) + cx, out[1] / (2 * z) + cy, z};
    }
}
