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
    // Unrelated names go by their letters, whatever their case.
    EXPECT_TRUE(CompareSimilarFileOrder(L"alpha", L"Zeta"));
    EXPECT_FALSE(CompareSimilarFileOrder(L"Zeta", L"alpha"));

    std::vector<CString> names = {L"show 10.avi", L"show 2.avi", L"show 1.avi"};
    std::sort(names.begin(), names.end(), CompareSimilarFileOrder);
    EXPECT_STREQ(names[0], L"show 1.avi");
    EXPECT_STREQ(names[2], L"show 10.avi");
}

// Names where the number rule and plain text order disagree: a pairwise
// "similar or not" switch between the two makes cycles among them.
TEST(SimilarName, OrderingIsAStrictWeakOrdering)
{
    const std::vector<CString> names = {
        L"moviefile2_10",
        L"moviefile2_9",
        L"Moviefile2_9",
        L"moviefile2_9.avi",
        L"a3",
        L"c1",
        L"b",
        L"show.01",
        L"show",
        L"show.1",
        L"ep05",
        L"ep5",
        L"cd10",
        L"cd2",
        L"x1y05",
        L"C:\\d\\ep 2.mkv",
        L"ep 10.mkv",
        L"Episode 1",
        L"episode 01",
        L"",
        L"episode10",
        L"episode9",
        L"episode2zzzzzzzzzzzzzzz",
    };
    const auto less = CompareSimilarFileOrder;
    for (const CString& a : names) {
        EXPECT_FALSE(less(a, a)) << a.GetString();
        for (const CString& b : names) {
            if (less(a, b)) {
                EXPECT_FALSE(less(b, a)) << a.GetString() << L" / " << b.GetString();
            }
            for (const CString& c : names) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c)) << a.GetString() << L" < " << b.GetString() << L" < " << c.GetString();
                }
                // Incomparability is transitive too.
                const bool ab = !less(a, b) && !less(b, a);
                const bool bc = !less(b, c) && !less(c, b);
                if (ab && bc) {
                    EXPECT_TRUE(!less(a, c) && !less(c, a));
                }
            }
        }
    }
    // "episode9" and "episode10" are similar and go by number; the third name
    // is similar to neither and lies between them in text order, which made
    // a cycle when dissimilar names fell back to text order.
    ASSERT_TRUE(MatchSimilarFileName(L"episode9", L"episode10", 70, false, false));
    ASSERT_FALSE(MatchSimilarFileName(L"episode2zzzzzzzzzzzzzzz", L"episode10", 70, false, false));
    ASSERT_FALSE(MatchSimilarFileName(L"episode2zzzzzzzzzzzzzzz", L"episode9", 70, false, false));
    std::vector<CString> cycle = {L"episode2zzzzzzzzzzzzzzz", L"episode10", L"episode9"};
    std::sort(cycle.begin(), cycle.end(), less);
    EXPECT_STREQ(cycle[0], L"episode9");
    EXPECT_STREQ(cycle[1], L"episode10");
    EXPECT_STREQ(cycle[2], L"episode2zzzzzzzzzzzzzzz");

    std::vector<CString> series = {L"ep 10.mkv", L"C:\\d\\ep 2.mkv", L"ep 1.mkv"};
    std::sort(series.begin(), series.end(), less);
    EXPECT_STREQ(series[0], L"ep 1.mkv");
    EXPECT_STREQ(series[2], L"ep 10.mkv");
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
