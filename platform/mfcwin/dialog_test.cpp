// Dialogs from templates: modal data exchange and validation, modeless lifetime.
#include <gtest/gtest.h>

#include "platform/mfcwin/afxcmn.h"
#include "platform/mfcwin/mfcwin_test_res.h"
#include "platform/mfcwin/mfcwin_testutil.h"

namespace {

class DataDialog : public CDialog {
public:
    DataDialog() : CDialog(IDD_TEST_DATA) {}

    // Exchanged values.
    CString m_name = L"first";
    int m_count = 12;
    int m_flag = BST_CHECKED;
    int m_radio = 1;
    int m_pick = 2;
    CString m_pickText = L"beta";
    int m_slider = 30;
    CListCtrl m_list;

    // What OnInitDialog saw after the first exchange.
    CString seenName, seenCount, seenPickText;
    int seenFlag = -1, seenRadio2 = -1, seenPick = -1, seenSlider = -1;
    int pushes = 0;
    int nameChanges = 0;
    // Typed by the "user" once the dialog is up.
    std::function<void(DataDialog*)> userInput;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 8);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 100);
        DDX_Check(pDX, IDC_FLAG, m_flag);
        DDX_Radio(pDX, IDC_RADIO1, m_radio);
        DDX_CBIndex(pDX, IDC_PICK, m_pick);
        DDX_CBString(pDX, IDC_PICKTEXT, m_pickText);
        DDX_Slider(pDX, IDC_SLIDER, m_slider);
        DDX_Control(pDX, IDC_LIST, m_list);
    }
    BOOL OnInitDialog() override
    {
        auto* pick = static_cast<CComboBox*>(GetDlgItem(IDC_PICK));
        for (LPCTSTR s : {L"zero", L"one", L"two"})
            pick->AddString(s);
        auto* pickText = static_cast<CComboBox*>(GetDlgItem(IDC_PICKTEXT));
        for (LPCTSTR s : {L"alpha", L"beta", L"gamma"})
            pickText->AddString(s);
        static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER))->SetRange(0, 100);
        CDialog::OnInitDialog();
        GetDlgItemText(IDC_NAME, seenName);
        GetDlgItemText(IDC_COUNT, seenCount);
        seenFlag = IsDlgButtonChecked(IDC_FLAG);
        seenRadio2 = IsDlgButtonChecked(IDC_RADIO2);
        seenPick = static_cast<CComboBox*>(GetDlgItem(IDC_PICK))->GetCurSel();
        GetDlgItemText(IDC_PICKTEXT, seenPickText);
        seenSlider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER))->GetPos();
        m_list.InsertColumn(0, L"col", LVCFMT_LEFT, 60);
        m_list.InsertItem(0, L"row");
        m_list.SetItemText(0, 0, L"cell");
        nameChanges = 0;
        PostMessage(WM_APP + 1);  // the "user" acts once the modal loop runs
        return TRUE;
    }
    afx_msg LRESULT OnUser(WPARAM, LPARAM)
    {
        if (userInput)
            userInput(this);
        return 0;
    }
    afx_msg void OnPush() { ++pushes; }
    afx_msg void OnNameChange() { ++nameChanges; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DataDialog, CDialog)
    ON_MESSAGE(WM_APP + 1, OnUser)
    ON_BN_CLICKED(IDC_PUSH, OnPush)
    ON_EN_CHANGE(IDC_NAME, OnNameChange)
END_MESSAGE_MAP()

void TypeValues(DataDialog* dlg, LPCTSTR count)
{
    dlg->SetDlgItemText(IDC_NAME, L"second");
    dlg->SetDlgItemText(IDC_COUNT, count);
    dlg->CheckDlgButton(IDC_FLAG, BST_UNCHECKED);
    dlg->CheckRadioButton(IDC_RADIO1, IDC_RADIO3, IDC_RADIO3);
    static_cast<CComboBox*>(dlg->GetDlgItem(IDC_PICK))->SetCurSel(0);
    dlg->SetDlgItemText(IDC_PICKTEXT, L"typed");
    static_cast<CSliderCtrl*>(dlg->GetDlgItem(IDC_SLIDER))->SetPos(75);
}

TEST(DialogTest, ModalDialogExchangesDataBothWaysAndDispatchesNotifications)
{
    DataDialog dlg;
    HWND listHandle = nullptr;
    dlg.userInput = [&](DataDialog* d) {
        TypeValues(d, L" 64 ");
        d->SendDlgItemMessage(IDC_PUSH, BM_CLICK);
        listHandle = d->m_list.m_hWnd;
        EXPECT_EQ(L"cell", d->m_list.GetItemText(0, 0));
        d->PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(d->GetDlgItem(IDOK)->GetSafeHwnd()));
    };
    EXPECT_EQ(IDOK, dlg.DoModal());

    EXPECT_EQ(L"first", dlg.seenName);
    EXPECT_EQ(L"12", dlg.seenCount);
    EXPECT_EQ(BST_CHECKED, dlg.seenFlag);
    EXPECT_EQ(BST_CHECKED, dlg.seenRadio2);
    EXPECT_EQ(2, dlg.seenPick);
    EXPECT_EQ(L"beta", dlg.seenPickText);
    EXPECT_EQ(30, dlg.seenSlider);

    EXPECT_EQ(L"second", dlg.m_name);
    EXPECT_EQ(64, dlg.m_count);
    EXPECT_EQ(BST_UNCHECKED, dlg.m_flag);
    EXPECT_EQ(2, dlg.m_radio);
    EXPECT_EQ(0, dlg.m_pick);
    EXPECT_EQ(L"typed", dlg.m_pickText);
    EXPECT_EQ(75, dlg.m_slider);
    EXPECT_EQ(1, dlg.pushes);
    EXPECT_GE(dlg.nameChanges, 1);
    // After DoModal the window and the subclassed control are gone and detached.
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_EQ(nullptr, dlg.m_list.m_hWnd);
    EXPECT_FALSE(::IsWindow(listHandle));
}

TEST(DialogTest, FailedValidationKeepsTheDialogOpenUntilTheValueIsFixed)
{
    TestApp& app = TheTestApp();
    app.boxes.clear();
    DataDialog dlg;
    int attempts = 0;
    dlg.userInput = [&](DataDialog* d) {
        ++attempts;
        if (attempts == 1) {
            TypeValues(d, L"500");  // out of range
        } else if (attempts == 2) {
            TypeValues(d, L"12x");  // not a number
        } else {
            TypeValues(d, L"99");
        }
        d->SendMessage(WM_COMMAND, IDOK);
        if (attempts < 3) {
            EXPECT_TRUE(::IsWindow(d->m_hWnd));
            EXPECT_EQ(d->GetDlgItem(IDC_COUNT)->GetSafeHwnd(), ::GetFocus());
            d->PostMessage(WM_APP + 1);  // try again
        }
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(3, attempts);
    ASSERT_EQ(2u, app.boxes.size());
    EXPECT_EQ(L"Enter an integer between 1 and 100.", app.boxes[0]);
    EXPECT_EQ(L"Please enter an integer.", app.boxes[1]);
    EXPECT_EQ(99, dlg.m_count);
    app.boxes.clear();
}

TEST(DialogTest, CancelLeavesMembersAndMaxCharsLimitsTheEdit)
{
    DataDialog dlg;
    UINT limit = 0;
    dlg.userInput = [&](DataDialog* d) {
        limit = static_cast<UINT>(d->SendDlgItemMessage(IDC_NAME, EM_GETLIMITTEXT));
        TypeValues(d, L"50");
        d->SendMessage(WM_CLOSE);  // the system turns this into IDCANCEL
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(8u, limit);
    EXPECT_EQ(L"first", dlg.m_name);
    EXPECT_EQ(12, dlg.m_count);
}

class ModelessDialog : public CDialog {
public:
    static int liveCount;
    static bool initDone;
    ModelessDialog() { ++liveCount; }
    ~ModelessDialog() override { --liveCount; }

protected:
    BOOL OnInitDialog() override
    {
        initDone = true;
        return CDialog::OnInitDialog();
    }
    void OnCancel() override { DestroyWindow(); }
    void PostNcDestroy() override { delete this; }
};
int ModelessDialog::liveCount = 0;
bool ModelessDialog::initDone = false;

TEST(DialogTest, ModelessDialogLivesUntilDestroyedAndDeletesItself)
{
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    auto* dlg = new ModelessDialog;
    ASSERT_TRUE(dlg->Create(IDD_TEST_SMALL, &owner));
    EXPECT_TRUE(ModelessDialog::initDone);
    HWND h = dlg->m_hWnd;
    EXPECT_EQ(dlg, CWnd::FromHandlePermanent(h));
    EXPECT_EQ(owner.m_hWnd, ::GetWindow(h, GW_OWNER));
    dlg->ShowWindow(SW_SHOW);
    // Escape on the edit goes through PreTranslateMessage and IsDialogMessage to IDCANCEL.
    HWND edit = ::GetDlgItem(h, IDC_NAME);
    ::SetFocus(edit);
    ::PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(PumpUntil([] { return ModelessDialog::liveCount == 0; }));
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
    owner.DestroyWindow();
}

class ThrowingDialog : public CDialog {
public:
    ThrowingDialog() : CDialog(IDD_TEST_SMALL) {}
    CEdit missing;
    BOOL exchanged = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 4321, missing); }
    BOOL OnInitDialog() override
    {
        exchanged = UpdateData(FALSE);  // no control 4321: the exchange fails, nothing escapes
        AfxThrowNotSupportedException();
    }
};

TEST(DialogTest, ExceptionsInInitializationEndTheDialogInsteadOfEscaping)
{
    ThrowingDialog dlg;
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_FALSE(dlg.exchanged);
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST(DialogTest, MissingTemplateFails)
{
    CDialog dlg(4242);
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_FALSE(dlg.Create(4242));
}

}  // namespace
