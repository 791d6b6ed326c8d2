/*
 * Carries one buffer through a filter graph with its times, flags and optional format change, and
 * returns it to its allocator when the last reference goes. The flag word ties the methods
 * together: setters store a value and raise its bit, getters check the bit before handing the
 * value out, and the final release clears the bits so that a reused sample shows no stale times or
 * type. GetProperties and SetProperties move the same state in bulk through one structure whose
 * size the caller chooses. Only the reference count is atomic; nothing else here takes a lock.
 */
#include <cstddef>
#include <cstring>

#include "platform/dshow/amfilter.h"

// The buffer belongs to whoever passed it in; the destructor frees the media type alone. The
// actual length starts out as the full buffer size.
CMediaSample::CMediaSample(LPCTSTR, CBaseAllocator* pAllocator, HRESULT* phr, LPBYTE pBuffer, LONG length)
    : m_pBuffer(pBuffer), m_lActual(length), m_cbBuffer(length), m_pAllocator(pAllocator)
{}

CMediaSample::~CMediaSample()
{
    if (m_pMediaType)
        DeleteMediaType(m_pMediaType);
}

STDMETHODIMP CMediaSample::QueryInterface(REFIID riid, void** ppv)
{
    CheckPointer(ppv, E_POINTER);
    if (riid == IID_IMediaSample || riid == IID_IMediaSample2 || riid == IID_IUnknown)
        return GetInterface(static_cast<IMediaSample2*>(this), ppv);
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CMediaSample::AddRef()
{
    return InterlockedIncrement(&m_cRef);
}

// The last release recycles the sample. Its type and flags must be cleared before ReleaseBuffer,
// because from then on the allocator may hand the sample to another thread. A sample without an
// allocator deletes itself.
STDMETHODIMP_(ULONG) CMediaSample::Release()
{
    LONG ref = InterlockedDecrement(&m_cRef);
    if (ref == 0) {
        if (m_dwFlags & Sample_TypeChanged)
            SetMediaType(nullptr);
        m_dwFlags = 0;
        m_dwTypeSpecificFlags = 0;
        m_dwStreamId = AM_STREAM_MEDIA;
        if (m_pAllocator)
            m_pAllocator->ReleaseBuffer(this);
        else
            delete this;
    }
    // Uses the local count, since the object may already be deleted or in use again.
    return static_cast<ULONG>(ref);
}

// Swaps in another buffer without freeing the old one, and marks the whole new length as in use.
HRESULT CMediaSample::SetPointer(BYTE* ptr, LONG cBytes)
{
    if (cBytes < 0)
        return VFW_E_BUFFER_OVERFLOW;
    m_pBuffer = ptr;
    m_cbBuffer = cBytes;
    m_lActual = cBytes;
    return S_OK;
}

STDMETHODIMP CMediaSample::GetPointer(BYTE** ppBuffer)
{
    CheckPointer(ppBuffer, E_POINTER);
    *ppBuffer = m_pBuffer;
    return NOERROR;
}

STDMETHODIMP_(LONG) CMediaSample::GetSize()
{
    return m_cbBuffer;
}

// Has three outcomes: no time set is an error, a start alone is a success with its own code, and
// both times give NOERROR. A start of 400000 without a stop yields an end of 400001, so callers
// still see a range that is not empty. pTimeEnd may be null only when no stop is set.
STDMETHODIMP CMediaSample::GetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd)
{
    if (!(m_dwFlags & Sample_StopValid)) {
        if (!(m_dwFlags & Sample_TimeValid))
            return VFW_E_SAMPLE_TIME_NOT_SET;
        CheckPointer(pTimeStart, E_POINTER);
        *pTimeStart = m_Start;
        if (pTimeEnd)
            *pTimeEnd = m_Start + 1;
        return VFW_S_NO_STOP_TIME;
    }
    CheckPointer(pTimeStart, E_POINTER);
    CheckPointer(pTimeEnd, E_POINTER);
    *pTimeStart = m_Start;
    *pTimeEnd = m_End;
    return NOERROR;
}

// A null start clears both times. A start without an end drops the old stop bit, so an end left
// over from an earlier call cannot pair with the new start.
STDMETHODIMP CMediaSample::SetTime(REFERENCE_TIME* pTimeStart, REFERENCE_TIME* pTimeEnd)
{
    if (!pTimeStart) {
        m_dwFlags &= ~(Sample_TimeValid | Sample_StopValid);
        return NOERROR;
    }
    m_Start = *pTimeStart;
    m_dwFlags |= Sample_TimeValid;
    if (pTimeEnd) {
        m_End = *pTimeEnd;
        m_dwFlags |= Sample_StopValid;
    } else {
        m_dwFlags &= ~Sample_StopValid;
    }
    return NOERROR;
}

STDMETHODIMP CMediaSample::IsSyncPoint()
{
    return (m_dwFlags & Sample_SyncPoint) ? S_OK : S_FALSE;
}

STDMETHODIMP CMediaSample::SetSyncPoint(BOOL b)
{
    if (b)
        m_dwFlags |= Sample_SyncPoint;
    else
        m_dwFlags &= ~Sample_SyncPoint;
    return NOERROR;
}

STDMETHODIMP CMediaSample::IsPreroll()
{
    return (m_dwFlags & Sample_Preroll) ? S_OK : S_FALSE;
}

STDMETHODIMP CMediaSample::SetPreroll(BOOL b)
{
    if (b)
        m_dwFlags |= Sample_Preroll;
    else
        m_dwFlags &= ~Sample_Preroll;
    return NOERROR;
}

STDMETHODIMP_(LONG) CMediaSample::GetActualDataLength()
{
    return m_lActual;
}

// The length may be anything from 0 up to the buffer size; a value outside that range leaves the
// old one in place.
STDMETHODIMP CMediaSample::SetActualDataLength(LONG lActual)
{
    if (lActual < 0 || lActual > m_cbBuffer)
        return VFW_E_BUFFER_OVERFLOW;
    m_lActual = lActual;
    return NOERROR;
}

// Hands out a copy that the caller frees with DeleteMediaType. S_FALSE with a null pointer means
// the format has not changed with this sample.
STDMETHODIMP CMediaSample::GetMediaType(AM_MEDIA_TYPE** ppMediaType)
{
    CheckPointer(ppMediaType, E_POINTER);
    if (!(m_dwFlags & Sample_TypeChanged) || !m_pMediaType) {
        *ppMediaType = nullptr;
        return S_FALSE;
    }
    *ppMediaType = CreateMediaType(m_pMediaType);
    return *ppMediaType ? NOERROR : E_OUTOFMEMORY;
}

// Keeps its own copy, and keeps the flag and the pointer in step: the flag is up only while a type
// is stored. If the copy fails, the previous type is already gone and the flag is lowered.
STDMETHODIMP CMediaSample::SetMediaType(AM_MEDIA_TYPE* pMediaType)
{
    if (m_pMediaType) {
        DeleteMediaType(m_pMediaType);
        m_pMediaType = nullptr;
    }
    if (!pMediaType) {
        m_dwFlags &= ~Sample_TypeChanged;
        return NOERROR;
    }
    m_pMediaType = CreateMediaType(pMediaType);
    if (!m_pMediaType) {
        m_dwFlags &= ~Sample_TypeChanged;
        return E_OUTOFMEMORY;
    }
    m_dwFlags |= Sample_TypeChanged;
    return NOERROR;
}

STDMETHODIMP CMediaSample::IsDiscontinuity()
{
    return (m_dwFlags & Sample_Discontinuity) ? S_OK : S_FALSE;
}

STDMETHODIMP CMediaSample::SetDiscontinuity(BOOL b)
{
    if (b)
        m_dwFlags |= Sample_Discontinuity;
    else
        m_dwFlags &= ~Sample_Discontinuity;
    return NOERROR;
}

STDMETHODIMP CMediaSample::GetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd)
{
    CheckPointer(pTimeStart, E_POINTER);
    CheckPointer(pTimeEnd, E_POINTER);
    if (!(m_dwFlags & Sample_MediaTimeValid))
        return VFW_E_MEDIA_TIME_NOT_SET;
    *pTimeStart = m_MediaStart;
    *pTimeEnd = m_MediaEnd;
    return NOERROR;
}

// The end is checked before anything is written, so a null end leaves the stored times as they
// were.
STDMETHODIMP CMediaSample::SetMediaTime(LONGLONG* pTimeStart, LONGLONG* pTimeEnd)
{
    if (!pTimeStart) {
        m_dwFlags &= ~Sample_MediaTimeValid;
        return NOERROR;
    }
    CheckPointer(pTimeEnd, E_POINTER);
    m_MediaStart = *pTimeStart;
    m_MediaEnd = *pTimeEnd;
    m_dwFlags |= Sample_MediaTimeValid;
    return NOERROR;
}

STDMETHODIMP CMediaSample::GetProperties(DWORD cbProperties, BYTE* pbProperties)
{
    if (cbProperties == 0)
        return NOERROR;
    CheckPointer(pbProperties, E_POINTER);
    AM_SAMPLE2_PROPERTIES props;
    // The caller may pass a shorter structure. It gets just that many leading bytes, and cbData
    // says how many were filled in.
    props.cbData = cbProperties < sizeof(props) ? cbProperties : static_cast<DWORD>(sizeof(props));
    props.dwTypeSpecificFlags = m_dwTypeSpecificFlags;
    // The media-time bit is held back because the structure has no fields for media times.
    props.dwSampleFlags = m_dwFlags & ~Sample_MediaTimeValid;
    props.lActual = m_lActual;
    props.tStart = m_Start;
    props.tStop = m_End;
    props.dwStreamId = m_dwStreamId;
    // This is the sample's own pointer, not a copy: the caller must not free it, and it lasts only
    // as long as the sample keeps the type.
    props.pMediaType = (m_dwFlags & Sample_TypeChanged) ? m_pMediaType : nullptr;
    props.pbBuffer = m_pBuffer;
    props.cbBuffer = m_cbBuffer;
    memcpy(pbProperties, &props, props.cbData);
    return NOERROR;
}

STDMETHODIMP CMediaSample::SetProperties(DWORD cbProperties, const BYTE* pbProperties)
{
    if (cbProperties == 0)
        return NOERROR;
    CheckPointer(pbProperties, E_POINTER);
    if (cbProperties > sizeof(AM_SAMPLE2_PROPERTIES))
        return E_INVALIDARG;
    AM_SAMPLE2_PROPERTIES props = {};
    memcpy(&props, pbProperties, cbProperties);
    // A field counts as given only if it lies wholly within the caller's size. With 12 bytes the
    // two flag words are given, while lActual, at offset 12, and the fields after it keep their
    // present values.
    auto has = [cbProperties](size_t offset, size_t size) { return cbProperties >= offset + size; };
    // Lengths and buffer are checked before any member changes, so a rejected call leaves the
    // sample untouched.
    if (has(offsetof(AM_SAMPLE2_PROPERTIES, lActual), sizeof(LONG)) &&
        (props.lActual < 0 || props.lActual > m_cbBuffer))
        return E_INVALIDARG;
    // The buffer can be confirmed here but not replaced; SetPointer does that.
    if (has(offsetof(AM_SAMPLE2_PROPERTIES, pbBuffer), sizeof(BYTE*)) && props.pbBuffer != m_pBuffer)
        return E_INVALIDARG;
    if (has(offsetof(AM_SAMPLE2_PROPERTIES, cbBuffer), sizeof(LONG)) && props.cbBuffer != m_cbBuffer)
        return E_INVALIDARG;

    if (has(offsetof(AM_SAMPLE2_PROPERTIES, dwTypeSpecificFlags), sizeof(DWORD)))
        m_dwTypeSpecificFlags = props.dwTypeSpecificFlags;
    if (has(offsetof(AM_SAMPLE2_PROPERTIES, dwSampleFlags), sizeof(DWORD))) {
        // GetProperties never reports the media-time bit, so it is carried over here; otherwise
        // writing flags back would lose the media times.
        DWORD keep = m_dwFlags & Sample_MediaTimeValid;
        DWORD flags = props.dwSampleFlags & (Sample_ValidFlags & ~Sample_MediaTimeValid);
        bool wantType = (flags & Sample_TypeChanged) != 0;
        bool typeGiven = has(offsetof(AM_SAMPLE2_PROPERTIES, pMediaType), sizeof(AM_MEDIA_TYPE*));
        if (!wantType) {
            if (m_pMediaType)
                SetMediaType(nullptr);
        } else if (typeGiven) {
            HRESULT hr = SetMediaType(props.pMediaType);
            if (FAILED(hr))
                return hr;
            if (!props.pMediaType)
                flags &= ~Sample_TypeChanged;
        } else if (!m_pMediaType) {
            // The flag without a type to go with it would make GetMediaType lie.
            flags &= ~Sample_TypeChanged;
        }
        m_dwFlags = flags | keep;
    }
    if (has(offsetof(AM_SAMPLE2_PROPERTIES, lActual), sizeof(LONG)))
        m_lActual = props.lActual;
    // Storing a time does not make it valid; GetTime goes by the flag bits set above.
    if (has(offsetof(AM_SAMPLE2_PROPERTIES, tStart), sizeof(REFERENCE_TIME)))
        m_Start = props.tStart;
    if (has(offsetof(AM_SAMPLE2_PROPERTIES, tStop), sizeof(REFERENCE_TIME)))
        m_End = props.tStop;
    if (has(offsetof(AM_SAMPLE2_PROPERTIES, dwStreamId), sizeof(DWORD)))
        m_dwStreamId = props.dwStreamId;
    return NOERROR;
}
