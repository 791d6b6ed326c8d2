// The playlist window on the display: its size limit, synthetic file drops,
// the menus' grayed items, keys handed to the play view (Enter plays once)
// and rows dragged.
#include "player/library/playlist/testing/playlist_fixture.h"

#include <windows.h>
#include <shlobj.h>

#include <filesystem>

#include "platform/mfcwin/menu.h"
#include "player/library/playlist/testing/drop_handle.h"

using OvMMPlayer::PlayListEntry;

namespace {

const std::string kAviHeader = std::string("RIFF\x10\x00\x00\x00" "AVI LIST", 16) + std::string(64, '\0');

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path().wstring();
}


// The parent that stands for the play view: it takes key-downs.
struct KeyParent {
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_KEYDOWN) {
            keys.push_back(static_cast<int>(wParam));
            return 1;
        }
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    static inline std::vector<int> keys;
};

class PlaylistWindow : public PlaylistTest::Fixture {
protected:
    std::vector<int> Selected()
    {
        std::vector<int> rows;
        auto& ctrl = list_.GetListCtrl();
        for (int row = ctrl.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = ctrl.GetNextItem(row, LVNI_SELECTED))
            rows.push_back(row);
        return rows;
    }
    POINT RowPoint(int row)
    {
        CRect rect;
        list_.GetListCtrl().GetItemRect(row, &rect, LVIR_BOUNDS);
        return {rect.left + 5, rect.top + rect.Height() / 2};
    }
};

TEST_F(PlaylistWindow, SizeStopsAt320By400)
{
    list_.SetWindowPos(nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    CRect rect;
    list_.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 320);
    EXPECT_EQ(rect.Height(), 400);
    list_.SetWindowPos(nullptr, 0, 0, 500, 600, SWP_NOMOVE | SWP_NOZORDER);
    list_.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 500);
    MINMAXINFO info{};
    list_.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 320);
    EXPECT_EQ(info.ptMinTrackSize.y, 400);
}

TEST_F(PlaylistWindow, DroppedFilesGoAfterTheHitRowInOrderAndAreSelected)
{
    // The default skin puts the list below the window's title piece.
    ASSERT_TRUE(list_.LoadSkin((ProgramFolder() + L"\\skins\\default\\pl\\skin.xml").c_str(), nullptr));
    CListCtrl& ctrl = list_.GetListCtrl();
    POINT origin{0, 0};
    ::MapWindowPoints(ctrl.m_hWnd, list_.m_hWnd, &origin, 1);
    ASSERT_GT(origin.y, 0);
    for (int i = 0; i < 5; ++i)
        list_.AddFile(L"C:\\m\\row" + std::to_wstring(i) + L".avi", 0, L"", PlayListEntry::kFile);
    list_.ShowWindow(SW_SHOWNOACTIVATE);
    // The list accepts the drop and hands it to the window, its own point in it.
    auto drop = [&](const std::vector<std::wstring>& files, POINT at) {
        ctrl.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(PlaylistTest::MakeDrop(files, at)));
    };
    const std::vector<std::wstring> dropped{File(L"c.avi", kAviHeader), File(L"a.avi", kAviHeader),
                                            File(L"b.avi", kAviHeader), File(L"junk.bin", "junk")};
    drop(dropped, RowPoint(4));
    ASSERT_EQ(list_.GetItemCount(), 8);
    EXPECT_EQ(list_.GetEntry(5)->title, L"a.avi");
    EXPECT_EQ(list_.GetEntry(6)->title, L"b.avi");
    EXPECT_EQ(list_.GetEntry(7)->title, L"c.avi");
    EXPECT_EQ(Selected(), (std::vector<int>{5, 6, 7}));

    // On the top row: right after it.
    drop({File(L"top.avi", kAviHeader)}, RowPoint(0));
    ASSERT_EQ(list_.GetItemCount(), 9);
    EXPECT_EQ(list_.GetEntry(1)->title, L"top.avi");

    // Below the rows: appended, the listed ones kept where they are.
    CRect client;
    ctrl.GetClientRect(&client);
    drop({File(L"z.avi", kAviHeader), dropped[1]}, POINT{5, client.bottom - 2});
    EXPECT_EQ(list_.GetItemCount(), 10);
    EXPECT_EQ(list_.GetEntry(9)->title, L"z.avi");
}

TEST_F(PlaylistWindow, MenuItemsAreGrayedByTheSelectionAndTheList)
{
    auto state = [&](UINT id) {
        CMenu menu;
        list_.BuildMenu(menu, 0, 4);
        return ::GetMenuState(menu.m_hMenu, id, MF_BYCOMMAND);
    };
    for (UINT id : {256u, 257u, 258u, 276u, 297u})
        EXPECT_TRUE(state(id) & MF_GRAYED) << id;
    EXPECT_FALSE(state(277) & MF_GRAYED);
    list_.AddFile(L"C:\\m\\a.avi", 0, L"", PlayListEntry::kFile);
    EXPECT_FALSE(state(297) & MF_GRAYED);
    EXPECT_TRUE(state(256) & MF_GRAYED);
    list_.GetListCtrl().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    for (UINT id : {256u, 257u, 258u, 276u})
        EXPECT_FALSE(state(id) & MF_GRAYED) << id;
    EXPECT_FALSE(state(286) & MF_CHECKED);
    list_.ToggleSortByFolder();
    EXPECT_TRUE(state(286) & MF_CHECKED);
    // Group 3 alone: the sort commands.
    CMenu sort;
    list_.BuildMenu(sort, 3, 3);
    EXPECT_EQ(sort.GetMenuItemCount(), 4);
    EXPECT_EQ(sort.GetMenuItemID(0), 286u);

    list_.SendMessage(WM_COMMAND, 256);
    EXPECT_EQ(view_.calls, std::vector<std::wstring>{L"open1 C:\\m\\a.avi"});
    list_.SendMessage(WM_COMMAND, 277);
    EXPECT_EQ(list_.GetItemCount(), 0);
}

TEST_F(PlaylistWindow, KeysGoToTheViewExceptTheListsOwn)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = KeyParent::Proc;
    wc.lpszClassName = L"vaz_playlist_key_parent";
    ::RegisterClassW(&wc);
    HWND parent = ::CreateWindowW(wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    list_.DestroyWindow();
    ASSERT_TRUE(list_.CreateFor(CWnd::FromHandle(parent), false));
    list_.AddFile(L"C:\\m\\a.avi", 0, L"", PlayListEntry::kFile);
    list_.AddFile(L"C:\\m\\b.avi", 0, L"", PlayListEntry::kFile);
    list_.GetListCtrl().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    KeyParent::keys.clear();
    auto press = [&](WPARAM key) {
        MSG msg{list_.GetListCtrl().m_hWnd, WM_KEYDOWN, key, 0};
        return list_.PreTranslateMessage(&msg);
    };
    EXPECT_TRUE(press(VK_SPACE));
    EXPECT_TRUE(press('F'));
    EXPECT_EQ(KeyParent::keys, (std::vector<int>{VK_SPACE, 'F'}));
    press(VK_RETURN);
    EXPECT_EQ(view_.calls, std::vector<std::wstring>{L"open1 C:\\m\\b.avi"});
    // The list's notice of that Enter carries no row: nothing more plays.
    struct {
        NMHDR header;
        int after[8];
    } notice{{list_.GetListCtrl().m_hWnd, 1469, static_cast<UINT>(NM_RETURN)}, {}};
    list_.SendMessage(WM_NOTIFY, 1469, reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(view_.calls.size(), 1u);
    press(VK_DELETE);
    EXPECT_EQ(list_.GetItemCount(), 1);
    EXPECT_EQ(KeyParent::keys.size(), 2u);
    list_.DestroyWindow();
    ::DestroyWindow(parent);
}

TEST_F(PlaylistWindow, DraggedRowsMoveLive)
{
    for (int i = 0; i < 6; ++i)
        list_.AddFile(L"C:\\m\\r" + std::to_wstring(i) + L".avi", 0, L"r" + std::to_wstring(i), PlayListEntry::kFile);
    list_.ShowWindow(SW_SHOWNOACTIVATE);
    auto& ctrl = list_.GetListCtrl();
    const POINT from = RowPoint(0);
    // The list view's own press waits for the release or a move: it finds one queued.
    ctrl.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x, from.y));
    ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    EXPECT_EQ(::GetCapture(), ctrl.m_hWnd);
    ctrl.SetItemState(-1, 0, LVIS_SELECTED);
    ctrl.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ctrl.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    const POINT to = RowPoint(4);
    ctrl.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    std::vector<std::wstring> titles = Titles();
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"r2", L"r3", L"r0", L"r1", L"r4", L"r5"}));
    ctrl.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));  // the same row moves nothing
    EXPECT_EQ(Titles(), titles);
    ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    EXPECT_NE(::GetCapture(), ctrl.m_hWnd);
    ctrl.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    EXPECT_EQ(Titles(), titles);
}

}  // namespace
