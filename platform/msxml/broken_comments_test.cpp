/*
 * Checks the comment scan against the real MSXML parser and against several byte encodings. The
 * first test runs each text through both and expects opposite answers, so the scan refuses nothing
 * the parser would take. The second needs no parser and feeds raw bytes to the overload that
 * detects the encoding.
 */
#include "platform/msxml/broken_comments.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/msxml/msxml2ptr.h"

namespace {

bool ParserTakes(const std::wstring& text)
{
    MSXML2::IXMLDOMDocument2Ptr doc;
    // A parser that cannot be created counts as a refusal, which makes the well-formed cases fail
    // instead of passing unnoticed.
    if (FAILED(doc.CreateInstance(__uuidof(MSXML2::DOMDocument30))))
        return false;
    doc->Putasync(VARIANT_FALSE);
    return doc->loadXML(text.c_str()) == VARIANT_TRUE;
}

std::wstring Repeated(const wchar_t* piece, int times)
{
    std::wstring text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

}  // namespace

TEST(BrokenComments, RefusedOnlyWhereTheParserRefusesToo)
{
    // COM has to be up before ParserTakes creates its document, which is released again before
    // CoUninitialize.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    struct Case {
        std::wstring text;
        bool broken;
    } cases[] = {
        {L"<a><!-- fine --><b/><!----></a>", false},
        {L"<?xml version=\"1.0\"?><!-- one --><a>x<!-- two - three -->y</a>", false},
        {L"<a><![CDATA[ <!-- text, not a comment ]]></a>", false},
        {L"<?pi <!-- inside ?><a/>", false},
        {L"<a><!-- never ends </a>", true},
        {L"<a><!-- a -- b --></a>", true},
        {L"<a><!---></a>", true},
        {L"<a>" + Repeated(L"<!--", 200) + L"</a>", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.broken, HasBrokenComment(c.text.data(), c.text.size())) << c.text.substr(0, 60);
        EXPECT_EQ(!c.broken, ParserTakes(c.text)) << c.text.substr(0, 60);
    }
    CoUninitialize();
}

TEST(BrokenComments, BytesInEachEncodingOfTheMarkup)
{
    // The two bytes above 0x7F stand for text in a non-ASCII encoding and must not disturb the
    // search.
    const std::string whole = "<a>\xC7\xD1<!-- x -->", ascii = whole + "<!-- open</a>";
    EXPECT_FALSE(HasBrokenComment(whole.data(), whole.size()));
    EXPECT_TRUE(HasBrokenComment(ascii.data(), ascii.size()));
    const std::wstring wide = L"<a><!-- open</a>";
    std::string little("\xFF\xFE", 2), big("\xFE\xFF", 2), bare;
    for (wchar_t c : wide) {
        little += {char(c & 0xFF), char(c >> 8)};
        big += {char(c >> 8), char(c & 0xFF)};
        // The same little-endian units without an order mark, recognised by the zero after '<'.
        bare += {char(c & 0xFF), char(c >> 8)};
    }
    EXPECT_TRUE(HasBrokenComment(little.data(), little.size()));
    EXPECT_TRUE(HasBrokenComment(big.data(), big.size()));
    EXPECT_TRUE(HasBrokenComment(bare.data(), bare.size()));
    // The run that keeps Wine's parser busy for minutes is answered at once.
    const std::string dashes = "<a>" + std::string(4 * 128000, '-');
    std::string comments;
    for (int i = 0; i < 128000; ++i)
        comments += "<!--";
    // The first comment meets the next opening's "--" at once and is judged broken there; the
    // dashes alone never open a comment.
    EXPECT_TRUE(HasBrokenComment(comments.data(), comments.size()));
    EXPECT_FALSE(HasBrokenComment(dashes.data(), dashes.size()));
}
