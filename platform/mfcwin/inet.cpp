// Internet sessions, connections and files over WinINet.
#include "platform/mfcwin/afxinet.h"

IMPLEMENT_DYNAMIC(CInternetException, CException)
IMPLEMENT_DYNAMIC(CInternetFile, CStdioFile)
IMPLEMENT_DYNAMIC(CHttpFile, CInternetFile)
IMPLEMENT_DYNAMIC(CInternetConnection, CObject)
IMPLEMENT_DYNAMIC(CHttpConnection, CInternetConnection)
IMPLEMENT_DYNAMIC(CInternetSession, CObject)

void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError)
{
    // Zero means the last Win32 error is wanted, so call this straight after the failing function,
    // before anything else can change that value.
    if (dwError == 0)
        dwError = ::GetLastError();
    // Thrown as a pointer to a heap object, so the handler that ends the exception has to delete
    // it.
    auto* e = new CInternetException(dwError);
    e->m_dwContext = dwContext;
    throw e;
}

BOOL CInternetException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return FALSE;
    // WinINet keeps the texts for its own error codes in its DLL, so that module is searched first
    // and the system table second.
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                               ::GetModuleHandleW(L"wininet.dll"), m_dwError, 0, lpszError, nMaxError, nullptr);
    if (n == 0) {
        _snwprintf(lpszError, nMaxError, L"Internet error %lu", static_cast<unsigned long>(m_dwError));
        // _snwprintf writes no terminator when the text fills the buffer, so the last element is
        // set by hand.
        lpszError[nMaxError - 1] = 0;
    }
    return TRUE;
}

// ---- files
CInternetFile::CInternetFile(HINTERNET hFile, HINTERNET hSession, LPCTSTR pstrFileName, LPCTSTR pstrServer,
                             DWORD_PTR dwContext, BOOL bReadMode)
    : m_hFile(hFile), m_hSession(hSession), m_strObject(pstrFileName), m_strServer(pstrServer), m_dwContext(dwContext),
      m_bReadMode(bReadMode)
{
    m_strFileName = pstrFileName;
}

CInternetFile::~CInternetFile()
{
    // Only the file handle is closed. The session handle passed to the constructor belongs to the
    // session object.
    if (m_hFile)
        ::InternetCloseHandle(m_hFile);
    m_hFile = nullptr;
}

UINT CInternetFile::Read(void* lpBuf, UINT nCount)
{
    // Fill the whole request unless the data ends: WinINet may answer in pieces.
    auto* out = static_cast<BYTE*>(lpBuf);
    UINT total = 0;
    while (total < nCount) {
        DWORD got = 0;
        // Each pass asks for what is still missing: if 100 bytes are wanted and 60 arrive, the
        // next call requests 40 at offset 60.
        if (!::InternetReadFile(m_hFile, out + total, nCount - total, &got))
            AfxThrowInternetException(m_dwContext);
        // Success with zero bytes is how WinINet reports the end of the data. Read then returns
        // fewer bytes than asked for, possibly 0, and does not throw.
        if (got == 0)
            break;
        total += got;
    }
    m_nPosition += total;
    return total;
}

void CInternetFile::Write(const void* lpBuf, UINT nCount)
{
    auto* in = static_cast<const BYTE*>(lpBuf);
    UINT total = 0;
    while (total < nCount) {
        DWORD put = 0;
        if (!::InternetWriteFile(m_hFile, in + total, nCount - total, &put) || put == 0)
            AfxThrowInternetException(m_dwContext);
        total += put;
    }
    m_nPosition += total;
}

ULONGLONG CInternetFile::Seek(LONGLONG lOffset, UINT nFrom)
{
    // Any nFrom other than begin or current is treated as a seek from the end.
    DWORD method = nFrom == begin ? FILE_BEGIN : nFrom == current ? FILE_CURRENT : FILE_END;
    LONG high = static_cast<LONG>(lOffset >> 32);
    DWORD pos = ::InternetSetFilePointer(m_hFile, static_cast<LONG>(lOffset), high ? &high : nullptr, method, 0);
    if (pos == INVALID_SET_FILE_POINTER)
        AfxThrowInternetException(m_dwContext);
    m_nPosition = pos;
    return pos;
}

ULONGLONG CInternetFile::GetLength() const
{
    // This is the amount WinINet can deliver at the moment, so it changes as data arrives and is
    // read.
    DWORD available = 0;
    if (!::InternetQueryDataAvailable(m_hFile, &available, 0, 0))
        AfxThrowInternetException(m_dwContext);
    return available;
}

void CInternetFile::Close()
{
    if (m_hFile) {
        ::InternetCloseHandle(m_hFile);
        // Cleared so that a second Close, or the destructor, does not close the handle again.
        m_hFile = nullptr;
    }
}

void CInternetFile::Abort()
{
    Close();
}

BOOL CInternetFile::ReadString(CString& rString)
{
    // Lines are narrow text in the ANSI code page; the LF (and a CR before it) is dropped.
    CStringA line;
    // Tells an empty line from the end of the data: a lone LF gives TRUE with an empty string,
    // while no byte at all gives FALSE.
    bool any = false;
    char ch = 0;
    // Reading one byte at a time consumes nothing beyond the LF, so a following Read continues
    // exactly at the next line.
    while (Read(&ch, 1) == 1) {
        any = true;
        if (ch == '\n')
            break;
        line += ch;
    }
    if (!any) {
        rString.Empty();
        return FALSE;
    }
    // Only one CR directly before the end is removed: "abc\r\n" becomes "abc". A last line without
    // LF is returned too.
    if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
        line = line.Left(line.GetLength() - 1);
    rString = CString(line);
    return TRUE;
}

// Works like fgets and keeps the LF, unlike the CString overload. Null is returned at the end of
// the data, and also when nMax is 1, since there is no room for a character.
LPTSTR CInternetFile::ReadString(LPTSTR pstr, UINT nMax)
{
    if (!pstr || nMax == 0)
        return nullptr;
    CStringA line;
    char ch = 0;
    // The space test comes first, so no byte is read and then lost. With nMax 4, "abcdef" is
    // returned as "abc" and then "def".
    while (static_cast<UINT>(line.GetLength()) + 1 < nMax && Read(&ch, 1) == 1) {
        line += ch;
        if (ch == '\n')
            break;
    }
    if (line.IsEmpty())
        return nullptr;
    CString wide(line);
    wcsncpy(pstr, wide, nMax - 1);
    // wcsncpy adds no terminator when the text is at least nMax - 1 characters long, so one is
    // always stored.
    pstr[nMax - 1] = 0;
    return pstr;
}

void CInternetFile::WriteString(LPCTSTR pstr)
{
    // Converts to the ANSI code page, matching what ReadString expects. Characters missing from
    // that page are replaced, and no line end is added.
    CStringA text(pstr);
    Write(text.GetString(), static_cast<UINT>(text.GetLength()));
}

BOOL CInternetFile::SetOption(DWORD dwOption, DWORD dwValue, DWORD)
{
    return ::InternetSetOptionW(m_hFile, dwOption, &dwValue, sizeof(dwValue));
}

BOOL CInternetFile::QueryOption(DWORD dwOption, DWORD& dwValue) const
{
    DWORD size = sizeof(dwValue);
    return ::InternetQueryOptionW(m_hFile, dwOption, &dwValue, &size);
}

CString CInternetFile::GetFileURL() const
{
    CString url;
    // The first query has no buffer and serves only to learn the size in bytes.
    DWORD size = 0;
    ::InternetQueryOptionW(m_hFile, INTERNET_OPTION_URL, nullptr, &size);
    if (size == 0)
        return url;
    // Turns bytes into characters with one to spare: 60 bytes give 30 + 1 = 31. ReleaseBuffer
    // later trims the string at its terminator.
    DWORD chars = size / sizeof(wchar_t) + 1;
    if (::InternetQueryOptionW(m_hFile, INTERNET_OPTION_URL, url.GetBufferSetLength(static_cast<int>(chars)), &size))
        url.ReleaseBuffer();
    else
        url.Empty();
    return url;
}

CHttpFile::CHttpFile(HINTERNET hFile, HINTERNET hSession, LPCTSTR pstrObject, LPCTSTR pstrServer, LPCTSTR pstrVerb,
                     DWORD_PTR dwContext)
    : CInternetFile(hFile, hSession, pstrObject, pstrServer, dwContext, TRUE), m_strVerb(pstrVerb)
{}

BOOL CHttpFile::AddRequestHeaders(LPCTSTR pstrHeaders, DWORD dwFlags, int dwHeadersLen)
{
    return ::HttpAddRequestHeadersW(m_hFile, pstrHeaders, static_cast<DWORD>(dwHeadersLen), dwFlags);
}

BOOL CHttpFile::SendRequest(LPCTSTR pstrHeaders, DWORD dwHeadersLen, LPVOID lpOptional, DWORD dwOptionalLen)
{
    // A length of 0 with headers present means they end in a null, so they are measured here.
    // Lengths count characters, not bytes.
    if (pstrHeaders && dwHeadersLen == 0)
        dwHeadersLen = static_cast<DWORD>(wcslen(pstrHeaders));
    if (!::HttpSendRequestW(m_hFile, pstrHeaders, dwHeadersLen, lpOptional, dwOptionalLen))
        AfxThrowInternetException(m_dwContext);
    return TRUE;
}

BOOL CHttpFile::SendRequest(const CString& strHeaders, LPVOID lpOptional, DWORD dwOptionalLen)
{
    return SendRequest(strHeaders.GetString(), static_cast<DWORD>(strHeaders.GetLength()), lpOptional, dwOptionalLen);
}

// Starts a request whose body is sent in pieces. dwTotalLen announces the body size in bytes; the
// caller then passes the data to Write and finishes with EndRequest before reading the reply.
BOOL CHttpFile::SendRequestEx(DWORD dwTotalLen, DWORD dwFlags, DWORD_PTR dwContext)
{
    INTERNET_BUFFERSW buffers{};
    buffers.dwStructSize = sizeof(buffers);
    buffers.dwBufferTotal = dwTotalLen;
    if (!::HttpSendRequestExW(m_hFile, &buffers, nullptr, dwFlags, dwContext))
        AfxThrowInternetException(m_dwContext);
    return TRUE;
}

BOOL CHttpFile::EndRequest(DWORD dwFlags, LPINTERNET_BUFFERSW lpBuffIn, DWORD_PTR dwContext)
{
    if (!::HttpEndRequestW(m_hFile, lpBuffIn, dwFlags, dwContext))
        AfxThrowInternetException(m_dwContext);
    return TRUE;
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, LPVOID lpvBuffer, LPDWORD lpdwBufferLength, LPDWORD lpdwIndex) const
{
    return ::HttpQueryInfoW(m_hFile, dwInfoLevel, lpvBuffer, lpdwBufferLength, lpdwIndex);
}

// Fetches a header of unknown length in two calls, one for the size and one for the text. str is
// empty whenever FALSE is returned.
BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD lpdwIndex) const
{
    str.Empty();
    DWORD size = 0;
    DWORD index = lpdwIndex ? *lpdwIndex : 0;
    // Failure with ERROR_INSUFFICIENT_BUFFER is the expected outcome here, since no buffer is
    // given. Any other error, such as a missing header, ends the query.
    if (::HttpQueryInfoW(m_hFile, dwInfoLevel, nullptr, &size, &index) || ::GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return FALSE;
    int chars = static_cast<int>(size / sizeof(wchar_t)) + 1;
    // The first query may have advanced the index, so it is reset; otherwise the second would
    // fetch the next header of the same name.
    index = lpdwIndex ? *lpdwIndex : 0;
    if (!::HttpQueryInfoW(m_hFile, dwInfoLevel, str.GetBufferSetLength(chars), &size, &index)) {
        str.Empty();
        return FALSE;
    }
    // On success size no longer counts the terminator. For "text/html" the first call reports 20
    // bytes and the second 18, which gives a length of 9.
    str.ReleaseBuffer(static_cast<int>(size / sizeof(wchar_t)));
    // The caller's index is updated only on success, so repeated calls can step through headers
    // that occur more than once.
    if (lpdwIndex)
        *lpdwIndex = index;
    return TRUE;
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD lpdwIndex) const
{
    DWORD size = sizeof(dwResult);
    // The flag makes WinINet convert the header text to a number, so this fails for headers that
    // are not numeric.
    return ::HttpQueryInfoW(m_hFile, dwInfoLevel | HTTP_QUERY_FLAG_NUMBER, &dwResult, &size, lpdwIndex);
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& dwStatusCode) const
{
    // Cleared first so that a failed query leaves 0, which is no valid HTTP status.
    dwStatusCode = 0;
    return QueryInfo(HTTP_QUERY_STATUS_CODE, dwStatusCode);
}

// ---- connections
CInternetConnection::CInternetConnection(CInternetSession* pSession, LPCTSTR pstrServer, INTERNET_PORT nPort,
                                         DWORD_PTR dwContext)
    : m_pSession(pSession), m_strServerName(pstrServer), m_nPort(nPort), m_dwContext(dwContext)
{}

CInternetConnection::~CInternetConnection()
{
    // Close is harmless when the handle is null, so closing explicitly beforehand is allowed.
    Close();
}

void CInternetConnection::Close()
{
    if (m_hConnection) {
        ::InternetCloseHandle(m_hConnection);
        m_hConnection = nullptr;
    }
}

BOOL CInternetConnection::SetOption(DWORD dwOption, DWORD dwValue, DWORD)
{
    return ::InternetSetOptionW(m_hConnection, dwOption, &dwValue, sizeof(dwValue));
}

CHttpConnection::CHttpConnection(CInternetSession* pSession, LPCTSTR pstrServer, DWORD dwFlags, INTERNET_PORT nPort,
                                 LPCTSTR pstrUserName, LPCTSTR pstrPassword, DWORD_PTR dwContext)
    : CInternetConnection(pSession, pstrServer, nPort, dwContext)
{
    // For HTTP this only prepares a handle; the server is contacted when a request is sent. An
    // unreachable host therefore shows up in SendRequest and not here.
    m_hConnection = ::InternetConnectW(*pSession, pstrServer, nPort, pstrUserName, pstrPassword, INTERNET_SERVICE_HTTP,
                                       dwFlags, dwContext);
    if (!m_hConnection)
        AfxThrowInternetException(dwContext);
}

CHttpFile* CHttpConnection::OpenRequest(LPCTSTR pstrVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer,
                                        DWORD_PTR dwContext, LPCTSTR* ppstrAcceptTypes, LPCTSTR pstrVersion,
                                        DWORD dwFlags)
{
    // Creates the request without sending it. Headers can still be added to the returned file
    // before SendRequest is called.
    HINTERNET hRequest = ::HttpOpenRequestW(m_hConnection, pstrVerb, pstrObjectName, pstrVersion, pstrReferer,
                                            ppstrAcceptTypes, dwFlags, dwContext);
    if (!hRequest)
        AfxThrowInternetException(dwContext);
    // The caller owns the returned object and must delete it. The session is reached through
    // m_pSession, so it has to outlive this connection.
    return new CHttpFile(hRequest, *m_pSession, pstrObjectName, m_strServerName, pstrVerb ? pstrVerb : L"GET",
                         dwContext);
}

CHttpFile* CHttpConnection::OpenRequest(int nVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer, DWORD_PTR dwContext,
                                        LPCTSTR* ppstrAcceptTypes, LPCTSTR pstrVersion, DWORD dwFlags)
{
    // Indexed directly by nVerb, so the order must match the HTTP_VERB constants: 0 is POST, 1 is
    // GET.
    static const LPCTSTR verbs[] = {L"POST", L"GET", L"HEAD", L"PUT", L"LINK", L"DELETE", L"UNLINK"};
    // Keeps the index inside the table. The error code is given explicitly because no Win32 call
    // has failed that could supply one.
    if (nVerb < HTTP_VERB_MIN || nVerb > HTTP_VERB_MAX)
        AfxThrowInternetException(dwContext, ERROR_INVALID_PARAMETER);
    return OpenRequest(verbs[nVerb], pstrObjectName, pstrReferer, dwContext, ppstrAcceptTypes, pstrVersion, dwFlags);
}

// ---- sessions
CInternetSession::CInternetSession(LPCTSTR pstrAgent, DWORD_PTR dwContext, DWORD dwAccessType, LPCTSTR pstrProxyName,
                                   LPCTSTR pstrProxyBypass, DWORD dwFlags)
    : m_dwContext(dwContext)
{
    // A null agent falls back to the application name, which servers then see as the user agent.
    CString agent(pstrAgent ? pstrAgent : AfxGetAppName());
    m_hSession = ::InternetOpenW(agent, dwAccessType, pstrProxyName, pstrProxyBypass, dwFlags);
    if (!m_hSession)
        AfxThrowInternetException(dwContext);
}

CInternetSession::~CInternetSession()
{
    Close();
}

void CInternetSession::Close()
{
    if (m_hSession) {
        ::InternetCloseHandle(m_hSession);
        // Cleared so that the destructor can call Close again after an explicit close. Files and
        // connections opened from this session should be finished before it.
        m_hSession = nullptr;
    }
}

BOOL CInternetSession::SetOption(DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength, DWORD)
{
    return ::InternetSetOptionW(m_hSession, dwOption, lpBuffer, dwBufferLength);
}

BOOL CInternetSession::SetOption(DWORD dwOption, DWORD dwValue, DWORD dwFlags)
{
    return SetOption(dwOption, &dwValue, sizeof(dwValue), dwFlags);
}

BOOL CInternetSession::QueryOption(DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufLen) const
{
    return ::InternetQueryOptionW(m_hSession, dwOption, lpBuffer, lpdwBufLen);
}

BOOL CInternetSession::QueryOption(DWORD dwOption, DWORD& dwValue) const
{
    // Tells WinINet how much room there is, so an option larger than a DWORD fails instead of
    // overrunning dwValue.
    DWORD size = sizeof(dwValue);
    return QueryOption(dwOption, &dwValue, &size);
}

// Opens a URL in one step without a connection object. The caller owns the returned file and must
// delete it.
CStdioFile* CInternetSession::OpenURL(LPCTSTR pstrURL, DWORD_PTR dwContext, DWORD dwFlags, LPCTSTR pstrHeaders,
                                      DWORD dwHeadersLength)
{
    if (pstrHeaders && dwHeadersLength == 0)
        dwHeadersLength = static_cast<DWORD>(wcslen(pstrHeaders));
    wchar_t host[INTERNET_MAX_HOST_NAME_LENGTH] = {};
    wchar_t path[INTERNET_MAX_URL_LENGTH] = {};
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof(parts);
    // Supplying buffers makes InternetCrackUrl copy the host and path as separate terminated
    // strings. With null pointers and nonzero lengths it would only point into pstrURL.
    parts.lpszHostName = host;
    parts.dwHostNameLength = INTERNET_MAX_HOST_NAME_LENGTH;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = INTERNET_MAX_URL_LENGTH;
    // Done before anything is opened, so a malformed URL throws while there is no file handle to
    // clean up.
    if (!::InternetCrackUrlW(pstrURL, 0, 0, &parts))
        AfxThrowInternetException(dwContext);
    HINTERNET hFile = ::InternetOpenUrlW(m_hSession, pstrURL, pstrHeaders, dwHeadersLength, dwFlags, dwContext);
    if (!hFile)
        AfxThrowInternetException(dwContext);
    // For HTTP the GET has already been sent by InternetOpenUrl, so the file is ready for Read and
    // QueryInfo with no SendRequest. Other schemes get the plain file class, which has no header
    // queries.
    if (parts.nScheme == INTERNET_SCHEME_HTTP || parts.nScheme == INTERNET_SCHEME_HTTPS)
        return new CHttpFile(hFile, m_hSession, path, host, L"GET", dwContext);
    return new CInternetFile(hFile, m_hSession, path, host, dwContext, TRUE);
}

CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR pstrServer, INTERNET_PORT nPort, LPCTSTR pstrUserName,
                                                     LPCTSTR pstrPassword)
{
    // Passes 0 for the flags; the overload below lets the caller choose them. Both use the
    // session's context value, and the caller deletes the connection.
    return new CHttpConnection(this, pstrServer, 0, nPort, pstrUserName, pstrPassword, m_dwContext);
}

CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR pstrServer, DWORD dwFlags, INTERNET_PORT nPort,
                                                     LPCTSTR pstrUserName, LPCTSTR pstrPassword)
{
    return new CHttpConnection(this, pstrServer, dwFlags, nPort, pstrUserName, pstrPassword, m_dwContext);
}
