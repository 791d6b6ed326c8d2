// The shortcut pages: bindings added, replaced and removed through the list
// dialog land in "CustKey.ini" at once, and the overlay key dialog keeps
// special keys as their bare codes.
#include "player/dialogs/settings/shortcut_dialogs.h"

#include <gtest/gtest.h>

#include "player/commands/key_codes.h"
#include "player/commands/key_mapper.h"
#include "player/dialogs/settings/add_shortcut_dialog.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/settings/pages/page_shortcut.h"
#include "player/settings/pages/page_shortcut_rv.h"
#include "player/settings/values.h"
#include "player/ui/menus/menu_generator.h"

using namespace DialogTest;
using OvMMPlayer::Option::KeyBinding;
using OvMMPlayer::Option::PageShortcut;
using OvMMPlayer::Option::PageShortcutRV;
using OvMMPlayer::Option::ValueInt;

namespace {

// Gives the shortcut page a key file of its own in the temp folder, so the tests start without
// bindings and do not write to the usual file. Page 1 of the director is the shortcut list and
// page 2 the overlay key.
class ShortcutDialogsTest : public ::testing::Test, protected FrameFixture {
protected:
    ShortcutDialogsTest()
    {
        keyFile = OptionTest::TempFolder() + L"\\CustKey_shortcut_test.ini";
        // A file left by an earlier run would upset the binding counts. If there is none, the call
        // just fails and the result is ignored.
        DeleteFileW(keyFile.c_str());
        PageShortcut::SetKeyMapPath(keyFile.c_str());
    }
    // The path is set through a static method and would otherwise carry over to later tests. This
    // body runs before keyFile is destroyed.
    ~ShortcutDialogsTest() override { PageShortcut::SetKeyMapPath(nullptr); }
    PageShortcut* Page() { return static_cast<PageShortcut*>(director.GetPage(1)); }
    CDlgSetShortcut* Dialog() { return dynamic_cast<CDlgSetShortcut*>(director.GetPage(1)->GetHandler()); }
    // The bindings "CustKey.ini" holds, read back by a fresh page.
    std::vector<OvMMPlayer::Option::KeyBinding> Stored()
    {
        // A separate page without director or handler, so the answer comes from the file and not
        // from what the dialog's page holds in memory.
        PageShortcut reader(nullptr, nullptr);
        reader.LoadKeyMap();
        return reader.GetKeyBindings();
    }
    std::wstring keyFile;
};

}  // namespace

TEST_F(ShortcutDialogsTest, AssignReplaceAndRemoveAreSavedAtOnce)
{
    CDlgSetShortcut* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // A key word joins flag bits and a key: this one is 0x0800004B, and the next is 0x01010000.
    const DWORD ctrlK = 0x08000000 | 'K';
    const DWORD wheel = 0x01000000 | 0x00010000;
    // The dialog has not been opened, so these calls change the page and the file without touching
    // a list.
    ASSERT_TRUE(dialog->AssignKeyToCommand(0x1201, ctrlK));
    ASSERT_TRUE(dialog->AssignKeyToCommand(0x1202, wheel));
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].code, ctrlK);
    EXPECT_EQ(stored[1].command, 0x1202);
    // The same key for another command of the main map replaces the binding.
    ASSERT_TRUE(dialog->AssignKeyToCommand(0x1203, ctrlK));
    stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].command, 0x1203);
    // Ctrl+K stands for 0x1203 by now, so the pair with 0x1201 no longer exists and nothing is
    // removed.
    EXPECT_FALSE(dialog->RemoveCommandKey(0x1201, ctrlK));
    ASSERT_TRUE(dialog->RemoveCommandKey(0x1203, ctrlK));
    stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    // With the first binding gone, the second moves up to index 0.
    EXPECT_EQ(stored[0].code, wheel);
}

TEST_F(ShortcutDialogsTest, TheListShowsTheBindingsAndRemovesTheSelectedOne)
{
    CDlgSetShortcut* dialog = Dialog();
    // Bound before the window exists; the two rows counted below come from OnInitDialog.
    dialog->AssignKeyToCommand(0x1201, 0x08000000 | 'K');
    dialog->AssignKeyToCommand(0x1202, 0x08000000 | 'L');
    // Answers the question at once; the default would go through the play view's message box.
    dialog->confirmDelete = [] { return true; };
    ModalDriver driver({[&](HWND window) {
        CListCtrl& list = dialog->GetList();
        EXPECT_EQ(list.GetItemCount(), 2);
        // LayoutButtons shows the key-assignment button and hides the add button.
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(window, 1699)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window, 1220)));
        // OnRemove takes the selected row, so the selection has to be made before the click is
        // sent.
        list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(1221, BN_CLICKED), 0);
        EXPECT_EQ(list.GetItemCount(), 1);
        ::SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
    }});
    EXPECT_EQ(dialog->DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    // Removed although the dialog was cancelled.
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].command, 0x1202);
}

TEST_F(ShortcutDialogsTest, OverlayKeyTakesSpecialKeysAndRefusesNone)
{
    // A null here means that page 2 is not handled by the overlay key dialog.
    auto* dialog = dynamic_cast<CDlgSetShortcutRV*>(director.GetPage(2)->GetHandler());
    ASSERT_NE(dialog, nullptr);
    auto* key = Value<ValueInt>(2, PageShortcutRV::kToogleKeyCode);
    int failures = 0;
    // Counts the refusals instead of opening a message box, and checks the code passed along.
    dialog->showFailure = [&](int code) {
        EXPECT_EQ(code, 0x70000003);
        ++failures;
    };
    // Tab chosen from the list is stored as 9 and shown selected when reopened.
    ModalDriver choose({[&](HWND window) {
        ::SendDlgItemMessageW(window, 1276, CB_SETCURSEL, 3, 0);
        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(1276, CBN_SELCHANGE), 0);
        ::SendMessageW(window, WM_COMMAND, IDOK, 0);
    }});
    EXPECT_EQ(dialog->DoModal(), IDOK);
    EXPECT_EQ(key->Get(), VK_TAB);
    ModalDriver empty({[&](HWND window) {
        // The stored 9 was found again as entry 3 of kSpecialKeys, so the reopened dialog selects
        // it.
        EXPECT_EQ(::SendDlgItemMessageW(window, 1276, CB_GETCURSEL, 0, 0), 3);
        ::SendDlgItemMessageW(window, 1276, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        // With the combo cleared above and the captured code at 0, OnOK has no key from either
        // control.
        dialog->GetCaptureBox().m_dwKeyCode = 0;
        ::SendMessageW(window, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(failures, 1);
        // The refusal keeps the dialog open, so the step has to cancel it to end the modal loop.
        EXPECT_TRUE(::IsWindow(window));
        ::SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
    }});
    EXPECT_EQ(dialog->DoModal(), IDCANCEL);
    // Neither the refused OK nor the cancel touched the key chosen before.
    EXPECT_EQ(key->Get(), VK_TAB);
}

TEST_F(ShortcutDialogsTest, AssignAddsOrReplacesAndEditRenewsTheRow)
{
    CDlgSetShortcut* dialog = Dialog();
    const DWORD ctrlK = 0x08000000 | 'K';
    const DWORD ctrlL = 0x08000000 | 'L';
    const DWORD wheel = 0x01000000 | 0x00010000;
    // Commands with a place in the main menu, and one without any.
    LanguageScope language(LR"(<configuration><contextmenu><general><video title="Video"><adjust title="Adjust">
        <brightness title="Brightness"><increament title="Brighter"/></brightness></adjust></video>
        </general></contextmenu></configuration>)");
    const int brighter = 0x1A0D, nowhere = 0x7FFF;
    OvMMPlayer::MenuGenerator menus(&director);
    // Makes sure the command really has a menu path; the comparisons below would mean little with
    // an empty one.
    ASSERT_EQ(menus.GetCommandPath(brighter), L"[MAIN]/Video/Adjust/Brightness/Brighter");
    dialog->AssignKeyToCommand(0x1201, ctrlK);
    // The add-or-edit dialog answers with this binding; what it was preset with is kept.
    KeyBinding answer{};
    KeyBinding preset{};
    // Stands in for the modal dialog. It reads the preset before overwriting it, and since answer
    // is captured by reference, a step can set a new reply before each click.
    dialog->runModal = [&](CDialog& shown) {
        auto& add = dynamic_cast<CDlgAddShortcut&>(shown);
        preset = {add.GetKeyCode(), add.GetCommand()};
        add.SetCommand(answer.command);
        add.SetKeyCode(answer.code);
        return static_cast<INT_PTR>(IDOK);
    };
    // The add and edit buttons are hidden, but their handlers still answer a WM_COMMAND sent
    // straight to the dialog.
    ModalDriver driver({[&](HWND window) {
        CListCtrl& list = dialog->GetList();
        answer = {ctrlL, 0x1202};
        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(1220, BN_CLICKED), 0);
        // Ctrl+L was not bound, so the binding is appended as a second row.
        EXPECT_EQ(list.GetItemCount(), 2);
        // A key that is a user binding already takes the new command in its row.
        const std::wstring before(list.GetItemText(0, 1));
        // The text must differ now, or the equality checked after the click would prove nothing.
        EXPECT_NE(before, menus.GetCommandPath(brighter));
        answer = {ctrlK, brighter};
        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(1220, BN_CLICKED), 0);
        EXPECT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(std::wstring(list.GetItemText(0, 1)), menus.GetCommandPath(brighter));
        // Edit opens on the selected binding and renews both texts of its row.
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        // Row 1 holds Ctrl+L with 0x1202. Edit must offer exactly that pair, then replace key and
        // command together.
        answer = {wheel, nowhere};
        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(1222, BN_CLICKED), 0);
        EXPECT_EQ(preset.code, ctrlL);
        EXPECT_EQ(preset.command, 0x1202);
        std::wstring wheelText;
        OvMMPlayer::KeyCodeToText(wheel, wheelText, false);
        EXPECT_EQ(std::wstring(list.GetItemText(1, 0)), wheelText);
        // 0x7FFF has no menu path and is no DVD command, so the text is built from the main root.
        EXPECT_EQ(std::wstring(list.GetItemText(1, 1)), L"[MAIN]/ ---");
        ::SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
    }});
    EXPECT_EQ(dialog->DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Finished());
    const auto stored = Stored();
    // The cancel did not undo anything: three changes through the dialog leave two bindings, in
    // the order of the rows.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].code, ctrlK);
    EXPECT_EQ(stored[0].command, brighter);
    EXPECT_EQ(stored[1].code, wheel);
    EXPECT_EQ(stored[1].command, nowhere);
    // The page's key map follows: the replaced and the edited binding are bound.
    EXPECT_EQ(handler.GetKeyMap().GetCommand(ctrlK), brighter);
    EXPECT_EQ(handler.GetKeyMap().GetCommand(wheel), nowhere);
}
