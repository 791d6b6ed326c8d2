// IAsyncReader sources over memory and over a file, built on the async reader classes.
#pragma once

#include <string>
#include <vector>

#include "platform/dshow/streams.h"

namespace vaz::dshow::testkit {

// Bytes in memory; Size() can report fewer bytes available than the total (a growing file).
class MemoryStream : public CAsyncStream {
public:
    MemoryStream(std::vector<BYTE> data, DWORD alignment);
    HRESULT SetPointer(LONGLONG llPos) override;
    HRESULT Read(PBYTE pbBuffer, DWORD dwBytesToRead, BOOL bAlign, LPDWORD pdwBytesRead) override;
    LONGLONG Size(LONGLONG* pSizeAvailable) override;
    DWORD Alignment() override { return m_alignment; }
    void Lock() override { m_lock.Lock(); }
    void Unlock() override { m_lock.Unlock(); }
    void SetAvailable(LONGLONG available) { m_available = available; }
    // Reads take this long each (lets a test flush while a read is running).
    void SetReadDelay(DWORD ms) { m_readDelay = ms; }
    LONG ReadCount() const { return m_reads; }

private:
    CCritSec m_lock;
    std::vector<BYTE> m_data;
    LONGLONG m_pos = 0;
    LONGLONG m_available;
    DWORD m_alignment;
    volatile DWORD m_readDelay = 0;
    volatile LONG m_reads = 0;
};

class FileStream : public CAsyncStream {
public:
    FileStream() = default;
    ~FileStream();
    HRESULT Open(const wchar_t* path);
    HRESULT SetPointer(LONGLONG llPos) override;
    HRESULT Read(PBYTE pbBuffer, DWORD dwBytesToRead, BOOL bAlign, LPDWORD pdwBytesRead) override;
    LONGLONG Size(LONGLONG* pSizeAvailable) override;
    DWORD Alignment() override { return 1; }
    void Lock() override { m_lock.Lock(); }
    void Unlock() override { m_lock.Unlock(); }

private:
    CCritSec m_lock;
    HANDLE m_file = INVALID_HANDLE_VALUE;
};

// Async source over MemoryStream with MEDIATYPE_Stream and the given subtype.
class MemoryAsyncSource : public CAsyncReader {
public:
    static MemoryAsyncSource* Create(std::vector<BYTE> data, const GUID& subtype, DWORD alignment = 1);
    MemoryStream& Stream() { return *m_stream; }

private:
    MemoryAsyncSource(MemoryStream* stream, const GUID& subtype, HRESULT* phr);
    ~MemoryAsyncSource();
    MemoryStream* m_stream;
};

// Async source over a file, loaded through IFileSourceFilter like the system's reader.
class FileAsyncSource : public CAsyncReader, public IFileSourceFilter {
public:
    static FileAsyncSource* Create();
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    // Subtype from the extension when pmt is null.
    STDMETHODIMP Load(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;

private:
    FileAsyncSource(FileStream* stream, HRESULT* phr);
    ~FileAsyncSource();
    FileStream* m_stream;
    std::wstring m_path;
};

// MEDIATYPE_Stream subtype for a file name extension (".avi" -> MEDIASUBTYPE_Avi ...); GUID_NULL if unknown.
GUID StreamSubtypeForPath(const std::wstring& path);

std::vector<BYTE> ReadWholeFile(const std::wstring& path);

}  // namespace vaz::dshow::testkit
