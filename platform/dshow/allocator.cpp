/*
 * Hands out a fixed set of media samples and takes them back, so that a stream reuses its buffers.
 * SetProperties stores the sizes, Commit has Alloc build the samples, GetBuffer takes one off the
 * free list or sleeps, and ReleaseBuffer puts it back and wakes a sleeper. The list, the counters
 * and the commit flags are shared under the allocator's own lock. A Decommit with buffers still
 * out only marks the job; the ReleaseBuffer that brings the last one home finishes it and drops
 * the allocator's reference to itself. CMemAllocator adds the memory, one block kept across
 * decommits.
 */
#include "platform/dshow/amfilter.h"

// Walks the links themselves and not the samples, so the head needs no special case: in A, B, C
// removing B makes A's link point to C. A sample that is not on the list changes nothing.
void CBaseAllocator::CSampleList::Remove(CMediaSample* p)
{
    CMediaSample** pp = &m_List;
    while (*pp) {
        if (*pp == p) {
            *pp = p->m_pNext;
            m_nOnList--;
            return;
        }
        pp = &(*pp)->m_pNext;
    }
}

CBaseAllocator::CBaseAllocator(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT*, BOOL, BOOL fEnableReleaseCallback)
    : CUnknown(pName, pUnk), m_fEnableReleaseCallback(fEnableReleaseCallback)
{}

CBaseAllocator::~CBaseAllocator()
{
    if (m_pNotify)
        m_pNotify->Release();
}

STDMETHODIMP CBaseAllocator::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    // IMemAllocatorCallbackTemp extends IMemAllocator, so one pointer serves both; the extended
    // interface is offered only if the constructor enabled it.
    if (riid == IID_IMemAllocator || (riid == IID_IMemAllocatorCallbackTemp && m_fEnableReleaseCallback))
        return GetInterface(static_cast<IMemAllocatorCallbackTemp*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CBaseAllocator::SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual)
{
    CheckPointer(pRequest, E_POINTER);
    CheckPointer(pActual, E_POINTER);
    CAutoLock lock(this);
    if (m_bCommitted)
        return VFW_E_ALREADY_COMMITTED;
    // A count below m_lAllocated means that samples are still out, with buffers of the old size.
    if (m_lAllocated != m_lFree.GetCount())
        return VFW_E_BUFFERS_OUTSTANDING;
    *pActual = *pRequest;
    m_lSize = pRequest->cbBuffer;
    m_lCount = pRequest->cBuffers;
    m_lAlignment = pRequest->cbAlign;
    m_lPrefix = pRequest->cbPrefix;
    m_bChanged = TRUE;
    return NOERROR;
}

STDMETHODIMP CBaseAllocator::GetProperties(ALLOCATOR_PROPERTIES* pActual)
{
    CheckPointer(pActual, E_POINTER);
    CAutoLock lock(this);
    pActual->cbBuffer = m_lSize;
    pActual->cBuffers = m_lCount;
    pActual->cbAlign = m_lAlignment;
    pActual->cbPrefix = m_lPrefix;
    return NOERROR;
}

// Checks and reports only; a derived class does the allocating. The sizes start at 0, so a Commit
// before SetProperties fails here.
HRESULT CBaseAllocator::Alloc()
{
    if (m_lCount <= 0 || m_lSize <= 0 || m_lAlignment <= 0)
        return VFW_E_SIZENOTSET;
    return m_bChanged ? S_OK : S_FALSE;
}

// The object needs a lock-protected path for three cases: already committed, a decommit still
// pending, and a fresh start through Alloc.
STDMETHODIMP CBaseAllocator::Commit()
{
    CAutoLock lock(this);
    if (m_bCommitted)
        return NOERROR;
    if (m_bDecommitInProgress) {
        // Buffers of the unfinished decommit are still out; keep them and the self reference.
        m_bDecommitInProgress = FALSE;
        m_bCommitted = TRUE;
        return NOERROR;
    }
    HRESULT hr = Alloc();
    if (FAILED(hr))
        return hr;
    m_bCommitted = TRUE;
    // Held while committed, so samples can come home after the last outside release.
    AddRef();
    return NOERROR;
}

STDMETHODIMP CBaseAllocator::Decommit()
{
    // The self reference is dropped after the lock's scope ends, because Release may destroy the
    // allocator and the lock is part of it.
    bool release = false;
    {
        CAutoLock lock(this);
        if (!m_bCommitted)
            return NOERROR;
        m_bCommitted = FALSE;
        if (m_lFree.GetCount() < m_lAllocated) {
            m_bDecommitInProgress = TRUE;
        } else {
            Free();
            release = true;
        }
        // Wake every GetBuffer waiter so it sees the decommit.
        if (m_lWaiting != 0)
            WakeAllConditionVariable(&m_freeChanged);
    }
    if (release)
        Release();
    return NOERROR;
}

STDMETHODIMP CBaseAllocator::GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStartTime, REFERENCE_TIME* pEndTime,
                                       DWORD dwFlags)
{
    CheckPointer(ppBuffer, E_POINTER);
    *ppBuffer = nullptr;
    CMediaSample* sample = nullptr;
    {
        CAutoLock lock(this);
        // Waking up promises nothing: another thread may have taken the sample or Decommit may
        // have run, so both conditions are tested again after each sleep.
        for (;;) {
            if (!m_bCommitted)
                return VFW_E_NOT_COMMITTED;
            sample = m_lFree.RemoveHead();
            if (sample)
                break;
            if (dwFlags & AM_GBF_NOWAIT)
                return VFW_E_TIMEOUT;
            m_lWaiting++;
            SleepOn(&m_freeChanged, INFINITE);
            m_lWaiting--;
        }
    }
    // The count is set and not raised, as a sample on the free list has no owner. The caller gets
    // this one reference.
    sample->m_cRef = 1;
    // Clears what the previous user left: the length returns to the full buffer, and null time
    // pointers leave the sample without times.
    sample->m_lActual = sample->m_cbBuffer;
    sample->SetTime(pStartTime, pEndTime);
    *ppBuffer = sample;
    return NOERROR;
}

// Must be given a sample made for this allocator, since the pointer is cast without a check.
STDMETHODIMP CBaseAllocator::ReleaseBuffer(IMediaSample* pSample)
{
    CheckPointer(pSample, E_POINTER);
    bool release = false;
    IMemAllocatorNotifyCallbackTemp* notify = nullptr;
    {
        CAutoLock lock(this);
        m_lFree.Add(static_cast<CMediaSample*>(pSample));
        if (m_lWaiting != 0)
            NotifySample();
        notify = m_pNotify;
        // The extra reference keeps the callback alive if SetNotify replaces it after the lock is
        // left.
        if (notify)
            notify->AddRef();
        // The last buffer is home, so the pending Decommit is completed here.
        if (m_bDecommitInProgress && m_lFree.GetCount() == m_lAllocated) {
            Free();
            m_bDecommitInProgress = FALSE;
            release = true;
        }
    }
    if (notify) {
        // Called outside the lock, so the callback can call back into the allocator from another
        // thread without a deadlock.
        notify->NotifyRelease();
        notify->Release();
    }
    // Comes last, since nothing of the object may be touched after a release that may destroy it.
    if (release)
        Release();
    return NOERROR;
}

// One returned sample can serve one waiter, so one is woken; Decommit wakes them all instead.
void CBaseAllocator::NotifySample()
{
    if (m_lWaiting != 0)
        WakeConditionVariable(&m_freeChanged);
}

STDMETHODIMP CBaseAllocator::SetNotify(IMemAllocatorNotifyCallbackTemp* pNotify)
{
    CAutoLock lock(this);
    // The new reference is taken before the old one is dropped, so setting the same object again
    // does not destroy it. Null clears the callback.
    if (pNotify)
        pNotify->AddRef();
    if (m_pNotify)
        m_pNotify->Release();
    m_pNotify = pNotify;
    return S_OK;
}

STDMETHODIMP CBaseAllocator::GetFreeCount(LONG* plBuffersFree)
{
    CheckPointer(plBuffersFree, E_POINTER);
    CAutoLock lock(this);
    *plBuffersFree = m_lFree.GetCount();
    return NOERROR;
}

CMemAllocator::CMemAllocator(LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr) : CBaseAllocator(pName, pUnk, phr, TRUE, TRUE)
{}

CMemAllocator::~CMemAllocator()
{
    Decommit();
    // Free leaves the memory in place, so the samples and their block go here, while the base's
    // free list still exists.
    ReallyFree();
}

CUnknown* WINAPI CMemAllocator::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    CUnknown* p = new (std::nothrow) CMemAllocator(NAME("CMemAllocator"), pUnk, phr);
    if (!p && phr)
        *phr = E_OUTOFMEMORY;
    return p;
}

STDMETHODIMP CMemAllocator::SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual)
{
    CheckPointer(pRequest, E_POINTER);
    CheckPointer(pActual, E_POINTER);
    CAutoLock lock(this);
    // A refused request therefore leaves zeros in pActual and the stored properties unchanged.
    ZeroMemory(pActual, sizeof(*pActual));
    // Alignment must be a power of two.
    if (pRequest->cbAlign == 0 || (pRequest->cbAlign & (pRequest->cbAlign - 1)) != 0)
        return VFW_E_BADALIGN;
    if (m_bCommitted)
        return VFW_E_ALREADY_COMMITTED;
    if (m_lAllocated != m_lFree.GetCount())
        return VFW_E_BUFFERS_OUTSTANDING;
    if (pRequest->cbBuffer < 0 || pRequest->cBuffers < 0 || pRequest->cbPrefix < 0)
        return E_INVALIDARG;
    // Round prefix + buffer up to the alignment so every buffer starts aligned.
    LONGLONG size = static_cast<LONGLONG>(pRequest->cbBuffer) + pRequest->cbPrefix;
    // With 100 bytes, prefix 8 and alignment 16, the sum 108 leaves 12, so it grows by 4 to 112
    // and the usable size becomes 112 - 8 = 104.
    LONGLONG rem = size % pRequest->cbAlign;
    if (rem)
        size += pRequest->cbAlign - rem;
    if (size > 0x7FFFFFFF)
        return E_OUTOFMEMORY;
    ALLOCATOR_PROPERTIES actual = *pRequest;
    actual.cbBuffer = static_cast<LONG>(size - pRequest->cbPrefix);
    m_lSize = actual.cbBuffer;
    m_lCount = actual.cBuffers;
    m_lAlignment = actual.cbAlign;
    m_lPrefix = actual.cbPrefix;
    m_bChanged = TRUE;
    *pActual = actual;
    return NOERROR;
}

HRESULT CMemAllocator::Alloc()
{
    CAutoLock lock(this);
    HRESULT hr = CBaseAllocator::Alloc();
    if (FAILED(hr))
        return hr;
    // Same properties and a block at hand: the samples of the last commit are still on the free
    // list and are used again.
    if (hr == S_FALSE && m_pBuffer)
        return NOERROR;
    // Every sample is on the free list at this point, because SetProperties refuses a change while
    // one is out; ReallyFree would miss any other.
    if (m_pBuffer)
        ReallyFree();
    LONGLONG perBuffer = static_cast<LONGLONG>(m_lSize) + m_lPrefix;
    // Computed in 64 bits, as two LONG values multiplied can exceed 32 bits before the limit is
    // tested.
    LONGLONG total = perBuffer * m_lCount;
    if (total > 0x7FFFFFFF)
        return E_OUTOFMEMORY;
    m_pBuffer = static_cast<LPBYTE>(VirtualAlloc(nullptr, static_cast<SIZE_T>(total), MEM_COMMIT, PAGE_READWRITE));
    if (!m_pBuffer)
        return E_OUTOFMEMORY;
    LPBYTE next = m_pBuffer;
    for (LONG i = 0; i < m_lCount; i++, next += perBuffer) {
        auto* s =
            new (std::nothrow) CMediaSample(NAME("Default memory media sample"), this, &hr, next + m_lPrefix, m_lSize);
        // m_bChanged is still set, so the next Commit throws the partial set away and starts
        // again.
        if (!s)
            return E_OUTOFMEMORY;
        m_lFree.Add(s);
        m_lAllocated++;
    }
    m_bChanged = FALSE;
    return NOERROR;
}

void CMemAllocator::Free()
{
    // Memory stays until the properties change or the allocator goes away.
}

void CMemAllocator::ReallyFree()
{
    while (CMediaSample* s = m_lFree.RemoveHead())
        delete s;
    m_lAllocated = 0;
    if (m_pBuffer) {
        VirtualFree(m_pBuffer, 0, MEM_RELEASE);
        m_pBuffer = nullptr;
    }
}

HRESULT CreateMemoryAllocator(IMemAllocator** ppAllocator)
{
    CheckPointer(ppAllocator, E_POINTER);
    HRESULT hr = S_OK;
    auto* a = new (std::nothrow) CMemAllocator(NAME("CMemAllocator"), nullptr, &hr);
    if (!a)
        return E_OUTOFMEMORY;
    // A temporary reference held across the query; dropping it afterwards leaves the caller's
    // reference, or destroys the object if the query failed.
    a->NonDelegatingAddRef();
    if (FAILED(hr)) {
        a->NonDelegatingRelease();
        return hr;
    }
    hr = a->NonDelegatingQueryInterface(IID_IMemAllocator, reinterpret_cast<void**>(ppAllocator));
    a->NonDelegatingRelease();
    return hr;
}
