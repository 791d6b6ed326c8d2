// The check list: boxes from bitmap 256 in column 0, flipped by real clicks
// inside column 0 only, each flip told to the parent.
#include "player/ui/controls/check_list_ctrl.h"

#include <gtest/gtest.h>

#include "player/ui/testing/control_rig.h"

using UiTest::ControlParent;

namespace {

class CheckListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 310, 210), &parent, 11));
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list.InsertColumn(0, L"Use", LVCFMT_LEFT, 20);
        list.InsertColumn(1, L"Name", LVCFMT_LEFT, 190);
        for (int i = 0; i < 3; ++i) {
            list.InsertItem(i, L"", i == 1 ? 1 : 0);
            list.SetItemText(i, 1, L"shader.hlsl");
        }
        parent.UpdateWindow();
        UiTest::PumpFor(20);
        parent.Forget();
    }
    POINT InColumn(int row, int x)
    {
        CRect r;
        list.GetItemRect(row, &r, LVIR_BOUNDS);
        return POINT{r.left + x, (r.top + r.bottom) / 2};
    }

    ControlParent parent;
    CCheckListCtrl list;
};

TEST_F(CheckListTest, BoxesComeFromTheProgramsBitmap)
{
    CImageList* boxes = list.GetImageList(LVSIL_SMALL);
    ASSERT_NE(nullptr, boxes);
    EXPECT_EQ(4, boxes->GetImageCount());
    int cx = 0, cy = 0;
    boxes->GetIconSize(&cx, &cy);
    EXPECT_EQ(13, cx);
    EXPECT_EQ(13, cy);
    EXPECT_TRUE(list.GetStyle() & LVS_OWNERDRAWFIXED);
}

TEST_F(CheckListTest, ClicksInColumnZeroFlipAndTellTheParent)
{
    UiTest::RealClick(list.m_hWnd, InColumn(0, 8));
    EXPECT_TRUE(list.GetCheck(0));
    auto heard = parent.Heard(kMsgListCheckFlipped);
    ASSERT_EQ(1u, heard.size());
    EXPECT_EQ(reinterpret_cast<WPARAM>(&list), heard[0].wParam);
    EXPECT_EQ(0, heard[0].lParam);

    // A second click flips it back and is told again.
    UiTest::PumpFor(600);  // not a double click
    UiTest::RealClick(list.m_hWnd, InColumn(0, 8));
    EXPECT_FALSE(list.GetCheck(0));
    EXPECT_EQ(2u, parent.Heard(kMsgListCheckFlipped).size());

    // Column 1 and the empty area below the rows change nothing.
    parent.Forget();
    UiTest::PumpFor(600);
    UiTest::RealClick(list.m_hWnd, InColumn(1, 60));
    UiTest::PumpFor(600);
    UiTest::RealClick(list.m_hWnd, POINT{8, 180});
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_FALSE(list.GetCheck(0));
    EXPECT_TRUE(parent.Heard(kMsgListCheckFlipped).empty());
}

TEST_F(CheckListTest, CheckStateIsTheColumnZeroImage)
{
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_FALSE(list.GetCheck(0));
    for (int greyed : {2, 3}) {
        list.SetItem(2, 0, LVIF_IMAGE, nullptr, greyed, 0, 0, 0);
        EXPECT_FALSE(list.GetCheck(2)) << greyed;
    }
    EXPECT_TRUE(list.SetCheck(2, true));
    EXPECT_TRUE(list.GetCheck(2));
    EXPECT_FALSE(list.SetCheck(3, true));  // the row count
    EXPECT_FALSE(list.GetCheck(3));
    EXPECT_FALSE(list.GetCheck(-1));
    // The state survives a move, which carries the image over.
    const int row[] = {1};
    list.MoveItems(row, 1, 0);
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_FALSE(list.GetCheck(1));
}

}  // namespace
