#include "framework/text/similar_name.h"

#include "framework/text/delimited_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct ScoreCase {
    const wchar_t* a;
    const wchar_t* b;
    bool useSpace;
    bool exact;
    int score;
};

TEST(SimilarName, ScoresOfTheWorkedExamples)
{
    const ScoreCase cases[] = {
        {L"episode", L"episodes", false, false, 87},
        {L"show.01", L"show", false, false, 105},
        {L"abcdef", L"abXdef", false, false, 83},
        {L"abcdef", L"abXdef", false, true, 33},
        {L"moviefile1_1", L"moviefile1_2", false, false, 105},
        {L"Show Name 01", L"show name 02", false, false, 90},
        {L"a-b-c", L"a_b_c", false, false, 60 + 30 + 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimilarFileNameScore(c.a, c.b, c.useSpace, c.exact), c.score) << c.a << L" / " << c.b;
}

TEST(SimilarName, AccuracyAndShortNumbers)
{
    EXPECT_TRUE(MatchSimilarFileName(L"episode", L"episodes", 70, false, false));
    EXPECT_FALSE(MatchSimilarFileName(L"episode", L"episodes", 90, false, false));
    EXPECT_TRUE(MatchSimilarFileName(L"01", L"02", 70, false, false));
    EXPECT_FALSE(MatchSimilarFileName(L"1", L"10", 70, false, false));
    // With spaces kept, "show name 01" is one part with an extra character.
    EXPECT_EQ(SimilarFileNameScore(L"Show Name 01", L"show name 02", true, false), 91);
    EXPECT_FALSE(MatchSimilarFileName(L"", L"abc", 1, false, false));
}

TEST(SimilarName, DigitRunsAndHelpers)
{
    EXPECT_EQ(ParseDigitRun(L"cd10"), 10u);
    EXPECT_EQ(ParseDigitRun(L"a05"), 5u);
    EXPECT_EQ(ParseDigitRun(L"a105"), 105u);
    EXPECT_EQ(ParseDigitRun(L"x1y05"), 15u);
    EXPECT_EQ(ParseDigitRun(L"none"), 0u);
    EXPECT_TRUE(IsDigitString(L""));
    EXPECT_FALSE(IsDigitString(L"12a"));

    CString s(L"C:\\v.d\\film.part1.avi");
    CStringRemoveExtension(s);
    EXPECT_STREQ(s, L"C:\\v.d\\film.part1");
    CString t(L"C:\\v.d\\film");
    CStringRemoveExtension(t);
    EXPECT_STREQ(t, L"C:\\v.d\\film");
}

TEST(SimilarName, OrderingUsesNumbersOfSimilarNames)
{
    EXPECT_TRUE(CompareSimilarFileOrder(L"moviefile2_9", L"moviefile2_10"));
    EXPECT_FALSE(CompareSimilarFileOrder(L"moviefile2_10", L"moviefile2_9"));
    // Names that are not similar fall back to plain text order.
    EXPECT_TRUE(CompareSimilarFileOrder(L"Zeta", L"alpha"));

    std::vector<CString> names = {L"show 10.avi", L"show 2.avi", L"show 1.avi"};
    std::sort(names.begin(), names.end(), CompareSimilarFileOrder);
    EXPECT_STREQ(names[0], L"show 1.avi");
    EXPECT_STREQ(names[2], L"show 10.avi");
}

TEST(SimilarName, OrderingReadsSettingsFromItsSource)
{
    // With accuracy 101 nothing is similar, so text order decides.
    SetSimilarFileSettingsSource([](SimilarFileSettings& s) {
        s.accuracy = 200;
        return true;
    });
    EXPECT_FALSE(CompareSimilarFileOrder(L"moviefile2_9", L"moviefile2_10"));
    SetSimilarFileSettingsSource(nullptr);
    EXPECT_TRUE(CompareSimilarFileOrder(L"moviefile2_9", L"moviefile2_10"));
}

TEST(DelimitedText, SplitTable)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* delim;
        int max;
        std::vector<const wchar_t*> parts;
    };
    const Case cases[] = {
        {L"a.b.c", L".", 0, {L"a", L"b", L"c"}},
        {L"a.b.c", L".", 1, {L"a", L"b.c"}},
        {L"a..b.", L".", 0, {L"a", L"", L"b", L""}},
        {L"one<>two<>", L"<>", 0, {L"one", L"two", L""}},
        {L"abc", L",", 0, {L"abc"}},
        {L"x||y|z", L"||", 0, {L"x", L"y|z"}},
    };
    for (const auto& c : cases) {
        DelimitedText d(c.text, c.delim, c.max);
        ASSERT_EQ(d.GetCount(), static_cast<int>(c.parts.size())) << c.text;
        for (size_t i = 0; i < c.parts.size(); ++i)
            EXPECT_STREQ(d.GetPart(static_cast<int>(i)), c.parts[i]) << c.text << L" #" << i;
        EXPECT_STREQ(d.GetPart(d.GetCount()), L"");
        EXPECT_STREQ(d.GetPart(-1), L"");
    }
}

TEST(DelimitedText, EmptyTextLongDelimiterAndReuse)
{
    DelimitedText d(L",");
    EXPECT_EQ(d.Split(L""), 2);
    EXPECT_EQ(d.GetCount(), 0);
    EXPECT_STREQ(d.GetPart(0), L"");

    EXPECT_EQ(d.SetDelimiter(L"0123456789ABCDEF"), DelimitedText::kMaxDelimiter);
    EXPECT_EQ(d.Split(L"x0123456789Ay"), 0);
    ASSERT_EQ(d.GetCount(), 2);
    EXPECT_STREQ(d.GetPart(1), L"y");

    // An empty delimiter keeps the text whole instead of looping.
    d.SetDelimiter(L"");
    EXPECT_EQ(d.Split(L"a,b"), 0);
    ASSERT_EQ(d.GetCount(), 1);
    EXPECT_STREQ(d.GetPart(0), L"a,b");
    EXPECT_EQ(d.FindDelimiter(L"a,b", 0, 3), -1);

    d.SetDelimiter(L",");
    EXPECT_EQ(d.FindDelimiter(L"a,b,", 2, 4), 3);
    d.Reset();
    EXPECT_EQ(d.GetCount(), 0);
}

}  // namespace
