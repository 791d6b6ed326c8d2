// The add-or-edit dialog of one binding: where a key word goes and comes
// from, the command list, and what OK refuses or asks; the mouse-button page
// sets and saves its values from its lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/commands/command_catalog.h"
#include "player/commands/key_codes.h"
#include "player/dialogs/settings/add_shortcut_dialog.h"
#include "player/dialogs/settings/key_dialogs_res.h"
#include "player/dialogs/settings/mouse_page.h"
#include "player/dialogs/settings/shortcut_dialogs.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/settings/pages/page_mouse.h"
#include "player/settings/values.h"

using namespace DialogTest;
using OvMMPlayer::Option::PageMouse;
using OvMMPlayer::Option::ValueInt;

namespace {

// Modifier bits lie above the key code in the same word: kCtrl | 'K' is 0x0800004B.
constexpr DWORD kCtrl = 0x08000000;
constexpr DWORD kShift = 0x02000000;
// Bit 0x01000000 marks a mouse gesture and 0x00010000 selects the wheel-up button, so the word
// cannot be mistaken for a virtual key.
constexpr DWORD kWheelUp = 0x01010000;

// Holds one dialog whose messages are recorded instead of shown. The FrameFixture base is
// constructed before the members, which lets the initializer of dialog call Owner() and read the
// director.
class AddShortcutTest : public ::testing::Test, protected FrameFixture {
protected:
    AddShortcutTest()
    {
        dialog.showResult = [this](int code, const wchar_t* text) {
            asked.push_back(code);
            question = text ? text : L"";
            return answer;
        };
    }
    // Tests that use Create leave the window open; after DoModal there is none left and nothing is
    // destroyed.
    ~AddShortcutTest() override
    {
        if (dialog.GetSafeHwnd())
            dialog.DestroyWindow();
    }
    CDlgSetShortcut* Owner() { return dynamic_cast<CDlgSetShortcut*>(director.GetPage(1)->GetHandler()); }
    // Finds a command's row by its item data, so the result does not depend on the display text.
    // Returns -1 for a command that is not listed.
    int ItemOf(int command)
    {
        const int count = static_cast<int>(dialog.SendDlgItemMessage(1483, CB_GETCOUNT));
        for (int i = 0; i < count; ++i)
            if (static_cast<int>(dialog.SendDlgItemMessage(1483, CB_GETITEMDATA, i)) == command)
                return i;
        return -1;
    }

    CDlgAddShortcut dialog{Owner()};
    std::vector<int> asked;
    std::wstring question;
    // What the recorder replies to every message. 4 counts as declining the question about a taken
    // key; ConfirmedOkEndsTheDialogWithTheBinding sets 2 to accept it.
    int answer = 4;
};

}  // namespace

// Checks that a key word set before the window exists ends up in exactly one place: the capture
// box, the mouse buttons or, for a chosen special key, neither of them.
TEST_F(AddShortcutTest, KeyWordsGoToTheCaptureBoxOrTheMouseButtons)
{
    struct Case {
        const char* name;
        DWORD before;     // an earlier preset, replaced by the next
        DWORD set;        // SetKeyCode before the window opens
        int special;      // special-key entry chosen afterwards, -1 none
        DWORD capture;    // the capture box's key word
        DWORD mouse;      // the mouse code
        DWORD key;        // GetKeyCode
        int checked[2];   // buttons shown checked, 0 for none
    };
    const Case cases[] = {
        {"keyboard", kShift | kWheelUp, kCtrl | 'K', -1, kCtrl | 'K', 0, kCtrl | 'K', {0, 0}},
        {"mouse", kCtrl | 'K', kShift | kWheelUp, -1, 0, kShift | kWheelUp, kShift | kWheelUp, {1509, 1505}},
        {"special key", 0, 0, 3, 0, 0, VK_TAB, {0, 0}},
        {"none", kCtrl | 'K', 0, -1, 0, 0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgAddShortcut add(Owner());
        // Two presets in a row show that the second fully replaces the first: in the "mouse" case
        // nothing of Ctrl+K may remain in the capture box.
        add.SetKeyCode(c.before);
        add.SetKeyCode(c.set);
        ASSERT_TRUE(add.Create(IDD_ADD_SHORTCUT, nullptr));
        if (c.special >= 0)
            Choose(&add, 1481, c.special);
        EXPECT_EQ(add.GetCaptureBox().m_dwKeyCode, c.capture);
        EXPECT_EQ(add.GetMouseCode(), c.mouse);
        EXPECT_EQ(add.GetKeyCode(), c.key);
        // Goes through all modifier and button ids, so a button checked by mistake fails too.
        // Shift with wheel up must check 1509 and 1505 and no other.
        for (int id : {1507, 1508, 1509, 1502, 1503, 1512, 1504, 1505, 1506, 1510, 1511})
            EXPECT_EQ(Checked(&add, id), id == c.checked[0] || id == c.checked[1]) << id;
        add.DestroyWindow();
    }
}

TEST_F(AddShortcutTest, MouseButtonsBuildTheGestureAndResetClearsIt)
{
    dialog.SetKeyCode(kCtrl | 'K');
    ASSERT_TRUE(dialog.Create(IDD_ADD_SHORTCUT, nullptr));
    // A special key is chosen on top of the Ctrl+K preset, so the clicks that follow have an
    // earlier key to displace.
    Choose(&dialog, 1481, 1);
    Click(&dialog, 1507);  // Ctrl
    Click(&dialog, 1504);  // middle click
    // Ctrl and middle click combine to 0x09800000.
    EXPECT_EQ(dialog.GetMouseCode(), kCtrl | 0x01800000);
    // A gesture takes the place of the key chosen before.
    EXPECT_EQ(dialog.GetKeyCode(), kCtrl | 0x01800000);
    EXPECT_EQ(dialog.SendDlgItemMessage(1481, CB_GETCURSEL), -1);
    // Another button replaces the first; the modifier stays.
    Click(&dialog, 1511);  // X2 click
    EXPECT_EQ(dialog.GetMouseCode(), kCtrl | 0x01080000);
    // A second click on Ctrl unchecks it and must leave the X2 button in place.
    Click(&dialog, 1507);
    EXPECT_EQ(dialog.GetMouseCode(), 0x01080000u);
    Click(&dialog, 1513);  // Reset
    EXPECT_EQ(dialog.GetMouseCode(), 0u);
    EXPECT_FALSE(Checked(&dialog, 1511));
}

TEST_F(AddShortcutTest, CommandListAndOkRefusesOrAsks)
{
    ASSERT_TRUE(dialog.Create(IDD_ADD_SHORTCUT, nullptr));
    // Listed catalogue commands only, without the two that end the session.
    EXPECT_LT(ItemOf(0x2004), 0);
    EXPECT_LT(ItemOf(0x2006), 0);
    const int first = OvMMPlayer::CommandCatalog::CommandAt(0);
    ASSERT_GE(ItemOf(first), 0);

    // With neither command nor key chosen, the missing command is reported first, as 0x70000002;
    // once a command is selected, the missing key gives 0x70000003.
    dialog.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(asked, std::vector<int>{0x70000002});
    Choose(&dialog, 1483, ItemOf(first));
    EXPECT_EQ(dialog.GetCommand(), first);
    EXPECT_EQ(dialog.GetCommandText(), OvMMPlayer::CommandCatalog::GetDisplayName(first));
    dialog.SendMessage(WM_COMMAND, IDOK);
    // Ctrl alone is no gesture.
    Click(&dialog, 1507);
    dialog.SendMessage(WM_COMMAND, IDOK);
    // The list is not cleared between the three attempts, so it also proves that each OK asked
    // exactly once.
    EXPECT_EQ(asked, (std::vector<int>{0x70000002, 0x70000003, 0x70000003}));

    // A key the main map binds already is asked about; declined, nothing ends.
    const DWORD taken = kCtrl | kShift | 'Q';
    handler.GetKeyMap().AddBinding(taken, first);
    // Reset removes the Ctrl check left from the step before, so that only the key written into
    // the capture box counts.
    Click(&dialog, 1513);
    dialog.GetCaptureBox().m_dwKeyCode = taken;
    asked.clear();
    dialog.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(asked, std::vector<int>{0x01000004});
    // The question has to name the command that holds the key now.
    EXPECT_NE(question.find(OvMMPlayer::CommandCatalog::GetDisplayName(first)), std::wstring::npos);
    handler.GetKeyMap().RemoveBinding(taken, first);
}

// Command and key are set before the window exists and read after DoModal has destroyed it, so the
// dialog must keep both outside its controls.
TEST_F(AddShortcutTest, ConfirmedOkEndsTheDialogWithTheBinding)
{
    const DWORD taken = kCtrl | kShift | 'Q';
    const int first = OvMMPlayer::CommandCatalog::CommandAt(0);
    handler.GetKeyMap().AddBinding(taken, first);
    answer = 2;
    dialog.SetCommand(first);
    dialog.SetKeyCode(taken);
    // DoModal blocks, so the driver presses OK from inside the modal loop.
    ModalDriver driver({[](HWND window) { ::SendMessageW(window, WM_COMMAND, IDOK, 0); }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(asked, std::vector<int>{0x01000004});
    EXPECT_EQ(dialog.GetKeyCode(), taken);
    EXPECT_EQ(dialog.GetCommand(), first);
    handler.GetKeyMap().RemoveBinding(taken, first);
}

TEST(MousePageTest, ListsSetAndSaveTheirValues)
{
    FrameFixture tree;
    // None of pages 0 to 20 in the director's tree is a PageMouse, so the test builds its own and
    // binds it to the dialog by hand.
    for (int i = 0; i <= 20; ++i)
        EXPECT_EQ(dynamic_cast<PageMouse*>(tree.director.GetPage(i)), nullptr);
    CDlgSetMouse dialog;
    PageMouse page(&tree.director, &dialog);
    ASSERT_TRUE(page.Initialize());
    dialog.SetPage(&page);
    ASSERT_TRUE(tree.frame.Create(nullptr));
    ASSERT_TRUE(dialog.Create(IDD_SET_MOUSE, &tree.frame));
    EXPECT_EQ(dialog.GetControl(0x150A), dialog.GetDlgItem(1203));
    EXPECT_EQ(dialog.GetControl(0x1511), dialog.GetDlgItem(1210));
    EXPECT_EQ(dialog.GetControl(0x1501), dialog.GetDlgItem(1211));
    // Each list gets a different value, 1 to 8, so two lists wired to each other's value would be
    // noticed.
    for (int i = 0; i < 8; ++i)
        Choose(&dialog, 1203 + i, i + 1);
    // A second page without a dialog reads the registry afresh. Finding the same values there
    // shows that each choice was saved when it was made, with no OK or closing step.
    PageMouse stored(&tree.director, nullptr);
    ASSERT_TRUE(stored.Initialize());
    stored.LoadRegistry();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(dynamic_cast<ValueInt*>(page.GetValue(i))->Get(), i + 1) << i;
        EXPECT_EQ(dynamic_cast<ValueInt*>(stored.GetValue(i))->Get(), i + 1) << i;
    }
    dialog.DestroyWindow();
}
