#include "player/settings/director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "framework/system/current_objects.h"
#include "player/app/play_view.h"
#include "player/settings/option_lifecycle.h"
#include "player/settings/settings_file.h"
#include "player/settings/test_support.h"

using namespace OptionTest;

namespace {

struct PageExpect {
    int index;
    const wchar_t* name;
    int parent;
    const wchar_t* path;
    int dialog;
};

// The page table of the option tree.
const PageExpect kPages[] = {
    {0, L"General", -1, L"General", 132},
    {1, L"Shortcut", 0, L"General\\Shortcut", 142},
    {2, L"ShortcutRV", 0, L"General\\ShortcutRV", 250},
    {3, L"SetOSD", 0, L"General\\SetOSD", 260},
    {4, L"Play", -1, L"Play", 136},
    {5, L"CodecFilter", 4, L"Play\\CodecFilter", 154},
    {6, L"SourceSplitter", 5, L"Play\\CodecFilter\\SourceSplitter", -1},
    {7, L"VideoCodec", 5, L"Play\\CodecFilter\\VideoCodec", -1},
    {8, L"AudioCodec", 5, L"Play\\CodecFilter\\AudioCodec", -1},
    {9, L"Priority", 5, L"Play\\CodecFilter\\Priority", -1},
    {10, L"SeekTime", 4, L"Play\\SeekTime", 144},
    {11, L"Skip", 4, L"Play\\Skip", 230},
    {12, L"Subtitle", -1, L"Subtitle", 137},
    {13, L"ExtFolder", 12, L"Subtitle\\ExtFolder", 145},
    {14, L"Video", -1, L"Video", 138},
    {15, L"ImageSize", 14, L"Video\\ImageSize", 146},
    {16, L"Audio", -1, L"Audio", 139},
    {17, L"SetAudio", 16, L"Audio\\SetAudio", 155},
    {18, L"DspPlugin", 16, L"Audio\\DspPlugin", 147},
    {19, L"Device", -1, L"Device", 237},
    {20, L"Associate", -1, L"Associate", 140},
};

// The settings file of a tree without values: pages nested as in the tree.
const wchar_t kFreshTreeOutline[] = L"xelo\n"
                                    L"  page name=\"General\"\n"
                                    L"    page name=\"Shortcut\"\n"
                                    L"    page name=\"ShortcutRV\"\n"
                                    L"    page name=\"SetOSD\"\n"
                                    L"  page name=\"Play\"\n"
                                    L"    page name=\"CodecFilter\"\n"
                                    L"      page name=\"SourceSplitter\"\n"
                                    L"      page name=\"VideoCodec\"\n"
                                    L"      page name=\"AudioCodec\"\n"
                                    L"    page name=\"SeekTime\"\n"
                                    L"    page name=\"Skip\"\n"
                                    L"  page name=\"Subtitle\"\n"
                                    L"    page name=\"ExtFolder\"\n"
                                    L"  page name=\"Video\"\n"
                                    L"    page name=\"ImageSize\"\n"
                                    L"  page name=\"Audio\"\n"
                                    L"    page name=\"SetAudio\"\n"
                                    L"    page name=\"DspPlugin\"\n"
                                    L"  page name=\"Device\"\n"
                                    L"  page name=\"Associate\"\n";

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { ClearOptionKeys(); }
    TestFrame frame;
};

}  // namespace

TEST_F(DirectorTest, BuildsTheTwentyOnePagesWithNamesPathsParentsAndDialogs)
{
    Director director(&frame);
    EXPECT_EQ(nullptr, director.GetPage(5));
    ASSERT_TRUE(director.BuildPages());
    ASSERT_EQ(21, director.GetPageCount());
    for (const PageExpect& e : kPages) {
        SCOPED_TRACE(e.index);
        Page* page = director.GetPage(e.index);
        ASSERT_NE(nullptr, page);
        EXPECT_STREQ(e.name, page->GetName());
        CString path;
        page->GetPath(path);
        EXPECT_STREQ(e.path, path);
        Page* parent = e.parent < 0 ? director.GetRoot() : director.GetPage(e.parent);
        EXPECT_EQ(parent, page->GetParent());
        EXPECT_EQ(e.dialog, GetPageDialogId(e.index));
        EXPECT_NE(nullptr, page->GetHandler());
        EXPECT_EQ(page, page->GetHandler()->GetPage());
    }
    EXPECT_EQ(nullptr, director.GetPage(21));
    EXPECT_EQ(nullptr, director.GetPage(-1));
    EXPECT_EQ(-1, GetPageDialogId(21));
    // The root's children are the top-level pages in tree-item order.
    ASSERT_EQ(7, director.GetRoot()->GetChildCount());
    const int tops[] = {0, 4, 12, 14, 16, 19, 20};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(director.GetPage(tops[i]), director.GetRoot()->GetChild(i));
    CString rootPath;
    director.GetRoot()->GetPath(rootPath);
    EXPECT_STREQ(L"Root", rootPath);
}

TEST_F(DirectorTest, SelectedPageFollowsTheTreeItem)
{
    Director director(&frame);
    const int expected[] = {0, 4, 12, 14, 16, 19, 20, 21};
    for (int item = 0; item < 8; ++item) {
        frame.SelectTreeItem(item);
        EXPECT_EQ(expected[item], director.GetSelectedPageIndex());
    }
    frame.SelectTreeItem(-1);
    EXPECT_EQ(21, director.GetSelectedPageIndex());
}

TEST_F(DirectorTest, BuildIsAllOrNothing)
{
    frame.refusedSubPages = {13};
    Director director(&frame);
    EXPECT_FALSE(director.BuildPages());
    EXPECT_EQ(nullptr, director.GetPage(0));
    EXPECT_EQ(0, director.GetPageCount());
    EXPECT_EQ(0, director.GetRoot()->GetChildCount());

    Director windowless(nullptr);
    EXPECT_FALSE(windowless.BuildPages());
    EXPECT_EQ(0, windowless.GetPageCount());
}

TEST_F(DirectorTest, DeletingPagesKeepsTheRootAndFreesTheHandlers)
{
    Director director(&frame);
    ASSERT_TRUE(director.BuildPages());
    PageHandler* general = frame.TopHandler(0);
    director.DeletePages();
    EXPECT_EQ(nullptr, general->GetPage());
    EXPECT_EQ(director.GetRoot(), frame.GetPage());
    EXPECT_EQ(0, director.GetRoot()->GetChildCount());
    // Built again, as for a new language document.
    EXPECT_TRUE(director.BuildPages());
    EXPECT_EQ(21, director.GetPageCount());
}

TEST_F(DirectorTest, FreshTreeCreatesOneRegistryKeyPerPage)
{
    Director director(&frame);
    ASSERT_TRUE(director.BuildPages());
    director.LoadRegistry();
    director.SaveRegistry();
    std::vector<std::wstring> expected;
    for (const PageExpect& e : kPages)
        expected.push_back(e.path);
    expected.push_back(L"Root");  // the root page opens its own key like every page
    std::vector<std::wstring> keys = ListOptionKeys();
    // Beside the page keys only keys of their own values (filter lists, ranges).
    std::vector<std::wstring> pageKeys;
    for (const std::wstring& key : keys) {
        const bool isPage = std::find(expected.begin(), expected.end(), key) != expected.end();
        const size_t cut = key.rfind(L'\\');
        if (isPage)
            pageKeys.push_back(key);
        else
            EXPECT_NE(expected.end(), std::find(expected.begin(), expected.end(), key.substr(0, cut))) << key;
    }
    std::sort(expected.begin(), expected.end());
    std::sort(pageKeys.begin(), pageKeys.end());
    EXPECT_EQ(expected, pageKeys);
}

TEST_F(DirectorTest, FreshTreeSettingsFileNestsThePages)
{
    Director director(&frame);
    ASSERT_TRUE(director.BuildPages());
    const std::wstring path = TempFolder() + L"\\fresh.xfg";
    ASSERT_TRUE(ExportSettingsFile(director, path.c_str()));
    // The page nesting; an empty filter priority list writes no page.
    std::wstring pages;
    std::wistringstream lines(XmlOutline(path));
    for (std::wstring line; std::getline(lines, line);)
        if (line == L"xelo" || line.find(L"page name=") != std::wstring::npos)
            pages += line + L"\n";
    EXPECT_EQ(kFreshTreeOutline, pages);
}

TEST_F(DirectorTest, ApplyByFlagRunsMatchingRowsInPageAndRowOrder)
{
    RecordingHandler handler;
    Director director(&frame);
    director.SetPlayerHandler(&handler);
    // Pages 0..20 of test pages; two of them carry rows with phase masks.
    for (int i = 0; i < 21; ++i) {
        std::vector<ValueTableRow> rows;
        if (i == 3)
            rows = {Row(kTypeInt, L"a", 0, 0, Recorded(), 0x1680), Row(kTypeInt, L"b", 0, 0, Recorded(), 0x800),
                    Row(kTypeInt, L"c", 0, 0, Recorded(), 0x600), Row(kTypeInt, L"d", 0, 0, nullptr, 0xFFFF)};
        if (i == 17)
            rows = {Row(kTypeInt, L"e", 0, 0, Recorded(), 0x80), Row(kTypeInt, L"f", 0, 0, Recorded(), 0x1680)};
        const std::wstring name = L"P" + std::to_wstring(i);
        AddTestPage(director, std::make_unique<TablePage>(name.c_str(), &director, nullptr, rows));
    }
    director.ApplyByFlag(0x80);
    EXPECT_EQ((std::vector<std::wstring>{L"P3/a", L"P17/e", L"P17/f"}), handler.calls);
    handler.calls.clear();
    director.ApplyByFlag(0x1600);
    EXPECT_EQ((std::vector<std::wstring>{L"P3/a", L"P17/f"}), handler.calls);
    handler.calls.clear();
    director.ApplyByFlag(0x800);
    EXPECT_EQ((std::vector<std::wstring>{L"P3/b"}), handler.calls);
    handler.calls.clear();
    director.ApplyByFlag(0x200);
    EXPECT_EQ((std::vector<std::wstring>{L"P3/a", L"P3/c", L"P17/f"}), handler.calls);
}

TEST_F(DirectorTest, NotifyStateAppliesWithItsPhaseAndComesBackToTheUiThread)
{
    RecordingHandler handler;
    Director director(&frame);
    director.SetPlayerHandler(&handler);
    AddTestPage(director,
                std::make_unique<TablePage>(L"P0", &director, nullptr,
                                            std::vector<ValueTableRow>{Row(kTypeInt, L"a", 0, 0, Recorded(), 0x1600)}));
    CPlayView view;
    SetPlayView(&view, &director);

    handler.NotifyState(0x1600);
    ASSERT_EQ(1u, handler.phases.size());
    EXPECT_EQ(0x1600u, handler.phases[0]);
    EXPECT_EQ(0u, handler.GetNotification());

    // From a presenter's thread: nothing runs there; the UI thread applies it.
    HANDLE worker = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            static_cast<RecordingHandler*>(p)->NotifyState(0x1600);
            return 0;
        },
        &handler, 0, nullptr);
    ASSERT_NE(nullptr, worker);
    WaitForSingleObject(worker, 5000);
    CloseHandle(worker);
    EXPECT_EQ(1u, handler.phases.size());
    MSG msg;
    for (int i = 0; i < 100 && handler.phases.size() < 2; ++i) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        if (handler.phases.size() < 2)
            Sleep(10);
    }
    ASSERT_EQ(2u, handler.phases.size());
    EXPECT_EQ(0x1600u, handler.phases[1]);
    SetPlayView(nullptr);
}

TEST_F(DirectorTest, ReloadBuildsANewTreeAndLoadsItAgain)
{
    RecordingHandler handler;
    Director director(&frame);
    ASSERT_TRUE(LoadOptionTree(director, &handler));
    EXPECT_EQ(&handler, director.GetPlayerHandler());
    const std::vector<std::wstring> fresh = ListOptionKeys();
    EXPECT_LE(22u, fresh.size());
    ClearOptionKeys();
    ASSERT_TRUE(ReloadOptionTree(director, &handler));
    EXPECT_EQ(21, director.GetPageCount());
    EXPECT_EQ(director.GetPage(0), frame.TopHandler(0)->GetPage());
    EXPECT_EQ(fresh, ListOptionKeys());  // loaded from the registry again
    SaveOptionTree(director);
    const std::vector<std::wstring> saved = ListOptionKeys();  // ranges add their keys when saved
    for (const std::wstring& key : fresh)
        EXPECT_NE(saved.end(), std::find(saved.begin(), saved.end(), key)) << key;
}

TEST_F(DirectorTest, ValuesAreReachedThroughTheCurrentPlayView)
{
    Director director(&frame);
    AddTestPage(director, std::make_unique<TablePage>(L"P0", &director, nullptr,
                                                      std::vector<ValueTableRow>{Row(kTypeInt, L"a", 5)}));
    EXPECT_EQ(nullptr, GetOptionValue(0, 0));
    CPlayView view;
    SetPlayView(&view, &director);
    EXPECT_EQ(director.GetValue(0, 0), GetOptionValue(0, 0));
    EXPECT_EQ(nullptr, GetOptionValue(0, 1));
    EXPECT_EQ(nullptr, GetOptionValue(1, 0));
    SetPlayView(nullptr);
    EXPECT_EQ(nullptr, GetOptionValue(0, 0));
}

TEST_F(DirectorTest, OptionsWindowExportsAndImportsItsDirectorsTree)
{
    Director director(&frame);
    ASSERT_TRUE(director.BuildPages());
    TablePage* page =
        AddTestPage(director, std::make_unique<TablePage>(L"Extra", &director, nullptr,
                                                          std::vector<ValueTableRow>{Row(kTypeInt, L"a", 5)}));
    const std::wstring path = TempFolder() + L"\\window.xfg";
    static_cast<ValueInt*>(page->GetValue(0))->Set(6);
    frame.ExportSettings(path.c_str());
    static_cast<ValueInt*>(page->GetValue(0))->Set(1);
    EXPECT_TRUE(frame.ImportSettings(path.c_str()));
    EXPECT_EQ(6, static_cast<ValueInt*>(page->GetValue(0))->Get());
    EXPECT_FALSE(frame.ImportSettings((path + L".missing").c_str()));
}
