// The page-dialog contract on a page of the test's own: the control map, the
// order of texts and values at start, commit then apply, Enter and Escape,
// and the hooks the options window calls.
#include "player/dialogs/settings/page_dialog.h"

#include <gtest/gtest.h>

#include "player/dialogs/settings/settings_dialogs_res.h"
#include "player/dialogs/settings/testing/dialog_rig.h"

using namespace DialogTest;
using namespace OvMMPlayer::Option;

namespace {

// The skip dialog's template serves as any page's: a check 1693 and a group.
class ProbePage : public PageDialog<CDialog> {
public:
    ProbePage() : PageDialog({{0x7000, 0}, {0x7001, IDC_SKIP_USE}, {0x7002, IDC_SKIP_GROUP}}, static_cast<UINT>(IDD_EMPTY_PAGE), nullptr) {}
    void FillLists() override { log.push_back(L"lists"); }
    void OnTextsApplied() override { log.push_back(L"texts"); }
    void OnRefresh() override { log.push_back(L"shown"); }
    void OnPageHidden() override { log.push_back(L"hidden"); }
    void Toggle()
    {
        auto* flag = ValueAt<ValueBool>(0);
        flag->Toggle();
        Changed(flag, true);
    }
    using PageDialog::OnCancel;
    using PageDialog::OnOK;
    std::vector<std::wstring> log;
};

class PageDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OptionTest::ClearOptionKeys();
        director.SetPlayerHandler(&handler);
        auto page = std::make_unique<OptionTest::TablePage>(
            L"Probe", &director, &probe,
            std::vector<ValueTableRow>{OptionTest::Row(kTypeBool, L"Flag", 0, 0x7001, OptionTest::Recorded())},
            0x7000,
            std::vector<ControlTableRow>{{kCtrlPage, nullptr, nullptr, nullptr}, {kCtrlCheck, nullptr, nullptr, nullptr},
                                         {kCtrlGroupBox, nullptr, nullptr, nullptr}});
        this->page = OptionTest::AddTestPage(director, std::move(page));
    }
    void TearDown() override
    {
        if (host.GetSafeHwnd())
            host.DestroyWindow();
    }
    ProbePage probe;
    CDlgSettingFrame frame;
    OptionTest::RecordingHandler handler;
    Director director{&frame};
    Page* page = nullptr;
    CDialog host{static_cast<UINT>(IDD_SETTING_SKIP)};
};

}  // namespace

TEST_F(PageDialogTest, ControlsMapOnlyWhileTheWindowExists)
{
    EXPECT_EQ(probe.GetControl(0x7001), nullptr);
    ASSERT_TRUE(host.Create(IDD_SETTING_SKIP, nullptr));
    // A page built on the skip template finds its check and group.
    ProbePage onSkip;
    ASSERT_TRUE(onSkip.Create(IDD_SETTING_SKIP, nullptr));
    EXPECT_EQ(onSkip.GetControl(0x7000), &onSkip);
    EXPECT_EQ(onSkip.GetControl(0x7001)->GetSafeHwnd(), GetDlgItem(onSkip.m_hWnd, IDC_SKIP_USE));
    EXPECT_EQ(onSkip.GetControl(0x7003), nullptr);
    EXPECT_EQ(onSkip.AsWnd(), &onSkip);
    onSkip.DestroyWindow();
}

TEST_F(PageDialogTest, StartFillsListsThenTextsThenValuesAndAChangeCommitsThenApplies)
{
    ASSERT_TRUE(probe.Create(IDD_SETTING_SKIP, nullptr));
    EXPECT_EQ(probe.log, (std::vector<std::wstring>{L"lists", L"texts"}));
    EXPECT_EQ(probe.IsDlgButtonChecked(IDC_SKIP_USE), BST_UNCHECKED);

    probe.Toggle();
    // Committed: shown in its control and stored; applied: the player heard it.
    EXPECT_EQ(probe.IsDlgButtonChecked(IDC_SKIP_USE), BST_CHECKED);
    EXPECT_EQ(handler.calls, (std::vector<std::wstring>{L"Probe/Flag"}));
    probe.DestroyWindow();
}

TEST_F(PageDialogTest, EnterDoesNothingAndEscapeClosesTheParent)
{
    ASSERT_TRUE(host.Create(IDD_SETTING_SKIP, nullptr));
    ASSERT_TRUE(probe.Create(IDD_EMPTY_PAGE, &host));
    host.ShowWindow(SW_SHOW);
    probe.OnOK();
    Pump();
    EXPECT_TRUE(host.IsWindowVisible());
    probe.OnCancel();
    Pump();
    EXPECT_FALSE(IsWindow(host.m_hWnd) && host.IsWindowVisible());
}
