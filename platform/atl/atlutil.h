// CUrl: splits a URL into scheme, user, password, host, port, path and
// extra information ("?query" and/or "#fragment") and puts one together.
// Escaping flags are accepted and ignored: parts are kept as written.
#pragma once

#include "platform/atl/atlstr.h"

enum ATL_URL_SCHEME {
    ATL_URL_SCHEME_UNKNOWN = -1,
    ATL_URL_SCHEME_FTP = 0,
    ATL_URL_SCHEME_GOPHER = 1,
    ATL_URL_SCHEME_HTTP = 2,
    ATL_URL_SCHEME_HTTPS = 3,
    ATL_URL_SCHEME_FILE = 4,
    ATL_URL_SCHEME_NEWS = 5,
    ATL_URL_SCHEME_MAILTO = 6,
    ATL_URL_SCHEME_SOCKS = 7,
};

using ATL_URL_PORT = WORD;
constexpr ATL_URL_PORT ATL_URL_INVALID_PORT_NUMBER = 0;
constexpr ATL_URL_PORT ATL_URL_DEFAULT_FTP_PORT = 21;
constexpr ATL_URL_PORT ATL_URL_DEFAULT_GOPHER_PORT = 70;
constexpr ATL_URL_PORT ATL_URL_DEFAULT_HTTP_PORT = 80;
constexpr ATL_URL_PORT ATL_URL_DEFAULT_HTTPS_PORT = 443;
constexpr ATL_URL_PORT ATL_URL_DEFAULT_SOCKS_PORT = 1080;

class CUrl {
public:
    CUrl() = default;

    // FALSE (and a cleared object) when the text has no scheme or a bad port.
    // Without a port the scheme's default port is used (0 when it has none).
    BOOL CrackUrl(LPCTSTR lpszUrl, DWORD dwFlags = 0);
    // Writes the URL; FALSE with the needed length (without terminator) in
    // *pdwMaxLength when it does not fit.
    BOOL CreateUrl(LPTSTR lpszUrl, DWORD* pdwMaxLength, DWORD dwFlags = 0) const;
    DWORD GetUrlLength() const { return static_cast<DWORD>(Compose_().GetLength()); }
    void Clear() { *this = CUrl(); }

    ATL_URL_SCHEME GetScheme() const { return m_nScheme; }
    LPCTSTR GetSchemeName() const { return m_strScheme; }
    DWORD GetSchemeNameLength() const { return m_strScheme.GetLength(); }
    LPCTSTR GetHostName() const { return m_strHostName; }
    DWORD GetHostNameLength() const { return m_strHostName.GetLength(); }
    ATL_URL_PORT GetPortNumber() const { return m_nPortNumber; }
    LPCTSTR GetUserName() const { return m_strUserName; }
    DWORD GetUserNameLength() const { return m_strUserName.GetLength(); }
    LPCTSTR GetPassword() const { return m_strPassword; }
    DWORD GetPasswordLength() const { return m_strPassword.GetLength(); }
    LPCTSTR GetUrlPath() const { return m_strUrlPath; }
    DWORD GetUrlPathLength() const { return m_strUrlPath.GetLength(); }
    LPCTSTR GetExtraInfo() const { return m_strExtraInfo; }
    DWORD GetExtraInfoLength() const { return m_strExtraInfo.GetLength(); }

    BOOL SetScheme(ATL_URL_SCHEME nScheme);
    BOOL SetSchemeName(LPCTSTR lpszSchm);
    BOOL SetHostName(LPCTSTR s)
    {
        m_strHostName = s;
        return TRUE;
    }
    BOOL SetPortNumber(ATL_URL_PORT n)
    {
        m_nPortNumber = n;
        return TRUE;
    }
    BOOL SetUserName(LPCTSTR s)
    {
        m_strUserName = s;
        return TRUE;
    }
    BOOL SetPassword(LPCTSTR s)
    {
        m_strPassword = s;
        return TRUE;
    }
    BOOL SetUrlPath(LPCTSTR s)
    {
        m_strUrlPath = s;
        return TRUE;
    }
    BOOL SetExtraInfo(LPCTSTR s)
    {
        m_strExtraInfo = s;
        return TRUE;
    }

    static ATL_URL_PORT DefaultPort(ATL_URL_SCHEME nScheme);

private:
    CString Compose_() const;

    ATL_URL_SCHEME m_nScheme = ATL_URL_SCHEME_UNKNOWN;
    ATL_URL_PORT m_nPortNumber = ATL_URL_INVALID_PORT_NUMBER;
    bool m_bAuthority = true;  // "//" after the scheme
    CString m_strScheme, m_strHostName, m_strUserName, m_strPassword, m_strUrlPath, m_strExtraInfo;
};
