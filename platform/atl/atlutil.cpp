/*
 * Splits URL text into its parts and joins them again, with one scheme table supplying names and
 * default ports for both directions. Cracking fills a local object and assigns it to the target
 * only at the end, so a rejected URL leaves the target cleared. Composing leaves out a port that
 * equals the scheme's default, so a rebuilt URL can be shorter than the one that was cracked.
 */
#include "platform/atl/atlutil.h"

#include <cwctype>

namespace {

struct SchemeName {
    ATL_URL_SCHEME scheme;
    const wchar_t* name;
    ATL_URL_PORT port;
};
constexpr SchemeName kSchemes[] = {
    {ATL_URL_SCHEME_FTP, L"ftp", ATL_URL_DEFAULT_FTP_PORT},
    {ATL_URL_SCHEME_GOPHER, L"gopher", ATL_URL_DEFAULT_GOPHER_PORT},
    {ATL_URL_SCHEME_HTTP, L"http", ATL_URL_DEFAULT_HTTP_PORT},
    {ATL_URL_SCHEME_HTTPS, L"https", ATL_URL_DEFAULT_HTTPS_PORT},
    {ATL_URL_SCHEME_FILE, L"file", ATL_URL_INVALID_PORT_NUMBER},
    {ATL_URL_SCHEME_NEWS, L"news", ATL_URL_INVALID_PORT_NUMBER},
    {ATL_URL_SCHEME_MAILTO, L"mailto", ATL_URL_INVALID_PORT_NUMBER},
    {ATL_URL_SCHEME_SOCKS, L"socks", ATL_URL_DEFAULT_SOCKS_PORT},
};

ATL_URL_SCHEME SchemeOf(const CString& name)
{
    for (auto& s : kSchemes)
        if (name.CompareNoCase(s.name) == 0)
            return s.scheme;
    return ATL_URL_SCHEME_UNKNOWN;
}

}  // namespace

ATL_URL_PORT CUrl::DefaultPort(ATL_URL_SCHEME nScheme)
{
    for (auto& s : kSchemes)
        if (s.scheme == nScheme)
            return s.port;
    return ATL_URL_INVALID_PORT_NUMBER;
}

// Stores the table's lower-case name and leaves the port as it was, so a caller that switches
// scheme must set the port too.
BOOL CUrl::SetScheme(ATL_URL_SCHEME nScheme)
{
    for (auto& s : kSchemes) {
        if (s.scheme == nScheme) {
            m_nScheme = nScheme;
            m_strScheme = s.name;
            return TRUE;
        }
    }
    return FALSE;
}

// An unlisted name such as "mms" is kept as written and still succeeds, with the scheme set to
// unknown; only an empty name gives FALSE.
BOOL CUrl::SetSchemeName(LPCTSTR lpszSchm)
{
    m_strScheme = lpszSchm;
    m_nScheme = SchemeOf(m_strScheme);
    return !m_strScheme.IsEmpty();
}

BOOL CUrl::CrackUrl(LPCTSTR lpszUrl, DWORD dwFlags)
{
    Clear();
    const CString url(lpszUrl);
    int colon = url.Find(L':');
    // Rejects both a missing colon (-1) and an empty scheme (0).
    if (colon <= 0)
        return FALSE;
    for (int i = 0; i < colon; ++i) {
        wchar_t c = url[i];
        if (!iswalnum(c) && c != L'+' && c != L'-' && c != L'.')
            return FALSE;
    }
    CUrl out;
    out.SetSchemeName(url.Left(colon));

    int at = colon + 1;
    out.m_bAuthority = url.Mid(at, 2) == L"//";
    if (out.m_bAuthority) {
        at += 2;
        int end = at;
        while (end < url.GetLength() && !wcschr(L"/?#", url[end]))
            ++end;
        CString authority = url.Mid(at, end - at);
        at = end;

        // The last '@' ends the user part, so an earlier one stays within the user name or
        // password.
        int userEnd = authority.ReverseFind(L'@');
        if (userEnd >= 0) {
            CString user = authority.Left(userEnd);
            authority = authority.Mid(userEnd + 1);
            int sep = user.Find(L':');
            out.m_strUserName = sep < 0 ? user : user.Left(sep);
            if (sep >= 0)
                out.m_strPassword = user.Mid(sep + 1);
        }
        out.m_nPortNumber = DefaultPort(out.m_nScheme);
        int portSep = authority.ReverseFind(L':');
        // In "[::1]:8080" the last colon follows the bracket and starts the port; in "[::1]" a
        // bracket follows it, so the whole text stays the host.
        if (portSep >= 0 && authority.Find(L']', portSep) < 0) {  // not inside an IPv6 literal
            CString port = authority.Mid(portSep + 1);
            authority = authority.Left(portSep);
            // A colon with nothing after it, as in "host:/", keeps the default port set above.
            if (!port.IsEmpty()) {
                unsigned long n = 0;
                for (int i = 0; i < port.GetLength(); ++i) {
                    if (!iswdigit(port[i]))
                        return FALSE;
                    n = n * 10 + (port[i] - L'0');
                    // Checking after every digit keeps n from overflowing, however long the digit
                    // string is.
                    if (n > 0xFFFF)
                        return FALSE;
                }
                out.m_nPortNumber = static_cast<ATL_URL_PORT>(n);
            }
        }
        out.m_strHostName = authority;
    }

    // Without "//" the path starts right after the colon, so "mailto:a@b" gives the path "a@b" and
    // no host.
    int extra = at;
    while (extra < url.GetLength() && url[extra] != L'?' && url[extra] != L'#')
        ++extra;
    out.m_strUrlPath = url.Mid(at, extra - at);
    out.m_strExtraInfo = url.Mid(extra);
    *this = out;
    return TRUE;
}

CString CUrl::Compose_() const
{
    CString s = m_strScheme + L":";
    if (m_bAuthority) {
        s += L"//";
        if (!m_strUserName.IsEmpty()) {
            s += m_strUserName;
            if (!m_strPassword.IsEmpty())
                s += L":" + m_strPassword;
            s += L'@';
        }
        s += m_strHostName;
        // For an unknown scheme the default is 0, so any port that was set is written out.
        if (m_nPortNumber != ATL_URL_INVALID_PORT_NUMBER && m_nPortNumber != DefaultPort(m_nScheme))
            s.AppendFormat(L":%u", static_cast<unsigned>(m_nPortNumber));
    }
    return s + m_strUrlPath + m_strExtraInfo;
}

BOOL CUrl::CreateUrl(LPTSTR lpszUrl, DWORD* pdwMaxLength, DWORD dwFlags) const
{
    if (!pdwMaxLength)
        return FALSE;
    CString s = Compose_();
    DWORD need = static_cast<DWORD>(s.GetLength());
    // The length excludes the terminator, so a 12-character URL needs room for 13; equality is
    // therefore too small.
    if (!lpszUrl || *pdwMaxLength <= need) {
        *pdwMaxLength = need;
        return FALSE;
    }
    wmemcpy(lpszUrl, s.GetString(), need + 1);
    *pdwMaxLength = need;
    return TRUE;
}
