// Reads an "http://" address: a worker downloads it into a temporary file
// that the file reader reads while the download goes on.
#pragma once

#include <atomic>

#include "platform/dshow/wxutil.h"
#include "splitters/base/async_file_reader.h"

#include <wininet.h>

// True when the path begins with "http://" in any case.
bool IsHttpAddress(LPCWSTR path);

class CAsyncUrlReader : public CAsyncFileReader, public CAMThread {
public:
    static constexpr DWORD kBlockSize = 4096;

    static constexpr DWORD kReceiveTimeoutMs = 500;  // reads wake up to see a stop request

    enum Request : DWORD { kStop = 0, kStart = 1 };

    CAsyncUrlReader(LPCWSTR url, HRESULT* phr);
    ~CAsyncUrlReader() override;

    // Total is the length the server announced (or, once the download has
    // ended, the bytes received), 0 when unknown; available is the file's size.
    STDMETHODIMP Length(LONGLONG* total, LONGLONG* available) override;
    STDMETHODIMP_(LPCWSTR) GetCurrentPath() override;

    const CStringW& TempPath() const { return m_tempPath; }
    bool DownloadEnded() const { return m_ended; }

private:
    DWORD ThreadProc() override;
    HRESULT Download();

    CStringW m_url;
    CStringW m_tempPath;
    std::atomic<LONGLONG> m_announced{0};
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_stopping{false};
    std::atomic<HINTERNET> m_connection{nullptr};
};
