#pragma once
// Internet sessions over WinINet: a session opens URLs (CHttpFile for HTTP)
// or HTTP connections whose requests are sent explicitly. Failures of WinINet
// calls raise CInternetException* carrying the WinINet error code.
#include "platform/mfcwin/afxwin.h"

#include <wininet.h>

#define PRE_CONFIG_INTERNET_ACCESS INTERNET_OPEN_TYPE_PRECONFIG
#define LOCAL_INTERNET_ACCESS INTERNET_OPEN_TYPE_DIRECT
#define CERN_PROXY_INTERNET_ACCESS INTERNET_OPEN_TYPE_PROXY

class CInternetException : public CException {
    DECLARE_DYNAMIC(CInternetException)

public:
    explicit CInternetException(DWORD dwError) : m_dwError(dwError) {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
    using CException::GetErrorMessage;
    DWORD_PTR m_dwContext = 0;
    DWORD m_dwError;
};

// dwError 0 takes the calling thread's last error.
[[noreturn]] void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError = 0);

class CHttpConnection;
class CInternetSession;

// A WinINet data handle read as a file. It hides CFile::m_hFile on purpose:
// the handle is an HINTERNET, never a file handle.
class CInternetFile : public CStdioFile {
    DECLARE_DYNAMIC(CInternetFile)

public:
    CInternetFile(HINTERNET hFile, HINTERNET hSession, LPCTSTR pstrFileName, LPCTSTR pstrServer, DWORD_PTR dwContext,
                  BOOL bReadMode);
    ~CInternetFile() override;
    operator HINTERNET() const { return m_hFile; }

    UINT Read(void* lpBuf, UINT nCount) override;  // throws CInternetException*
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOffset, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override;  // bytes available now
    void Flush() override {}
    void Close() override;
    void Abort() override;
    BOOL ReadString(CString& rString) override;
    LPTSTR ReadString(LPTSTR pstr, UINT nMax) override;
    void WriteString(LPCTSTR pstr) override;
    BOOL SetOption(DWORD dwOption, DWORD dwValue, DWORD dwFlags = 0);
    BOOL QueryOption(DWORD dwOption, DWORD& dwValue) const;
    CString GetFileURL() const;

    HINTERNET m_hFile;

protected:
    HINTERNET m_hSession;
    CString m_strObject;
    CString m_strServer;
    DWORD_PTR m_dwContext;
    ULONGLONG m_nPosition = 0;
    BOOL m_bReadMode;
};

class CHttpFile : public CInternetFile {
    DECLARE_DYNAMIC(CHttpFile)

public:
    CHttpFile(HINTERNET hFile, HINTERNET hSession, LPCTSTR pstrObject, LPCTSTR pstrServer, LPCTSTR pstrVerb,
              DWORD_PTR dwContext);

    BOOL AddRequestHeaders(LPCTSTR pstrHeaders, DWORD dwFlags = HTTP_ADDREQ_FLAG_ADD_IF_NEW, int dwHeadersLen = -1);
    // Throw CInternetException* on failure.
    BOOL SendRequest(LPCTSTR pstrHeaders = nullptr, DWORD dwHeadersLen = 0, LPVOID lpOptional = nullptr,
                     DWORD dwOptionalLen = 0);
    BOOL SendRequest(const CString& strHeaders, LPVOID lpOptional = nullptr, DWORD dwOptionalLen = 0);
    BOOL SendRequestEx(DWORD dwTotalLen, DWORD dwFlags = HSR_INITIATE, DWORD_PTR dwContext = 1);
    BOOL EndRequest(DWORD dwFlags = 0, LPINTERNET_BUFFERSW lpBuffIn = nullptr, DWORD_PTR dwContext = 1);

    BOOL QueryInfo(DWORD dwInfoLevel, LPVOID lpvBuffer, LPDWORD lpdwBufferLength, LPDWORD lpdwIndex = nullptr) const;
    BOOL QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD lpdwIndex = nullptr) const;
    BOOL QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD lpdwIndex = nullptr) const;
    BOOL QueryInfoStatusCode(DWORD& dwStatusCode) const;
    CString GetVerb() const { return m_strVerb; }
    CString GetObject() const { return m_strObject; }

protected:
    CString m_strVerb;
};

class CInternetConnection : public CObject {
    DECLARE_DYNAMIC(CInternetConnection)

public:
    CInternetConnection(CInternetSession* pSession, LPCTSTR pstrServer, INTERNET_PORT nPort, DWORD_PTR dwContext);
    ~CInternetConnection() override;
    operator HINTERNET() const { return m_hConnection; }
    CInternetSession* GetSession() const { return m_pSession; }
    CString GetServerName() const { return m_strServerName; }
    DWORD_PTR GetContext() const { return m_dwContext; }
    BOOL SetOption(DWORD dwOption, DWORD dwValue, DWORD dwFlags = 0);
    virtual void Close();

protected:
    HINTERNET m_hConnection = nullptr;
    CInternetSession* m_pSession;
    CString m_strServerName;
    INTERNET_PORT m_nPort;
    DWORD_PTR m_dwContext;
};

class CHttpConnection : public CInternetConnection {
    DECLARE_DYNAMIC(CHttpConnection)

public:
    enum {
        HTTP_VERB_MIN = 0,
        HTTP_VERB_POST = 0,
        HTTP_VERB_GET = 1,
        HTTP_VERB_HEAD = 2,
        HTTP_VERB_PUT = 3,
        HTTP_VERB_LINK = 4,
        HTTP_VERB_DELETE = 5,
        HTTP_VERB_UNLINK = 6,
        HTTP_VERB_MAX = 6
    };

    CHttpConnection(CInternetSession* pSession, LPCTSTR pstrServer, DWORD dwFlags, INTERNET_PORT nPort,
                    LPCTSTR pstrUserName, LPCTSTR pstrPassword, DWORD_PTR dwContext);

    CHttpFile* OpenRequest(LPCTSTR pstrVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer = nullptr,
                           DWORD_PTR dwContext = 1, LPCTSTR* ppstrAcceptTypes = nullptr, LPCTSTR pstrVersion = nullptr,
                           DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);
    CHttpFile* OpenRequest(int nVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer = nullptr, DWORD_PTR dwContext = 1,
                           LPCTSTR* ppstrAcceptTypes = nullptr, LPCTSTR pstrVersion = nullptr,
                           DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);
};

class CInternetSession : public CObject {
    DECLARE_DYNAMIC(CInternetSession)

public:
    explicit CInternetSession(LPCTSTR pstrAgent = nullptr, DWORD_PTR dwContext = 1,
                              DWORD dwAccessType = PRE_CONFIG_INTERNET_ACCESS, LPCTSTR pstrProxyName = nullptr,
                              LPCTSTR pstrProxyBypass = nullptr, DWORD dwFlags = 0);
    ~CInternetSession() override;
    operator HINTERNET() const { return m_hSession; }
    DWORD_PTR GetContext() const { return m_dwContext; }
    virtual void Close();

    BOOL SetOption(DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength, DWORD dwFlags = 0);
    BOOL SetOption(DWORD dwOption, DWORD dwValue, DWORD dwFlags = 0);
    BOOL QueryOption(DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufLen) const;
    BOOL QueryOption(DWORD dwOption, DWORD& dwValue) const;

    // HTTP and HTTPS addresses give a CHttpFile (already sent); the caller deletes it.
    CStdioFile* OpenURL(LPCTSTR pstrURL, DWORD_PTR dwContext = 1, DWORD dwFlags = INTERNET_FLAG_TRANSFER_ASCII,
                        LPCTSTR pstrHeaders = nullptr, DWORD dwHeadersLength = 0);
    CHttpConnection* GetHttpConnection(LPCTSTR pstrServer, INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                                       LPCTSTR pstrUserName = nullptr, LPCTSTR pstrPassword = nullptr);
    CHttpConnection* GetHttpConnection(LPCTSTR pstrServer, DWORD dwFlags,
                                       INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                                       LPCTSTR pstrUserName = nullptr, LPCTSTR pstrPassword = nullptr);

protected:
    HINTERNET m_hSession = nullptr;
    DWORD_PTR m_dwContext;
};
