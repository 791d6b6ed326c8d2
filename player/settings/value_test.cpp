/*
 * Checks the option value types from several sides: how setters clamp and report a change, which
 * defaults they accept, who owns an attachment, and what bytes a value leaves in the registry.
 * Most tests work on local objects alone. The fixture adds an emptied key tree and an open key,
 * through which values are saved, read back raw and loaded into a second set of objects. Steps
 * inside a test build on one another, since a setter's answer depends on the value left by the
 * step before.
 */
#include "player/settings/values.h"

#include <gtest/gtest.h>

#include "framework/system/registry.h"
#include "player/settings/test_support.h"

using namespace OptionTest;

TEST(ValueSetters, ChangeReportsAndDirtyMark)
{
    ValuePercent percent(0, L"p", 100);
    EXPECT_FALSE(percent.Set(100));
    EXPECT_FALSE(percent.IsDirty());
    EXPECT_TRUE(percent.Set(150) == false && percent.Get() == 100);  // clamped onto the value it had
    EXPECT_TRUE(percent.Set(-3));
    EXPECT_EQ(0, percent.Get());
    EXPECT_TRUE(percent.IsDirty());
    ValuePercent loose(0, L"q", 250);  // a default is kept unclamped
    EXPECT_EQ(250, loose.Get());

    ValueRange range(0, L"r", 50, 0, 100, 2);
    EXPECT_TRUE(range.SetPos(120));
    EXPECT_EQ(100, range.GetPos());
    range.SetBounds(10, 5, 1);
    EXPECT_EQ(100, range.GetPos());  // bounds alone do not move the position
    // The position is raised to the minimum first and cut to the maximum second: with bounds 10
    // and 5, the 7 becomes 10 and then 5. The -40 below takes the same path to 5, so SetPos
    // reports no change.
    EXPECT_TRUE(range.SetPos(7));
    EXPECT_EQ(5, range.GetPos());  // crossed bounds: the maximum wins
    EXPECT_TRUE(range.SetPos(-40) == false && range.GetPos() == 5);

    ValueGroup<Value> group(0, L"g", 0);
    // The group owns its members, so they come from new and are not deleted here.
    group.AddItem(new ValueBool(1, L"", false));
    group.AddItem(new ValueBool(2, L"", false));
    EXPECT_TRUE(group.Select(2));  // member count: nothing selected
    // With two members, 0 and 1 name a member and 2 means none; 3 is out of range and leaves the
    // selection at 2.
    EXPECT_FALSE(group.Select(3));
    EXPECT_FALSE(group.Select(2));
    EXPECT_EQ(2, group.GetSelected());

    ValueBool flag(0, L"b", false);
    EXPECT_TRUE(flag.FromString(L"trueish"));
    EXPECT_TRUE(flag.Get());
    // Case counts, and text that is not recognised leaves the value as it was.
    EXPECT_FALSE(flag.FromString(L"False"));
    EXPECT_TRUE(flag.Get());
    EXPECT_TRUE(flag.FromString(L"false"));
    // Cleaned first, so the dirty mark checked below can come from Toggle alone.
    flag.SetDirty(false);
    flag.Toggle();
    EXPECT_TRUE(flag.Get() && flag.IsDirty());

    ValueInt number(0, L"i", 3);
    EXPECT_TRUE(number.FromString(L"42abc"));
    EXPECT_EQ(42, number.Get());
    // Text without leading digits reads as 0 and replaces the 42.
    EXPECT_TRUE(number.FromString(L"x"));
    EXPECT_EQ(0, number.Get());

    ValueString text(0, L"s", nullptr);
    EXPECT_FALSE(text.FromString(L""));
    EXPECT_TRUE(text.FromString(L"a"));
}

TEST(ValueSetters, DefaultsComeFromTheirOwnRowType)
{
    ValueInt number(0, L"i", 3);
    ValueTableRow intRow = Row(kTypeInt, L"i", 9);
    ValueTableRow boolRow = Row(kTypeBool, L"i", 1);
    // The key matches but the row's type does not, so the row is refused.
    EXPECT_FALSE(number.SetDefault(&boolRow));
    EXPECT_TRUE(number.SetDefault(&intRow));
    EXPECT_EQ(9, number.Get());
    EXPECT_FALSE(number.SetDefault(&intRow));

    ValueString text(0, L"s", L"x");
    ValueTableRow none = Row(kTypeString, L"s", 0);
    // The integer column that holds 9 for a number carries a pointer for text; a 0 there means no
    // default.
    ValueTableRow some = Row(kTypeString, L"s", reinterpret_cast<INT_PTR>(L"def"));
    EXPECT_FALSE(text.SetDefault(&none));
    EXPECT_TRUE(text.SetDefault(&some));
    EXPECT_STREQ(L"def", text.Get());
}

TEST(ValueAttachment, SetGivesBackThePreviousOne)
{
    ValueInt owner(0, L"o", 0);
    auto* first = new ValueBool(0, L"a", true);
    EXPECT_EQ(nullptr, owner.SetAttachment(first));
    ValueInt second(0, L"b", 0);
    Value* previous = owner.SetAttachment(nullptr);
    EXPECT_EQ(first, previous);
    delete previous;
    (void)second;
}

TEST(ValueText, LineBreakMarkers)
{
    // The two markers stand back to back, which puts four percent signs between CR and LF.
    EXPECT_STREQ(L"a%%_CR_%%%%_LF_%%b", EscapeLineBreaks(L"a\r\nb"));
    EXPECT_STREQ(L"a\r\nb", UnescapeLineBreaks(L"a%%_CR_%%%%_LF_%%b"));
}

namespace {

class ValueRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearOptionKeys();
        // A fatal failure here keeps the test body from running without an open key.
        ASSERT_TRUE(registry.SetKey(L"Software\\MORVA\\VazPlayer\\Forms", true));
    }
    std::vector<BYTE> Raw(const wchar_t* name, DWORD expectedType, const wchar_t* path = L"Forms")
    {
        DWORD type = 0;
        std::vector<BYTE> bytes;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return the bytes.
        EXPECT_TRUE(ReadRawValue(path, name, type, bytes)) << name;
        EXPECT_EQ(expectedType, type) << name;
        return bytes;
    }
    CRegistry registry;
};

}  // namespace

TEST_F(ValueRegistryTest, StoredForms)
{
    ValueBool flag(0, L"Flag", true);
    ValueInt number(0, L"Number", -2);
    ValueColor color(0, L"Color", RGB(0x99, 0x66, 0x33));
    ValuePercent percent(0, L"Percent", 55);
    ValueString text(0, L"Text", L"ab");
    ValueGroup<Value> group(0, L"Group", 5);
    ValueRange range(0, L"Range", 30, 10, 90, 4);
    Value* all[] = {&flag, &number, &color, &percent, &text, &group, &range};
    for (Value* v : all)
        v->SaveRegistry(&registry);  // clean but not yet stored: written
    for (Value* v : all)
        EXPECT_FALSE(v->IsDirty());

    EXPECT_EQ((std::vector<BYTE>{1, 0, 0, 0}), Raw(L"Flag", REG_BINARY));
    // -2 is 0xFFFFFFFE, stored low byte first.
    EXPECT_EQ((std::vector<BYTE>{0xFE, 0xFF, 0xFF, 0xFF}), Raw(L"Number", REG_BINARY));
    EXPECT_EQ((std::vector<BYTE>{0x99, 0x66, 0x33, 0}), Raw(L"Color", REG_BINARY));
    EXPECT_EQ((std::vector<BYTE>{55, 0, 0, 0}), Raw(L"Percent", REG_BINARY));
    // Two UTF-16 units and the terminating zero make six bytes.
    EXPECT_EQ((std::vector<BYTE>{'a', 0, 'b', 0, 0, 0}), Raw(L"Text", REG_SZ));
    EXPECT_EQ((std::vector<BYTE>{5, 0, 0, 0}), Raw(L"Group", REG_BINARY));
    EXPECT_EQ((std::vector<BYTE>{10, 0, 0, 0}), Raw(L"min", REG_BINARY, L"Forms\\Range"));
    EXPECT_EQ((std::vector<BYTE>{90, 0, 0, 0}), Raw(L"max", REG_BINARY, L"Forms\\Range"));
    EXPECT_EQ((std::vector<BYTE>{4, 0, 0, 0}), Raw(L"step", REG_BINARY, L"Forms\\Range"));
    EXPECT_EQ((std::vector<BYTE>{30, 0, 0, 0}), Raw(L"pos", REG_BINARY, L"Forms\\Range"));
    // The range goes through a subkey of its own, so the registry object has to be back on Forms
    // for whatever is saved next.
    EXPECT_STREQ(L"Software\\MORVA\\VazPlayer\\Forms", registry.GetKeyPath().c_str());

    // A stored clean value is not written again.
    ASSERT_TRUE(registry.WriteInt(L"Number", 77));
    // The 77 was written past the value object, which still holds -2; a second write would bring
    // the -2 back.
    number.SaveRegistry(&registry);
    EXPECT_EQ(77, registry.ReadInt(L"Number", 0));

    // Loading stores what is there without a dirty mark; absent entries keep the value.
    ValueBool flag2(0, L"Flag", false);
    // The second set starts from other values, so a match below proves that the load took place.
    ValueInt number2(0, L"Number", 0);
    ValueColor color2(0, L"Color", 0);
    ValuePercent percent2(0, L"Percent", 0);
    ValueString text2(0, L"Text", L"");
    ValueGroup<Value> group2(0, L"Group", 0);
    ValueRange range2(0, L"Range", 0, 0, 100, 2);
    ValueInt missing(0, L"Missing", 12);
    Value* loaded[] = {&flag2, &number2, &color2, &percent2, &text2, &group2, &range2, &missing};
    for (Value* v : loaded)
        v->LoadRegistry(&registry);
    for (Value* v : loaded)
        EXPECT_FALSE(v->IsDirty());
    EXPECT_TRUE(flag2.Get());
    EXPECT_EQ(77, number2.Get());
    EXPECT_EQ(RGB(0x99, 0x66, 0x33), color2.Get());
    EXPECT_EQ(55, percent2.Get());
    EXPECT_STREQ(L"ab", text2.Get());
    EXPECT_EQ(5, group2.GetSelected());
    EXPECT_EQ(10, range2.GetMin());
    EXPECT_EQ(90, range2.GetMax());
    EXPECT_EQ(4, range2.GetStep());
    EXPECT_EQ(30, range2.GetPos());
    EXPECT_EQ(12, missing.Get());
    EXPECT_STREQ(L"Software\\MORVA\\VazPlayer\\Forms", registry.GetKeyPath().c_str());

    // A stored percent beyond its bounds is clamped on load.
    ASSERT_TRUE(registry.WriteInt(L"Percent", 300));
    percent2.LoadRegistry(&registry);
    EXPECT_EQ(100, percent2.Get());
}
