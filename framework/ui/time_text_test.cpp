#include "framework/ui/time_text.h"

#include "framework/text/ui_text_test_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeText, Hms)
{
    struct Case {
        int seconds;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, L"00:00:00"}, {59, L"00:00:59"}, {3661, L"01:01:01"}, {359999, L"99:59:59"}, {360000, L"100:00:00"},
    };
    for (const auto& c : cases) {
        CString t;
        EXPECT_TRUE(FormatHms(t, c.seconds));
        EXPECT_STREQ(t, c.text);
    }
    CString kept(L"kept");
    EXPECT_FALSE(FormatHms(kept, -1));
    EXPECT_STREQ(kept, L"kept");
}

TEST(TimeText, DurationTable)
{
    UiTextFixture texts;
    struct Case {
        int seconds;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, L"00s"},         {59, L"59s"}, {60, L"01m 00s"}, {3600, L"01h 00s"}, {90061, L"01d 01h 01m 01s"},
        {86400, L"01d 00s"},
    };
    for (const auto& c : cases) {
        CString t(L"old");
        EXPECT_TRUE(FormatDuration(c.seconds, t));
        EXPECT_STREQ(t, c.text);
    }
}

TEST(TimeText, DurationParts)
{
    CString d, h, m, s;
    EXPECT_TRUE(SplitDurationTexts(90061, d, h, m, s));
    EXPECT_TRUE(d.Left(2) == L"01" && h.Left(2) == L"01" && m.Left(2) == L"01" && s.Left(2) == L"01");

    CString d2, h2, m2, s2;
    SplitDurationTexts(59, d2, h2, m2, s2);
    EXPECT_TRUE(d2.IsEmpty() && h2.IsEmpty() && m2.IsEmpty());
    EXPECT_TRUE(s2.Left(2) == L"59");
}

}  // namespace
