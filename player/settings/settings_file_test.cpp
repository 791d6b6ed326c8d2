/*
 * Tests the settings file through real files in the temp folder, and the XPath quoting its lookups
 * need. Most tests build a Tree of two nested pages with known values, export it or import
 * hand-written XML, and compare the values afterwards. The import cases fall into three groups:
 * elements that match, elements that are passed over while the import still succeeds, and elements
 * that break it off halfway. Importing also commits changed values to the registry, so the fixture
 * clears the option keys before each test.
 */
#include "player/settings/settings_file.h"

#include <gtest/gtest.h>

#include "framework/system/registry.h"
#include "player/settings/test_support.h"
#include "player/settings/xml_stream.h"

using namespace OptionTest;

namespace {

// Holds both kinds of quote, so neither kind alone can enclose it in an XPath lookup; it has to be
// built with concat.
const wchar_t kQuotedKey[] = L"q\"uo'te";

// The order is fixed: tests address these rows by index, from 0 for Flag to 8 for the quoted key,
// and cast each to its type without a check. A new row belongs at the end, and in kFormsOutline
// too. The Text row passes a pointer as a number, which works because a string literal lives as
// long as the program.
std::vector<ValueTableRow> FormRows()
{
    return {Row(kTypeBool, L"Flag", 1),
            Row(kTypeInt, L"Number", -2),
            Row(kTypeColor, L"Color", RGB(0x99, 0x66, 0x33)),
            Row(kTypePercent, L"Percent", 55),
            Row(kTypeString, L"Text", reinterpret_cast<INT_PTR>(L"a\r\nb")),
            Row(kTypeGroup, L"Group", 1),
            Row(kTypeRange, L"Range", 30),
            Row(kTypeInt, L"", 0),
            Row(kTypeInt, kQuotedKey, 4)};
}

// Two pages, Outer with child Inner, holding the rows above.
struct Tree {
    Tree() : director(nullptr)
    {
        outer = AddTestPage(director, std::make_unique<TablePage>(L"Outer", &director, nullptr, FormRows()));
        inner = new TablePage(L"Inner", &director, nullptr, std::vector<ValueTableRow>{Row(kTypeInt, L"N", 1)});
        // Makes Inner a child of Outer, which shows up twice later: as a nested page element in
        // the outline and as the registry key Outer\Inner.
        outer->AddChild(inner);
        inner->Initialize();
        director.AddPage(inner);
    }
    template <class T>
    T* Get(int index)
    {
        return static_cast<T*>(outer->GetValue(index));
    }
    // Declared before the page pointers and built first, since the constructor body hands its
    // address to both pages.
    Director director;
    TablePage* outer;
    TablePage* inner;
};

// The expected tree for FormRows. Percent and Group are written as plain integers, and Range has
// no type of its own but four entries. Line breaks become marks: "a\r\nb" gives a, %%_CR_%%,
// %%_LF_%%, b, so the four percent signs in the middle are the end of one mark and the start of
// the next.
const wchar_t kFormsOutline[] = L"xelo\n"
                                L"  page name=\"Outer\"\n"
                                L"    value name=\"Flag\" type=\"boolean\" value=\"true\"\n"
                                L"    value name=\"Number\" type=\"integer\" value=\"-2\"\n"
                                L"    value name=\"Color\" type=\"color\" value=\"#996633\"\n"
                                L"    value name=\"Percent\" type=\"integer\" value=\"55\"\n"
                                L"    value name=\"Text\" type=\"string\" value=\"a%%_CR_%%%%_LF_%%b\"\n"
                                L"    value name=\"Group\" type=\"integer\" value=\"1\"\n"
                                L"    value name=\"Range\"\n"
                                L"      entry name=\"min\" type=\"integer\" value=\"0\"\n"
                                L"      entry name=\"max\" type=\"integer\" value=\"100\"\n"
                                L"      entry name=\"step\" type=\"integer\" value=\"2\"\n"
                                L"      entry name=\"pos\" type=\"integer\" value=\"30\"\n"
                                L"    value name=\"\" type=\"integer\" value=\"0\"\n"
                                L"    value name=\"q&quot;uo'te\" type=\"integer\" value=\"4\"\n"
                                L"    page name=\"Inner\"\n"
                                L"      value name=\"N\" type=\"integer\" value=\"1\"\n";

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ClearOptionKeys(); }
    std::wstring File(const wchar_t* name) { return TempFolder() + L"\\" + name; }
    // Each call overwrites the same in.xfg, so a test may import several times, but only the last
    // text remains on disk.
    bool Import(Tree& tree, const std::string& xml)
    {
        const std::wstring path = File(L"in.xfg");
        WriteFileText(path, xml);
        return ImportSettingsFile(tree.director, path.c_str());
    }
};

}  // namespace

TEST_F(SettingsFileTest, ElementFormOfEveryValueType)
{
    Tree tree;
    const std::wstring path = File(L"forms.xfg");
    ASSERT_TRUE(ExportSettingsFile(tree.director, path.c_str()));
    std::wstring outline = XmlOutline(path);
    // The outline shows attribute values as they are; quotes stay quotes.
    std::wstring expected = kFormsOutline;
    // The 6 is the length of "&quot;". Only the first occurrence is replaced, which is enough
    // while kFormsOutline holds just one.
    expected.replace(expected.find(L"&quot;"), 6, L"\"");
    EXPECT_EQ(expected, outline);
    const std::wstring text = ReadFileText(path);
    EXPECT_NE(std::wstring::npos, text.find(L"UTF-8")) << text;
    // The line break in Text is written as marks, so a line feed found here comes from the layout
    // and not from a value.
    EXPECT_NE(std::wstring::npos, text.find(L"\n")) << "indented";
}

TEST_F(SettingsFileTest, LoadAfterSaveGivesTheSameValuesAndCommitsChanges)
{
    Tree source;
    source.Get<ValueBool>(0)->Set(false);
    source.Get<ValueInt>(1)->Set(123456);
    source.Get<ValueColor>(2)->Set(RGB(1, 2, 3));
    source.Get<ValuePercent>(3)->Set(99);
    // Mixes CR LF, a lone LF and a final lone CR. An XML parser turns raw line breaks in
    // attributes into spaces, so only the marks can bring all three back unchanged.
    source.Get<ValueString>(4)->FromString(L"line\r\nnext\nlast\r");
    source.Get<ValueGroup<Value>>(5)->Select(0);
    // Bounds go first: 321 lies outside the initial 0 to 100 and fits only the new range of -5 to
    // 500.
    source.Get<ValueRange>(6)->SetBounds(-5, 500, 7);
    source.Get<ValueRange>(6)->SetPos(321);
    source.Get<ValueInt>(8)->Set(-9);
    static_cast<ValueInt*>(source.inner->GetValue(0))->Set(17);
    const std::wstring path = File(L"round.xfg");
    ASSERT_TRUE(ExportSettingsFile(source.director, path.c_str()));

    Tree target;
    ASSERT_TRUE(ImportSettingsFile(target.director, path.c_str()));
    EXPECT_FALSE(target.Get<ValueBool>(0)->Get());
    EXPECT_EQ(123456, target.Get<ValueInt>(1)->Get());
    EXPECT_EQ(RGB(1, 2, 3), target.Get<ValueColor>(2)->Get());
    EXPECT_EQ(99, target.Get<ValuePercent>(3)->Get());
    EXPECT_STREQ(L"line\r\nnext\nlast\r", target.Get<ValueString>(4)->Get());
    EXPECT_EQ(0, target.Get<ValueGroup<Value>>(5)->GetSelected());
    EXPECT_EQ(-5, target.Get<ValueRange>(6)->GetMin());
    EXPECT_EQ(500, target.Get<ValueRange>(6)->GetMax());
    EXPECT_EQ(7, target.Get<ValueRange>(6)->GetStep());
    EXPECT_EQ(321, target.Get<ValueRange>(6)->GetPos());
    EXPECT_EQ(-9, target.Get<ValueInt>(8)->Get());
    EXPECT_EQ(17, static_cast<ValueInt*>(target.inner->GetValue(0))->Get());

    // Changed values were committed at once: stored in the page key, clean.
    CRegistry registry;
    ASSERT_TRUE(registry.SetKey(L"Software\\MORVA\\VazPlayer\\Outer", false));
    EXPECT_EQ(123456, registry.ReadInt(L"Number", 0));
    EXPECT_EQ(-9, registry.ReadInt(kQuotedKey, 0));
    // Clean because the registry took the value; in portable mode the same commit leaves a value
    // dirty for the settings file.
    EXPECT_FALSE(target.Get<ValueInt>(1)->IsDirty());
    ASSERT_TRUE(registry.SetKey(L"Software\\MORVA\\VazPlayer\\Outer\\Inner", false));
    EXPECT_EQ(17, registry.ReadInt(L"N", 0));
}

TEST_F(SettingsFileTest, ElementsThatDoNotMatchKeepTheCurrentValue)
{
    Tree tree;
    tree.Get<ValueGroup<Value>>(5)->Select(1);
    // None of these mismatches is an error, so the import as a whole must still return true.
    // Compare the broken files further down, where a missing type or a malformed number ends it.
    ASSERT_TRUE(Import(
        tree,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<other>"  // any root element
        "<page name=\"Outer\">"
        "<value name=\"Flag\" type=\"boolean\" value=\"True\"/>"
        "<value name=\"Number\" type=\"string\" value=\"5\"/>"
        "<value name=\"Color\" type=\"color\" value=\"\"/>"
        "<value name=\"Percent\" type=\"integer\" value=\"250\"/>"
        "<value name=\"Group\" type=\"string\" value=\"1\"/>"
        "<value name=\"Range\"><entry name=\"min\" type=\"integer\" value=\"1\"/>"
        "<entry name=\"max\" type=\"integer\" value=\"2\"/><entry name=\"step\" type=\"integer\" value=\"3\"/></value>"
        "<value name=\"\" type=\"integer\" value=\"8\"/>"
        "<value name=\"q&quot;uo'te\" type=\"integer\" value=\"6\"/>"
        "<value name=\"q&quot;uo'te\" type=\"integer\" value=\"7\"/>"
        "</page></other>"));
    EXPECT_TRUE(tree.Get<ValueBool>(0)->Get());
    // The row is an integer but the element says string, so the 5 is not taken.
    EXPECT_EQ(-2, tree.Get<ValueInt>(1)->Get());
    EXPECT_EQ(RGB(0x99, 0x66, 0x33), tree.Get<ValueColor>(2)->Get());
    // 250 is read and then limited to the top of the percent range, not rejected.
    EXPECT_EQ(100, tree.Get<ValuePercent>(3)->Get());
    EXPECT_EQ(0, tree.Get<ValueGroup<Value>>(5)->GetSelected());  // mistyped group: member 0
    EXPECT_EQ(0, tree.Get<ValueRange>(6)->GetMin());              // no "pos": nothing changes
    // An empty name is a name like any other and finds its element.
    EXPECT_EQ(8, tree.Get<ValueInt>(7)->Get());
    EXPECT_EQ(4, tree.Get<ValueInt>(8)->Get());  // duplicated: not read
}

TEST_F(SettingsFileTest, RangeWithStringPositionTakesTheBoundsOnly)
{
    Tree tree;
    ASSERT_TRUE(Import(
        tree, "<xelo><page name=\"Outer\"><value name=\"Range\">"
              "<entry name=\"min\" type=\"integer\" value=\"10\"/><entry name=\"max\" type=\"integer\" value=\"20\"/>"
              "<entry name=\"step\" type=\"integer\" value=\"5\"/><entry name=\"pos\" type=\"string\" value=\"15\"/>"
              "</value><value name=\"Group\" type=\"integer\" value=\"9\"/></page></xelo>"));
    // A position entry of the wrong type still lets the bounds through, whereas the previous test,
    // with no position entry at all, leaves the whole range alone.
    ValueRange* range = tree.Get<ValueRange>(6);
    EXPECT_EQ(10, range->GetMin());
    EXPECT_EQ(20, range->GetMax());
    EXPECT_EQ(5, range->GetStep());
    EXPECT_EQ(20, range->GetPos());  // the old 30 clamped into the new bounds
    // The index is taken as written; unlike a percent value, 9 is not limited here.
    EXPECT_EQ(9, tree.Get<ValueGroup<Value>>(5)->GetSelected());
}

TEST_F(SettingsFileTest, PagesAreFoundAtAnyDepthButNotWhenDuplicated)
{
    Tree moved;
    ASSERT_TRUE(Import(moved, "<xelo><page name=\"Outer\"/>"
                              "<page name=\"Inner\"><value name=\"N\" type=\"integer\" value=\"5\"/></page></xelo>"));
    // Inner stands beside Outer in this file, not inside it, and is still found: pages are looked
    // up by name in the whole document.
    EXPECT_EQ(5, static_cast<ValueInt*>(moved.inner->GetValue(0))->Get());

    Tree twice;
    ASSERT_TRUE(Import(twice, "<xelo><page name=\"Outer\"><value name=\"Number\" type=\"integer\" value=\"1\"/>"
                              "<page name=\"Inner\"><value name=\"N\" type=\"integer\" value=\"5\"/></page></page>"
                              "<x><page name=\"Outer\"/></x></xelo>"));
    // The second Outer inside <x> makes the name ambiguous, so neither is read and Number keeps
    // -2.
    EXPECT_EQ(-2, twice.Get<ValueInt>(1)->Get());
    // Inner occurs only once, yet it keeps 1 as well: a page that is not read takes its children
    // with it.
    EXPECT_EQ(1, static_cast<ValueInt*>(twice.inner->GetValue(0))->Get());
}

TEST_F(SettingsFileTest, BrokenFilesKeepWhatWasReadAndReportFailure)
{
    // Flag, the faulty Number and Color stand in the same order as their rows, so one lies before
    // the fault and one after it.
    const std::string head = "<xelo><page name=\"Outer\"><value name=\"Flag\" type=\"boolean\" value=\"false\"/>";
    const std::string tail = "<value name=\"Color\" type=\"color\" value=\"#010203\"/></page></xelo>";
    struct Case {
        const char* what;
        std::string middle;
    } cases[] = {
        {"integer that is no number", "<value name=\"Number\" type=\"integer\" value=\"abc\"/>"},
        {"value without type", "<value name=\"Number\" value=\"5\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree;
        // The file itself loads, and the fault comes up only while LoadStream runs. That is why
        // false is returned although Flag has already changed.
        EXPECT_FALSE(Import(tree, head + c.middle + tail));
        EXPECT_FALSE(tree.Get<ValueBool>(0)->Get());                       // read before the fault
        EXPECT_EQ(-2, tree.Get<ValueInt>(1)->Get());                       // the fault
        EXPECT_EQ(RGB(0x99, 0x66, 0x33), tree.Get<ValueColor>(2)->Get());  // after it
    }

    Tree truncated;
    const std::string whole = head + tail;
    // Cut in half, the text is not well-formed, so the parser refuses it before any value is read.
    // Flag therefore stays true even though the text would set it to false.
    EXPECT_FALSE(Import(truncated, whole.substr(0, whole.size() / 2)));
    EXPECT_TRUE(truncated.Get<ValueBool>(0)->Get());

    Tree missing;
    const std::wstring nowhere = File(L"does-not-exist.xfg");
    EXPECT_FALSE(ImportSettingsFile(missing.director, nowhere.c_str()));
}

// An XPath 1.0 literal has no escape for its own quote. Double quotes are used by default, single
// quotes when the text holds a double one, and concat when it holds both: a"b'c is split at the
// double quote into "a", '"' and "b'c".
TEST(XPathLiteralTest, HoldsAnyQuotes)
{
    EXPECT_STREQ(L"\"plain\"", XPathLiteral(L"plain"));
    EXPECT_STREQ(L"'a\"b'", XPathLiteral(L"a\"b"));
    EXPECT_STREQ(L"\"a'b\"", XPathLiteral(L"a'b"));
    EXPECT_STREQ(L"concat(\"a\", '\"', \"b'c\")", XPathLiteral(L"a\"b'c"));
}
