// The owner-drawn list over comctl32's list view: block moves, insert
// positions, row painting read back from the window, keys and dropped files.
#include "player/ui/controls/yar_list_ctrl.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "player/ui/testing/control_rig.h"

using UiTest::ControlParent;

namespace {

// Each test gets a list created as a child of the test parent, with two columns and no rows. The
// 200 pixels of columns in a 300-pixel window leave a strip on the right that belongs to no row,
// which the painting test reads.
class YarListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 300, 200), &parent,
                                10));
        list.InsertColumn(0, L"name", LVCFMT_LEFT, 120);
        list.InsertColumn(1, L"size", LVCFMT_RIGHT, 80);
    }
    // A row can be recognised after a move by its contents: row 3 gets the text r3, the item data
    // 103 and the second column 30.
    void Fill(int rows)
    {
        for (int i = 0; i < rows; ++i) {
            list.InsertItem(LVIF_TEXT | LVIF_PARAM, i, (L"r" + std::to_wstring(i)).c_str(), 0, 0, 0, 100 + i);
            list.SetItemText(i, 1, std::to_wstring(i * 10).c_str());
        }
    }
    std::vector<std::wstring> Order()
    {
        std::vector<std::wstring> order;
        for (int i = 0; i < list.GetItemCount(); ++i)
            order.push_back(list.GetItemText(i, 0).GetString());
        return order;
    }
    std::vector<int> Selected()
    {
        std::vector<int> rows;
        for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
            rows.push_back(i);
        return rows;
    }
    void Select(std::initializer_list<int> rows)
    {
        list.SetItemState(-1, 0, LVIS_SELECTED);
        for (int r : rows)
            list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }

    ControlParent parent;
    CYarListCtrl list;
};

TEST_F(YarListTest, MovesKeepTheBlocksOrderAndSelectionAndTellTheParent)
{
    struct Case {
        std::vector<int> rows;
        int before;
        std::vector<std::wstring> order;
        std::vector<int> selected;
    };
    // The place counts in the list before the move. For {0, 4} before 2, only row 0 lies above it,
    // so the block goes in at 1 among r1, r2, r3 and gives r1, r0, r4, r2, r3.
    const Case cases[] = {
        {{2, 3}, 5, {L"r0", L"r1", L"r4", L"r2", L"r3"}, {3, 4}},
        {{2, 3}, 2, {L"r0", L"r1", L"r2", L"r3", L"r4"}, {2, 3}},  // inside the block: no change
        {{2, 3}, 3, {L"r0", L"r1", L"r2", L"r3", L"r4"}, {2, 3}},
        {{2, 3}, 0, {L"r2", L"r3", L"r0", L"r1", L"r4"}, {0, 1}},
        {{0, 4}, 2, {L"r1", L"r0", L"r4", L"r2", L"r3"}, {1, 2}},
        {{1}, 99, {L"r0", L"r2", L"r3", L"r4", L"r1"}, {4}},  // past the end: the end
        {{3}, -1, {L"r3", L"r0", L"r1", L"r2", L"r4"}, {0}},  // before the first row, not lost
    };
    for (const Case& c : cases) {
        list.DeleteAllItems();
        Fill(5);
        // No row is selected going in, so the selection found afterwards was set by the insertion
        // itself.
        Select({});
        parent.Forget();
        EXPECT_TRUE(list.MoveItems(c.rows.data(), int(c.rows.size()), c.before));
        EXPECT_EQ(c.order, Order()) << "before " << c.before;
        EXPECT_EQ(c.selected, Selected()) << "before " << c.before;
        EXPECT_EQ(1u, parent.Heard(kMsgListRowsMoved).size());
        // Item data and the other column travel with the row.
        for (int i = 0; i < 5; ++i) {
            // The digits after the r give the row's old index: r4 must still carry 104 and 40.
            const int was = std::stoi(Order()[size_t(i)].substr(1));
            EXPECT_EQ(DWORD_PTR(100 + was), list.GetItemData(i));
            EXPECT_EQ(std::to_wstring(was * 10), list.GetItemText(i, 1).GetString());
        }
    }
}

TEST_F(YarListTest, MovingSelectedRowsTakesTheFirstThousandAndAnEmptyListNothing)
{
    const int none[] = {0};
    // Row 0 does not exist here; MoveItems returns before it reads rows or messages the parent.
    EXPECT_FALSE(list.MoveItems(none, 1, 0));
    EXPECT_TRUE(parent.Heard(kMsgListRowsMoved).empty());
    EXPECT_EQ(0, list.GetInsertIndexAt(CPoint(5, 50)));

    list.SetRedraw(FALSE);
    Fill(1300);
    list.SetRedraw(TRUE);
    // 1200 rows are selected, 100 to 1299, and kMaxMovedRows lets the first 1000 through, up to
    // row 1099.
    for (int i = 100; i < 1300; ++i)
        list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    // FALSE is the fixed return value and says nothing about success; the order below shows that
    // the rows moved. r100 to r1099 take places 0 to 999, r0 to r99 follow at 1000 to 1099, and
    // r1100 stays at 1100.
    EXPECT_FALSE(list.MoveSelectedItems(0));
    const std::vector<std::wstring> order = Order();
    EXPECT_EQ(L"r100", order[0]);
    EXPECT_EQ(L"r1099", order[999]);
    EXPECT_EQ(L"r0", order[1000]);
    EXPECT_EQ(L"r99", order[1099]);
    EXPECT_EQ(L"r1100", order[1100]);
    EXPECT_EQ(1200u, Selected().size());  // the left-behind rows stay selected too
}

TEST_F(YarListTest, InsertPositionsOnRowsOnTheHeaderAndPastTheEnd)
{
    Fill(30);
    CRect row0, header;
    list.GetItemRect(0, &row0, LVIR_BOUNDS);
    list.GetHeaderCtrl()->GetWindowRect(&header);
    const int h = row0.Height();
    ASSERT_GE(h, 16);  // no images, yet rows are at least 16 pixels high
    struct Case {
        int y;
        int index;
    };
    // The y values are built from the measured row height, since rows may be taller than 16. At
    // row0.top + 3 * h + 2 the division gives 3; above the rows it gives a negative number that is
    // clamped to 0.
    const Case cases[] = {
        {row0.top + 1, 0},          {row0.top + h - 1, 0}, {row0.top + h, 1}, {row0.top + 3 * h + 2, 3},
        {2, 0},                     // on the header
        {row0.top - h - 2, 0},      // above the rows
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index, list.GetInsertIndexAt(CPoint(40, c.y))) << "y " << c.y;

    list.DeleteAllItems();
    Fill(4);
    EXPECT_EQ(4, list.GetInsertIndexAt(CPoint(40, 190)));  // below the last row

    list.DeleteAllItems();
    Fill(60);
    list.EnsureVisible(59, FALSE);
    const int top = list.GetTopIndex();
    ASSERT_GT(top, 0);
    // Row 0 has scrolled out of view, so y is built from the header's height: 2 * h + 1 below it
    // is the third visible row.
    EXPECT_EQ(top + 2, list.GetInsertIndexAt(CPoint(40, header.Height() + 2 * h + 1)));
}

TEST_F(YarListTest, RowsArePaintedInTheFixedColoursAndTheRestErased)
{
    Fill(3);
    // The list's own background and m_crBackground get different colours, so a pixel tells whether
    // OnEraseBkgnd or DrawItem painted it.
    list.SetBkColor(RGB(10, 200, 30));
    list.m_crBackground = RGB(250, 240, 200);
    list.SetFocus();
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CRect r0, r1, r2;
    list.GetItemRect(0, &r0, LVIR_BOUNDS);
    list.GetItemRect(1, &r1, LVIR_BOUNDS);
    list.GetItemRect(2, &r2, LVIR_BOUNDS);
    const HWND w = list.m_hWnd;
    // An unselected row: the buffer's background, right of its texts.
    EXPECT_EQ(RGB(250, 240, 200), UiTest::ClientPixel(w, r0.left + 110, r0.top + 2));
    // The focused selected row: selection fill inside, focus frame on its edge.
    EXPECT_EQ(RGB(215, 210, 235), UiTest::ClientPixel(w, r1.left + 110, r1.top + 3));
    EXPECT_EQ(RGB(200, 190, 230), UiTest::ClientPixel(w, r1.left + 110, r1.top));
    EXPECT_EQ(RGB(250, 240, 200), UiTest::ClientPixel(w, r1.left, r1.top + 3));  // left of the highlight
    // Text pixels of the selected row's first column are the text colour.
    bool text = false;
    // Where the glyphs fall depends on the font, so the cell is searched for one pixel of the
    // exact text colour.
    for (int x = r1.left + 2; x < r1.left + 40 && !text; ++x)
        for (int y = r1.top; y < r1.bottom && !text; ++y)
            text = UiTest::ClientPixel(w, x, y) == RGB(83, 85, 80);
    EXPECT_TRUE(text);
    // Below the rows and right of them, the list's own background.
    EXPECT_EQ(RGB(10, 200, 30), UiTest::ClientPixel(w, 20, r2.bottom + 20));
    EXPECT_EQ(RGB(10, 200, 30), UiTest::ClientPixel(w, r2.right + 20, r0.top + 2));

    // Without the focus and without the always-show style the frame is the row frame's.
    list.ModifyStyle(LVS_SHOWSELALWAYS, 0);
    // DrawItem treats the list as focused when it has the focus or the always-show style, so both
    // have to go. The row keeps its selected and focused states and still gets a frame.
    parent.SetFocus();
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(RGB(215, 210, 235), UiTest::ClientPixel(w, r1.left + 110, r1.top));
}

TEST_F(YarListTest, TheKeypadPlusNeverReachesTheListView)
{
    struct Case {
        UINT message;
        WPARAM key;
        BOOL swallowed;
    };
    // The character '+' and the main keyboard's plus key have other codes or messages than VK_ADD
    // and pass through.
    const Case cases[] = {
        {WM_KEYDOWN, VK_ADD, TRUE}, {WM_KEYUP, VK_ADD, TRUE}, {WM_KEYDOWN, 'A', FALSE}, {WM_CHAR, '+', FALSE},
        {WM_KEYDOWN, VK_OEM_PLUS, FALSE},
    };
    for (const Case& c : cases) {
        MSG msg{list.m_hWnd, c.message, c.key, 0};
        EXPECT_EQ(c.swallowed, list.PreTranslateMessage(&msg)) << c.message << " " << c.key;
    }
    // Through the message loop's pre-translation, with Ctrl held.
    UiTest::HoldKeys({{VK_CONTROL, true}});
    MSG msg{list.m_hWnd, WM_KEYDOWN, VK_ADD, 0};
    // AfxPreTranslateMessage walks from the message's window up through its parents, which is how
    // the list's override is reached in a running program.
    EXPECT_TRUE(AfxPreTranslateMessage(&msg));
    UiTest::HoldKeys({{VK_CONTROL, false}});
}

TEST_F(YarListTest, DroppedFilesReachTheParent)
{
    // The written \0 and the literal's own terminator make the double zero that ends a DROPFILES
    // list; sizeof copies both.
    const wchar_t path[] = L"C:\\clip.avi\0";
    HGLOBAL drop = ::GlobalAlloc(GHND, sizeof(DROPFILES) + sizeof(path));
    auto* files = static_cast<DROPFILES*>(::GlobalLock(drop));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    memcpy(reinterpret_cast<BYTE*>(files) + sizeof(DROPFILES), path, sizeof(path));
    ::GlobalUnlock(drop);
    list.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop));
    const auto heard = parent.Heard(WM_DROPFILES);
    ASSERT_EQ(1u, heard.size());
    wchar_t name[MAX_PATH] = {};
    ::DragQueryFileW(reinterpret_cast<HDROP>(heard[0].wParam), 0, name, MAX_PATH);
    EXPECT_STREQ(L"C:\\clip.avi", name);
    ::DragFinish(reinterpret_cast<HDROP>(drop));
}

}  // namespace
