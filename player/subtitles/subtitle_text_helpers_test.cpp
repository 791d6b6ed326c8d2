// Colour keywords and byte text in the double-byte code pages 932, 936, 949
// and 950, converted by the system's own code-page tables.
#include <gtest/gtest.h>

#include "player/subtitles/code_page_text.h"
#include "player/subtitles/subtitle_colours.h"

namespace {

// Byte text: one character per byte.
CString Bytes(const char* bytes)
{
    CString text;
    for (const char* p = bytes; *p; ++p)
        text += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    return text;
}

TEST(ColourKeywords, HoldTheCssValuesOfTheListedNamesOnly)
{
    const struct {
        const wchar_t* name;
        bool found;
        DWORD colour;
    } cases[] = {
        {L"red", true, 0xFF0000},   {L"lightgrey", true, 0xD3D3D3},
        {L"navy", true, 0x000080},  {L"brown", true, 0xA52A2A},
        {L"black", true, 0},        {L"rebeccapurple", false, 0},
        {L"darkmagenta", false, 0}, {L"grey", false, 0},
        {L"lightgray", false, 0},   {L"Red", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD colour = 0x12345678;
        EXPECT_EQ(FindColourKeyword(c.name, &colour), c.found);
        if (c.found) {
            EXPECT_EQ(colour, c.colour);
        }
    }
}

TEST(CodePageText, TrailBytesAreNeverFound)
{
    // Shift-JIS 0x81 0x7C: a minus sign whose trail byte is "|".
    const CString text = Bytes("a\x81|b|");
    EXPECT_EQ(FindCharInByteText(text, L'|', 0, false, SHIFTJIS_CHARSET), 4);
    EXPECT_EQ(FindCharInByteText(text, L'|', 0, true, SHIFTJIS_CHARSET), 2);
    EXPECT_EQ(FindCharInByteText(text, L'|', 5, true, SHIFTJIS_CHARSET), -1);
    // Western text has no lead bytes.
    EXPECT_EQ(FindCharInByteText(text, L'|', 0, false, ANSI_CHARSET), 2);
    // A \fe switch inside a block changes the code page for what follows.
    const CString switched = Bytes("{\\fe128}\x81|x|");
    EXPECT_EQ(FindCharInByteText(switched, L'|', 0, false, ANSI_CHARSET), 11);
    const CString noDigits = Bytes("{\\fe}\x81|x|");
    EXPECT_EQ(FindCharInByteText(noDigits, L'|', 0, false, ANSI_CHARSET), 6);
}

TEST(CodePageText, ConvertsInTheCharsetsCodePage)
{
    const struct {
        int charSet;
        const char* bytes;
        const wchar_t* wide;
    } cases[] = {
        {SHIFTJIS_CHARSET,
         "\x93\xFA"
         "a",
         L"\u65E5a"},                                  // 932
        {GB2312_CHARSET, "\xD6\xD0", L"\u4E2D"},       // 936
        {HANGEUL_CHARSET, "\xC7\xD1|", L"\uD55C|"},    // 949
        {CHINESEBIG5_CHARSET, "\xA4\xA4", L"\u4E2D"},  // 950
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charSet);
        EXPECT_STREQ(ByteTextToWide(Bytes(c.bytes), c.charSet).GetString(), c.wide);
        // Without braces both conversions agree.
        EXPECT_STREQ(OverrideTextToWide(Bytes(c.bytes), c.charSet).GetString(), c.wide);
    }
}

TEST(CodePageText, OverrideBlocksSwitchTheCharacterSet)
{
    const CString text = Bytes("\xC7\xD1{\\fe128}\x93\xFA{\\fe}\xC7\xD1");
    EXPECT_STREQ(OverrideTextToWide(text, HANGEUL_CHARSET).GetString(), L"\uD55C{\\fe128}\u65E5{\\fe}\uD55C");
    // An unterminated block converts with the character set in force.
    EXPECT_STREQ(OverrideTextToWide(Bytes("{\\i1\xC7\xD1"), HANGEUL_CHARSET).GetString(), L"{\\i1\uD55C");
}

}  // namespace
