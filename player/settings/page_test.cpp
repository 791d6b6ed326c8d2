#include "player/settings/page.h"

#include <gtest/gtest.h>

#include "framework/system/registry.h"
#include "player/settings/test_support.h"

using namespace OptionTest;

namespace {

class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearOptionKeys();
        director.SetPlayerHandler(&handler);
        page = AddTestPage(director, std::make_unique<TablePage>(
                                         L"Live", &director, nullptr,
                                         std::vector<ValueTableRow>{
                                             Row(kTypeInt, L"Volume", 50, 0, Recorded()),
                                             Row(kTypeBool, L"Enabled", 1),
                                             Row(kTypeInt, L"Gated", 3, 0, Recorded(), 0, 1),
                                             Row(kTypeString, L"Text", reinterpret_cast<INT_PTR>(L"x"), 0, Recorded()),
                                             Row(kTypeInt, L"Gated2", 0, 0, Recorded(), 0, 3),
                                         }));
    }
    int Stored(const wchar_t* name, int fallback)
    {
        CRegistry registry;
        if (!registry.SetKey(L"Software\\MORVA\\VazPlayer\\Live", false))
            return fallback;
        return registry.ReadInt(name, fallback);
    }
    ValueInt* Volume() { return static_cast<ValueInt*>(page->GetValue(0)); }
    ValueBool* Enabled() { return static_cast<ValueBool*>(page->GetValue(1)); }

    RecordingHandler handler;
    Director director{nullptr};
    TablePage* page = nullptr;
};

}  // namespace

TEST_F(PageTest, SetterAloneNeitherStoresNorApplies)
{
    EXPECT_TRUE(Volume()->Set(80));
    EXPECT_EQ(-1, Stored(L"Volume", -1));
    EXPECT_TRUE(handler.calls.empty());
}

TEST_F(PageTest, CommitStoresAtOnceAndApplyRunsTheCallbackOnce)
{
    Volume()->Set(80);
    page->CommitValue(Volume());
    EXPECT_EQ(80, Stored(L"Volume", -1));
    EXPECT_FALSE(Volume()->IsDirty());
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_EQ(7, page->ApplyValue(Volume()));
    EXPECT_EQ(std::vector<std::wstring>{L"Live/Volume"}, handler.calls);
    EXPECT_EQ(0u, handler.phases[0]);  // applied outside a notification

    // A clean value is not written again.
    EXPECT_FALSE(page->SaveValue(Volume()));
    ValueInt stranger(0, L"x", 0);
    EXPECT_LT(page->ApplyValue(&stranger), 0);
    page->Apply(99);
    page->Commit(99);
    EXPECT_EQ(1u, handler.calls.size());
}

TEST_F(PageTest, EnablingValueGatesTheCallback)
{
    page->Apply(2);
    Enabled()->Set(false);
    page->Apply(2);
    // An enabling value that is not a boolean does not gate.
    page->Apply(4);
    EXPECT_EQ((std::vector<std::wstring>{L"Live/Gated", L"Live/Gated2"}), handler.calls);
}

TEST_F(PageTest, ResetAllAppliesAndCommitsOnlyChangedValues)
{
    page->ResetAll();
    EXPECT_TRUE(handler.calls.empty());
    EXPECT_EQ(-1, Stored(L"Volume", -1));

    Volume()->Set(1);
    static_cast<ValueString*>(page->GetValue(3))->FromString(L"y");
    page->ResetAll();
    EXPECT_EQ((std::vector<std::wstring>{L"Live/Volume", L"Live/Text"}), handler.calls);
    EXPECT_EQ(50, Volume()->Get());
    EXPECT_EQ(50, Stored(L"Volume", -1));
}

TEST_F(PageTest, RegistryLoadAfterSaveGivesTheSameValues)
{
    Volume()->Set(12);
    Enabled()->Set(false);
    director.SaveRegistry();

    Director other(nullptr);
    TablePage* again =
        AddTestPage(other, std::make_unique<TablePage>(L"Live", &other, nullptr,
                                                       std::vector<ValueTableRow>{Row(kTypeInt, L"Volume", 50),
                                                                                  Row(kTypeBool, L"Enabled", 1)}));
    other.LoadRegistry();
    EXPECT_EQ(12, static_cast<ValueInt*>(again->GetValue(0))->Get());
    EXPECT_FALSE(static_cast<ValueBool*>(again->GetValue(1))->Get());
    EXPECT_FALSE(again->GetValue(0)->IsDirty());
}

TEST_F(PageTest, IndexesAndLookups)
{
    EXPECT_EQ(nullptr, page->GetValue(5));
    EXPECT_EQ(2, page->IndexOfValue(page->GetValue(2)));
    EXPECT_TRUE(page->IsValueIndex(4));
    EXPECT_FALSE(page->IsValueIndex(5));
    EXPECT_EQ(page->GetValue(1), director.GetValue(0, 1));
    EXPECT_EQ(nullptr, director.GetValue(0, 5));
    EXPECT_EQ(nullptr, director.GetValueAttachment(0, 1));
    Volume()->SetAttachment(new ValueBool(0, L"a", true));
    EXPECT_NE(nullptr, director.GetValueAttachment(0, 0));
    // Without a handler there are no texts and no controls to show.
    page->ApplyTexts();
    page->RefreshControls();
    page->EnableControl(1, false);
}
