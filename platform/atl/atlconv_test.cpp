/*
 * Checks the conversion holders on real text, on null and empty input, and across code pages. Each
 * holder owns its converted text, so named holders are used where the result is read more than
 * once.
 */
#include "platform/atl/atlconv.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Conversions, Utf8RoundTrip)
{
    const wchar_t* text = L"\xD55C\xAD6D\xC5B4 caf\x00E9 \xD83C\xDFB5";  // Hangul, Latin, a surrogate pair
    CW2A utf8(text, CP_UTF8);
    EXPECT_STREQ("\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 caf\xC3\xA9 \xF0\x9F\x8E\xB5", utf8);
    CA2W back(utf8, CP_UTF8);
    EXPECT_STREQ(text, back);

    // A malformed byte becomes the replacement character, not a cut.
    CA2W broken("a\xFF"
                "b",
                CP_UTF8);
    EXPECT_EQ(3u, wcslen(broken));
    EXPECT_EQ(L'a', broken[0]);
    EXPECT_EQ(L'b', broken[2]);
}

TEST(Conversions, NullAndEmpty)
{
    // Null must stay distinguishable from empty text: both convert to an empty string, and only
    // the holder's null flag makes the pointer null. The temporary lives until the end of the full
    // expression.
    EXPECT_EQ(nullptr, static_cast<LPSTR>(CW2A(nullptr, CP_UTF8)));
    EXPECT_EQ(nullptr, static_cast<LPWSTR>(CA2W(nullptr)));
    EXPECT_EQ(nullptr, static_cast<LPWSTR>(CT2W(nullptr)));
    EXPECT_STREQ("", CW2A(L""));
    EXPECT_STREQ(L"", CA2W("", CP_UTF8));
}

TEST(Conversions, CodePagesAndTForms)
{
    // Code page 949 holds Hangul in two bytes each.
    CW2A korean(L"\xD55C", 949);
    EXPECT_EQ(2, static_cast<int>(strlen(korean)));
    EXPECT_STREQ(L"\xD55C", CA2W(korean, 949));
    EXPECT_STREQ(L"plain", CT2W(L"plain"));
    EXPECT_STREQ(L"plain", CA2T("plain"));
    EXPECT_STREQ("plain", CT2A(L"plain", CP_UTF8));
}
