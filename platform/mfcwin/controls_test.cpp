// Control wrappers and the file dialog's result parsing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/mfcwin/afxcmn.h"
#include "platform/mfcwin/afxdlgs.h"
#include "platform/mfcwin/mfcwin_testutil.h"

namespace {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"p", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr));
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        AfxDeleteTempMaps();
    }
    CWnd parent;
};

TEST_F(ControlsTest, ListViewSelectionWalkAndLongTexts)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 200), &parent, 10));
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    EXPECT_EQ(static_cast<DWORD>(LVS_EX_FULLROWSELECT), list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    EXPECT_EQ(0, list.InsertColumn(0, L"name", LVCFMT_LEFT, 80));
    EXPECT_EQ(1, list.InsertColumn(1, L"value", LVCFMT_LEFT, 80));
    EXPECT_EQ(2, list.GetHeaderCtrl()->GetItemCount());
    for (int i = 0; i < 5; ++i) {
        CString text;
        text.Format(L"row%d", i);
        EXPECT_EQ(i, list.InsertItem(i, text));
        list.SetItemData(i, 100 + i);
    }
    CString longText(L'z', 1000);
    EXPECT_TRUE(list.SetItemText(2, 1, longText));
    EXPECT_EQ(longText, list.GetItemText(2, 1));
    EXPECT_EQ(L"row3", list.GetItemText(3, 0));
    EXPECT_EQ(104u, list.GetItemData(4));

    POSITION none = list.GetFirstSelectedItemPosition();
    EXPECT_EQ(nullptr, none);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> selected;
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos && selected.size() < 10;)
        selected.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ((std::vector<int>{1, 3, 4}), selected);
    EXPECT_EQ(3u, list.GetSelectedCount());
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(L"row1", list.GetItemText(0, 0));
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(0, list.GetItemCount());
}

TEST_F(ControlsTest, ComboTextsRangesAndTooltips)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &parent, 11));
    combo.AddString(L"alpha");
    combo.AddString(L"beta");
    CString text;
    combo.GetLBText(1, text);
    EXPECT_EQ(L"beta", text);
    combo.GetLBText(7, text);
    EXPECT_TRUE(text.IsEmpty());

    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 12));
    spin.SetRange32(-5, 100000);
    spin.SetPos32(70000);
    EXPECT_EQ(70000, spin.GetPos32());
    int lo = 0, hi = 0;
    spin.GetRange32(lo, hi);
    EXPECT_EQ(-5, lo);
    EXPECT_EQ(100000, hi);

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, CRect(0, 0, 100, 10), &parent, 13));
    progress.SetRange32(0, 1000);
    progress.SetPos(250);
    progress.GetRange(lo, hi);
    EXPECT_EQ(1000, hi);
    EXPECT_EQ(250, progress.GetPos());

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE | TBS_VERT, CRect(0, 0, 20, 100), &parent, 14));
    slider.SetRange(10, 20);
    slider.SetPos(99);
    EXPECT_EQ(20, slider.GetPos());  // clamped by the control
    EXPECT_TRUE(slider.GetStyle() & TBS_VERT);

    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&parent));
    EXPECT_TRUE(tips.AddTool(&combo, L"combo tip"));
    EXPECT_TRUE(tips.AddTool(&parent, L"area tip", CRect(0, 0, 10, 10), 5));
    EXPECT_EQ(2, tips.GetToolCount());
    tips.UpdateTipText(L"new tip", &combo);
    wchar_t buf[64] = {};
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = combo.m_hWnd;
    ti.uId = reinterpret_cast<UINT_PTR>(combo.m_hWnd);
    ti.lpszText = buf;
    tips.SendMessage(TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(L"new tip", buf);
    tips.DelTool(&parent, 5);
    EXPECT_EQ(1, tips.GetToolCount());
    tips.DestroyWindow();

    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2));
    CClientDC screen(nullptr);
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 32, 16));
    EXPECT_EQ(0, images.Add(&bmp, RGB(255, 0, 255)));
    EXPECT_EQ(2, images.GetImageCount());  // a 32-pixel strip is two images
}

TEST(FileDialogTest, FilterAndSelectedPathsAreDecoded)
{
    CFileDialog single(TRUE, L"mkv", L"C:\\media\\movie.part1.mkv", OFN_HIDEREADONLY, L"Video|*.mkv;*.avi|All|*.*||");
    const wchar_t* filter = single.m_ofn.lpstrFilter;
    ASSERT_NE(nullptr, filter);
    EXPECT_STREQ(L"Video", filter);
    filter += wcslen(filter) + 1;
    EXPECT_STREQ(L"*.mkv;*.avi", filter);
    filter += wcslen(filter) + 1;
    EXPECT_STREQ(L"All", filter);
    filter += wcslen(filter) + 1;
    EXPECT_STREQ(L"*.*", filter);
    filter += wcslen(filter) + 1;
    EXPECT_EQ(L'\0', *filter);
    EXPECT_EQ(L"C:\\media\\movie.part1.mkv", single.GetPathName());
    EXPECT_EQ(L"movie.part1.mkv", single.GetFileName());
    EXPECT_EQ(L"mkv", single.GetFileExt());
    EXPECT_EQ(L"movie.part1", single.GetFileTitle());
    EXPECT_EQ(L"C:\\media", single.GetFolderPath());

    // Several files: the folder first, then the names.
    CFileDialog multi(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, L"All|*.*");
    wchar_t buffer[128] = {};
    const wchar_t parts[] = L"C:\\media\0a.mp3\0b c.ogg\0";
    memcpy(buffer, parts, sizeof(parts));
    multi.m_ofn.lpstrFile = buffer;
    multi.m_ofn.nMaxFile = 128;
    std::vector<CString> paths;
    for (POSITION pos = multi.GetStartPosition(); pos && paths.size() < 10;)
        paths.push_back(multi.GetNextPathName(pos));
    ASSERT_EQ(2u, paths.size());
    EXPECT_EQ(L"C:\\media\\a.mp3", paths[0]);
    EXPECT_EQ(L"C:\\media\\b c.ogg", paths[1]);
    // One file chosen in a multiple-selection dialog comes back as one full path.
    const wchar_t one[] = L"C:\\media\\a.mp3\0";
    memset(buffer, 0, sizeof(buffer));
    memcpy(buffer, one, sizeof(one));
    POSITION pos = multi.GetStartPosition();
    EXPECT_EQ(L"C:\\media\\a.mp3", multi.GetNextPathName(pos));
    EXPECT_EQ(nullptr, pos);
    buffer[0] = 0;
    EXPECT_EQ(nullptr, multi.GetStartPosition());
}

}  // namespace
