#include "overlay/d3dui/d3d_list_view.h"

#include "overlay/d3dui/d3d_elements.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/testing/fake_framework.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class NotifyRecorder : public D3DWindow {
public:
    NotifyRecorder() : D3DWindow(kPlainKind) {}
    int OnCommand(int id, int code, bool bubble) override
    {
        auto* list = static_cast<D3DListView*>(source);
        const ListViewNotify* n = list->CurrentNotify();
        EXPECT_NE(n, nullptr);
        EXPECT_TRUE(bubble);
        EXPECT_EQ(id, 0x31);
        if (n) {
            EXPECT_EQ(static_cast<int>(n->code), code);
            notes.push_back(*n);
        }
        return 7;
    }
    D3DWindow* source = nullptr;
    std::vector<ListViewNotify> notes;
};

class D3DListViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        parent.CreateAt(nullptr, 0, 0, 600, 600, 1, nullptr);
        parent.source = &list;
        ASSERT_TRUE(list.CreateAt(&parent, 10, 20, 300, 100, 0x31, nullptr));
        list.SetStyle(list.Style() | kWidgetFlagB);
        list.InsertColumn(100, 0, L"Name", kColumnLeft);
        list.InsertColumn(50, 1, L"Size", kColumnRight);
        fh = FontHeight(framework.GetDefaultFont());
        pitch = fh + 8;
    }
    // Heights of the list that hold `rows` whole rows below the header.
    void HoldRows(int rows) { list.SetWindowPos(10, 20, 300, (fh + 6) + 3 + rows * pitch + pitch / 2); }
    void AddRows(int n)
    {
        for (int i = 0; i < n; ++i) {
            int row = list.InsertItem(list.GetItemCount(), (L"row " + std::to_wstring(i)).c_str(), -1);
            list.SetItemText(row, 1, L"1KB");
        }
    }
    POINT RowPoint(int row) const
    {
        int top = (fh + 6) + 3 + (row - list.firstVisible) * pitch + 5;
        return {20, top};
    }

    FakeFramework framework;
    NotifyRecorder parent;
    D3DListView list;
    int fh = 0, pitch = 0;
};

TEST_F(D3DListViewTest, HeaderColumnsAndCellsLieSideBySide)
{
    D3DHeaderCtrl& header = list.Header();
    EXPECT_EQ(header.Rect().left, 12);
    EXPECT_EQ(header.Rect().bottom - header.Rect().top, fh + 6);
    RECT c0, c1;
    ASSERT_TRUE(header.GetColumnRect(0, &c0));
    ASSERT_TRUE(header.GetColumnRect(1, &c1));
    EXPECT_EQ(c0.left, 15);
    EXPECT_EQ(c0.right, 115);
    EXPECT_EQ(c1.left, 115);
    EXPECT_EQ(c1.right, 165);
    EXPECT_FALSE(header.GetColumnRect(2, &c1));
    EXPECT_EQ(header.GetColumnFormat(1), kColumnRight);
    EXPECT_EQ(header.GetColumnFormat(5), kColumnLeft);

    AddRows(1);
    RECT cell, row;
    ASSERT_TRUE(list.GetRowRect(0, &row));
    ASSERT_TRUE(list.GetCellRect(0, 1, &cell));
    EXPECT_EQ(cell.left, 115);
    EXPECT_EQ(cell.top, row.top);
    EXPECT_EQ(cell.top, 20 + fh + 6 + 3 + 2);
    EXPECT_EQ(cell.bottom - cell.top, fh + 6);
    EXPECT_FALSE(list.GetCellRect(0, 2, &cell));

    // A cell beyond the row's right edge ends two pixels inside it.
    list.InsertColumn(400, 2, L"Wide", kColumnLeft);
    ASSERT_TRUE(list.GetCellRect(0, 2, &cell));
    EXPECT_EQ(cell.right, row.right - 2);
}

TEST_F(D3DListViewTest, AHeaderCutByItsClipLosesTheLastSeparator)
{
    D3DWindow frame(kPlainKind);
    frame.SetStyle(frame.Style() | kChild);
    ASSERT_TRUE(frame.CreateAt(&parent, 0, 0, 150, 100, 2, nullptr));
    D3DHeaderCtrl header;
    ASSERT_TRUE(header.CreateAt(&frame, 10, 0, 300, fh + 6, 3, nullptr));
    header.InsertColumn(0, L"A", kColumnLeft, 100);
    header.InsertColumn(1, L"B", kColumnCentre, 50);
    header.SetColumnText(L"Bee", 1);
    header.SetColumnText(L"none", 7);
    RecordingRenderer& r = framework.Recorder();
    r.calls.clear();
    ASSERT_EQ(header.DrawBackground(&r), S_OK);
    auto texts = r.CallsOf("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rect.left, 16);
    EXPECT_EQ(texts[0].rect.right, 110);
    EXPECT_EQ(texts[0].format, 0x34u);
    EXPECT_EQ(texts[1].text, L"Bee");
    EXPECT_EQ(texts[1].rect.right, 147 - 3);
    EXPECT_EQ(texts[1].format, 0x35u);
    // One etched separator (two lines) after the first column only.
    auto lines = r.CallsOf("fill");
    int separators = 0;
    for (const DrawCall& c : lines)
        separators += c.colour == 0xff808080;
    EXPECT_EQ(separators, 1);
}

TEST_F(D3DListViewTest, WheelAndBarScrollByWholeRowsWithinBounds)
{
    HoldRows(10);
    AddRows(30);
    EXPECT_EQ(list.lastVisible, 9);
    EXPECT_TRUE(list.VerticalBar().HasStyle(kVisible));
    EXPECT_EQ(list.VerticalBar().maximum, 29);
    POINT p = {};
    list.ScrollBy(5);
    EXPECT_EQ(list.OnMouseWheel(360, p), 1);  // three notches forward: three rows up
    EXPECT_EQ(list.firstVisible, 2);
    list.OnMouseWheel(360, p);
    EXPECT_EQ(list.firstVisible, 0);
    list.OnMouseWheel(static_cast<UINT16>(-120 * 100), p);
    EXPECT_EQ(list.firstVisible, 20);  // rows 20 to 29 fill the list
    RECT first, last;
    list.GetRowRect(20, &first);
    list.GetRowRect(29, &last);
    EXPECT_EQ(first.top, 20 + fh + 6 + 3 + 2);
    EXPECT_LE(last.bottom, list.Rect().bottom);
    EXPECT_EQ(list.OnScroll(kScrollPageUp, 0, &list.VerticalBar()), 1);
    EXPECT_EQ(list.firstVisible, 16);
    EXPECT_EQ(list.OnScroll(kScrollDrag, -100, &list.VerticalBar()), 1);
    EXPECT_EQ(list.firstVisible, 0);

    list.DeleteAllItems();
    EXPECT_FALSE(list.VerticalBar().HasStyle(kVisible));
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.VerticalBar().position, 0);
}

TEST_F(D3DListViewTest, PressesSelectAndNotifyTheParent)
{
    HoldRows(5);
    AddRows(3);
    POINT p = RowPoint(1);
    EXPECT_EQ(list.OnLButtonDown(0, p), 7);
    p = RowPoint(1);
    list.OnLButtonDblClk(0, p);
    p = {20, list.Height() - 3};  // below the last row
    list.OnLButtonDown(0, p);
    ASSERT_EQ(parent.notes.size(), 3u);
    EXPECT_EQ(parent.notes[0].code, static_cast<UINT32>(kListViewPress));
    EXPECT_EQ(parent.notes[0].row, 1);
    EXPECT_TRUE(parent.notes[0].selectionChanged);
    EXPECT_EQ(parent.notes[0].x, 20);
    EXPECT_EQ(parent.notes[1].code, static_cast<UINT32>(kListViewDoubleClick));
    EXPECT_FALSE(parent.notes[1].selectionChanged);
    EXPECT_EQ(parent.notes[2].row, -1);
    EXPECT_TRUE(parent.notes[2].selectionChanged);
    EXPECT_EQ(list.selection, -1);
    EXPECT_EQ(list.CurrentNotify(), nullptr);  // only during the call
}

TEST_F(D3DListViewTest, CellsAreSetLeftToRight)
{
    AddRows(2);
    EXPECT_FALSE(list.SetItemText(2, 0, L"x"));
    int row = list.InsertItem(list.GetItemCount(), L"solo", 4);
    EXPECT_EQ(row, 2);
    EXPECT_TRUE(list.SetItemText(row, 3, L"second"));  // appended as the row's second cell
    EXPECT_EQ(list.GetItemText(row, 1), L"second");
    EXPECT_EQ(list.GetItemText(row, 3), L"");
    ListViewCell cell;
    ASSERT_TRUE(list.GetItem(row, 0, &cell));
    EXPECT_EQ(cell.image, 4);
    EXPECT_TRUE(list.SetItemText(row, 0, L"renamed"));
    ASSERT_TRUE(list.GetItem(row, 0, &cell));
    EXPECT_EQ(cell.image, -1);
    EXPECT_EQ(list.InsertItem(0, L"middle", -1), 2);  // into row 0 after its first cell
    EXPECT_EQ(list.GetItemText(0, 1), L"middle");
    EXPECT_EQ(list.GetItemText(0, 2), L"1KB");
}

TEST_F(D3DListViewTest, RowsAreStripedAndTheSelectionMarked)
{
    HoldRows(3);
    AddRows(5);
    list.selection = 1;
    RecordingRenderer& r = framework.Recorder();
    r.calls.clear();
    EXPECT_EQ(list.DrawBackground(&r), S_OK);
    auto fills = r.CallsOf("fill");
    ASSERT_EQ(fills.size(), 5u);  // background, three rows, the fourth cut
    EXPECT_EQ(fills[1].colour, 0xfff0f0f0u);
    EXPECT_EQ(fills[2].colour, 0xffd7d2ebu);
    EXPECT_EQ(fills[3].colour, 0xfff0f0f0u);
    EXPECT_EQ(fills[4].colour, 0xfff5f0fau);
    EXPECT_EQ(fills[4].rect.bottom, list.Rect().bottom - 2);
    EXPECT_EQ(fills[0].rect.right, list.Rect().right - list.VerticalBar().Width());
    auto texts = r.CallsOf("text");
    ASSERT_EQ(texts.size(), 6u);  // the cut row's cells are not written
    EXPECT_EQ(texts[0].format, 0x24u);
    EXPECT_EQ(texts[1].format, 0x26u);
}

}  // namespace
