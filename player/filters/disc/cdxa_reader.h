#pragma once
// Opens the .DAT files of a video CD and other RIFF "CDXA" files of whole
// 2352-byte sectors: each sector is stripped to its 2324 user-data bytes, the
// payload is offered as one byte stream with the subtype it was recognised as.
#include "player/filters/disc/disc_reader.h"

// {4D0CCD52-93EE-430C-B15B-458FFCA9E55B}
inline constexpr CLSID CLSID_CDXAReader = {
    0x4D0CCD52, 0x93EE, 0x430C, {0xB1, 0x5B, 0x45, 0x8F, 0xFC, 0xA9, 0xE5, 0x5B}};

// The CD-ROM error detection code over a byte range (reflected CRC with the
// polynomial 0x8001801B, start value 0).
DWORD CdromEdc(const BYTE* data, size_t size);

class CCDXAStream : public CAsyncStream {
public:
    static constexpr int kRawSector = 2352;
    static constexpr int kUserData = 2324;
    static constexpr int kHeader = 44;

    CCDXAStream() = default;
    ~CCDXAStream();
    bool Load(const wchar_t* path);
    const GUID& Subtype() const { return m_subtype; }
    LONGLONG DataStartSector() const { return m_dataStart; }
    // Re-reads a sector up to three times while its error code does not check.
    void SetEdcCheck(bool on) { m_edcCheck = on; }

    HRESULT SetPointer(LONGLONG llPos) override;
    HRESULT Read(PBYTE pbBuffer, DWORD dwBytesToRead, BOOL bAlign, LPDWORD pdwBytesRead) override;
    LONGLONG Size(LONGLONG* pSizeAvailable = nullptr) override;
    DWORD Alignment() override { return 1; }
    void Lock() override { m_lock.Lock(); }
    void Unlock() override { m_lock.Unlock(); }

private:
    void CloseFile();
    bool ProbeMediaSubtype();
    // Found, nothing known found (the registered patterns may still know it),
    // or refused outright (a pack start code of no MPEG kind).
    enum class SignatureProbe { Found, Unknown, Refused };
    SignatureProbe ProbeSignatures();
    bool ProbeRegisteredPatterns();
    bool MatchPattern(const std::wstring& value);
    DWORD ReadAt(LONGLONG pos, BYTE* buffer, DWORD count);

    HANDLE m_file = INVALID_HANDLE_VALUE;
    LONGLONG m_length = 0;
    LONGLONG m_pos = 0;
    LONGLONG m_dataStart = 0;
    BYTE m_sector[kRawSector] = {};
    LONGLONG m_cached = -1;
    GUID m_subtype = GUID_NULL;
    bool m_edcCheck = false;
    CCritSec m_lock;
};

class CCDXAReader : private DiscStreamHolder<CCDXAStream>, public CDiscReader {
public:
    CCDXAReader(LPUNKNOWN pUnk, HRESULT* phr);
    CCDXAStream& Stream() { return m_streamObject; }

protected:
    bool OpenStream(const wchar_t* path, GUID* subtype) override;
};
