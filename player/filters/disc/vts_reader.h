#pragma once
// Plays the title of a DVD video title set from its IFO file as one MPEG-2
// program stream, mapping byte positions onto the title's VOB sectors.
#include "player/filters/disc/disc_reader.h"
#include "player/filters/disc/vob_file.h"

// {2C008D52-345F-4CEA-AD08-059A0F32E802}
inline constexpr CLSID CLSID_VTSReader = {0x2C008D52, 0x345F, 0x4CEA, {0xAD, 0x08, 0x05, 0x9A, 0x0F, 0x32, 0xE8, 0x02}};

class CVTSStream : public CAsyncStream {
public:
    bool Load(const wchar_t* path) { return m_vob.OpenIfo(path); }
    HRESULT SetPointer(LONGLONG llPos) override;
    HRESULT Read(PBYTE pbBuffer, DWORD dwBytesToRead, BOOL bAlign, LPDWORD pdwBytesRead) override;
    LONGLONG Size(LONGLONG* pSizeAvailable = nullptr) override;
    DWORD Alignment() override { return 1; }
    void Lock() override { m_lock.Lock(); }
    void Unlock() override { m_lock.Unlock(); }

private:
    CVobFile m_vob;
    int m_offset = 0;
    CCritSec m_lock;
};

class CVTSReader : private DiscStreamHolder<CVTSStream>, public CDiscReader {
public:
    CVTSReader(LPUNKNOWN pUnk, HRESULT* phr);

protected:
    bool OpenStream(const wchar_t* path, GUID* subtype) override;
};
