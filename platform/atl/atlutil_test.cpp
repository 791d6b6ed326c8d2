/*
 * Checks how URLs are split, which ones are refused, and how the parts are put back together. One
 * table drives the splitting cases, while the second test reuses a single object across failures,
 * a success and later edits.
 */
#include "platform/atl/atlutil.h"

#include <gtest/gtest.h>

TEST(CUrl, CracksParts)
{
    // The rows cover an explicit port, default ports, an upper-case scheme, user data, an unlisted
    // scheme with port 0, and an empty port.
    struct {
        const wchar_t* url;
        ATL_URL_SCHEME scheme;
        const wchar_t *user, *password, *host;
        ATL_URL_PORT port;
        const wchar_t *path, *extra;
    } cases[] = {
        {L"http://radio.example.org:8000/stream.mp3?sid=1", ATL_URL_SCHEME_HTTP, L"", L"", L"radio.example.org", 8000,
         L"/stream.mp3", L"?sid=1"},
        {L"http://host", ATL_URL_SCHEME_HTTP, L"", L"", L"host", 80, L"", L""},
        {L"HTTPS://u:p@host/a/b#frag", ATL_URL_SCHEME_HTTPS, L"u", L"p", L"host", 443, L"/a/b", L"#frag"},
        {L"ftp://user@files/x", ATL_URL_SCHEME_FTP, L"user", L"", L"files", 21, L"/x", L""},
        {L"mms://media/clip", ATL_URL_SCHEME_UNKNOWN, L"", L"", L"media", 0, L"/clip", L""},
        {L"http://127.0.0.1:/", ATL_URL_SCHEME_HTTP, L"", L"", L"127.0.0.1", 80, L"/", L""},
    };
    for (auto& c : cases) {
        CUrl u;
        ASSERT_TRUE(u.CrackUrl(c.url)) << c.url;
        EXPECT_EQ(c.scheme, u.GetScheme()) << c.url;
        EXPECT_STREQ(c.user, u.GetUserName()) << c.url;
        EXPECT_STREQ(c.password, u.GetPassword()) << c.url;
        EXPECT_STREQ(c.host, u.GetHostName()) << c.url;
        EXPECT_EQ(c.port, u.GetPortNumber()) << c.url;
        EXPECT_STREQ(c.path, u.GetUrlPath()) << c.url;
        EXPECT_STREQ(c.extra, u.GetExtraInfo()) << c.url;
    }
}

TEST(CUrl, RejectsAndRebuilds)
{
    CUrl u;
    // The three failures are a missing colon, a port above 65535, and a non-digit in the port.
    EXPECT_FALSE(u.CrackUrl(L"no-scheme-here"));
    EXPECT_FALSE(u.CrackUrl(L"http://host:99999/"));
    EXPECT_FALSE(u.CrackUrl(L"http://host:8x/"));
    // The host was already parsed when the port failed, yet none of it may reach the object.
    EXPECT_STREQ(L"", u.GetHostName());

    ASSERT_TRUE(u.CrackUrl(L"http://host:8000/path?q=1"));
    WCHAR buf[64];
    DWORD len = 64;
    ASSERT_TRUE(u.CreateUrl(buf, &len));
    EXPECT_STREQ(L"http://host:8000/path?q=1", buf);
    EXPECT_EQ(25u, len);
    EXPECT_EQ(25u, u.GetUrlLength());

    u.SetPortNumber(80);  // default port is left out
    u.SetUrlPath(L"/");
    u.SetExtraInfo(L"");
    len = 4;
    EXPECT_FALSE(u.CreateUrl(buf, &len));
    // A failed call overwrites len with the needed 12, so it must be reset to the buffer size
    // before the retry.
    EXPECT_EQ(12u, len);
    len = 64;
    ASSERT_TRUE(u.CreateUrl(buf, &len));
    EXPECT_STREQ(L"http://host/", buf);
}
