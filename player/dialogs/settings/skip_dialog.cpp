/*
 * Runs the skip page's dialog and the small editor for one skip section. The page object owns the
 * switches, the seconds and the sections; the list control is a copy rebuilt by FillList, in which
 * row i stands for section i of the page. Check boxes write to the page as soon as they are
 * clicked, while the opening and close seconds wait for OK. Adding and editing hand a start and a
 * duration through runEditor to CSkipAddDlg, which splits them into clock fields and joins them
 * again on OK.
 */
#include "player/dialogs/settings/skip_dialog.h"

#include <cwchar>
#include <string>

#include "player/dialogs/settings/result_boxes.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/settings/settings_dialogs_res.h"
#include "player/settings/pages/page_skip.h"
#include "player/settings/values.h"

using OvMMPlayer::Option::PageSkip;

namespace {

// "hh:mm:ss"; empty for a negative number.
std::wstring Clock(int seconds)
{
    if (seconds < 0)
        return L"";
    wchar_t text[32];
    // The width of two is a minimum, so hours above 99 still print in full. 3725 splits into 1
    // hour, 125 / 60 = 2 minutes and 5 seconds, giving 01:02:05.
    swprintf(text, 32, L"%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

const int kStartSpins[3] = {IDC_ADD_START_H, IDC_ADD_START_M, IDC_ADD_START_S};
const int kEndSpins[3] = {IDC_ADD_END_H, IDC_ADD_END_M, IDC_ADD_END_S};
// The order matches m_fields, so i % 3 == 0 marks an hour field and i + 3 is the end field of the
// same unit.
const int kFieldEdits[6] = {IDC_ADD_START_H_EDIT, IDC_ADD_START_M_EDIT, IDC_ADD_START_S_EDIT,
                            IDC_ADD_END_H_EDIT,   IDC_ADD_END_M_EDIT,   IDC_ADD_END_S_EDIT};

}  // namespace

CSkipAddDlg::CSkipAddDlg(CWnd* parent) : CDialog(IDD_SKIP_ADD, parent) {}

// Takes both numbers or neither: SetRange(0, 30) is kept, and a later SetRange(10, 0) leaves 0 and
// 30 in place.
void CSkipAddDlg::SetRange(int startSec, int durationSec)
{
    // A section may start at the very beginning.
    if (startSec >= 0 && durationSec > 0) {
        start = startSec;
        duration = durationSec;
    }
}

BOOL CSkipAddDlg::OnInitDialog()
{
    // The fields must be filled before the base OnInitDialog runs, because that copies them into
    // the edits through DoDataExchange. Start 3725 and duration 70 give the end 3795, so the
    // fields become 1, 2, 5 and 1, 3, 15.
    const int end = start + duration;
    const int split[6] = {start / 3600, start % 3600 / 60, start % 60, end / 3600, end % 3600 / 60, end % 60};
    for (int i = 0; i < 6; ++i)
        m_fields[i] = split[i];
    CDialog::OnInitDialog();
    for (int i = 0; i < 3; ++i) {
        // The ranges go in before the positions, since an up-down control clamps a position to its
        // range.
        SendDlgItemMessage(kStartSpins[i], UDM_SETRANGE32, 0, i == 0 ? 12 : 59);
        SendDlgItemMessage(kEndSpins[i], UDM_SETRANGE32, 0, i == 0 ? 12 : 59);
        SendDlgItemMessage(kStartSpins[i], UDM_SETPOS32, 0, split[i]);
        SendDlgItemMessage(kEndSpins[i], UDM_SETPOS32, 0, split[i + 3]);
    }
    const std::wstring title = GetUiText(L"//option/play/skip/add").GetString();
    if (!title.empty())
        SetWindowText(title.c_str());
    SetUiText(m_hWnd, IDC_ADD_GROUP, L"//option/play/skip/add/setting");
    SetUiText(m_hWnd, IDC_ADD_START_LABEL, L"//option/play/skip/add/setting/start");
    SetUiText(m_hWnd, IDC_ADD_END_LABEL, L"//option/play/skip/add/setting/end");
    SetUiText(m_hWnd, IDOK, L"//common/ok");
    SetUiText(m_hWnd, IDCANCEL, L"//common/cancel");
    return TRUE;
}

void CSkipAddDlg::DoDataExchange(CDataExchange* pDX)
{
    for (int i = 0; i < 6; ++i) {
        // The range check must directly follow the transfer of the same field, as DDV reports on
        // the control that DDX handled last.
        DDX_Text(pDX, kFieldEdits[i], m_fields[i]);
        DDV_MinMaxInt(pDX, m_fields[i], 0, i % 3 == 0 ? 12 : 59);
    }
}

void CSkipAddDlg::OnOK()
{
    // A field that cannot be read or is out of range stops here, with start and duration
    // untouched.
    if (!UpdateData(TRUE))
        return;
    const int first = m_fields[0] * 3600 + m_fields[1] * 60 + m_fields[2];
    const int end = m_fields[3] * 3600 + m_fields[4] * 60 + m_fields[5];
    if (end <= first) {
        // A section must end after it starts; the editor stays open.
        ShowResultBox(kFailGeneric, L"The end of a skip section must lie after its start.");
        return;
    }
    // Written only once the checks have passed, so a refused entry keeps the old section. 0:01:30
    // to 0:02:00 gives 90 and 120 - 90 = 30.
    start = first;
    duration = end - first;
    EndDialog(IDOK);
}

// The check boxes use ranges of a single id because this kind of entry passes the clicked id on,
// which OnCheck needs to tell the three apart.
BEGIN_MESSAGE_MAP(CDlgSettingSkip, OvMMPlayer::Option::PageDialog<OvMMPlayer::CfgSkinDlg>)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SKIP_USE_OPENING, IDC_SKIP_USE_OPENING, OnCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SKIP_USE_CLOSE, IDC_SKIP_USE_CLOSE, OnCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SKIP_USE, IDC_SKIP_USE, OnCheck)
    ON_BN_CLICKED(IDC_SKIP_ADD, OnAdd)
    ON_BN_CLICKED(IDC_SKIP_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_SKIP_REMOVE, OnRemove)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_SKIP_LIST, OnListChanged)
    ON_NOTIFY(LVN_KEYDOWN, IDC_SKIP_LIST, OnListKey)
END_MESSAGE_MAP()

CDlgSettingSkip::CDlgSettingSkip(CWnd* parent)
    : PageDialog({{0x2500, 0},
                  {0x2501, IDC_SKIP_GROUP},
                  {0x2502, IDC_SKIP_USE},
                  {0x2503, IDC_SKIP_USE_OPENING},
                  {0x2504, IDC_SKIP_OPENING_SPIN},
                  {0x2505, IDC_SKIP_OPENING_EDIT},
                  {0x2506, IDC_SKIP_OPENING_SEC},
                  {0x2507, IDC_SKIP_USE_CLOSE},
                  {0x2508, IDC_SKIP_CLOSE_SPIN},
                  {0x2509, IDC_SKIP_CLOSE_EDIT},
                  {0x250A, IDC_SKIP_CLOSE_SEC},
                  {0x250B, IDOK},
                  {0x250C, IDCANCEL},
                  {0x250D, IDC_SKIP_LIST},
                  {0x250E, IDC_SKIP_ADD},
                  {0x250F, IDC_SKIP_REMOVE},
                  {0x2510, IDC_SKIP_EDIT}},
                 L"skip", static_cast<UINT>(IDD_SETTING_SKIP), parent),
      runEditor([](CSkipAddDlg& editor) { return editor.DoModal() == IDOK; })
{}

PageSkip* CDlgSettingSkip::Skip() const
{
    // Null without a page or with a page of another class, so callers test the result before using
    // it.
    return dynamic_cast<PageSkip*>(m_page);
}

BOOL CDlgSettingSkip::OnInitDialog()
{
    OvMMPlayer::CfgSkinDlg::OnInitDialog();
    // The list must be attached before the calls on it below, and FillList does nothing until it
    // has a window handle.
    m_list.SubclassDlgItem(IDC_SKIP_LIST, this);
    SendDlgItemMessage(IDC_SKIP_OPENING_SPIN, UDM_SETRANGE32, 0, 32767);
    SendDlgItemMessage(IDC_SKIP_CLOSE_SPIN, UDM_SETRANGE32, 0, 32767);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    RECT client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, GetUiText(L"//common/skip/start_pos").GetString(), LVCFMT_LEFT, 60);
    m_list.InsertColumn(1, GetUiText(L"//common/skip/duration").GetString(), LVCFMT_LEFT, 60);
    m_list.InsertColumn(2, GetUiText(L"//common/skip/range").GetString(), LVCFMT_LEFT, client.right - 120);
    ApplySkin(nullptr);
    if (m_page) {
        m_page->ApplyTexts();
        m_page->RefreshControls();
        FillList();
        GetDlgItem(IDC_SKIP_REMOVE)->EnableWindow(FALSE);
        GetDlgItem(IDC_SKIP_EDIT)->EnableWindow(FALSE);
    }
    return TRUE;
}

void CDlgSettingSkip::FillList()
{
    PageSkip* page = Skip();
    if (!page || !m_list.GetSafeHwnd())
        return;
    // Starting from an empty list brings rows and sections back into step; the selection goes with
    // the old rows.
    m_list.DeleteAllItems();
    for (int i = 0; i < page->GetRangeCount(); ++i) {
        const OvMMPlayer::Option::SkipRange* range = page->GetSkipRange(i);
        wchar_t number[16];
        swprintf(number, 16, L"%d", range->start);
        m_list.InsertItem(i, number);
        swprintf(number, 16, L"%d", range->duration);
        m_list.SetItemText(i, 1, number);
        const std::wstring from = Clock(range->start);
        const std::wstring to = Clock(range->start + range->duration);
        // A negative start or end leaves the cell empty. Start 310 and duration 40 show 00:05:10 ~
        // 00:05:50.
        m_list.SetItemText(i, 2, (from.empty() || to.empty() ? std::wstring() : from + L" ~ " + to).c_str());
    }
}

void CDlgSettingSkip::OnCheck(UINT id)
{
    const int index = id == IDC_SKIP_USE           ? PageSkip::kUseSkip
                      : id == IDC_SKIP_USE_OPENING ? PageSkip::kUseSkipOpening
                                                   : PageSkip::kUseSkipClose;
    if (auto* flag = ValueAt<OvMMPlayer::Option::ValueBool>(index)) {
        // The value is flipped rather than read from the box, and OnCancel does not flip it back.
        flag->Toggle();
        Changed(flag, true);
    }
}

void CDlgSettingSkip::OnOK()
{
    if (!m_page)
        return;
    const bool checks[3] = {IsDlgButtonChecked(IDC_SKIP_USE) == BST_CHECKED,
                            IsDlgButtonChecked(IDC_SKIP_USE_OPENING) == BST_CHECKED,
                            IsDlgButtonChecked(IDC_SKIP_USE_CLOSE) == BST_CHECKED};
    // The spins set these to nonzero when their position cannot be read, and the seconds are
    // stored only if both stay zero.
    BOOL openingError = FALSE;
    BOOL closeError = FALSE;
    const int opening = static_cast<int>(
        SendDlgItemMessage(IDC_SKIP_OPENING_SPIN, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&openingError)));
    const int close = static_cast<int>(
        SendDlgItemMessage(IDC_SKIP_CLOSE_SPIN, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&closeError)));
    if (!openingError && !closeError) {
        const int flags[3] = {PageSkip::kUseSkip, PageSkip::kUseSkipOpening, PageSkip::kUseSkipClose};
        for (int i = 0; i < 3; ++i)
            if (auto* flag = ValueAt<OvMMPlayer::Option::ValueBool>(flags[i]))
                Changed(flag, flag->Set(checks[i]));
        if (auto* seconds = ValueAt<OvMMPlayer::Option::ValueInt>(PageSkip::kSkipOpeningSec))
            Changed(seconds, seconds->Set(opening));
        if (auto* seconds = ValueAt<OvMMPlayer::Option::ValueInt>(PageSkip::kSkipCloseSec))
            Changed(seconds, seconds->Set(close));
    }
    EndDialog(IDOK);
}

void CDlgSettingSkip::OnAdd()
{
    PageSkip* page = Skip();
    if (!page)
        return;
    // A new editor starts at 0 and 0, so pressing OK without typing is refused, as the end equals
    // the start.
    CSkipAddDlg editor(this);
    if (runEditor(editor))
        page->AddRange(editor.start, editor.duration);
    FillList();
}

void CDlgSettingSkip::OnEdit()
{
    PageSkip* page = Skip();
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (!page || row < 0 || !page->GetSkipRange(row))
        return;
    const OvMMPlayer::Option::SkipRange* range = page->GetSkipRange(row);
    CSkipAddDlg editor(this);
    // The numbers are copied into the editor before it opens, so the range pointer is not needed
    // once the page may change.
    editor.SetRange(range->start, range->duration);
    if (runEditor(editor)) {
        page->SetRange(row, editor.start, editor.duration);
        FillList();
    }
}

void CDlgSettingSkip::OnRemove()
{
    PageSkip* page = Skip();
    // The search restarts from the top after each deletion because the rows below move up. With
    // rows 0 and 2 selected, row 0 goes first, old row 2 is then found as row 1, and old row 1
    // remains. List and page drop the same index, which keeps them in step.
    for (int row; (row = m_list.GetNextItem(-1, LVNI_SELECTED)) >= 0;) {
        m_list.DeleteItem(row);
        if (page)
            page->RemoveRange(row);
    }
}

void CDlgSettingSkip::UpdateButtons()
{
    // Both buttons need exactly one selected row; several rows can still be removed with the
    // Delete key, which calls OnRemove directly.
    const BOOL one = m_list.GetSelectedCount() == 1;
    GetDlgItem(IDC_SKIP_REMOVE)->EnableWindow(one);
    GetDlgItem(IDC_SKIP_EDIT)->EnableWindow(one);
}

void CDlgSettingSkip::OnListChanged(NMHDR*, LRESULT* result)
{
    UpdateButtons();
    *result = 0;
}

void CDlgSettingSkip::OnListKey(NMHDR* header, LRESULT* result)
{
    if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_DELETE)
        OnRemove();
    *result = 0;
}
