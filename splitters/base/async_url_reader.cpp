#include "splitters/base/async_url_reader.h"

#include <wininet.h>

#include <cwchar>

bool IsHttpAddress(LPCWSTR path)
{
    return path && _wcsnicmp(path, L"http://", 7) == 0;
}

namespace {
// Closes WinINet handles on every way out of the download.
struct NetHandle {
    HINTERNET h = nullptr;
    ~NetHandle()
    {
        if (h)
            InternetCloseHandle(h);
    }
};
// Whoever takes the handle first closes it: the worker at its end, or the
// destructor to wake a read that waits on a stalled server.
struct ConnectionCloser {
    std::atomic<HINTERNET>& handle;
    ~ConnectionCloser()
    {
        if (HINTERNET h = handle.exchange(nullptr))
            InternetCloseHandle(h);
    }
};
struct FileHandle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~FileHandle()
    {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
};

bool AppendAll(HANDLE file, const BYTE* data, DWORD count)
{
    DWORD written = 0;
    return WriteFile(file, data, count, &written, nullptr) && written == count;
}

LONGLONG AnnouncedLength(HINTERNET url)
{
    WCHAR text[32] = {};
    DWORD size = sizeof(text);
    if (!HttpQueryInfoW(url, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr))
        return 0;
    return static_cast<LONGLONG>(_wcstoui64(text, nullptr, 10));
}

// Connect, request and send step by step so the receive time-out is in
// place on the request before its connection opens.
HINTERNET OpenRequest(HINTERNET session, LPCWSTR address, NetHandle& connection)
{
    WCHAR host[256] = {}, path[2048] = {};
    URL_COMPONENTSW parts = {};
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = host;
    parts.dwHostNameLength = 256;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = 2048;
    if (!InternetCrackUrlW(address, 0, 0, &parts))
        return nullptr;
    HINTERNET connect = InternetConnectW(session, host, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 1);
    if (!connect)
        return nullptr;
    connection.h = connect;
    HINTERNET request =
        HttpOpenRequestW(connect, L"GET", path[0] ? path : L"/", nullptr, nullptr, nullptr,
                         INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RELOAD, 1);
    DWORD timeout = CAsyncUrlReader::kReceiveTimeoutMs;
    if (request)
        InternetSetOptionW(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof(timeout));
    if (request && !HttpSendRequestW(request, nullptr, 0, nullptr, 0)) {
        InternetCloseHandle(request);
        request = nullptr;
    }
    return request;
}

bool RequestRefused(HINTERNET url)
{
    DWORD status = 0, size = sizeof(status);
    if (!HttpQueryInfoW(url, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return false;
    return status >= 400;
}
}  // namespace

CAsyncUrlReader::CAsyncUrlReader(LPCWSTR url, HRESULT* phr) : CAsyncFileReader(), CAMThread(phr)
{
    if (url && OpenPath(url)) {
        // A local file of that name: read it as such.
        if (phr)
            *phr = S_OK;
        return;
    }
    m_url = url ? url : L"";
    if (Create())
        CallWorker(kStart);
    BOOL ok = !m_tempPath.IsEmpty() && OpenPath(m_tempPath);
    if (phr)
        *phr = ok ? S_OK : E_FAIL;
}

CAsyncUrlReader::~CAsyncUrlReader()
{
    // The worker closes its writer before replying; wait until it has ended.
    if (ThreadExists()) {
        m_stopping = true;
        if (HINTERNET h = m_connection.exchange(nullptr))
            InternetCloseHandle(h);
        CallWorker(kStop);
        Close();
    }
    if (!m_tempPath.IsEmpty()) {
        CloseAll();
        DeleteFileW(m_tempPath);
    }
}

STDMETHODIMP CAsyncUrlReader::Length(LONGLONG* total, LONGLONG* available)
{
    LONGLONG size = GetTotalLength();
    if (total)
        *total = m_url.IsEmpty() ? size : m_announced.load();
    if (available)
        *available = size;
    return S_OK;
}

STDMETHODIMP_(LPCWSTR) CAsyncUrlReader::GetCurrentPath()
{
    return m_tempPath.IsEmpty() ? CAsyncFileReader::GetCurrentPath() : m_tempPath.GetString();
}

DWORD CAsyncUrlReader::ThreadProc()
{
    if (GetRequest() != kStart) {
        Reply(static_cast<DWORD>(E_FAIL));
        return static_cast<DWORD>(E_FAIL);
    }
    // Every failure of Download comes before its first reply.
    if (FAILED(Download()))
        Reply(static_cast<DWORD>(E_FAIL));
    m_ended = true;
    // Wait for the stop request.
    while (GetRequest() != kStop)
        Reply(static_cast<DWORD>(E_FAIL));
    Reply(0);
    return 0;
}

HRESULT CAsyncUrlReader::Download()
{
    NetHandle session, connection;  // closed after the request (declared first, closed last)
    session.h = InternetOpenW(L"", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session.h)
        return E_FAIL;
    HINTERNET url = OpenRequest(session.h, m_url, connection);
    if (!url)
        return E_FAIL;
    m_connection = url;
    ConnectionCloser closer{m_connection};
    if (RequestRefused(url))
        return E_FAIL;
    m_announced = AnnouncedLength(url);

    WCHAR folder[MAX_PATH] = {}, name[MAX_PATH] = {};
    if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"ovr_temp", 0, name))
        return E_FAIL;
    FileHandle file;
    file.h = CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file.h == INVALID_HANDLE_VALUE) {
        DeleteFileW(name);
        return E_FAIL;
    }
    m_tempPath = name;

    BYTE block[kBlockSize];
    DWORD got = 0;
    LONGLONG received = 0;
    BOOL read = InternetReadFile(url, block, kBlockSize, &got);
    bool ok = read && AppendAll(file.h, block, got);
    received += got;
    Reply(S_OK);  // the constructor may open the file now
    bool endOfData = !ok || got == 0;

    while (!endOfData && !CheckRequest(nullptr)) {
        got = 0;
        if (!InternetReadFile(m_connection.load(), block, kBlockSize, &got)) {
            // A stalled server: look for a stop request, then wait on.
            if (GetLastError() == ERROR_INTERNET_TIMEOUT)
                continue;
            break;  // an error, or the connection closed by a stop
        }
        if (got == 0)
            break;  // end of data
        if (!AppendAll(file.h, block, got))
            break;
        received += got;
    }
    // Nothing more will come: the source is complete at what was received.
    if (!m_stopping)
        m_announced = received;
    return S_OK;
}
