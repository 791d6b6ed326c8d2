#include "framework/text/iso639.h"

#include <gtest/gtest.h>

TEST(Iso639, Lookups)
{
    EXPECT_EQ(GetLanguageNameFromIso6392("kor"), L"Korean");
    EXPECT_EQ(GetLanguageNameFromIso6392("KOR"), L"Korean");
    EXPECT_EQ(GetLanguageNameFromIso6392("korean"), L"Korean");  // first three characters count
    EXPECT_EQ(GetLanguageNameFromIso6392("spa"), L"Spanish");
    EXPECT_EQ(GetLanguageNameFromIso6392("zzz"), L"");
    EXPECT_EQ(GetIso6392FromLanguageName(L"CASTILIAN"), L"spa");
    EXPECT_EQ(GetIso6392FromLanguageName(L"korean"), L"kor");
    EXPECT_EQ(GetIso6392FromIso6391("en"), L"eng");
    EXPECT_EQ(GetIso6392FromIso6391("sq"), L"alb");  // the bibliographic row comes first
    EXPECT_EQ(GetLcidFromIso6392("kor"), 0x0412u);
    EXPECT_EQ(GetLcidFromIso6392("chi"), 0x0404u);
    EXPECT_EQ(GetLcidFromIso6392("zho"), 0u);
    EXPECT_EQ(GetLcidFromIso6392("---"), 0xFFFFFFFFu);
    EXPECT_STREQ(Iso639Table[Iso639TableSize - 1].name, L"No subtitles");
    EXPECT_STREQ(Iso639Table[Iso639TableSize - 2].iso6392, "");
    // The withdrawn codes come before their successors; an empty code is no code.
    EXPECT_EQ(GetIso6392FromIso6391("hr"), L"scr");
    EXPECT_EQ(GetIso6392FromIso6391("sr"), L"scc");
    EXPECT_EQ(GetIso6392FromIso6391("mo"), L"mol");
    EXPECT_EQ(GetLcidFromIso6392("hrv"), 0x041Au);
    EXPECT_EQ(GetIso6392FromIso6391(""), L"");
    EXPECT_EQ(GetIso6392FromIso6391(nullptr), L"");
}
