// Media types: the AM_MEDIA_TYPE wrapper and the free helpers.
#pragma once

#include "platform/dshow/combase.h"

// Layout-identical to AM_MEDIA_TYPE (no virtual members), so pins may cast between them.
class CMediaType : public AM_MEDIA_TYPE {
public:
    CMediaType();
    explicit CMediaType(const GUID* majortype);
    CMediaType(const AM_MEDIA_TYPE& mt, HRESULT* phr = nullptr);
    CMediaType(const CMediaType& mt, HRESULT* phr = nullptr);
    ~CMediaType();

    CMediaType& operator=(const CMediaType& mt);
    CMediaType& operator=(const AM_MEDIA_TYPE& mt);
    BOOL operator==(const CMediaType& mt) const;
    BOOL operator!=(const CMediaType& mt) const { return !(*this == mt); }

    HRESULT Set(const CMediaType& mt);
    HRESULT Set(const AM_MEDIA_TYPE& mt);
    BOOL IsValid() const { return majortype != GUID_NULL; }

    const GUID* Type() const { return &majortype; }
    void SetType(const GUID* t) { majortype = *t; }
    const GUID* Subtype() const { return &subtype; }
    void SetSubtype(const GUID* t) { subtype = *t; }
    const GUID* FormatType() const { return &formattype; }
    void SetFormatType(const GUID* t) { formattype = *t; }

    BOOL IsFixedSize() const { return bFixedSizeSamples; }
    BOOL IsTemporalCompressed() const { return bTemporalCompression; }
    ULONG GetSampleSize() const { return IsFixedSize() ? lSampleSize : 0; }
    void SetSampleSize(ULONG sz);
    void SetVariableSize() { bFixedSizeSamples = FALSE; }
    void SetTemporalCompression(BOOL b) { bTemporalCompression = b; }

    BYTE* Format() const { return pbFormat; }
    ULONG FormatLength() const { return cbFormat; }
    BOOL SetFormat(const BYTE* p, ULONG length);
    void ResetFormatBuffer();
    BYTE* AllocFormatBuffer(ULONG length);
    BYTE* ReallocFormatBuffer(ULONG length);

    void InitMediaType();
    // Fields left GUID_NULL in *ppartial match anything; a given format type also compares the block.
    BOOL MatchesPartial(const CMediaType* ppartial) const;
    BOOL IsPartiallySpecified() const;
};

void WINAPI DeleteMediaType(AM_MEDIA_TYPE* pmt);
AM_MEDIA_TYPE* WINAPI CreateMediaType(const AM_MEDIA_TYPE* pSrc);
HRESULT WINAPI CopyMediaType(AM_MEDIA_TYPE* pmtTarget, const AM_MEDIA_TYPE* pmtSource);
void WINAPI FreeMediaType(AM_MEDIA_TYPE& mt);
HRESULT WINAPI CreateAudioMediaType(const WAVEFORMATEX* pwfx, AM_MEDIA_TYPE* pmt, BOOL bSetFormat);

// GUIDs of the form XXXXXXXX-0000-0010-8000-00AA00389B71 built from a FOURCC.
class FOURCCMap : public GUID {
public:
    constexpr FOURCCMap() : FOURCCMap(DWORD(0)) {}
    constexpr explicit FOURCCMap(DWORD fourcc)
        : GUID{fourcc, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}}
    {}
    explicit FOURCCMap(const GUID* pGuid) : GUID(*pGuid) {}
    DWORD GetFOURCC() const { return Data1; }
    void SetFOURCC(DWORD fourcc) { *static_cast<GUID*>(this) = FOURCCMap(fourcc); }
    void SetFOURCC(const GUID* pGuid) { *static_cast<GUID*>(this) = *pGuid; }
};

// Names of well-known GUIDs for diagnostics; unknown GUIDs give "Unknown GUID Name".
class CGuidNameList {
public:
    const char* operator[](const GUID& guid) const;
};
extern CGuidNameList GuidNames;
