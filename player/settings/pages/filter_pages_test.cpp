// Filter lists, filter priorities and codec format identifiers, stored and
// sorted with filters registered in the Wine prefix.
#include <gtest/gtest.h>
#define NO_DSHOW_STRSAFE
#include <dshow.h>
#include <uuids.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/system/registry.h"
#include "platform/atl/atlbase.h"
#include "framework/dshow/moniker_helpers.h"
#include "player/settings/data_stream.h"
#include "player/settings/pages/page_filter_priority.h"
#include "player/settings/pages/page_source_filter.h"
#include "player/settings/settings_file.h"
#include "player/settings/test_support.h"
#include "platform/dshow/mtype.h"

using namespace OptionTest;

namespace {

// Display names of registered DirectShow filters with distinct friendly names.
std::vector<std::pair<std::wstring, std::wstring>> RegisteredFilters(size_t count)
{
    std::vector<std::pair<std::wstring, std::wstring>> found;  // friendly, display
    CComPtr<ICreateDevEnum> devices;
    CComPtr<IEnumMoniker> monikers;
    if (FAILED(devices.CoCreateInstance(CLSID_SystemDeviceEnum)) ||
        devices->CreateClassEnumerator(CLSID_LegacyAmFilterCategory, &monikers, 0) != S_OK)
        return found;
    for (CComPtr<IMoniker> moniker; found.size() < count && monikers->Next(1, &moniker, nullptr) == S_OK;
         moniker.Release()) {
        std::wstring friendly, display;
        if (!MonikerFriendlyName(moniker, friendly) || !MonikerDisplayName(moniker, display) || friendly.empty())
            continue;
        if (std::none_of(found.begin(), found.end(), [&](const auto& f) { return f.first == friendly; }))
            found.emplace_back(friendly, display);
    }
    return found;
}

class FilterPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearOptionKeys();
        ASSERT_TRUE(director.BuildPages());
    }
    PageSourceFilter* Source() { return static_cast<PageSourceFilter*>(director.GetPage(6)); }
    PageFilterPriority* Priority() { return static_cast<PageFilterPriority*>(director.GetPage(9)); }
    static bool RawText(const wchar_t* path, const wchar_t* name, std::wstring& text)
    {
        DWORD type = 0;
        std::vector<BYTE> bytes;
        if (!ReadRawValue(path, name, type, bytes) || type != REG_SZ)
            return false;
        text.assign(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
        text.resize(wcsnlen(text.c_str(), text.size()));
        return true;
    }
    TestFrame frame;
    Director director{&frame};
};

TEST_F(FilterPagesTest, CodecFormatIdentifiers)
{
    EXPECT_EQ(3, CodecFormatKind(0x1000000B));
    EXPECT_FALSE(IsCodecFormatId(0x1000000B));
    EXPECT_STREQ(L"THEORA", CodecFormatName(0x20000012));
    EXPECT_STREQ(L"Real Media", CodecFormatName(0x1000000A));
    EXPECT_STREQ(L"ADPCM", AudioCodecName(0x4000000A));
    EXPECT_EQ(nullptr, AudioCodecName(0x20000000));
    EXPECT_STREQ(L"Video Codec", CodecFormatKindName(2));
    EXPECT_EQ(nullptr, CodecFormatKindName(3));

    struct Case {
        int kind;
        GUID subtype;
        CodecFormatId id;
    };
    const Case cases[] = {
        {kKindVideo, FOURCCMap(MAKEFOURCC('D', 'I', 'V', '3')), 0x20000003},
        {kKindVideo, FOURCCMap(MAKEFOURCC('D', 'I', 'V', '4')), 0x2000000D},
        {kKindVideo, FOURCCMap(MAKEFOURCC('d', 'i', 'v', '6')), 0x2000000D},
        {kKindVideo, FOURCCMap(MAKEFOURCC('m', '4', 's', '2')), 0x2000000D},
        {kKindVideo, FOURCCMap(MAKEFOURCC('M', '4', 'S', '2')), 0},  // only the lower-case form is listed
        {kKindVideo, MEDIASUBTYPE_MPEG2_TRANSPORT, 0x20000001},
        {kKindSplitter, MEDIASUBTYPE_MPEG2_TRANSPORT, 0x10000005},
        {kKindAudio, FOURCCMap(MAKEFOURCC('m', 'p', '4', 'a')), 0x40000008},
        {kKindAudio, MEDIASUBTYPE_DOLBY_AC3, 0x40000003},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.id, LookupSubtypeFormat(c.kind, c.subtype)) << c.id;

    const MediaTypePair pes = {0, MEDIATYPE_MPEG2_PES, MEDIASUBTYPE_MPEG2_VIDEO};
    EXPECT_TRUE(MajorTypeMatchesCodecFormat(pes, 0x20000001));
    EXPECT_FALSE(MediaTypeMatchesCodecFormat(pes, 0x20000001));
    const MediaTypePair video = {0, MEDIATYPE_Video, MEDIASUBTYPE_MPEG2_VIDEO};
    EXPECT_TRUE(MediaTypesMatchCodecFormat({pes, video}, 0x20000001));
    EXPECT_FALSE(MediaTypeMatchesCodecFormat(video, 0x20000002));

    EXPECT_EQ(9, GetCodecFormatValueIndex(0x10000009));
    EXPECT_EQ(-1, GetCodecFormatValueIndex(0x1000000A));
    EXPECT_EQ(-1, GetCodecFormatValueIndex(0x20000007));
    EXPECT_EQ(6, GetCodecFormatValueIndex(0x40000006));
}

TEST_F(FilterPagesTest, ListsStoreTheirEntriesAndComeBackSortedWithTheSameFilterChosen)
{
    auto filters = RegisteredFilters(3);
    ASSERT_EQ(3u, filters.size());
    std::sort(filters.begin(), filters.end());
    PageSourceFilter* page = Source();
    EXPECT_EQ(2, page->GetEntryCount(0));
    EXPECT_EQ(0, page->GetSelectedEntry(0));
    EXPECT_EQ(L"Matroska", page->GetEntryName(2));
    EXPECT_EQ(L"", page->GetEntryName(10));

    // Added against friendly-name order; the middle filter chosen.
    ASSERT_TRUE(page->AddEntry(0, filters[2].second.c_str()));
    ASSERT_TRUE(page->AddEntry(0, filters[0].second.c_str()));
    ASSERT_TRUE(page->AddEntry(0, filters[1].second.c_str()));
    EXPECT_FALSE(page->AddEntry(0, filters[1].second.c_str()));
    EXPECT_FALSE(page->AddEntry(10, L"x"));
    EXPECT_EQ(5, page->GetEntryCount(0));
    ASSERT_TRUE(page->SelectEntryByName(0, filters[1].second.c_str()));
    EXPECT_TRUE(page->SetPrivate(0, true));
    EXPECT_EQ(CString(filters[0].first.c_str()), page->GetEntryDisplayName(0, 3));
    page->SaveRegistry();

    std::wstring text;
    ASSERT_TRUE(RawText(L"Play\\CodecFilter\\SourceSplitter\\AVI", L"LIST0", text));
    EXPECT_EQ(filters[2].second, text);
    ASSERT_TRUE(RawText(L"Play\\CodecFilter\\SourceSplitter\\AVI", L"LIST2", text));
    EXPECT_FALSE(RawText(L"Play\\CodecFilter\\SourceSplitter\\AVI", L"LIST3", text));

    Director other(&frame);
    ASSERT_TRUE(other.BuildPages());
    auto* loaded = static_cast<PageSourceFilter*>(other.GetPage(6));
    loaded->LoadRegistry();
    ASSERT_EQ(5, loaded->GetEntryCount(0));
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(CString(filters[n].second.c_str()), loaded->GetEntryText(0, 2 + n));
    EXPECT_EQ(3, loaded->GetSelectedEntry(0));
    EXPECT_TRUE(loaded->GetPrivate(0));
    EXPECT_EQ(2, loaded->GetEntryCount(1));  // other lists untouched
    loaded->LoadRegistry();                  // a second load does not double the entries
    EXPECT_EQ(5, loaded->GetEntryCount(0));
}

TEST_F(FilterPagesTest, RemovedEntryStaysRemovedAfterTheImmediateSave)
{
    auto filters = RegisteredFilters(3);
    ASSERT_EQ(3u, filters.size());
    PageSourceFilter* page = Source();
    for (const auto& f : filters)
        page->AddEntry(4, f.second.c_str());
    page->SaveRegistry();
    page->SelectEntry(4, 4);
    const CString chosen = page->GetEntryText(4, 4);

    // Removing another entry keeps the chosen filter at its new place; the
    // commit rewrites the list without the stale last value.
    page->RemoveEntry(4, page->GetEntryText(4, 2));
    EXPECT_EQ(chosen, page->GetEntryText(4, page->GetSelectedEntry(4)));
    std::wstring text;
    EXPECT_FALSE(RawText(L"Play\\CodecFilter\\SourceSplitter\\MPA", L"LIST2", text));
    ASSERT_TRUE(RawText(L"Play\\CodecFilter\\SourceSplitter\\MPA", L"LIST1", text));

    // As after a crash: loaded without the full save in between.
    Director other(&frame);
    ASSERT_TRUE(other.BuildPages());
    auto* loaded = static_cast<PageSourceFilter*>(other.GetPage(6));
    loaded->LoadRegistry();
    EXPECT_EQ(4, loaded->GetEntryCount(4));

    // Removing the chosen entry falls back to the built-in filter.
    page->RemoveEntry(4, chosen);
    EXPECT_EQ(0, page->GetSelectedEntry(4));
    page->RemoveEntry(4, L"not in the list");
    EXPECT_EQ(3, page->GetEntryCount(4));
}

TEST_F(FilterPagesTest, UninstalledFiltersShowNoNameAndAreRemoved)
{
    auto filters = RegisteredFilters(1);
    ASSERT_EQ(1u, filters.size());
    const wchar_t gone[] = L"@device:sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\{00000000-1111-2222-3333-444444444444}";
    PageSourceFilter* page = Source();
    page->AddEntry(1, gone);
    page->AddEntry(1, filters[0].second.c_str());
    page->SelectEntry(1, 3);
    EXPECT_EQ(L"", page->GetEntryDisplayName(1, 2));
    EXPECT_EQ(L"", page->GetEntryDisplayName(1, 9));
    EXPECT_FALSE(PageFilter::IsEntryAvailable(gone));
    page->RemoveMissingEntries();
    ASSERT_EQ(3, page->GetEntryCount(1));
    EXPECT_EQ(CString(filters[0].second.c_str()), page->GetEntryText(1, 2));
    EXPECT_EQ(2, page->GetSelectedEntry(1));

    EXPECT_TRUE(page->ResetValue(1));
    EXPECT_EQ(2, page->GetEntryCount(1));
    EXPECT_FALSE(page->ResetValue(1));
}

TEST_F(FilterPagesTest, PriorityListSkipsABadEntryAndIsReplacedOnLoad)
{
    PageFilterPriority* page = Priority();
    page->ResetAll();
    ASSERT_EQ(8, page->GetEntryCount());
    EXPECT_EQ(L"Magic Speed", GetBuiltInFilterName(page->GetEntry(4)->DispName));
    CString lower = page->GetEntry(4)->DispName;
    lower.Replace(L"@device:Sw:", L"@device:sw:");
    EXPECT_EQ(L"Unknown", GetBuiltInFilterName(lower));
    EXPECT_EQ(nullptr, page->GetEntry(8));

    auto filters = RegisteredFilters(3);
    ASSERT_EQ(3u, filters.size());
    std::sort(filters.begin(), filters.end());
    page->ClearEntries();
    for (size_t i = 0; i < 3; ++i)
        page->AddEntry({filters[2 - i].second.c_str(), 1, 0x600000u + static_cast<DWORD>(i), L""});
    page->SaveRegistry();
    // Spoil the middle entry: merit 0 makes it invalid.
    CRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.SetKey(L"Software\\MORVA\\VazPlayer\\Play\\CodecFilter\\Priority\\List\\LIST1", false));
    registry.WriteInt(L"Merit", 0);

    page->LoadRegistry();
    page->LoadRegistry();
    ASSERT_EQ(2, page->GetEntryCount());
    EXPECT_EQ(CString(filters[0].second.c_str()), page->GetEntry(0)->DispName);  // sorted by friendly name
    EXPECT_EQ(0x600002u, page->GetEntry(0)->Merit);
    EXPECT_EQ(CString(filters[2].second.c_str()), page->GetEntry(1)->DispName);

    page->ClearEntries();
    page->SaveRegistry();
    const std::vector<std::wstring> keys = ListOptionKeys();
    EXPECT_EQ(keys.end(), std::find(keys.begin(), keys.end(), L"Play\\CodecFilter\\Priority\\List"));
}

TEST_F(FilterPagesTest, CountsAndSelectionsFromSettingsAreNotTrusted)
{
    // A registry count of 0x7FFFFFFF reads no more entries than there are keys.
    auto filters = RegisteredFilters(2);
    ASSERT_EQ(2u, filters.size());
    PageFilterPriority* priority = Priority();
    priority->ClearEntries();
    for (const auto& f : filters)
        priority->AddEntry({f.second.c_str(), 1, 0x600000, L""});
    priority->SaveRegistry();
    CRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.SetKey(L"Software\\MORVA\\VazPlayer\\Play\\CodecFilter\\Priority\\List", false));
    registry.WriteInt(L"", 0x7FFFFFFF);
    priority->LoadRegistry();
    EXPECT_EQ(2, priority->GetEntryCount());

    // A selection index of -1 in a settings file leaves a valid selection,
    // also through the sorting that follows an added entry.
    const std::wstring path = TempFolder() + L"\\selection.xfg";
    WriteFileText(path, "<xelo><page name=\"Play\"><page name=\"CodecFilter\"><page name=\"SourceSplitter\">"
                        "<value name=\"AVI\" type=\"integer\" value=\"-1\"/></page></page></page></xelo>");
    ASSERT_TRUE(ImportSettingsFile(director, path.c_str()));
    PageSourceFilter* page = Source();
    EXPECT_EQ(0, page->GetSelectedEntry(0));
    ASSERT_TRUE(page->AddEntry(0, filters[0].second.c_str()));
    EXPECT_EQ(0, page->GetSelectedEntry(0));
    DeleteFileW(path.c_str());
}

TEST_F(FilterPagesTest, PriorityListInTheSettingsFile)
{
    PageFilterPriority* page = Priority();
    const std::wstring path = TempFolder() + L"\\priority.xfg";
    ASSERT_TRUE(ExportSettingsFile(director, path.c_str()));
    EXPECT_EQ(std::wstring::npos, XmlOutline(path).find(L"page name=\"Priority\""));  // an empty list writes no page

    page->AddEntry({L"@device:sw:{A}", 1, 0x600000, L""});
    page->AddEntry({L"@device:sw:{B}", -1, 0x600000, L""});  // invalid: dropped on load
    page->AddEntry({L"@device:sw:{C}", 0, 0x200000, L""});
    ASSERT_TRUE(ExportSettingsFile(director, path.c_str()));
    const std::wstring outline = XmlOutline(path);
    EXPECT_NE(std::wstring::npos,
              outline.find(L"      page name=\"Priority\"\n"
                           L"        entry\n"
                           L"          value name=\"DispName\" type=\"string\" value=\"@device:sw:{A}\"\n"
                           L"          value name=\"Use\" type=\"integer\" value=\"1\"\n"
                           L"          value name=\"Merit\" type=\"integer\" value=\"6291456\"\n"))
        << outline;

    Director other(&frame);
    ASSERT_TRUE(other.BuildPages());
    ASSERT_TRUE(ImportSettingsFile(other, path.c_str()));
    auto* loaded = static_cast<PageFilterPriority*>(other.GetPage(9));
    ASSERT_EQ(2, loaded->GetEntryCount());
    EXPECT_EQ(L"@device:sw:{A}", loaded->GetEntry(0)->DispName);
    EXPECT_EQ(L"@device:sw:{C}", loaded->GetEntry(1)->DispName);
    EXPECT_EQ(0x200000u, loaded->GetEntry(1)->Merit);
}

}  // namespace
