// The font installer with a real font from the system's font package, and the
// character-set conversions.
#include "splitters/base/font_installer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<BYTE> ReadAll(const wchar_t* path)
{
    std::vector<BYTE> bytes;
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(h, nullptr));
    DWORD got = 0;
    ReadFile(h, bytes.data(), DWORD(bytes.size()), &got, nullptr);
    CloseHandle(h);
    return bytes;
}
}  // namespace

TEST(FontInstaller, InstallsRealFontsOnlyAndCleansUp)
{
    std::vector<BYTE> font = ReadAll(L"Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans-Bold.ttf");
    ASSERT_FALSE(font.empty());
    std::vector<std::wstring> files;
    {
        FontInstaller fonts;
        EXPECT_TRUE(fonts.AddFont(font.data(), DWORD(font.size())));
        // Not fonts: no header, a header without tables, a size beyond any font.
        std::vector<BYTE> text(4000, 'A');
        std::vector<BYTE> empty = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_FALSE(fonts.AddFont(text.data(), DWORD(text.size())));
        EXPECT_FALSE(fonts.AddFont(empty.data(), DWORD(empty.size())));
        EXPECT_FALSE(fonts.AddFont(font.data(), 100u << 20));
        EXPECT_FALSE(fonts.AddFont(nullptr, 0));
        EXPECT_EQ(fonts.InstalledCount(), 1u);
        files = fonts.FontFiles();
        for (const std::wstring& f : files)
            EXPECT_NE(GetFileAttributesW(f.c_str()), INVALID_FILE_ATTRIBUTES);
        fonts.RemoveFonts();
        fonts.RemoveFonts();  // harmless: the lists are empty
        EXPECT_EQ(fonts.InstalledCount(), 0u);
        for (const std::wstring& f : files)
            EXPECT_EQ(GetFileAttributesW(f.c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_TRUE(fonts.AddFont(font.data(), DWORD(font.size())));
        files = fonts.FontFiles();
    }
    // The destructor removes what is still installed.
    for (const std::wstring& f : files)
        EXPECT_EQ(GetFileAttributesW(f.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(FontInstaller, CharacterSetConversion)
{
    EXPECT_EQ(CodePageOfCharset(65001), 65001u);
    EXPECT_EQ(CodePageOfCharset(65000), 65000u);
    EXPECT_EQ(CodePageOfCharset(RUSSIAN_CHARSET), 1251u);
    EXPECT_EQ(CodePageOfCharset(GREEK_CHARSET), 1253u);
    EXPECT_EQ(CodePageOfCharset(250), 0u);  // unknown: the ANSI code page

    const char cyrillic1251[] = "\xCF\xF0\xE8\xE2\xE5\xF2";                          // "Привет"
    const char cyrillicUtf8[] = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // the same in UTF-8
    EXPECT_STREQ(RecodeNarrowText(cyrillic1251, RUSSIAN_CHARSET, 65001), cyrillicUtf8);
    EXPECT_STREQ(RecodeNarrowText(cyrillicUtf8, 65001, RUSSIAN_CHARSET), cyrillic1251);
    EXPECT_STREQ(RecodeNarrowText("", 65001, RUSSIAN_CHARSET), "");
}
