#include "framework/text/plain_text.h"

#include <gtest/gtest.h>

TEST(PlainText, TrimTakesTheGivenBlanksFromBothEnds)
{
    EXPECT_EQ(Trim(std::wstring(L" \t a b \r\n")), L"a b");
    EXPECT_EQ(Trim(std::wstring(L" \r\n\t")), L"");
    EXPECT_EQ(Trim(std::wstring(L"(x)"), L"()"), L"x");
    EXPECT_EQ(Trim(std::wstring(L"\va\v")), L"\va\v");
    EXPECT_EQ(Trim(std::string(" name\r\n")), "name");
}

TEST(PlainText, Utf8KeepsZerosInsideAndANullTextIsEmpty)
{
    const std::wstring text(L"a\0\uC548", 3);
    const std::string bytes = ToUtf8(text);
    EXPECT_EQ(bytes, std::string("a\0\xEC\x95\x88", 5));
    EXPECT_EQ(FromUtf8(bytes), text);
    EXPECT_EQ(FromUtf8("\xEC\x95\x88"), L"\uC548");
    EXPECT_EQ(FromUtf8(static_cast<const char*>(nullptr)), L"");
    EXPECT_EQ(Lower(L"AbC.SRT"), L"abc.srt");
}
