/*
 * Answers the subtitle queue from a fixed list of spans and records how it was called. The queue
 * walks spans by position, then asks Render for a time, which finds the span, paints its rectangle
 * and counts the call. Counters are atomic and the list of times has a mutex, so a test can look
 * on while a worker renders.
 */
#include "player/subtitles/testing/scripted_provider.h"

#include <algorithm>

namespace subtitles_testing {

STDMETHODIMP ScriptedProvider::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == ovavf::IID_ISubtitleImageProvider) {
        *ppv = static_cast<ISubtitleImageProvider*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// The test keeps its own reference, so the object outlives the queue and can
// notice calls made after the queue let it go.
STDMETHODIMP_(ULONG) ScriptedProvider::Release()
{
    // Reaching zero deletes nothing; the test owns the object.
    const LONG n = --m_ref;
    return ULONG(n);
}

void ScriptedProvider::Touch()
{
    // The count starts at 1 for the test's own reference, so 1 or less means nobody else holds
    // one.
    if (m_ref <= 1)
        ++m_callsAfterRelease;
}

HRESULT STDMETHODCALLTYPE ScriptedProvider::Lock()
{
    Touch();
    // Only the outermost Lock starts a new hold; a nested one keeps the running count.
    if (++m_locks == 1)
        m_rendersThisHold = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE ScriptedProvider::Unlock()
{
    --m_locks;
    return S_OK;
}

UINT_PTR STDMETHODCALLTYPE ScriptedProvider::GetStartPosition(LONGLONG time, double)
{
    Touch();
    // Positions are index + 1, which leaves 0 for "no more". Stops are exclusive: with spans
    // ending at 100 and 200, time 100 gives position 2. Spans have to be listed in time order.
    for (size_t i = 0; i < m_spans.size(); ++i)
        if (m_spans[i].stop > time)
            return i + 1;
    return 0;
}

UINT_PTR STDMETHODCALLTYPE ScriptedProvider::GetNext(UINT_PTR position)
{
    return position < m_spans.size() ? position + 1 : 0;
}

LONGLONG STDMETHODCALLTYPE ScriptedProvider::GetStart(UINT_PTR position, double)
{
    return m_spans[position - 1].start;
}

LONGLONG STDMETHODCALLTYPE ScriptedProvider::GetStop(UINT_PTR position, double)
{
    return m_spans[position - 1].stop;
}

BOOL STDMETHODCALLTYPE ScriptedProvider::IsAnimated(UINT_PTR)
{
    return FALSE;
}

HRESULT STDMETHODCALLTYPE ScriptedProvider::Render(ovavf::SubtitleImageDesc* desc, LONGLONG time, double, RECT* bounds,
                                                   ovavf::SubtitleTextEntry* texts, int* count)
{
    Touch();
    // Set before the delay, so another thread can catch a render in progress.
    m_rendering = true;
    const int inHold = ++m_rendersThisHold;
    if (inHold > m_mostInOneHold)
        m_mostInOneHold = inHold;
    if (m_delay)
        Sleep(m_delay);
    {
        std::lock_guard<std::mutex> lock(m_timesLock);
        m_times.push_back(time);
    }
    const auto it = std::find_if(m_spans.begin(), m_spans.end(),
                                 [time](const ScriptedSpan& s) { return s.start <= time && time < s.stop; });
    *count = 0;
    *bounds = RECT{};
    if (it == m_spans.end()) {
        m_rendering = false;
        return S_FALSE;
    }
    ++m_renders[it - m_spans.begin()];
    if (it->result == S_OK) {
        // Painting is clipped to the image at the right and bottom only, so left and top must not
        // be negative.
        for (LONG y = it->paint.top; y < it->paint.bottom && y < desc->height; ++y)
            for (LONG x = it->paint.left; x < it->paint.right && x < desc->width; ++x)
                reinterpret_cast<DWORD*>(desc->bits + size_t(y) * desc->pitch)[x] = it->colour;
        *bounds = it->paint;
        // The entry points into m_spans, so the text lasts only as long as this provider.
        texts[0].text = it->text.c_str();
        texts[0].rect = it->paint;
        *count = 1;
    }
    m_rendering = false;
    return it->result;
}

HRESULT STDMETHODCALLTYPE ScriptedProvider::GetTextureSizes(UINT_PTR, SIZE* textureSize, SIZE* virtualSize,
                                                            POINT* virtualTopLeft)
{
    *textureSize = *virtualSize = m_textureSize;
    *virtualTopLeft = POINT{0, 0};
    return S_OK;
}

std::vector<LONGLONG> ScriptedProvider::RenderTimes()
{
    std::lock_guard<std::mutex> lock(m_timesLock);
    return m_times;
}

}  // namespace subtitles_testing
