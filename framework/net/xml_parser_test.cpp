#include "framework/net/xml_parser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace KW::System::Net {
namespace {

using Attributes = std::map<std::string, std::string>;

struct ParsedElement {
    std::string name;
    Attributes attributes;
    std::string text;
};

// Feeds the input byte by byte and collects every completed element.
std::vector<ParsedElement> FeedAll(const std::string& input, bool quoteAware, bool withText)
{
    XMLParser parser(quoteAware, withText);
    std::vector<ParsedElement> out;
    for (char c : input) {
        if (parser.Feed(c)) {
            const XMLElement& e = parser.GetElement();
            out.push_back({e.name, e.attributes, e.text});
            parser.Reset();
        }
    }
    return out;
}

struct ParseCase {
    const char* what;
    const char* input;
    bool quoteAware;
    bool withText;
    const char* name;
    Attributes attributes;
    const char* text;
};

class XMLParserCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(XMLParserCases, GivesOneElement)
{
    const ParseCase& c = GetParam();
    const auto elements = FeedAll(c.input, c.quoteAware, c.withText);
    ASSERT_EQ(1u, elements.size()) << c.what;
    EXPECT_EQ(c.name, elements[0].name) << c.what;
    EXPECT_EQ(c.attributes, elements[0].attributes) << c.what;
    EXPECT_EQ(c.text, elements[0].text) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, XMLParserCases,
    ::testing::Values(
        ParseCase{"self-closed with attribute", "<volume value='50'/>", true, true, "volume", {{"value", "50"}}, ""},
        ParseCase{"slashes and > inside quotes stay",
                  "<open src='D:/video/a>b.avi' type=\"file\"/>",
                  true,
                  true,
                  "open",
                  {{"src", "D:/video/a>b.avi"}, {"type", "file"}},
                  ""},
        ParseCase{"spaces inside a quoted value",
                  "<x src='C:\\a b.avi' type='file'/>",
                  true,
                  true,
                  "x",
                  {{"src", "C:\\a b.avi"}, {"type", "file"}},
                  ""},
        ParseCase{"other quote kind inside a value", "<x a=\"it's\"/>", true, true, "x", {{"a", "it's"}}, ""},
        ParseCase{"text and closing tag",
                  "<caption title='t'>hello world</caption>",
                  true,
                  true,
                  "caption",
                  {{"title", "t"}},
                  "hello world"},
        ParseCase{"no attributes goes on into text", "<play>abc</play>", true, true, "play", {}, "abc"},
        ParseCase{"self-closed without attributes", "<stop/>", true, true, "stop", {}, ""},
        ParseCase{"text off completes at the opening tag",
                  "<SYNC Start=10 End=20>rest",
                  false,
                  false,
                  "SYNC",
                  {{"Start", "10"}, {"End", "20"}},
                  ""},
        ParseCase{"unquoted value dropped when quote-aware", "<x y=5/>", true, true, "x", {{"y", ""}}, ""},
        ParseCase{"duplicate attribute keeps the first", "<x a='1' a='2'/>", true, true, "x", {{"a", "1"}}, ""},
        ParseCase{"attribute without = is kept empty", "<x flag/>", true, true, "x", {{"flag", ""}}, ""},
        ParseCase{"space before the name is skipped", "junk< name a='1' />", true, true, "name", {{"a", "1"}}, ""},
        ParseCase{"space around =", "<x a = '1'/>", true, true, "x", {{"a", "1"}}, ""},
        ParseCase{"UTF-8 bytes pass through",
                  "<t v='\xEC\x98\xA4'>\xED\x95\x9C</t>",
                  true,
                  true,
                  "t",
                  {{"v", "\xEC\x98\xA4"}},
                  "\xED\x95\x9C"}));

TEST(XMLParserTest, ElementsInOneBufferCompleteInOrderAndStrayBytesAreSkipped)
{
    const auto elements = FeedAll("<a n='1'/> noise <b n='2'/>\r\n<c/>", true, true);
    ASSERT_EQ(3u, elements.size());
    EXPECT_EQ("a", elements[0].name);
    EXPECT_EQ("b", elements[1].name);
    EXPECT_EQ("2", elements[1].attributes.at("n"));
    EXPECT_EQ("c", elements[2].name);
}

TEST(XMLParserTest, PendingLengthCountsNameAttributesAndText)
{
    XMLParser parser(true, true);
    for (char c : std::string("<ab cd='e'>fg"))
        ASSERT_FALSE(parser.Feed(c));
    EXPECT_EQ(2u + 6u + 2u, parser.PendingLength());  // "ab", "cd='e'", "fg"
    parser.Reset();
    EXPECT_EQ(0u, parser.PendingLength());
}

TEST(XMLParserTest, EntitiesAreDecodedOnlyWhenAsked)
{
    const std::string input = "<c t='&lt;a&gt; &amp;&quot;&apos; &#65;&#x42; &#0; &#xD800; &nope; &amp'>x&amp;y</c>";
    for (bool decode : {false, true}) {
        XMLParser parser(true, true);
        parser.SetDecodeEntities(decode);
        bool done = false;
        for (char c : input)
            done = parser.Feed(c);
        ASSERT_TRUE(done);
        if (decode) {
            EXPECT_EQ("<a> &\"' AB &#0; &#xD800; &nope; &amp", parser.GetElement().GetAttribute("t"));
            EXPECT_EQ("x&y", parser.GetElement().text);
        } else {
            EXPECT_EQ("&lt;a&gt; &amp;&quot;&apos; &#65;&#x42; &#0; &#xD800; &nope; &amp", parser.GetElement().GetAttribute("t"));
            EXPECT_EQ("x&amp;y", parser.GetElement().text);
        }
    }
    EXPECT_EQ("\xE2\x82\xAC\xF0\x9F\x98\x80", DecodeXmlEntities("&#x20AC;&#128512;"));
}

TEST(XMLParserTest, FeedingAfterCompletionCompletesTheSameElementAgain)
{
    XMLParser parser(true, true);
    bool done = false;
    for (char c : std::string("<a k='v'/>"))
        done = parser.Feed(c);
    ASSERT_TRUE(done);
    EXPECT_TRUE(parser.Feed('x'));
    EXPECT_EQ("a", parser.GetElement().name);
    EXPECT_EQ("v", parser.GetElement().GetAttribute("k"));
    EXPECT_EQ("", parser.GetElement().GetAttribute("missing"));
}

TEST(StringSplitterTest, SplitsAtEverySeparator)
{
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", "|", {}},
        {"sync", "|", {"sync"}},
        {"a|b|c", "|", {"a", "b", "c"}},
        {"a||b", "|", {"a", "", "b"}},
        {"a|", "|", {"a", ""}},
        {"one--two--", "--", {"one", "two", ""}},
        {"A|a", "a", {"A|", ""}},
    };
    for (const Case& c : cases) {
        StringSplitter splitter(c.text, c.separator);
        std::vector<std::string> got;
        for (std::size_t i = 0; i < splitter.GetCount(); ++i)
            got.push_back(splitter[i]);
        EXPECT_EQ(c.pieces, got) << c.text;
    }
}

TEST(ParseXMLElementsTest, FindsTheLeadingSyncTagAndWhereItEnds)
{
    const std::string sami = "<x a=1><SYNC Start=10><P>text";
    std::vector<XMLElement> list;
    std::size_t consumed = 99;
    ASSERT_TRUE(ParseXMLElements(list, sami.data(), sami.size(), false, false, "sync", &consumed));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("SYNC", list[0].name);
    EXPECT_EQ("10", list[0].GetAttribute("Start"));
    EXPECT_EQ(sami.find("<P>"), consumed);
}

TEST(ParseXMLElementsTest, StopsOnceAsManyElementsAsNamesWereFound)
{
    const std::string data = "<a v='1'/><b v='2'/><a v='3'/>";
    std::vector<XMLElement> list;
    std::size_t consumed = 0;
    ASSERT_TRUE(ParseXMLElements(list, data.data(), data.size(), true, true, "A|b", &consumed));
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ("1", list[0].GetAttribute("v"));
    EXPECT_EQ("2", list[1].GetAttribute("v"));
    EXPECT_EQ(data.find("<a v='3'"), consumed);
}

TEST(ParseXMLElementsTest, EmptyNamesStopAtTheFirstElementAndAppendToTheList)
{
    const std::string data = "<a/><b/>";
    std::vector<XMLElement> list(1);
    std::size_t consumed = 0;
    EXPECT_TRUE(ParseXMLElements(list, data.data(), data.size(), true, true, "", &consumed));
    EXPECT_EQ(1u, list.size());  // kept, nothing added
    EXPECT_EQ(4u, consumed);

    std::vector<XMLElement> empty;
    EXPECT_FALSE(ParseXMLElements(empty, data.data(), data.size(), true, true, "", nullptr));
    EXPECT_FALSE(ParseXMLElements(empty, "<a", 2, true, true, "a", &consumed));
    EXPECT_EQ(0u, consumed);
}

}  // namespace
}  // namespace KW::System::Net
