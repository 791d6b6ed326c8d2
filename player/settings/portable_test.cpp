// Runs in its own process started with --portable (see the test main).
#include <gtest/gtest.h>

#include "framework/system/folders.h"
#include "player/settings/option_lifecycle.h"
#include "player/settings/pages/page_source_filter.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/pages/page_skip.h"
#include "player/settings/settings_file.h"
#include "player/settings/test_support.h"

using namespace OptionTest;

namespace {

// Checks that in portable mode option values land in the settings file and the option registry
// keys stay empty. Each test asserts the mode, clears the keys, builds the pages with
// LoadOptionTree, changes values and then saves both ways, through director.SaveRegistry and
// SaveOptionTree, expecting an empty key list after each. Two of the tests then read the file back
// through a fresh Director. They share one file path, so each test deletes the file at its end;
// otherwise the next could start from these values instead of the defaults.
std::vector<ValueTableRow> PortableRows()
{
    return {Row(kTypeInt, L"Count", 3), Row(kTypeString, L"Name", 0)};
}

}  // namespace

TEST(PortableMode, OptionValuesGoToTheSettingsFileOnly)
{
    ASSERT_TRUE(IsPortableMode());
    ClearOptionKeys();
    const std::wstring file = GetConfigSettingsFilePath();
    DeleteFileW(file.c_str());

    TestFrame frame;
    RecordingHandler handler;
    {
        // The block destroys this director before the file is looked at, so the second one below
        // can get 42 only from the file.
        Director director(&frame);
        ASSERT_TRUE(LoadOptionTree(director, &handler));  // no file yet: defaults
        EXPECT_EQ(&handler, director.GetPlayerHandler());
        TablePage* page =
            AddTestPage(director, std::make_unique<TablePage>(L"Portable", &director, nullptr, PortableRows()));
        auto* count = static_cast<ValueInt*>(page->GetValue(0));
        count->Set(42);
        page->CommitValue(count);
        EXPECT_TRUE(count->IsDirty());  // kept for the settings file
        // Neither call may lose the 42 held in memory: it must still be there when SaveOptionTree
        // writes the file.
        director.SaveRegistry();
        director.LoadRegistry();
        EXPECT_TRUE(ListOptionKeys().empty());
        SaveOptionTree(director);
        EXPECT_TRUE(ListOptionKeys().empty());
    }
    const std::wstring outline = XmlOutline(file);
    // Each depth adds two spaces: the root has none, a first-level page two, its values four.
    EXPECT_NE(std::wstring::npos, outline.find(L"  page name=\"General\"\n")) << outline;
    EXPECT_NE(std::wstring::npos, outline.find(L"    value name=\"Count\" type=\"integer\" value=\"42\"\n")) << outline;

    {
        TestFrame frame2;
        Director director(&frame2);
        ASSERT_TRUE(LoadOptionTree(director, &handler));
        TablePage* page =
            AddTestPage(director, std::make_unique<TablePage>(L"Portable", &director, nullptr, PortableRows()));
        // The page joined after LoadOptionTree had run, so its values need an import of their own.
        ASSERT_TRUE(ImportSettingsFile(director, file.c_str()));
        EXPECT_EQ(42, static_cast<ValueInt*>(page->GetValue(0))->Get());
        EXPECT_TRUE(ListOptionKeys().empty());

        static_cast<ValueString*>(page->GetValue(1))->FromString(L"again");
        // No SaveOptionTree here: the page's own export has to bring the new text into the file.
        page->ExportToConfigFolder();
        EXPECT_NE(std::wstring::npos, XmlOutline(file).find(L"value name=\"Name\" type=\"string\" value=\"again\""));
    }
    DeleteFileW(file.c_str());
}

TEST(PortableMode, OptionPagesWriteNothingToTheRegistry)
{
    ASSERT_TRUE(IsPortableMode());
    ClearOptionKeys();
    TestFrame frame;
    RecordingHandler handler;
    Director director(&frame);
    ASSERT_TRUE(LoadOptionTree(director, &handler));
    // static_cast checks nothing, so the index must match the page's place in the built tree.
    auto* skip = static_cast<PageSkip*>(director.GetPage(11));
    skip->AddRange(60, 10);
    auto* general = static_cast<PageGeneral*>(director.GetPage(0));
    general->SetSavedLogin(L"me", L"secret", true);
    for (int index : {0, 3, 4, 10, 11}) {
        Page* page = director.GetPage(index);
        for (int v = 0; v < page->GetValueCount(); ++v) {
            Value* value = page->GetValue(v);
            // Marked by hand, so that values still at their defaults count as changed too.
            value->SetDirty(true);
            page->CommitValue(value);
        }
        // Resetting comes before the key check, which therefore covers its writes as well as those
        // of the commits.
        page->ResetAll();
    }
    director.SaveRegistry();
    EXPECT_TRUE(ListOptionKeys().empty());
    SaveOptionTree(director);
    EXPECT_TRUE(ListOptionKeys().empty());
    DeleteFileW(GetConfigSettingsFilePath().c_str());
}

TEST(PortableMode, DeviceNamesAndFilterListsLiveInTheSettingsFile)
{
    ASSERT_TRUE(IsPortableMode());
    ClearOptionKeys();
    // A file left behind could already hold the added filter and upset the entry count expected
    // below.
    DeleteFileW(GetConfigSettingsFilePath().c_str());
    TestFrame frame;
    RecordingHandler handler;
    {
        Director director(&frame);
        ASSERT_TRUE(LoadOptionTree(director, &handler));
        Page* device = director.GetPage(19);
        Value* bda = device->GetValue(0);
        ASSERT_TRUE(bda->FromString(L"Portable BDA"));
        device->CommitValue(bda);
        auto* source = static_cast<PageSourceFilter*>(director.GetPage(6));
        ASSERT_TRUE(source->AddEntry(0, L"{11111111-2222-3333-4444-555555555555}"));
        ASSERT_TRUE(source->SelectEntryByName(0, L"{11111111-2222-3333-4444-555555555555}"));
        source->SaveRegistry();
        director.SaveRegistry();
        EXPECT_TRUE(ListOptionKeys().empty());
        SaveOptionTree(director);
        EXPECT_TRUE(ListOptionKeys().empty());
    }
    Director reloaded(&frame);
    // These pages belong to the built tree, so LoadOptionTree alone brings their values back,
    // without ImportSettingsFile.
    ASSERT_TRUE(LoadOptionTree(reloaded, &handler));
    EXPECT_STREQ(L"Portable BDA", static_cast<ValueString*>(reloaded.GetValue(19, 0))->Get());
    auto* source = static_cast<PageSourceFilter*>(reloaded.GetPage(6));
    // Two entries exist without the added one, which makes it the third, at index 2.
    ASSERT_EQ(3, source->GetEntryCount(0));
    EXPECT_EQ(CString(L"{11111111-2222-3333-4444-555555555555}"), source->GetEntryText(0, 2));
    EXPECT_EQ(2, source->GetSelectedEntry(0));
    DeleteFileW(GetConfigSettingsFilePath().c_str());
}
