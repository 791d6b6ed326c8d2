// Entries into segments, styles under names, language groups.
#include "player/subtitles/subtitle_store.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/mfc/afxexcept.h"

namespace {

using Segments = std::vector<std::tuple<int, int, std::vector<int>>>;

// Turns segments into tuples, which bring their own == for the comparison with the expected lists.
Segments Of(const std::vector<SubtitleSegment>& segments)
{
    Segments out;
    for (const SubtitleSegment& s : segments)
        out.emplace_back(s.start, s.end, s.entryIndexes);
    return out;
}

// The numbers in the innermost lists are positions in adds, not in time: in "in front and behind"
// the entry added second comes first on the time line and appears as {1}.
TEST(SubtitleStore, SegmentsAfterOverlappingAdds)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> adds;
        Segments segments;
    } cases[] = {
        {"overlap", {{0, 1000}, {500, 1500}}, {{0, 500, {0}}, {500, 1000, {0, 1}}, {1000, 1500, {1}}}},
        {"in front and behind",
         {{500, 600}, {0, 100}, {900, 1000}},
         {{0, 100, {1}}, {500, 600, {0}}, {900, 1000, {2}}}},
        {"inside one", {{0, 1000}, {200, 300}}, {{0, 200, {0}}, {200, 300, {0, 1}}, {300, 1000, {0}}}},
        {"across a gap",
         {{0, 100}, {200, 300}, {50, 250}},
         {{0, 50, {0}}, {50, 100, {0, 2}}, {100, 200, {2}}, {200, 250, {1, 2}}, {250, 300, {1}}}},
        {"over everything",
         {{100, 200}, {300, 400}, {0, 500}},
         {{0, 100, {2}}, {100, 200, {0, 2}}, {200, 300, {2}}, {300, 400, {1, 2}}, {400, 500, {2}}}},
        {"same times", {{0, 100}, {0, 100}}, {{0, 100, {0, 1}}}},
        {"zero length at the end", {{0, 100}, {100, 100}}, {{0, 100, {0}}, {100, 100, {1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SubtitleStore store;
        // The text does not matter here, but it must not be blank, or the entry would be refused.
        for (const auto& [start, end] : c.adds)
            store.Add(L"x", true, start, end);
        EXPECT_EQ(Of(store.segments), c.segments);
    }
}

TEST(SubtitleStore, EntriesAreCleanedOrRefused)
{
    SubtitleStore store;
    // This one is blank once trimmed and the next ends before it starts, so neither is stored and
    // the third becomes entry 0.
    store.Add(L"  \n \r\n ", true, 0, 10);
    store.Add(L"late", true, 10, 5);
    store.Add(L" a\r\nb ", false, 0, 0, L"**Main");
    ASSERT_EQ(store.GetCount(), 1);
    const SubtitleEntry& entry = store.GetAt(0);
    EXPECT_STREQ(entry.text.GetString(), L"a\\Nb");
    EXPECT_STREQ(entry.style.GetString(), L"Main");
    EXPECT_FALSE(entry.isUnicode);
    // The read order defaults to the count of stored entries, so the two refused ones left no gap.
    EXPECT_EQ(entry.readOrder, 0);
    store.Add(L"x", true, 0, 1, L"");
    EXPECT_STREQ(store.GetAt(1).style.GetString(), L"Default");
    bool raised = false;
    try {
        // Two entries are stored, so 2 is the first index out of range.
        store.GetAt(2);
    } catch (CException* e) {
        raised = true;
        // MFC throws its exceptions as pointers, and whoever catches one has to delete it.
        e->Delete();
    }
    EXPECT_TRUE(raised);
}

TEST(SubtitleStore, ReadOrderPlacesAnIndexOnceWithinASegment)
{
    SubtitleStore store;
    // The three share one time span and so one segment; read orders 5, 7 and 1 put the third entry
    // first, then the first and the second.
    store.Add(L"a", true, 0, 100, L"Default", {}, {}, {}, 0, 5);
    store.Add(L"b", true, 0, 100, L"Default", {}, {}, {}, 0, 7);
    store.Add(L"c", true, 0, 100, L"Default", {}, {}, {}, 0, 1);
    EXPECT_EQ(Of(store.segments), (Segments{{0, 100, {2, 0, 1}}}));
}

TEST(SubtitleStore, StylesKeepTheirNamesAndEntriesFollowARename)
{
    SubtitleStore store;
    // The empty name files the style as "Default", which is why the next AddStyle meets an equal
    // one.
    store.AddStyle(L"", std::make_unique<SubtitleStyle>());
    store.Add(L"x", true, 0, 1, L"Default");
    store.AddStyle(L"Default", std::make_unique<SubtitleStyle>());  // equal: nothing changes
    EXPECT_EQ(store.styles.size(), 1u);
    auto bold = std::make_unique<SubtitleStyle>();
    bold->fontWeight = 400;
    store.AddStyle(L"Default", std::move(bold));
    ASSERT_EQ(store.styles.size(), 2u);
    EXPECT_EQ(store.FindStyle(L"Default")->fontWeight, 400);
    // The old style, with the default weight of 700, has moved to the new name, and the entry that
    // used it has followed.
    EXPECT_EQ(store.FindStyle(L"Default2")->fontWeight, 700);
    EXPECT_STREQ(store.GetAt(0).style.GetString(), L"Default2");

    // Size 12 meets the size 10 style under "Style7". "Style8" is taken by size 11, so the old
    // style moves on to "Style9".
    for (int size : {10, 11, 12}) {
        auto style = std::make_unique<SubtitleStyle>();
        style->fontSize = size;
        store.AddStyle(size == 11 ? L"Style8" : L"Style7", std::move(style));
    }
    EXPECT_EQ(store.FindStyle(L"Style7")->fontSize, 12);
    EXPECT_EQ(store.FindStyle(L"Style8")->fontSize, 11);
    EXPECT_EQ(store.FindStyle(L"Style9")->fontSize, 10);
}

TEST(SubtitleStore, GroupsPerClassAndTheParallelTest)
{
    // The first group holds 100 entries, so the second number is also its percentage; 80 and 79
    // sit on either side of the limit.
    const struct {
        int first, second;
        bool parallel;
    } cases[] = {{100, 80, true}, {100, 79, false}, {100, 85, true}, {100, 70, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        SubtitleStore store;
        // Declared in upper case and used in lower case below, to show that case does not matter.
        // ENCC is left undeclared, so its own name has to serve as the language code.
        store.AddClass(L"KRCC", L"Korean", L"ko-KR");
        for (int i = 0; i < c.first; ++i)
            store.AddToGroup(L"krcc", L"k", true, i * 10, i * 10 + 5);
        for (int i = 0; i < c.second; ++i)
            store.AddToGroup(L"ENCC", L"e", true, i * 10, i * 10 + 5);
        EXPECT_EQ(store.IsParallel(), c.parallel);
        ASSERT_EQ(store.groupCount, 2);
        EXPECT_STREQ(store.groups[0].displayName.GetString(), L"Korean");
        EXPECT_STREQ(store.groups[1].languageCode.GetString(), L"ENCC");
        EXPECT_EQ(store.entries.size(), static_cast<size_t>(c.first + c.second));
    }
}

TEST(SubtitleStore, ClassesPastTheLastGroupKeepTheirEntriesInTheStoresList)
{
    SubtitleStore store;
    // Classes c0 to c31 fill the 32 slots; the entries of c32 to c39 go into the store's own list
    // alone.
    for (int i = 0; i < 40; ++i)
        store.AddToGroup(CString(L"c") + std::to_wstring(i).c_str(), L"x", true, i, i + 1);
    EXPECT_EQ(store.groupCount, SubtitleStore::kMaxGroups);
    EXPECT_EQ(store.entries.size(), 40u);
    store.languageMode = true;
    store.currentGroup = 31;
    // Entry 0 of the store's own list starts at 0, so a start of 31 proves that the last group is
    // being served.
    EXPECT_EQ(store.GetAt(0).start, 31);
    store.ClearText();
    // Language mode is still on here, so the count has to come out as 0 without it being reset.
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_TRUE(store.groups[0].entries.empty());
}

}  // namespace
