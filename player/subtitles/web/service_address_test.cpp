// Links and reply pages are followed only to the configured service host.
#include <gtest/gtest.h>

#include "player/subtitles/web/service_address.h"

using namespace OvMMPlayer::SubtitleWeb;

TEST(ServiceAddress, SubtitleLinksGoOnlyToTheServiceHost)
{
    struct Case {
        const wchar_t* link;
        const wchar_t* host;
        const wchar_t* url;
    };
    const Case cases[] = {
        {L"xelods://svc.test/get?id=7", L"http://svc.test", L"http://svc.test/get?id=7"},
        {L"XELODS64://SVC.test:81/a", L"https://svc.test:81", L"https://SVC.test:81/a"},
        {L"xelods://svc.test/a", L"https://svc.test/", L"https://svc.test/a"},
        {L"xelods://other.test/a", L"http://svc.test", L""},
        {L"xelods://svc.test:8080/a", L"http://svc.test", L""},
        {L"xelods://svc.test@other.test/a", L"http://svc.test", L""},
        {L"xelods://svc.test/a b", L"http://svc.test", L""},
        {L"xelods://svc.test/\\..\\x", L"http://svc.test", L""},
        {L"xelods://", L"http://svc.test", L""},
        {L"http://svc.test/a", L"http://svc.test", L""},
        {L"xelods://svc.test/a", L"", L""},
        {L"xelods://svc.test/a", L"ftp://svc.test", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.url), SubtitleLinkUrl(c.link, c.host)) << c.link << L" " << c.host;
    EXPECT_TRUE(IsSubtitleLink(L"XeLoDs://a/b?c=%20"));
    EXPECT_FALSE(IsSubtitleLink(L"see xelods://a/b"));
}

TEST(ServiceAddress, ReplyPagesMustBeWebPagesOfTheServiceHost)
{
    const wchar_t* host = L"https://svc.test:8443";
    EXPECT_TRUE(IsServicePage(L"https://svc.test:8443/view?id=1", host));
    EXPECT_TRUE(IsServicePage(L"http://SVC.test:8443/view", host));
    EXPECT_FALSE(IsServicePage(L"https://svc.test/view", host));
    EXPECT_FALSE(IsServicePage(L"https://evil.test/view", host));
    EXPECT_FALSE(IsServicePage(L"file:///C:/windows/x.exe", host));
    EXPECT_FALSE(IsServicePage(L"svc.test:8443/view", host));
    EXPECT_FALSE(IsServicePage(L"https://svc.test:8443/view\" onload", host));
    EXPECT_FALSE(IsServicePage(L"", host));
    EXPECT_FALSE(IsServicePage(L"https://svc.test:8443/view", L""));
}
