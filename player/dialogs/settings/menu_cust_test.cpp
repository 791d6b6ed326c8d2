// Key assignment by menu: the menu list walked by mouse and wheel (submenus,
// back, the jumps between the main and the DVD menu, scrolling), and keys and
// mouse gestures given to the chosen command and taken away through the
// shortcut list's dialog, which writes "CustKey.ini".
#include "player/dialogs/settings/menu_cust.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "player/dialogs/settings/menu_cust_res.h"
#include "player/dialogs/settings/popup_menu_list.h"
#include "player/dialogs/settings/settings_pages_res.h"
#include "player/dialogs/settings/shortcut_dialogs.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/settings/pages/page_shortcut.h"
#include "player/ui/menus/menu_descriptor.h"

using namespace DialogTest;
using OvMMPlayer::MenuItemKind;
using OvMMPlayer::Option::PageShortcut;

namespace {

bool IsSubmenuKind(MenuItemKind kind)
{
    return kind == MenuItemKind::Submenu || kind == MenuItemKind::BuiltSubmenu;
}

class MenuCustTest : public ::testing::Test, protected FrameFixture {
protected:
    MenuCustTest()
    {
        keyFile = OptionTest::TempFolder() + L"\\CustKey_menu_test.ini";
        DeleteFileW(keyFile.c_str());
        PageShortcut::SetKeyMapPath(keyFile.c_str());
        EXPECT_TRUE(dialog.Create(IDD_MENU_CUST, nullptr));
        popup = dialog.GetPopup();
        dialog.showResult = [this](int code, const wchar_t*) {
            asked.push_back(code);
            return answer;
        };
    }
    ~MenuCustTest() override
    {
        dialog.DestroyWindow();
        PageShortcut::SetKeyMapPath(nullptr);
    }
    CDlgSetShortcut* Owner() { return dynamic_cast<CDlgSetShortcut*>(director.GetPage(1)->GetHandler()); }
    std::vector<OvMMPlayer::Option::KeyBinding> Stored()
    {
        PageShortcut reader(nullptr, nullptr);
        reader.LoadKeyMap();
        return reader.GetKeyBindings();
    }
    // The first row of the shown menu that passes the test; -1 when none.
    int FindRow(const std::function<bool(const OvMMPlayer::MenuItemDesc&)>& test) const
    {
        for (int row = 0; row < popup->GetRowCount(); ++row)
            if (test(popup->GetRow(row)) && popup->GetRowRect(row).bottom > popup->GetRowRect(row).top + 4)
                return row;
        return -1;
    }
    // A left click in the row, at the caption or at the submenu arrow.
    void ClickRow(int row, bool arrow = false)
    {
        const RECT rect = popup->GetRowRect(row);
        const LPARAM at = MAKELPARAM(arrow ? rect.right - 12 : rect.left + 30, (rect.top + rect.bottom) / 2);
        popup->SendMessage(WM_MOUSEMOVE, 0, at);
        popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        popup->SendMessage(WM_LBUTTONUP, 0, at);
        Pump(20);
    }
    // Chooses the first command row of the main menu; its id.
    int ChooseCommand()
    {
        const int row = FindRow([](const OvMMPlayer::MenuItemDesc& item) {
            return item.kind == MenuItemKind::Command && item.id != 0x2004 && item.id != 0x2006;
        });
        EXPECT_GE(row, 0);
        ClickRow(row);
        return popup->GetSelectedCommand();
    }

    std::wstring keyFile;
    CDlgMenuCust dialog{Owner(), &director};
    CDlgPopupMenu* popup = nullptr;
    std::vector<int> asked;
    int answer = 4;
};

}  // namespace

TEST_F(MenuCustTest, SubmenusOpenInPlaceAndBackReturnsOneLevelAtATime)
{
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetCurrentMenu(), 256);
    EXPECT_EQ(popup->GetRow(0).id, CDlgPopupMenu::kJumpDvd);
    EXPECT_EQ(popup->GetRow(1).kind, MenuItemKind::Separator);

    // Two levels down: a submenu of the main menu that holds a submenu.
    int outer = -1, inner = -1;
    for (int row = 0; row < popup->GetRowCount() && inner < 0; ++row) {
        if (!IsSubmenuKind(popup->GetRow(row).kind) || !popup->ShowMenu(popup->GetRow(row).id))
            continue;
        inner = FindRow([](const OvMMPlayer::MenuItemDesc& item) { return IsSubmenuKind(item.kind); });
        if (inner >= 0)
            outer = row;
        popup->ShowMenu(256);
    }
    ASSERT_GE(outer, 0);
    const int outerMenu = popup->GetRow(outer).id;
    // A first click selects the submenu and offers it a key; the second opens it.
    ClickRow(outer);
    EXPECT_EQ(popup->GetSelectedCommand(), outerMenu);
    EXPECT_EQ(dialog.GetCurrentCommand(), outerMenu);
    ClickRow(outer);
    ASSERT_EQ(popup->GetCurrentMenu(), outerMenu);
    EXPECT_EQ(popup->GetRow(0).id, CDlgPopupMenu::kBack);
    EXPECT_EQ(popup->GetSelectedCommand(), -1);
    // The arrow opens at once.
    const int innerMenu = popup->GetRow(inner).id;
    ClickRow(inner, true);
    ASSERT_EQ(popup->GetCurrentMenu(), innerMenu);
    // Back, back.
    ClickRow(0);
    EXPECT_EQ(popup->GetCurrentMenu(), outerMenu);
    ClickRow(0);
    EXPECT_EQ(popup->GetCurrentMenu(), 256);
    // From the main menu the navigation row jumps to the DVD menu and back.
    ClickRow(0);
    ASSERT_EQ(popup->GetCurrentMenu(), 296);
    EXPECT_EQ(popup->GetRow(0).id, CDlgPopupMenu::kJumpMain);
    ClickRow(0);
    EXPECT_EQ(popup->GetCurrentMenu(), 256);
    // Jumps left no way back.
    popup->GoBack();
    EXPECT_EQ(popup->GetCurrentMenu(), 256);
    // An unknown menu leaves the shown one.
    EXPECT_FALSE(popup->ShowMenu(9999));
    EXPECT_EQ(popup->GetCurrentMenu(), 256);
}

TEST_F(MenuCustTest, TheWheelAndTheScrollBarMoveTheRows)
{
    ASSERT_NE(popup, nullptr);
    RECT client;
    popup->GetClientRect(&client);
    const int last = popup->GetRowCount() - 1;
    ASSERT_GT(popup->GetRowRect(last).bottom, client.bottom) << "the main menu fits: nothing to scroll";
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    EXPECT_EQ(popup->GetScrollPixels(), static_cast<int>(lines) * popup->GetLineHeight());
    const RECT first = popup->GetRowRect(0);
    EXPECT_EQ(first.top, -popup->GetScrollPixels());
    popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(popup->GetScrollPixels(), 0);
    popup->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(popup->GetScrollPixels(), 2 * popup->GetLineHeight());
    popup->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(popup->GetScrollPixels(), 6 * popup->GetLineHeight());
    // Never past the last row.
    for (int i = 0; i < 100; ++i)
        popup->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_LE(popup->GetRowRect(last).bottom, client.bottom + popup->GetLineHeight());
    EXPECT_GE(popup->GetRowRect(last).bottom, client.bottom - popup->GetLineHeight());
    // A click still finds the row under it, scrolled.
    int visible = -1;
    for (int r = popup->GetRowCount() - 1; r >= 0 && visible < 0; --r)
        if (popup->GetRow(r).kind == MenuItemKind::Command && popup->GetRowRect(r).top >= 0 &&
            popup->GetRow(r).id != 0x2004 && popup->GetRow(r).id != 0x2006)
            visible = r;
    ASSERT_GE(visible, 0);
    ClickRow(visible);
    EXPECT_EQ(popup->GetSelectedCommand(), popup->GetRow(visible).id);
    // A new menu starts at the top.
    popup->ShowMenu(296);
    EXPECT_EQ(popup->GetScrollPixels(), 0);
}

TEST_F(MenuCustTest, KeysAndGesturesAreGivenAndTakenThroughTheShortcutList)
{
    ASSERT_NE(popup, nullptr);
    const int command = ChooseCommand();
    ASSERT_GT(command, 0);
    ASSERT_EQ(dialog.GetCurrentCommand(), command);
    EXPECT_TRUE(Enabled(&dialog, 1756));
    const int before = static_cast<int>(dialog.SendDlgItemMessage(1375, LB_GETCOUNT));

    const DWORD ctrlK = 0x08000000 | 0x04000000 | 0x02000000 | 'Q';  // bound to nothing
    dialog.GetCaptureBox().m_dwKeyCode = ctrlK;
    Click(&dialog, 1279);
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].code, ctrlK);
    EXPECT_EQ(stored[0].command, command);
    EXPECT_EQ(dialog.SendDlgItemMessage(1375, LB_GETCOUNT), before + 1);
    // The same key again: nothing asked, nothing added.
    Click(&dialog, 1279);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(dialog.SendDlgItemMessage(1375, LB_GETCOUNT), before + 1);

    // Only a modifier: refused.
    dialog.GetCaptureBox().m_dwKeyCode = 0;
    Click(&dialog, 1729);
    Click(&dialog, 1279);
    EXPECT_EQ(asked, std::vector<int>{0x70000003});
    // Ctrl with the right button.
    Click(&dialog, 1535);
    EXPECT_EQ(dialog.GetMouseCode(), 0x08000000u | 0x01400000u);
    Click(&dialog, 1279);
    ASSERT_EQ(Stored().size(), 2u);
    EXPECT_EQ(Stored()[1].code, 0x08000000u | 0x01400000u);

    // The key of another command: asked first; refused, then agreed.
    asked.clear();
    const int other = [&] {
        for (int row = popup->GetRowCount() - 1; row >= 0; --row)
            if (popup->GetRow(row).kind == MenuItemKind::Command && popup->GetRow(row).id != command &&
                popup->GetRow(row).id != 0x2004 && popup->GetRow(row).id != 0x2006 &&
                popup->GetRowRect(row).top >= 0 && popup->GetRowRect(row).bottom < 400) {
                ClickRow(row);
                return popup->GetSelectedCommand();
            }
        return -1;
    }();
    ASSERT_GT(other, 0);
    dialog.GetCaptureBox().m_dwKeyCode = ctrlK;
    Click(&dialog, 1279);
    EXPECT_EQ(asked, std::vector<int>{0x01000004});
    EXPECT_EQ(Stored()[0].command, command);
    answer = 2;
    Click(&dialog, 1279);
    EXPECT_EQ(Stored()[0].command, other);

    // Remove the selected entry of the list.
    const int rows = static_cast<int>(dialog.SendDlgItemMessage(1375, LB_GETCOUNT));
    int ours = -1;
    for (int i = 0; i < rows; ++i)
        if (static_cast<DWORD>(dialog.SendDlgItemMessage(1375, LB_GETITEMDATA, i)) == ctrlK)
            ours = i;
    ASSERT_GE(ours, 0);
    dialog.SendDlgItemMessage(1375, LB_SETCURSEL, ours);
    Click(&dialog, 1280);
    EXPECT_EQ(dialog.SendDlgItemMessage(1375, LB_GETCOUNT), rows - 1);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].code, 0x08000000u | 0x01400000u);
}

TEST_F(MenuCustTest, SessionEndingCommandsGetNoKeysAndKeylessOnesShowNone)
{
    ASSERT_NE(popup, nullptr);
    // The menu that holds "shut down after the playlist".
    int holder = 0;
    for (int menu = OvMMPlayer::MenuId::kFirst; menu <= OvMMPlayer::MenuId::kLast && !holder; ++menu) {
        const OvMMPlayer::MenuItemDesc* items = OvMMPlayer::MenuDescriptor::GetStaticItems(menu);
        for (int i = 0; items && items[i].kind != MenuItemKind::End; ++i)
            if (items[i].id == 0x2004 && items[i].kind != MenuItemKind::Submenu)
                holder = menu;
    }
    ASSERT_NE(holder, 0);
    ASSERT_TRUE(popup->ShowMenu(holder));
    const int row = FindRow([](const OvMMPlayer::MenuItemDesc& item) { return item.id == 0x2004; });
    ASSERT_GE(row, 0);
    ClickRow(row);
    EXPECT_EQ(popup->GetSelectedCommand(), -1);
    EXPECT_EQ(dialog.GetCurrentCommand(), 0);
    EXPECT_FALSE(Enabled(&dialog, 1756));

    // Every command row shows its keys, or "NONE" when it has none.
    for (int menu : {256, 296}) {
        ASSERT_TRUE(popup->ShowMenu(menu));
        for (int r = 2; r < popup->GetRowCount(); ++r) {
            if (popup->GetRow(r).kind != MenuItemKind::Command)
                continue;
            std::vector<DWORD> keys;
            handler.KeyMapOf(popup->GetRow(r).id).GetKeys(popup->GetRow(r).id, keys);
            EXPECT_EQ(popup->GetShortcutText(r) == L"NONE", keys.empty()) << popup->GetRow(r).id;
        }
    }
}

TEST_F(MenuCustTest, AssignKeyOnTheShortcutListOpensTheMenuBrowser)
{
    CDlgSetShortcut* list = Owner();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->Create(IDD_SET_SHORTCUT, nullptr));
    bool browsed = false;
    list->runModal = [&](CDialog& shown) {
        browsed = dynamic_cast<CDlgMenuCust*>(&shown) != nullptr;
        return static_cast<INT_PTR>(IDCANCEL);
    };
    Click(list, 1699);
    EXPECT_TRUE(browsed);
    list->DestroyWindow();
}

TEST_F(MenuCustTest, ShortcutEditorIsHiddenAndHidesOnOutsideClickEnterAndEscape)
{
    ASSERT_NE(popup, nullptr);
    CDlgPopupShortcut& editor = popup->GetShortcutEditor();
    ASSERT_TRUE(::IsWindow(editor.m_hWnd));
    EXPECT_EQ(::GetParent(editor.m_hWnd), popup->m_hWnd);
    EXPECT_FALSE(editor.IsWindowVisible());
    dialog.ShowWindow(SW_SHOW);

    // Shown at a point: there, without a key, sized to its controls' margins.
    POINT at{20, 30};
    ::ClientToScreen(popup->m_hWnd, &at);
    const auto show = [&] {
        editor.GetCaptureBox().m_dwKeyCode = 0x08000000 | 'K';
        editor.ShowAt(at, true);
        ASSERT_TRUE(editor.IsWindowVisible());
        EXPECT_EQ(editor.GetCaptureBox().m_dwKeyCode, 0u);
    };
    show();
    RECT window, capture, browse, client;
    editor.GetWindowRect(&window);
    EXPECT_EQ(window.left, at.x);
    EXPECT_EQ(window.top, at.y);
    ::GetWindowRect(::GetDlgItem(editor.m_hWnd, 1778), &capture);
    ::GetWindowRect(::GetDlgItem(editor.m_hWnd, 1699), &browse);
    editor.GetClientRect(&client);
    editor.ClientToScreen(&client);
    EXPECT_EQ(client.right - browse.right, capture.left - client.left);
    EXPECT_EQ(client.bottom - capture.bottom, capture.top - client.top);

    // "..." does nothing; a click inside drags it.
    editor.SendMessage(WM_COMMAND, MAKEWPARAM(1699, BN_CLICKED), 0);
    EXPECT_TRUE(editor.IsWindowVisible());
    editor.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    editor.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, 6));
    editor.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, 6));
    RECT moved;
    editor.GetWindowRect(&moved);
    EXPECT_EQ(moved.left, window.left + 5);
    EXPECT_EQ(moved.top, window.top + 3);
    EXPECT_TRUE(editor.IsWindowVisible());
    // A click outside hides it.
    editor.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-4), 2));
    EXPECT_FALSE(editor.IsWindowVisible());

    // Enter and Escape in its capture box hide it, Escape also over a captured key.
    for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
        show();
        editor.GetCaptureBox().m_dwKeyCode = 'K';
        editor.GetCaptureBox().PostMessage(WM_KEYDOWN, key, 0);
        Pump(30);
        EXPECT_FALSE(editor.IsWindowVisible()) << key;
    }
}
