#include "overlay/d3dui/d3d_combo_box.h"

#include "overlay/d3dui/d3d_button.h"
#include "overlay/d3dui/d3d_edit.h"
#include "overlay/d3dui/d3d_elements.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_list_box.h"
#include "overlay/d3dui/testing/fake_framework.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Recorder : public D3DWindow {
public:
    Recorder() : D3DWindow(kPlainKind) {}
    int OnCommand(int id, int code, bool) override
    {
        reports.push_back({id, code});
        return 1;
    }
    std::vector<std::pair<int, int>> reports;
};

using Reports = std::vector<std::pair<int, int>>;

class D3DListBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        parent.CreateAt(nullptr, 0, 0, 400, 400, 1, nullptr);
        fh = FontHeight(framework.GetDefaultFont());
        ASSERT_GT(fh, 0);
    }
    // A list box whose height holds `rows` whole rows.
    void Make(int rows, int items, bool withBar)
    {
        ASSERT_TRUE(list.Create(&parent, nullptr, 9, nullptr));
        if (withBar)
            list.SetStyle(list.Style() | kWidgetFlagB);
        for (int i = 0; i < items; ++i)
            list.InsertString((L"item " + std::to_wstring(i)).c_str(), list.GetCount());
        list.SetWindowRect(RECT{10, 10, 200, 10 + rows * (fh + 8) + fh / 2});
    }
    int Press(int row)
    {
        POINT p = {20, row * (fh + 8) + 5};
        return list.OnLButtonDown(0, p);
    }

    FakeFramework framework;
    Recorder parent;
    D3DListBox list;
    int fh = 0;
};

TEST_F(D3DListBoxTest, PressesReportSelectionChangesAndClicks)
{
    Make(4, 3, false);
    Press(1);
    EXPECT_EQ(parent.reports, (Reports{{9, kListSelChanged}, {9, kListClicked}}));
    EXPECT_EQ(list.selection, 1);
    parent.reports.clear();
    Press(1);
    EXPECT_EQ(parent.reports, (Reports{{9, kListClicked}}));
    parent.reports.clear();
    Press(3);  // below the last row
    EXPECT_EQ(list.selection, -1);
    EXPECT_EQ(parent.reports, (Reports{{9, kListSelChanged}, {9, kListClicked}}));
    parent.reports.clear();
    EXPECT_EQ(list.OnKeyDown(VK_ESCAPE, 0, 0), 0);  // also reaches the owner window
    EXPECT_EQ(list.OnKeyDown(VK_DOWN, 0, 0), 0);
    EXPECT_EQ(parent.reports, (Reports{{9, kListDismissed}}));
    POINT p = {};
    EXPECT_EQ(list.OnMouseWheel(static_cast<UINT16>(-120), p), 1);
    EXPECT_EQ(list.firstVisible, 0);
}

TEST_F(D3DListBoxTest, ScrollingStopsAtTheEndsAndTheBarFollowsTheStyle)
{
    Make(4, 10, true);
    EXPECT_EQ(list.lastVisible, 3);
    ASSERT_NE(list.ScrollBar(), nullptr);
    EXPECT_TRUE(list.ScrollBar()->HasStyle(kVisible));
    EXPECT_EQ(list.ScrollBar()->maximum, 9);
    list.ScrollBy(100);
    EXPECT_EQ(list.firstVisible, 6);
    list.ScrollBy(-100);
    EXPECT_EQ(list.firstVisible, 0);
    EXPECT_EQ(list.OnScroll(kScrollPageDown, 0, list.ScrollBar()), 1);
    EXPECT_EQ(list.firstVisible, 4);
    EXPECT_EQ(list.OnScroll(kScrollClick, 0, list.ScrollBar()), 0);

    D3DListBox plain;
    ASSERT_TRUE(plain.Create(&parent, nullptr, 10, nullptr));
    for (int i = 0; i < 10; ++i)
        plain.InsertString(L"x", i);
    plain.SetWindowRect(RECT{10, 10, 200, 40});
    EXPECT_FALSE(plain.ScrollBar()->HasStyle(kVisible));
}

TEST_F(D3DListBoxTest, InsertingAndReadingItems)
{
    Make(4, 3, false);
    EXPECT_EQ(list.InsertString(L"first", 0), 3);
    std::wstring text = L"unchanged";
    EXPECT_EQ(list.GetItemText(0, &text), 5);
    EXPECT_EQ(text, L"first");
    EXPECT_EQ(list.GetItemText(4, &text), -1);
    EXPECT_EQ(text, L"first");
    EXPECT_EQ(list.SetCurSel(4), -1);
    EXPECT_EQ(list.SetCurSel(2), 0);
    EXPECT_TRUE(parent.reports.empty());
}

TEST_F(D3DListBoxTest, DrawingCutsTheLastRowAtTheBottomAndMarksTheSelection)
{
    Make(2, 4, false);
    list.SetCurSel(1);
    RecordingRenderer& r = framework.Recorder();
    r.calls.clear();
    EXPECT_EQ(list.DrawBackground(&r), S_OK);
    auto fills = r.CallsOf("fill");
    ASSERT_EQ(fills.size(), 4u);  // the background and three rows, the third cut
    EXPECT_EQ(fills[1].colour, 0xffffffffu);
    EXPECT_EQ(fills[2].colour, 0xff316ac5u);
    EXPECT_EQ(fills[3].rect.bottom, list.Rect().bottom);
    auto texts = r.CallsOf("text");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].colour, 0xffddddddu);
    EXPECT_EQ(texts[1].format, static_cast<DWORD>(DT_SINGLELINE));
}

class D3DComboBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        parent.CreateAt(nullptr, 0, 0, 400, 400, 1, nullptr);
        ASSERT_TRUE(combo.CreateAt(&parent, 50, 50, 150, 24, 0x55, nullptr));
        fh = FontHeight(framework.GetDefaultFont());
        framework.SetLastPoint({0, 0});
    }
    void Add(int n)
    {
        for (int i = 0; i < n; ++i)
            combo.AddString(combo.List()->GetCount(), (L"choice " + std::to_wstring(i)).c_str());
    }
    // A click of the real mouse routing at an absolute point.
    void Click(POINT p)
    {
        LPARAM at = MAKELPARAM(p.x, p.y);
        framework.SendInputMessage(nullptr, WM_MOUSEMOVE, 0, at);
        framework.SendInputMessage(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, at);
        framework.SendInputMessage(nullptr, WM_LBUTTONUP, 0, at);
        framework.SendInputMessage(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(p.x + 100, p.y + 200));
    }
    static POINT Centre(const D3DWindow* w)
    {
        const RECT& r = w->Rect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    POINT Row(int i) const
    {
        const RECT& r = combo.List()->Rect();
        return {r.left + 20, r.top + i * (fh + 8) + 5};
    }
    bool Open() const { return combo.List()->HasStyle(kVisible); }
    int Changes() const
    {
        int n = 0;
        for (const auto& report : parent.reports)
            n += report == std::make_pair(0x55, kComboSelChanged);
        return n;
    }

    FakeFramework framework;
    Recorder parent;
    D3DComboBox combo;
    int fh = 0;
};

TEST_F(D3DComboBoxTest, TheFieldAndTheButtonOpenTheListAndAClickOnItStaysOpen)
{
    Add(3);
    ASSERT_FALSE(Open());
    Click(Centre(combo.Edit()));
    EXPECT_TRUE(Open());
    EXPECT_EQ(framework.FocusWindow(), combo.List());
    Click(Centre(combo.Edit()));  // closed by the focus loss, opened by the click
    EXPECT_TRUE(Open());
    Click(Centre(combo.DropButton()));
    EXPECT_TRUE(Open());
    framework.SetFocus(&parent);
    EXPECT_FALSE(Open());
    Click(Centre(combo.DropButton()));
    EXPECT_TRUE(Open());
    combo.List()->OnKeyDown(VK_ESCAPE, 0, 0);
    EXPECT_FALSE(Open());
}

TEST_F(D3DComboBoxTest, PickingAnItemShowsItAndReportsOnlyAChange)
{
    Add(3);
    Click(Centre(combo.Edit()));
    Click(Row(1));
    EXPECT_FALSE(Open());
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.Edit()->EditedText(), L"choice 1");
    EXPECT_EQ(Changes(), 1);
    Click(Centre(combo.Edit()));
    Click(Row(1));  // the same item again
    EXPECT_FALSE(Open());
    EXPECT_EQ(Changes(), 1);
}

TEST_F(D3DComboBoxTest, TheListIsAsHighAsItsRowsUpToTheLimit)
{
    Add(3);
    EXPECT_EQ(combo.List()->Height(), 3 * (fh + 8));
    EXPECT_EQ(combo.List()->Rect().top, combo.Rect().bottom + 2);
    Add(10);
    EXPECT_EQ(combo.List()->Height(), 100);
    combo.dropHeightLimit = 200;
    combo.AddString(0, L"one more");
    EXPECT_EQ(combo.List()->Height(), std::min(200, 14 * (fh + 8)));
}

TEST_F(D3DComboBoxTest, SetCurSelAndTheReadOnlyField)
{
    Add(3);
    EXPECT_EQ(combo.SetCurSel(3), -1);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.SetCurSel(2), 2);
    EXPECT_EQ(combo.Edit()->GetText(), L"choice 2");
    EXPECT_TRUE(parent.reports.empty());
    framework.SetFocus(combo.Edit());
    framework.SendInputMessage(nullptr, WM_CHAR, L'x', 0);
    framework.SendInputMessage(nullptr, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(combo.Edit()->EditedText(), L"choice 2");
    EXPECT_EQ(combo.Edit()->InputContext(), nullptr);

    combo.SetStyle(combo.Style() | kWidgetFlagB);
    EXPECT_TRUE(combo.List()->HasStyle(kWidgetFlagB));
    combo.SetStyle(combo.Style() & ~kWidgetFlagB);
    EXPECT_FALSE(combo.List()->HasStyle(kWidgetFlagB));
}

}  // namespace
