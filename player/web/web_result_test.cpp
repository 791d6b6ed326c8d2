// Replies of the web service read through MSXML.
#include <gtest/gtest.h>

#include "player/web/web_result.h"

using OvMMPlayer::Web::WebResult;

namespace {

TEST(WebResult, ReadsTheResultNode)
{
    // The node sits below the root, where "//result" still finds it. The upper-case code checks
    // the comparison without case, and build has no field of its own, so only GetAttribute can
    // return it.
    WebResult r(L"<xelo><result type=\"build\" code=\"OK\" description=\"fine\" data=\"7\" build=\"1130\"/></xelo>",
                L"//result");
    EXPECT_TRUE(r.m_comInitialized);
    EXPECT_TRUE(r.IsOk());
    EXPECT_EQ(L"build", r.m_type);
    EXPECT_EQ(L"fine", r.GetDescription());
    EXPECT_EQ(L"7", r.m_data);
    EXPECT_EQ(L"1130", r.GetAttribute(L"build"));
    EXPECT_EQ(L"", r.GetAttribute(L"absent"));
}

TEST(WebResult, AmpersandsArriveIntactAndEntitiesDecoded)
{
    // "&b=2" has no closing semicolon and "&bogus" is cut off by the quote, so both are escaped
    // before loading and come back as typed. The real references are left for the parser: decimal
    // 65 is A and hex 42 is B.
    WebResult r(L"<result code=\"ok\" setup_url=\"http://127.0.0.1/s.exe?a=1&b=2\" "
                L"description=\"&lt;b&gt; &amp; &#65;&#x42; &bogus\"/>",
                L"//result");
    EXPECT_EQ(L"http://127.0.0.1/s.exe?a=1&b=2", r.GetAttribute(L"setup_url"));
    EXPECT_EQ(L"<b> & AB &bogus", r.GetDescription());
}

TEST(WebResult, BrokenOrMissingRepliesAreFailures)
{
    // The first two do not load, the third loads without a result node, and the fourth has a code
    // other than ok.
    for (const wchar_t* reply : {L"", L"not xml", L"<other code=\"ok\"/>", L"<result code=\"no\"/>"}) {
        WebResult r(reply, L"//result");
        EXPECT_FALSE(r.IsOk()) << reply;
        EXPECT_EQ(L"", r.GetDescription()) << reply;
    }
}

// A document type could define entities that grow while the reply loads: refused.
TEST(WebResult, RepliesWithADocumentTypeAreRefused)
{
    // Were entities expanded, the first reply would read as ok and the second would grow tenfold
    // at each level: 10 letters, 100, then 1000. The third names an external document type.
    for (const wchar_t* reply :
         {L"<!DOCTYPE result [<!ENTITY a \"ok\">]><result code=\"&a;\"/>",
          L"<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY x \"xxxxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;\">"
          L"<!ENTITY z \"&y;&y;&y;&y;&y;&y;&y;&y;&y;&y;\">]><result code=\"ok\" description=\"&z;\"/>",
          L"<!DOCTYPE result SYSTEM \"http://127.0.0.1:1/r.dtd\"><result code=\"ok\"/>"}) {
        WebResult r(reply, L"//result");
        EXPECT_FALSE(r.IsOk()) << reply;
        EXPECT_EQ(L"", r.GetDescription()) << reply;
    }
}

// A run of unended comments kept Wine's parser busy for minutes: refused at once.
TEST(WebResult, RepliesWithABrokenCommentAreRefused)
{
    std::wstring run = L"<xelo><result code=\"ok\"/>";
    for (int i = 0; i < 128000; ++i)
        run += L"<!--";
    // XML allows no double hyphen inside a comment, so the short reply is refused although its
    // comment is closed.
    for (const std::wstring& reply : {run, std::wstring(L"<result code=\"ok\"><!-- a -- b --></result>")}) {
        WebResult r(reply, L"//result");
        EXPECT_FALSE(r.IsOk()) << reply.substr(0, 40);
    }
    // A single hyphen is legal and has to pass.
    EXPECT_TRUE(WebResult(L"<result code=\"ok\"><!-- a - b --></result>", L"//result").IsOk());
}

TEST(WebResult, EscapesOnlyLooseAmpersands)
{
    // References without digits, a name with a leading digit and an ampersand at the very end must
    // be escaped; complete references stay unchanged.
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {{L"a&b", L"a&amp;b"},
                 {L"&amp;", L"&amp;"},
                 {L"&#12;&#x1F;", L"&#12;&#x1F;"},
                 {L"&#;&#x;", L"&amp;#;&amp;#x;"},
                 {L"&1a;", L"&amp;1a;"},
                 {L"end&", L"end&amp;"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.out, WebResult::EscapeLooseAmpersands(c.in)) << c.in;
}

}  // namespace
