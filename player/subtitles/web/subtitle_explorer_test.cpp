// The subtitle explorer's list fills the dialog inside its margin and keeps
// its three columns in proportion.
#include <gtest/gtest.h>

#include "player/subtitles/web/subtitle_explorer.h"
#include "player/subtitles/web/subtitle_web_res.h"

TEST(SubtitleExplorer, ListAndColumnsFollowTheDialogSize)
{
    CDlgSubtitleExplorer dialog;
    ASSERT_TRUE(dialog.Create(IDD_SUBTITLE_EXPLORER, nullptr));
    ASSERT_TRUE(dialog.m_list.GetSafeHwnd());
    EXPECT_TRUE(dialog.m_list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    wchar_t heading[32] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = heading;
    column.cchTextMax = 32;
    ASSERT_TRUE(dialog.m_list.SendMessage(LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column)));
    EXPECT_STREQ(L"\uB0B4\uC6A9---", heading);

    // A client area 520 wide: the list 500, the columns 100, 300 and 99.
    RECT want{0, 0, 520, 300};
    ::AdjustWindowRectEx(&want, static_cast<DWORD>(::GetWindowLongW(dialog.m_hWnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongW(dialog.m_hWnd, GWL_EXSTYLE)));
    dialog.SetWindowPos(nullptr, 0, 0, want.right - want.left, want.bottom - want.top, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    dialog.GetClientRect(&client);
    ASSERT_EQ(520, client.Width());
    CRect list;
    dialog.m_list.GetWindowRect(&list);
    EXPECT_EQ(500, list.Width());
    EXPECT_EQ(client.Height() - 20, list.Height());
    EXPECT_EQ(100, dialog.m_list.SendMessage(LVM_GETCOLUMNWIDTH, 0));
    EXPECT_EQ(300, dialog.m_list.SendMessage(LVM_GETCOLUMNWIDTH, 1));
    EXPECT_EQ(99, dialog.m_list.SendMessage(LVM_GETCOLUMNWIDTH, 2));
    EXPECT_EQ(0, dialog.SendMessage(0x9502));
}
