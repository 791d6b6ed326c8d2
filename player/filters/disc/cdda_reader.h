/*
 * Splits the work between a stream that owns the drive and the byte position, and a filter that
 * exposes it to the graph. The filter's OpenStream loads the stream, which must succeed before
 * there is audio to read. The title and performer getters then answer from text the stream stored
 * during that load, without going back to the drive.
 */
#pragma once
// Plays one audio CD track given by its shell name (E:\Track03.cda) as a
// complete WAVE file: a 44-byte header and the raw 16-bit stereo samples read
// from the drive sector by sector. Also answers the CD-Text title and
// performer.
#include <qnetwork.h>

#include <memory>
#include <string>

#include "player/filters/disc/cd_device.h"
#include "player/filters/disc/disc_reader.h"

// {4D254D03-3EC2-490B-B7D6-85118898C5C7}
inline constexpr CLSID CLSID_CDDAReader = {
    0x4D254D03, 0x3EC2, 0x490B, {0xB7, 0xD6, 0x85, 0x11, 0x88, 0x98, 0xC5, 0xC7}};

// Drive letter and track number of a ".cda" path; false for other paths.
bool ParseCdaPath(const std::wstring& path, wchar_t* drive, int* track);

class CCDDAStream : public CAsyncStream {
public:
    // Bytes of samples per sector: 588 stereo frames of 4 bytes, 1/75 second.
    static constexpr int kRawSector = 2352;
    static constexpr int kHeader = 44;

    bool Load(const wchar_t* path);

    HRESULT SetPointer(LONGLONG llPos) override;
    HRESULT Read(PBYTE pbBuffer, DWORD dwBytesToRead, BOOL bAlign, LPDWORD pdwBytesRead) override;
    LONGLONG Size(LONGLONG* pSizeAvailable = nullptr) override;
    // Any byte position and count will do, since Read cuts partial sectors itself.
    DWORD Alignment() override { return 1; }
    // The same critical section the stream's methods take. It is re-entrant, so a thread holding
    // it may still call Read.
    void Lock() override { m_lock.Lock(); }
    void Unlock() override { m_lock.Unlock(); }

    // The text getters return references to members that the next Load clears and refills.
    const std::wstring& DiscTitle() const { return m_discTitle; }
    const std::wstring& TrackTitle() const { return m_trackTitle; }
    const std::wstring& DiscPerformer() const { return m_discPerformer; }
    const std::wstring& TrackPerformer() const { return m_trackPerformer; }
    LONGLONG FirstSector() const { return m_first; }
    // Sample bytes only; Size adds the 44 header bytes.
    LONGLONG DataLength() const { return m_dataLength; }

private:
    // Needs an open m_device and a track no greater than lastTrack, both settled by Load.
    void ReadCdText(int track, int lastTrack);

    std::unique_ptr<ICdDevice> m_device;
    // First sector of the track, counted from the start of the disc.
    LONGLONG m_first = 0;
    // One past the last sector of the track.
    LONGLONG m_last = 0;
    LONGLONG m_dataLength = 0;
    // Position in the whole WAVE file, so values below kHeader lie in the header.
    LONGLONG m_pos = 0;
    BYTE m_header[kHeader] = {};
    std::wstring m_discTitle, m_trackTitle, m_discPerformer, m_trackPerformer;
    CCritSec m_lock;
};

// The stream holder comes first among the bases so that the stream is constructed before
// CDiscReader receives its address, and destroyed after it.
class CCDDAReader : private DiscStreamHolder<CCDDAStream>, public CDiscReader, public IAMMediaContent {
public:
    CCDDAReader(LPUNKNOWN pUnk, HRESULT* phr);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IDispatch: not offered.
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAMMediaContent
    STDMETHODIMP get_AuthorName(BSTR* pbstrAuthorName) override;
    STDMETHODIMP get_Title(BSTR* pbstrTitle) override;
    // The remaining content queries have no source in the CD-Text kept here and answer E_NOTIMPL
    // without touching the argument.
    STDMETHODIMP get_Rating(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Description(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Copyright(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_BaseURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_LogoURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_LogoIconURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_WatermarkURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_MoreInfoURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_MoreInfoBannerImage(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_MoreInfoBannerURL(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_MoreInfoText(BSTR*) override { return E_NOTIMPL; }

    CCDDAStream& Stream() { return m_streamObject; }

protected:
    bool OpenStream(const wchar_t* path, GUID* subtype) override;
};
