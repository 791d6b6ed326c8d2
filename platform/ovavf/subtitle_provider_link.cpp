/*
 * Forwards each provider call to the target under one critical section, which Detach also takes
 * before it clears the pointer. A call therefore either finishes on a live target or finds none
 * and returns a fixed fallback. Most calls hold the section only for their own duration through
 * Forward, but a successful Lock keeps it until Unlock, so a whole render sequence sees the same
 * target. The link counts its own references and takes none on the target, so the target's owner
 * must call Detach before the target goes away.
 */
#include "platform/ovavf/subtitle_provider_link.h"

namespace ovavf {

// m_refs starts at 1: the creator owns that reference and gives it up with Release.
SubtitleProviderLink::SubtitleProviderLink(ISubtitleImageProvider* target) : m_target(target)
{
    InitializeCriticalSection(&m_cs);
}

SubtitleProviderLink::~SubtitleProviderLink()
{
    DeleteCriticalSection(&m_cs);
}

void SubtitleProviderLink::Detach()
{
    // A critical section can be re-entered by its owner, so this waits only for other threads.
    // Called between Lock and Unlock on the same thread, it clears the target at once, and Unlock
    // then returns S_OK.
    EnterCriticalSection(&m_cs);
    m_target = nullptr;
    LeaveCriticalSection(&m_cs);
}

STDMETHODIMP SubtitleProviderLink::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ISubtitleImageProvider) {
        *ppv = static_cast<ISubtitleImageProvider*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) SubtitleProviderLink::AddRef()
{
    return ULONG(InterlockedIncrement(&m_refs));
}

STDMETHODIMP_(ULONG) SubtitleProviderLink::Release()
{
    // The count is kept in a local because m_refs is gone once the object deletes itself.
    const LONG left = InterlockedDecrement(&m_refs);
    if (left == 0)
        delete this;
    return ULONG(left);
}

// Runs call on the target, or returns none after Detach. The section stays held during the call,
// so Detach cannot return while the target is still working.
template <class R, class F>
R SubtitleProviderLink::Forward(R none, F call)
{
    EnterCriticalSection(&m_cs);
    const R result = m_target ? call(m_target) : none;
    LeaveCriticalSection(&m_cs);
    return result;
}

HRESULT STDMETHODCALLTYPE SubtitleProviderLink::Lock()
{
    // On success the section stays entered when this returns. The same thread can still make the
    // other calls, as they re-enter it, but must also be the one that calls Unlock.
    EnterCriticalSection(&m_cs);
    const HRESULT hr = m_target ? m_target->Lock() : E_FAIL;
    // A failed Lock leaves nothing held, so the caller must not follow it with Unlock.
    if (FAILED(hr))
        LeaveCriticalSection(&m_cs);
    return hr;
}

HRESULT STDMETHODCALLTYPE SubtitleProviderLink::Unlock()
{
    // Detach waited for this, so the target is still there.
    const HRESULT hr = m_target ? m_target->Unlock() : S_OK;
    LeaveCriticalSection(&m_cs);
    return hr;
}

UINT_PTR STDMETHODCALLTYPE SubtitleProviderLink::GetStartPosition(LONGLONG time, double frameRate)
{
    return Forward(UINT_PTR(0), [&](ISubtitleImageProvider* p) { return p->GetStartPosition(time, frameRate); });
}

UINT_PTR STDMETHODCALLTYPE SubtitleProviderLink::GetNext(UINT_PTR position)
{
    // A position obtained before Detach is not looked at afterwards; the answer is simply 0.
    return Forward(UINT_PTR(0), [&](ISubtitleImageProvider* p) { return p->GetNext(position); });
}

LONGLONG STDMETHODCALLTYPE SubtitleProviderLink::GetStart(UINT_PTR position, double frameRate)
{
    return Forward(LONGLONG(0), [&](ISubtitleImageProvider* p) { return p->GetStart(position, frameRate); });
}

LONGLONG STDMETHODCALLTYPE SubtitleProviderLink::GetStop(UINT_PTR position, double frameRate)
{
    return Forward(LONGLONG(0), [&](ISubtitleImageProvider* p) { return p->GetStop(position, frameRate); });
}

BOOL STDMETHODCALLTYPE SubtitleProviderLink::IsAnimated(UINT_PTR position)
{
    return Forward(BOOL(FALSE), [&](ISubtitleImageProvider* p) { return p->IsAnimated(position); });
}

HRESULT STDMETHODCALLTYPE SubtitleProviderLink::Render(SubtitleImageDesc* desc, LONGLONG time, double frameRate,
                                                       RECT* bounds, SubtitleTextEntry* texts, int* count)
{
    // Without a target the result is E_FAIL and none of the output arguments are written.
    return Forward(HRESULT(E_FAIL), [&](ISubtitleImageProvider* p) {
        return p->Render(desc, time, frameRate, bounds, texts, count);
    });
}

HRESULT STDMETHODCALLTYPE SubtitleProviderLink::GetTextureSizes(UINT_PTR position, SIZE* textureSize,
                                                                SIZE* virtualSize, POINT* virtualTopLeft)
{
    return Forward(HRESULT(E_FAIL), [&](ISubtitleImageProvider* p) {
        return p->GetTextureSizes(position, textureSize, virtualSize, virtualTopLeft);
    });
}

}  // namespace ovavf
