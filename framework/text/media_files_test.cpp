#include "framework/text/media_files.h"

#include "framework/text/file_types.h"
#include "framework/text/ui_text_test_fixture.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <vector>

namespace {

std::vector<CString> PatternsOf(const CString& list)
{
    std::vector<CString> out;
    int start = 0;
    while (start <= list.GetLength()) {
        int semi = list.Find(L';', start);
        if (semi < 0)
            semi = list.GetLength();
        out.push_back(list.Mid(start, semi - start));
        start = semi + 1;
    }
    return out;
}

std::vector<CString> Pieces(const CString& filter)
{
    std::vector<CString> out;
    int start = 0;
    for (;;) {
        const int bar = filter.Find(L'|', start);
        if (bar < 0)
            break;
        out.push_back(filter.Mid(start, bar - start));
        start = bar + 1;
    }
    out.push_back(filter.Mid(start));
    return out;
}

TEST(MediaFiles, ExtensionTests)
{
    for (const wchar_t* e : {L".avi", L".AVI", L".Mkv", L".gas", L".ASF"})
        EXPECT_TRUE(IsMediaFile(e)) << e;
    for (const wchar_t* e : {L"avi", L".smi", L".srt", L"", L"."})
        EXPECT_FALSE(IsMediaFile(e)) << e;
    EXPECT_FALSE(IsMediaFile(nullptr));

    for (const wchar_t* p : {L"C:\\v\\film.SMI", L"C:\\v\\a.b.srt", L"x.SSF"})
        EXPECT_TRUE(IsSubtitleFile(p)) << p;
    for (const wchar_t* p : {L"C:\\v\\film", L"C:\\v.srt\\film", L"C:\\v\\film.avi", L""})
        EXPECT_FALSE(IsSubtitleFile(p)) << p;
}

TEST(MediaFiles, TablesHaveTheirShape)
{
    ASSERT_EQ(GetAssocExtensionCount(), 62);
    EXPECT_STREQ(GetAssocMediaExtension(0), L".AVI");
    EXPECT_STREQ(GetAssocMediaExtension(43), L".SWF");
    EXPECT_STREQ(GetAssocMediaExtension(44), L"");
    EXPECT_STREQ(GetAssocMediaExtension(45), L"");
    EXPECT_STREQ(GetAssocMediaExtension(46), L"");
    EXPECT_STREQ(GetAssocMediaExtension(47), L".MPGA");
    EXPECT_STREQ(GetAssocMediaExtension(61), L".GAS");
    EXPECT_STREQ(GetAssocMediaExtension(62), L"");
    EXPECT_STREQ(GetAssocMediaExtension(-1), L"");
    EXPECT_STREQ(GetAssocDescriptionPath(46), L"");
    EXPECT_STREQ(GetAssocDescriptionPath(59), L"//option/associate/ext/asf_desc");
    EXPECT_EQ(GetAssocTypeId(0), 4);
    EXPECT_EQ(GetAssocTypeId(45), 49);
    EXPECT_EQ(GetAssocTypeId(61), 64);
    ASSERT_EQ(GetSubtitleExtensionCount(), 11);
    EXPECT_STREQ(GetSubtitleExtension(10), L".ssf");
    EXPECT_STREQ(GetSubtitleExtension(11), L"");
}

TEST(MediaFiles, ExtensionMaps)
{
    UiTextFixture texts;
    CMapStringToString map;
    map.SetAt(L"stale", L"x");
    FillExtensionMap(map, true);
    EXPECT_EQ(map.GetCount(), 57);
    CString value;
    EXPECT_TRUE(map.Lookup(L"avi", value));
    EXPECT_STREQ(value, L"AVI movie");
    EXPECT_TRUE(map.Lookup(L"gas", value));
    EXPECT_STREQ(value, L"GAS sound");
    // The audio row of .ogg comes later and wins.
    EXPECT_TRUE(map.Lookup(L"ogg", value));
    EXPECT_STREQ(value, L"OGG sound");
    EXPECT_FALSE(map.Lookup(L".avi", value));
    EXPECT_FALSE(map.Lookup(L"stale", value));

    FillExtensionMap(map, false);
    EXPECT_EQ(map.GetCount(), 57);
    EXPECT_TRUE(map.Lookup(L".avi", value));

    FillSubtitleExtensionMap(map, true);
    EXPECT_EQ(map.GetCount(), 11);
    EXPECT_TRUE(map.Lookup(L"smi", value));
    EXPECT_TRUE(value.IsEmpty());
}

TEST(MediaFiles, MediaFilterParts)
{
    UiTextFixture texts;
    CString filter(L"old");
    BuildMediaFileFilter(filter);
    const auto pieces = Pieces(filter);
    // 4 pairs, then the two empty pieces of the closing "||".
    ASSERT_EQ(pieces.size(), 10u) << filter.GetString();
    const auto all = PatternsOf(pieces[1]);
    const auto video = PatternsOf(pieces[3]);
    const auto audio = PatternsOf(pieces[5]);
    EXPECT_EQ(all.size(), 59u);
    ASSERT_EQ(video.size(), 44u);
    EXPECT_STREQ(video.front(), L"*.AVI");
    EXPECT_STREQ(video.back(), L"*.SWF");
    ASSERT_EQ(audio.size(), 15u);
    EXPECT_STREQ(audio.front(), L"*.MPGA");
    EXPECT_STREQ(audio.back(), L"*.GAS");
    EXPECT_STREQ(pieces[0], L"Media");
    EXPECT_STREQ(pieces[2], L"Video");
    EXPECT_STREQ(pieces[4], L"Audio");
    EXPECT_STREQ(pieces[6], L"All files");
    EXPECT_STREQ(pieces[7], L"*.*");
    EXPECT_TRUE(filter.Right(6) == L"|*.*||");
}

TEST(MediaFiles, SubtitleFilterParts)
{
    UiTextFixture texts;
    CString filter;
    BuildSubtitleFileFilter(filter);
    const auto pieces = Pieces(filter);
    ASSERT_EQ(pieces.size(), 6u) << filter.GetString();
    const auto patterns = PatternsOf(pieces[1]);
    ASSERT_EQ(patterns.size(), 11u);
    EXPECT_STREQ(patterns[0], L"*.srt");
    EXPECT_STREQ(patterns[10], L"*.ssf");
    EXPECT_STREQ(pieces[0], L"All subtitle files");
    EXPECT_STREQ(pieces[2], L"All files");
    EXPECT_TRUE(filter.Right(6) == L"|*.*||");
}

BROWSEINFOW g_seen;
PIDLIST_ABSOLUTE g_answer;

PIDLIST_ABSOLUTE FakeBrowse(BROWSEINFOW* info)
{
    g_seen = *info;
    return g_answer;
}

TEST(MediaFiles, BrowseForFolderPassesItsArgumentsAndReadsThePath)
{
    wchar_t system[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    SetBrowseForFolderFunction(&FakeBrowse);

    g_answer = nullptr;  // cancelled
    EXPECT_STREQ(BrowseForFolder(nullptr, system, BIF_RETURNONLYFSDIRS), L"");
    EXPECT_STREQ(g_seen.lpszTitle, L"Select Folder...");
    EXPECT_EQ(g_seen.ulFlags, static_cast<UINT>(BIF_RETURNONLYFSDIRS));
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(g_seen.lParam), system);

    ASSERT_HRESULT_SUCCEEDED(SHParseDisplayName(system, nullptr, &g_answer, 0, nullptr));
    EXPECT_STREQ(BrowseForFolder(nullptr, system, 0), system);

    // An item without a file-system path (the control panel) gives nothing.
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_CONTROLS, &g_answer));
    EXPECT_STREQ(BrowseForFolder(nullptr, L"", 0), L"");
    EXPECT_EQ(g_seen.lParam, 0);
    SetBrowseForFolderFunction(nullptr);
}

}  // namespace
