/*
 * Copies, compares and frees media types, whose format block is COM task memory and whose pUnk is
 * a counted reference. CMediaType owns both and releases them in its destructor through
 * FreeMediaType. Its constructors and assignments that take another type pass through Set, which
 * empties the object and then lets CopyMediaType make a deep copy. The free functions do the same
 * for plain AM_MEDIA_TYPE structures and use the same allocator, so blocks can pass between the
 * two.
 */
#include "platform/dshow/mtype.h"

#include <cstring>

#include <mmreg.h>
#include <ks.h>
#include <ksmedia.h>

CMediaType::CMediaType()
{
    InitMediaType();
}

CMediaType::CMediaType(const GUID* type)
{
    InitMediaType();
    majortype = *type;
}

CMediaType::CMediaType(const AM_MEDIA_TYPE& mt, HRESULT* phr)
{
    // Set frees the old contents first, so the fields must be zeroed before it; otherwise it would
    // free a garbage pointer.
    InitMediaType();
    HRESULT hr = Set(mt);
    // Written only on failure, so the caller has to preset *phr to a success code.
    if (FAILED(hr) && phr)
        *phr = hr;
}

CMediaType::CMediaType(const CMediaType& mt, HRESULT* phr) : AM_MEDIA_TYPE()
{
    InitMediaType();
    HRESULT hr = Set(mt);
    if (FAILED(hr) && phr)
        *phr = hr;
}

CMediaType::~CMediaType()
{
    FreeMediaType(*this);
}

CMediaType& CMediaType::operator=(const CMediaType& mt)
{
    Set(mt);
    return *this;
}

CMediaType& CMediaType::operator=(const AM_MEDIA_TYPE& mt)
{
    Set(mt);
    return *this;
}

BOOL CMediaType::operator==(const CMediaType& mt) const
{
    // Sample size, the two flags and pUnk take no part. The blocks are compared only once their
    // lengths agree, and two empty blocks are equal whatever their pointers.
    return IsEqualGUID(majortype, mt.majortype) && IsEqualGUID(subtype, mt.subtype) &&
           IsEqualGUID(formattype, mt.formattype) && cbFormat == mt.cbFormat &&
           (cbFormat == 0 || (pbFormat && mt.pbFormat && memcmp(pbFormat, mt.pbFormat, cbFormat) == 0));
}

HRESULT CMediaType::Set(const CMediaType& mt)
{
    // The cast selects the other overload; without it this would call itself forever.
    return Set(static_cast<const AM_MEDIA_TYPE&>(mt));
}

HRESULT CMediaType::Set(const AM_MEDIA_TYPE& mt)
{
    // Setting an object to itself would free the very block about to be copied.
    if (&mt == this)
        return S_OK;
    FreeMediaType(*this);
    HRESULT hr = CopyMediaType(this, &mt);
    // A failed copy has already taken over the source's plain fields; resetting leaves a blank
    // type instead of a half-filled one.
    if (FAILED(hr))
        InitMediaType();
    return hr;
}

void CMediaType::SetSampleSize(ULONG sz)
{
    if (sz == 0) {
        // lSampleSize keeps its old value, but GetSampleSize reports 0 while the size is variable.
        SetVariableSize();
    } else {
        bFixedSizeSamples = TRUE;
        lSampleSize = sz;
    }
}

BOOL CMediaType::SetFormat(const BYTE* p, ULONG length)
{
    // p must not point into the current block, which is freed here when the length changes.
    if (!AllocFormatBuffer(length))
        return FALSE;
    if (length)
        memcpy(pbFormat, p, length);
    return TRUE;
}

void CMediaType::ResetFormatBuffer()
{
    if (pbFormat)
        CoTaskMemFree(pbFormat);
    pbFormat = nullptr;
    cbFormat = 0;
}

BYTE* CMediaType::AllocFormatBuffer(ULONG length)
{
    if (cbFormat == length && pbFormat)
        return pbFormat;
    // One byte is requested for length 0, so a null result can only mean that memory ran out.
    BYTE* p = static_cast<BYTE*>(CoTaskMemAlloc(length ? length : 1));
    if (!p)
        return nullptr;
    // The old block goes only after the new one exists, so failure leaves the type untouched. Its
    // contents are not carried over.
    ResetFormatBuffer();
    pbFormat = p;
    cbFormat = length;
    return p;
}

BYTE* CMediaType::ReallocFormatBuffer(ULONG length)
{
    if (cbFormat == length && pbFormat)
        return pbFormat;
    BYTE* p = static_cast<BYTE*>(CoTaskMemAlloc(length ? length : 1));
    if (!p)
        return nullptr;
    if (pbFormat) {
        // Copies the shorter length: growing from 18 to 40 bytes keeps 18 and leaves 22
        // uninitialised, while shrinking from 40 to 18 cuts the tail.
        memcpy(p, pbFormat, cbFormat < length ? cbFormat : length);
        CoTaskMemFree(pbFormat);
    }
    pbFormat = p;
    cbFormat = length;
    return p;
}

void CMediaType::InitMediaType()
{
    ZeroMemory(static_cast<AM_MEDIA_TYPE*>(this), sizeof(AM_MEDIA_TYPE));
    lSampleSize = 1;
    bFixedSizeSamples = TRUE;
}

BOOL CMediaType::MatchesPartial(const CMediaType* ppartial) const
{
    if (ppartial->majortype != GUID_NULL && majortype != ppartial->majortype)
        return FALSE;
    if (ppartial->subtype != GUID_NULL && subtype != ppartial->subtype)
        return FALSE;
    if (ppartial->formattype != GUID_NULL) {
        if (formattype != ppartial->formattype)
            return FALSE;
        if (cbFormat != ppartial->cbFormat)
            return FALSE;
        if (cbFormat && memcmp(pbFormat, ppartial->pbFormat, cbFormat) != 0)
            return FALSE;
    }
    return TRUE;
}

BOOL CMediaType::IsPartiallySpecified() const
{
    // The subtype is not considered.
    return majortype == GUID_NULL || formattype == GUID_NULL;
}

void WINAPI FreeMediaType(AM_MEDIA_TYPE& mt)
{
    // Testing the pointer as well catches the one-byte block that AllocFormatBuffer makes for
    // length 0.
    if (mt.cbFormat != 0 || mt.pbFormat) {
        CoTaskMemFree(mt.pbFormat);
        mt.cbFormat = 0;
        mt.pbFormat = nullptr;
    }
    if (mt.pUnk) {
        mt.pUnk->Release();
        mt.pUnk = nullptr;
    }
}

void WINAPI DeleteMediaType(AM_MEDIA_TYPE* pmt)
{
    if (!pmt)
        return;
    // The structure itself must be COM task memory, so this must not be used on a CMediaType or a
    // local variable.
    FreeMediaType(*pmt);
    CoTaskMemFree(pmt);
}

AM_MEDIA_TYPE* WINAPI CreateMediaType(const AM_MEDIA_TYPE* pSrc)
{
    auto* pmt = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (!pmt)
        return nullptr;
    // A failed copy leaves nothing owned inside pmt, so freeing the structure is enough.
    if (FAILED(CopyMediaType(pmt, pSrc))) {
        CoTaskMemFree(pmt);
        return nullptr;
    }
    return pmt;
}

HRESULT WINAPI CopyMediaType(AM_MEDIA_TYPE* pmtTarget, const AM_MEDIA_TYPE* pmtSource)
{
    CheckPointer(pmtTarget, E_POINTER);
    CheckPointer(pmtSource, E_POINTER);
    *pmtTarget = *pmtSource;
    // The assignment above copied the source's pointer, which must be replaced by an own block.
    // The target's former contents are not freed, so it must hold nothing owned.
    if (pmtSource->cbFormat != 0 && pmtSource->pbFormat) {
        pmtTarget->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(pmtSource->cbFormat));
        if (!pmtTarget->pbFormat) {
            pmtTarget->cbFormat = 0;
            // No reference has been added yet; keeping the pointer would lead to a Release too
            // many.
            pmtTarget->pUnk = nullptr;
            return E_OUTOFMEMORY;
        }
        memcpy(pmtTarget->pbFormat, pmtSource->pbFormat, pmtSource->cbFormat);
    } else {
        pmtTarget->pbFormat = nullptr;
        pmtTarget->cbFormat = 0;
    }
    if (pmtTarget->pUnk)
        pmtTarget->pUnk->AddRef();
    return S_OK;
}

HRESULT WINAPI CreateAudioMediaType(const WAVEFORMATEX* pwfx, AM_MEDIA_TYPE* pmt, BOOL bSetFormat)
{
    CheckPointer(pwfx, E_POINTER);
    CheckPointer(pmt, E_POINTER);
    pmt->majortype = MEDIATYPE_Audio;
    // 22 is the 40 bytes of WAVEFORMATEXTENSIBLE less the 18 of WAVEFORMATEX; with fewer extra
    // bytes SubFormat could not be read.
    if (pwfx->wFormatTag == WAVE_FORMAT_EXTENSIBLE && pwfx->cbSize >= 22) {
        pmt->subtype = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(pwfx)->SubFormat;
    } else {
        // PCM, tag 1, becomes 00000001-0000-0010-8000-00AA00389B71.
        pmt->subtype = FOURCCMap(pwfx->wFormatTag);
    }
    pmt->formattype = FORMAT_WaveFormatEx;
    pmt->bFixedSizeSamples = TRUE;
    pmt->bTemporalCompression = FALSE;
    pmt->lSampleSize = pwfx->nBlockAlign;
    pmt->pUnk = nullptr;
    if (bSetFormat) {
        // cbSize is disregarded for PCM, giving 18 bytes; another tag with cbSize 32 gives 50.
        ULONG cb = pwfx->wFormatTag == WAVE_FORMAT_PCM ? sizeof(WAVEFORMATEX) : sizeof(WAVEFORMATEX) + pwfx->cbSize;
        pmt->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(cb));
        if (!pmt->pbFormat)
            return E_OUTOFMEMORY;
        memcpy(pmt->pbFormat, pwfx,
               cb < sizeof(WAVEFORMATEX) + pwfx->cbSize ? cb : sizeof(WAVEFORMATEX) + pwfx->cbSize);
        if (pwfx->wFormatTag == WAVE_FORMAT_PCM)
            reinterpret_cast<WAVEFORMATEX*>(pmt->pbFormat)->cbSize = 0;
        pmt->cbFormat = cb;
    }
    return S_OK;
}
