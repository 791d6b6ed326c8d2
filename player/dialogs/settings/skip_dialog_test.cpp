// The skip dialog over the Skip page: checks commit at once, OK stores the
// seconds, the section list and its editor, the Delete key.
#include "player/dialogs/settings/skip_dialog.h"

#include <gtest/gtest.h>

#include "player/dialogs/settings/message_box.h"
#include "player/dialogs/settings/settings_dialogs_res.h"
#include "player/dialogs/settings/testing/dialog_rig.h"
#include "player/settings/pages/page_skip.h"

using namespace DialogTest;
using OvMMPlayer::Option::PageSkip;
using OvMMPlayer::Option::ValueBool;
using OvMMPlayer::Option::ValueInt;

namespace {

// Drives the dialog that the Skip page has as its handler, with real controls but without the
// modal section editor. A test puts the editor's reply in answer, clicks a button, then checks
// edited, the list and the page.
class SkipDialogTest : public ::testing::Test, protected FrameFixture {
protected:
    void SetUp() override
    {
        skip = static_cast<PageSkip*>(director.GetPage(11));
        dialog = dynamic_cast<CDlgSettingSkip*>(skip->GetHandler());
        ASSERT_NE(dialog, nullptr);
        // The preset is recorded before the reply overwrites it, so edited shows what the dialog
        // passed in. A negative start stands for Cancel, which leaves 0 free as a real start.
        dialog->runEditor = [this](CSkipAddDlg& editor) {
            edited.emplace_back(editor.start, editor.duration);
            if (answer.first < 0)
                return false;
            editor.start = answer.first;
            editor.duration = answer.second;
            return true;
        };
        // Created modeless, so the call returns and the test can send messages; the list handle
        // exists only from here on.
        ASSERT_TRUE(dialog->Create(IDD_SETTING_SKIP, nullptr));
        list = GetDlgItem(dialog->m_hWnd, IDC_SKIP_LIST);
    }
    void TearDown() override { dialog->DestroyWindow(); }
    // Sends the notification straight to the dialog and returns after its handler has run. The
    // button itself is not pressed, so this does not tick a check box.
    void Click(int id) { dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog->m_hWnd, id)); }
    std::wstring Cell(int row, int column)
    {
        wchar_t text[64] = {};
        ListView_GetItemText(list, row, column, text, 64);
        return text;
    }
    void Select(std::initializer_list<int> rows)
    {
        // Index -1 addresses all rows, clearing the old selection before the new one is set.
        ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
        for (int r : rows)
            ListView_SetItemState(list, r, LVIS_SELECTED, LVIS_SELECTED);
    }
    bool Enabled(int id) { return IsWindowEnabled(GetDlgItem(dialog->m_hWnd, id)); }

    PageSkip* skip = nullptr;
    CDlgSettingSkip* dialog = nullptr;
    HWND list = nullptr;
    std::pair<int, int> answer{-1, 0};
    std::vector<std::pair<int, int>> edited;
};

}  // namespace

TEST_F(SkipDialogTest, AddShowsTheSectionInItsThreeColumns)
{
    // 90 + 30 = 120 seconds, hence the end 00:02:00 in the third column.
    answer = {90, 30};
    Click(IDC_SKIP_ADD);
    EXPECT_EQ(edited, (std::vector<std::pair<int, int>>{{0, 0}}));
    ASSERT_EQ(ListView_GetItemCount(list), 1);
    EXPECT_EQ(Cell(0, 0), L"90");
    EXPECT_EQ(Cell(0, 1), L"30");
    EXPECT_EQ(Cell(0, 2), L"00:01:30 ~ 00:02:00");
    EXPECT_EQ(skip->GetRangeCount(), 1);
    // The list was refilled after the add, so no row is selected for editing.
    EXPECT_FALSE(Enabled(IDC_SKIP_EDIT));

    answer = {-1, 0};  // cancelled
    Click(IDC_SKIP_ADD);
    EXPECT_EQ(skip->GetRangeCount(), 1);
}

TEST_F(SkipDialogTest, EditAndRemoveFollowTheSelection)
{
    skip->AddRange(0, 10);
    skip->AddRange(300, 20);
    skip->AddRange(900, 30);
    // The sections went directly to the page, so the list has to be refilled to show them.
    dialog->FillList();
    Select({0});
    answer = {-1, 0};
    Click(IDC_SKIP_EDIT);
    EXPECT_EQ(edited.back(), std::make_pair(0, 10));  // a section from the very start
    Select({1});
    EXPECT_TRUE(Enabled(IDC_SKIP_EDIT));
    EXPECT_TRUE(Enabled(IDC_SKIP_REMOVE));
    // 310 seconds are 5:10, and 310 + 40 = 350 are 5:50.
    answer = {310, 40};
    Click(IDC_SKIP_EDIT);
    EXPECT_EQ(edited.back(), std::make_pair(300, 20));  // preset with the section
    EXPECT_EQ(skip->GetSkipRange(1)->start, 310);
    EXPECT_EQ(Cell(1, 2), L"00:05:10 ~ 00:05:50");

    Select({0, 2});
    EXPECT_FALSE(Enabled(IDC_SKIP_EDIT));
    EXPECT_FALSE(Enabled(IDC_SKIP_REMOVE));
    // The Delete notification is built by hand and covers two separate rows, which the disabled
    // buttons cannot remove.
    NMLVKEYDOWN key{};
    key.hdr.hwndFrom = list;
    key.hdr.idFrom = IDC_SKIP_LIST;
    key.hdr.code = LVN_KEYDOWN;
    key.wVKey = VK_DELETE;
    dialog->SendMessage(WM_NOTIFY, IDC_SKIP_LIST, reinterpret_cast<LPARAM>(&key));
    ASSERT_EQ(skip->GetRangeCount(), 1);
    // The edited middle section survives and moves from index 1 to 0.
    EXPECT_EQ(skip->GetSkipRange(0)->start, 310);
    EXPECT_EQ(ListView_GetItemCount(list), 1);
}

TEST_F(SkipDialogTest, ChecksCommitAtOnceAndOkStoresTheSeconds)
{
    auto* use = Value<ValueBool>(11, PageSkip::kUseSkip);
    // The stored setting decides the starting state, so the test compares with it instead of
    // expecting a fixed value.
    const bool before = use->Get();
    Click(IDC_SKIP_USE);
    EXPECT_NE(use->Get(), before);
    Click(IDCANCEL);  // Cancel keeps the click
    EXPECT_NE(use->Get(), before);

    dialog->SendDlgItemMessage(IDC_SKIP_OPENING_SPIN, UDM_SETPOS32, 0, 45);
    dialog->SendDlgItemMessage(IDC_SKIP_CLOSE_SPIN, UDM_SETPOS32, 0, 12);
    // Cancel only hid the modeless window. It is shown again so that the final visibility check
    // proves that OK closed it.
    dialog->ShowWindow(SW_SHOW);
    Click(IDOK);
    EXPECT_EQ(Value<ValueInt>(11, PageSkip::kSkipOpeningSec)->Get(), 45);
    EXPECT_EQ(Value<ValueInt>(11, PageSkip::kSkipCloseSec)->Get(), 12);
    EXPECT_FALSE(dialog->IsWindowVisible());
}

TEST(SkipAddDialog, SplitsTheSectionAndRefusesAnEndBeforeTheStart)
{
    std::vector<std::wstring> boxes;
    // The handler refers to the local boxes, so it must be taken out again before the test
    // returns.
    SetMessageBoxHandler([&](int, const wchar_t*, const wchar_t* message) {
        boxes.push_back(message);
        return IDOK;
    });
    CSkipAddDlg editor;
    editor.SetRange(0, 30);  // from the very start
    EXPECT_EQ(editor.duration, 30);
    editor.SetRange(10, 0);  // ignored: a section lasts
    EXPECT_EQ(editor.start, 0);
    EXPECT_EQ(editor.duration, 30);
    // 3725 is 1:02:05, and 3725 + 70 = 3795 is 1:03:15.
    editor.SetRange(3725, 70);
    ASSERT_TRUE(editor.Create(IDD_SKIP_ADD, nullptr));
    auto field = [&](int id) { return static_cast<int>(GetDlgItemInt(editor.m_hWnd, id, nullptr, FALSE)); };
    EXPECT_EQ(field(IDC_ADD_START_H_EDIT), 1);
    EXPECT_EQ(field(IDC_ADD_START_M_EDIT), 2);
    EXPECT_EQ(field(IDC_ADD_START_S_EDIT), 5);
    EXPECT_EQ(field(IDC_ADD_END_M_EDIT), 3);
    EXPECT_EQ(field(IDC_ADD_END_S_EDIT), 15);

    // The order of the cases matters: one editor serves them all, and the refused ones expect 0
    // and 20 left over from the second case.
    const struct {
        int start[3];
        int end[3];
        bool accepted;
        int startSec, duration;
    } cases[] = {
        {{0, 1, 30}, {0, 2, 0}, true, 90, 30},
        {{0, 0, 0}, {0, 0, 20}, true, 0, 20},   // from the very start
        {{0, 2, 0}, {0, 2, 0}, false, 0, 20},   // ends where it starts
        {{0, 3, 0}, {0, 1, 0}, false, 0, 20},   // ends before it starts
    };
    const int edits[6] = {IDC_ADD_START_H_EDIT, IDC_ADD_START_M_EDIT, IDC_ADD_START_S_EDIT,
                          IDC_ADD_END_H_EDIT,   IDC_ADD_END_M_EDIT,   IDC_ADD_END_S_EDIT};
    for (const auto& c : cases) {
        boxes.clear();
        // An accepted entry hides the window, so it is shown again before each case; staying
        // visible then means the entry was refused.
        editor.ShowWindow(SW_SHOW);
        for (int i = 0; i < 3; ++i) {
            SetDlgItemInt(editor.m_hWnd, edits[i], c.start[i], FALSE);
            SetDlgItemInt(editor.m_hWnd, edits[i + 3], c.end[i], FALSE);
        }
        editor.SendMessage(WM_COMMAND, IDOK);
        EXPECT_EQ(boxes.empty(), c.accepted);
        EXPECT_EQ(editor.IsWindowVisible() == FALSE, c.accepted);
        EXPECT_EQ(editor.start, c.startSec);
        EXPECT_EQ(editor.duration, c.duration);
    }
    editor.DestroyWindow();
    SetMessageBoxHandler(nullptr);
}
