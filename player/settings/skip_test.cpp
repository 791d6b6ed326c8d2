// Skip ranges in the registry and the settings file, and the enabling rules
// of the skip dialog's controls.
#include "player/settings/pages/page_skip.h"

#include <gtest/gtest.h>

#include "framework/system/registry.h"
#include "player/settings/settings_file.h"
#include "player/settings/test_support.h"

using namespace OptionTest;

namespace {

const wchar_t kSkipKey[] = L"Software\\MORVA\\VazPlayer\\Play\\Skip";

class SkipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearOptionKeys();
        director.SetPlayerHandler(&handler);
        ASSERT_TRUE(director.BuildPages());
    }
    PageSkip* Skip() { return static_cast<PageSkip*>(director.GetPage(11)); }
    std::vector<std::pair<int, int>> Ranges(PageSkip* page)
    {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; const SkipRange* r = page->GetSkipRange(i); ++i)
            out.emplace_back(r->start, r->duration);
        return out;
    }
    std::vector<std::wstring> SkipSubKeys()
    {
        std::vector<std::wstring> keys;
        for (const std::wstring& k : ListOptionKeys())
            if (k.rfind(L"Play\\Skip\\", 0) == 0)
                keys.push_back(k.substr(10));
        return keys;
    }

    RecordingHandler handler;
    TestFrame frame;
    Director director{&frame};
};

TEST_F(SkipTest, AddAndRemoveRules)
{
    PageSkip* page = Skip();
    page->AddRange(5, 0);
    page->AddRange(30, -10);
    page->AddRange(-1, 10);
    EXPECT_EQ(0, page->GetRangeCount());
    // A section from the very start counts once it lasts.
    page->AddRange(0, 10);
    page->AddRange(60, 10);
    page->AddRange(600, 90);
    page->RemoveRange(3);
    page->RemoveRange(-1);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 10}, {60, 10}, {600, 90}}), Ranges(page));
    EXPECT_EQ(nullptr, page->GetSkipRange(3));
}

TEST_F(SkipTest, RegistryRoundTripUsesListSubKeys)
{
    PageSkip* page = Skip();
    page->AddRange(60, 10);
    page->AddRange(300, 20);
    page->AddRange(900, 30);
    auto* seconds = static_cast<ValueInt*>(page->GetValue(PageSkip::kSkipOpeningSec));
    seconds->Set(45);
    page->SaveRegistry();
    EXPECT_EQ((std::vector<std::wstring>{L"List0", L"List1", L"List2"}), SkipSubKeys());
    DWORD type = 0;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(ReadRawValue(L"Play\\Skip\\List1", L"Duration", type, bytes));
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
    EXPECT_EQ((std::vector<BYTE>{20, 0, 0, 0}), bytes);

    // A range of start 0 written by hand loads; one of duration 0 does not.
    CRegistry raw;
    ASSERT_TRUE(raw.SetKey((std::wstring(kSkipKey) + L"\\List3").c_str(), true));
    raw.WriteInt(L"Start", 0);
    raw.WriteInt(L"Duration", 10);
    ASSERT_TRUE(raw.SetKey((std::wstring(kSkipKey) + L"\\List4").c_str(), true));
    raw.WriteInt(L"Start", 5);
    raw.WriteInt(L"Duration", 0);

    director.DeletePages();
    ASSERT_TRUE(director.BuildPages());
    director.LoadRegistry();
    page = Skip();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{60, 10}, {300, 20}, {900, 30}, {0, 10}}), Ranges(page));
    EXPECT_EQ(45, static_cast<ValueInt*>(page->GetValue(PageSkip::kSkipOpeningSec))->Get());

    // Removing the middle one: List0 and List1 are left, the values stay.
    page->RemoveRange(1);
    page->RemoveRange(2);
    page->SaveRegistry();
    EXPECT_EQ((std::vector<std::wstring>{L"List0", L"List1"}), SkipSubKeys());
    ASSERT_TRUE(raw.SetKey((std::wstring(kSkipKey) + L"\\List1").c_str(), false));
    EXPECT_EQ(900, raw.ReadInt(L"Start", -1));
    ASSERT_TRUE(raw.SetKey(kSkipKey, false));
    EXPECT_EQ(45, raw.ReadInt(L"SkipOpeningSec", -1));
}

TEST_F(SkipTest, SettingsFileEntries)
{
    PageSkip* page = Skip();
    page->AddRange(60, 10);
    page->AddRange(300, 20);
    const std::wstring file = TempFolder() + L"\\skip.xfg";
    ASSERT_TRUE(ExportSettingsFile(director, file.c_str()));
    const std::wstring outline = XmlOutline(file);
    EXPECT_NE(std::wstring::npos, outline.find(L"      value name=\"SkipCloseSec\" type=\"integer\" value=\"30\"\n"
                                               L"      entry\n"
                                               L"        value name=\"Start\" type=\"integer\" value=\"60\"\n"
                                               L"        value name=\"Duration\" type=\"integer\" value=\"10\"\n"
                                               L"      entry\n"
                                               L"        value name=\"Start\" type=\"integer\" value=\"300\"\n"
                                               L"        value name=\"Duration\" type=\"integer\" value=\"20\"\n"))
        << outline;

    // Entries between values, one without a duration, one of duration 0.
    WriteFileText(file, "<xelo><page name=\"Play\"><page name=\"Skip\">"
                        "<entry><value name=\"Start\" type=\"integer\" value=\"1\"/>"
                        "<value name=\"Duration\" type=\"integer\" value=\"2\"/></entry>"
                        "<value name=\"UseSkip\" type=\"boolean\" value=\"true\"/>"
                        "<entry><value name=\"Start\" type=\"integer\" value=\"3\"/></entry>"
                        "<entry><value name=\"Duration\" type=\"integer\" value=\"4\"/>"
                        "<value name=\"Start\" type=\"integer\" value=\"5\"/></entry>"
                        "<entry><value name=\"Start\" type=\"integer\" value=\"6\"/>"
                        "<value name=\"Duration\" type=\"integer\" value=\"0\"/></entry>"
                        "</page></page></xelo>");
    ASSERT_TRUE(ImportSettingsFile(director, file.c_str()));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 2}, {5, 4}}), Ranges(page));
    EXPECT_TRUE(static_cast<ValueBool*>(page->GetValue(PageSkip::kUseSkip))->Get());
    DeleteFileW(file.c_str());
}

TEST_F(SkipTest, ControlsFollowTheSwitches)
{
    HiddenDialog dialog;
    for (int id = 9472; id <= 9488; ++id)
        dialog.Add(id == 9476 || id == 9480   ? UPDOWN_CLASSW
                   : id == 9477 || id == 9481 ? L"EDIT"
                                              : L"BUTTON",
                   id == 9474 || id == 9475 || id == 9479 ? BS_AUTOCHECKBOX : 0, id);
    DialogHandler dialogHandler(dialog.Get());
    PageSkip* page = Skip();
    page->SetHandler(&dialogHandler);
    auto enabled = [&](int id) { return IsWindowEnabled(GetDlgItem(dialog.Get(), id)) != FALSE; };
    auto* use = static_cast<ValueBool*>(page->GetValue(PageSkip::kUseSkip));
    auto* opening = static_cast<ValueBool*>(page->GetValue(PageSkip::kUseSkipOpening));

    use->Set(false);
    page->RefreshValue(use);
    for (int id : {9475, 9479, 9485, 9486, 9487, 9488, 9476, 9477, 9478, 9480, 9481, 9482})
        EXPECT_FALSE(enabled(id)) << id;

    use->Set(true);
    opening->Set(false);
    page->RefreshValue(use);
    for (int id : {9475, 9479, 9485, 9486, 9480, 9481, 9482})
        EXPECT_TRUE(enabled(id)) << id;
    for (int id : {9487, 9488, 9476, 9477, 9478})  // delete and edit wait for a selection
        EXPECT_FALSE(enabled(id)) << id;
    opening->Set(true);
    page->RefreshValue(opening);
    EXPECT_TRUE(enabled(9477));
    EXPECT_EQ(BST_CHECKED, dialog.Send(9474, BM_GETCHECK));
    page->SetHandler(nullptr);
}

}  // namespace
