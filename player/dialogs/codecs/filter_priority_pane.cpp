#include "player/dialogs/codecs/filter_priority_pane.h"

#include "framework/threading/sync.h"
#include "platform/mfcwin/afxdlgs.h"
#include "platform/mfcwin/ddx.h"
#include "player/dialogs/codecs/add_sys_filter_dialog.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/codecs/fc_pool_dialog.h"
#include "player/dialogs/codecs/filter_lists_res.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_codec_util.h"
#include "player/graph/filter_registration_capture.h"
#include "player/graph/graph_neighbours.h"

#include <climits>
#include <cwchar>

using KW::System::Threading::Sync::ScopedLock;

namespace {

FilterPriority* PriorityList()
{
    FilterCodecPool* pool = GetFilterCodecPool();
    return pool ? pool->GetPriority() : nullptr;
}

const int kMeritControls[] = {IDC_FP_MODE_GROUP, IDC_FP_MERIT, IDC_FP_NEVER, IDC_FP_ALWAYS, IDC_FP_BY_MERIT};

bool IsLoadingRadio(int id)
{
    return id == IDC_FP_NEVER || id == IDC_FP_ALWAYS || id == IDC_FP_BY_MERIT;
}

}  // namespace

DWORD ParseMeritText(const wchar_t* text)
{
    if (!text)
        return 0;
    const long long value = std::wcstoll(text, nullptr, 16);
    if (value > LONG_MAX)
        return static_cast<DWORD>(LONG_MAX);
    if (value < LONG_MIN)
        return static_cast<DWORD>(LONG_MIN);
    return static_cast<DWORD>(static_cast<LONG>(value));
}

CDlgFilterPriorityPane::CDlgFilterPriorityPane(CWnd* parent) : CDlgFilterPane(IDD_FILTER_PRIORITY_PANE, parent) {}

int CDlgFilterPriorityPane::GetGroupBoxId()
{
    return IDC_FP_GROUP;
}

void CDlgFilterPriorityPane::DoDataExchange(CDataExchange* pDX)
{
    CDlgFilterPane::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FP_LIST, m_list);
    DDX_Text(pDX, IDC_FP_MERIT, m_merit);
    DDV_MaxChars(pDX, m_merit, 8);
}

BOOL CDlgFilterPriorityPane::OnInitDialog()
{
    CDlgFilterPane::OnInitDialog();
    // Button 1704 of the template stands in for the pool button.
    if (CButton* pool = GetPoolButton())
        pool->DestroyWindow();
    static constexpr UiTextRow kTexts[] = {
        {IDC_FP_ADD_SYSTEM, L"//option/play/codecfilter/priority/add_syscodec"},
        {IDC_FP_ADD_FILE, L"//option/play/codecfilter/priority/add_extcodec"},
        {IDC_FP_REMOVE, L"//option/play/codecfilter/priority/remove_codec"},
        {IDC_FP_UP, L"//option/play/codecfilter/priority/up"},
        {IDC_FP_DOWN, L"//option/play/codecfilter/priority/down"},
        {IDC_FP_POOL, L"//option/play/codecfilter/filter_pool"},
        {IDC_FP_MODE_GROUP, L"//option/play/codecfilter/priority/merit"},
        {IDC_FP_NEVER, L"//option/play/codecfilter/priority/merit/dont_use"},
        {IDC_FP_ALWAYS, L"//option/play/codecfilter/priority/merit/prefer"},
        {IDC_FP_BY_MERIT, L"//option/play/codecfilter/priority/merit/use"},
    };
    SetUiTexts(m_hWnd, kTexts);
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, L"", LVCFMT_LEFT, client.Width());
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    FillList();
    EnableMeritControls(false);
    return TRUE;
}

void CDlgFilterPriorityPane::LayoutControls()
{
    CDlgFilterPane::LayoutControls();
    if (CButton* reset = GetResetButton())
        reset->ShowWindow(SW_HIDE);
}

void CDlgFilterPriorityPane::FillList()
{
    FilterPriority* priority = PriorityList();
    if (!priority || !m_list.GetSafeHwnd())
        return;
    m_list.SetRedraw(FALSE);
    const int count = priority->GetCount();
    for (int i = 0; i < count; ++i) {
        FilterOverride* entry = priority->GetAt(i);
        if (i < m_list.GetItemCount())
            m_list.SetItemText(i, 0, entry->Name.c_str());
        else
            m_list.InsertItem(i, entry->Name.c_str());
        m_list.SetItemData(i, reinterpret_cast<DWORD_PTR>(entry));
        ListView_SetCheckState(m_list.m_hWnd, i, !entry->Disabled);
    }
    for (int row = m_list.GetItemCount() - 1; row >= count; --row)
        m_list.DeleteItem(row);
    m_list.SetRedraw(TRUE);
}

FilterOverride* CDlgFilterPriorityPane::EntryOfRow(int row) const
{
    // A row's entry is used only while the store still holds it.
    auto* entry = reinterpret_cast<FilterOverride*>(m_list.GetItemData(row));
    FilterPriority* priority = PriorityList();
    return entry && priority && priority->IndexOf(entry) >= 0 ? entry : nullptr;
}

FilterOverride* CDlgFilterPriorityPane::SingleSelectedEntry() const
{
    if (m_list.GetSelectedCount() != 1)
        return nullptr;
    return EntryOfRow(m_list.GetNextItem(-1, LVNI_SELECTED));
}

void CDlgFilterPriorityPane::OnListKillFocus()
{
    bool changed = false;
    {
        ScopedLock guard(GraphStateLock());
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            FilterOverride* entry = EntryOfRow(row);
            const bool checked = ListView_GetCheckState(m_list.m_hWnd, row) != FALSE;
            if (entry && checked == entry->Disabled) {
                entry->Disabled = !checked;
                changed = true;
            }
        }
    }
    if (changed)
        FillList();
}

void CDlgFilterPriorityPane::OnItemChanged(const NMLISTVIEW* change)
{
    if (m_list.GetSelectedCount() != 1) {
        EnableMeritControls(false);
        return;
    }
    // The one selected row, which is not always the row the notice is about
    // (a row leaving a selection of two).
    if ((change->uChanged & LVIF_STATE) && change->iItem >= 0)
        ShowEntryMerit(m_list.GetNextItem(-1, LVNI_SELECTED));
}

void CDlgFilterPriorityPane::ShowEntryMerit(int row)
{
    if (row < 0 || row >= m_list.GetItemCount())
        return;
    EnableMeritControls(true);
    const FilterOverride* entry = EntryOfRow(row);
    if (!entry)
        return;
    if (CWnd* field = GetDlgItem(IDC_FP_MERIT))
        field->EnableWindow(entry->Loading == 2);
    m_merit.Format(L"%08X", static_cast<unsigned>(entry->Merit));
    ShowMeritText();
    CheckDlgButton(IDC_FP_ALWAYS, entry->Loading == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FP_NEVER, entry->Loading == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FP_BY_MERIT, entry->Loading == 2 ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgFilterPriorityPane::EnableMeritControls(bool on)
{
    for (int id : kMeritControls) {
        CWnd* control = GetDlgItem(id);
        if (!control || (control->IsWindowEnabled() != FALSE) == on)
            continue;
        control->EnableWindow(on);
        if (!on && IsLoadingRadio(id))
            CheckDlgButton(id, BST_UNCHECKED);
    }
    m_merit.Empty();
    ShowMeritText();
}

void CDlgFilterPriorityPane::ShowMeritText()
{
    m_showingMerit = true;
    UpdateData(FALSE);
    m_showingMerit = false;
}

void CDlgFilterPriorityPane::OnLoadingMode(int mode)
{
    if (FilterOverride* entry = SingleSelectedEntry()) {
        ScopedLock guard(GraphStateLock());
        entry->Loading = mode;
    }
}

void CDlgFilterPriorityPane::OnMeritChange()
{
    if (m_showingMerit)
        return;
    FilterOverride* entry = SingleSelectedEntry();
    if (!entry)
        return;
    GetDlgItemText(IDC_FP_MERIT, m_merit);
    const DWORD merit = ParseMeritText(m_merit.GetString());
    if (entry->Merit != merit) {
        ScopedLock guard(GraphStateLock());
        entry->Merit = merit;
    }
}

void CDlgFilterPriorityPane::OnAddSystemFilter()
{
    CDlgAddSysFilter picker(this);
    if (runModal(picker) != IDOK || picker.GetMonikers().empty())
        return;
    if (FilterPriority* priority = PriorityList()) {
        ScopedLock guard(GraphStateLock());
        for (const CComPtr<IMoniker>& moniker : picker.GetMonikers())
            if (std::unique_ptr<FilterOverride> entry = FilterCodecUtil::EntryFromMoniker(moniker, 0))
                priority->Add(entry.get());
    }
    FillList();
}

void CDlgFilterPriorityPane::OnAddExternalFilter()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING,
                       L"DirectShow Filters(*.dll,*.ax)|*.dll;*.ax||", this);
    if (runModal(dialog) != IDOK)
        return;
    FilterCodecPool* pool = GetFilterCodecPool();
    if (!pool)
        return;
    CFilterMapper2 mapper(false, false, nullptr);
    mapper.CaptureRegistration(dialog.GetPathName().GetString());
    int added = 0;
    {
        ScopedLock guard(GraphStateLock());
        for (const auto& record : mapper.Records()) {
            record->DisplayName = MakeExternalFilterName(*record);
            if (pool->GetPriority()->Add(record.get()))
                ++added;
        }
    }
    if (added > 0) {
        FillList();
        pool->NotifyListeners(7);
    }
}

void CDlgFilterPriorityPane::OnRemove()
{
    FilterPriority* priority = PriorityList();
    if (!priority)
        return;
    {
        ScopedLock guard(GraphStateLock());
        for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0;) {
            FilterOverride* entry = EntryOfRow(row);
            row = m_list.GetNextItem(row, LVNI_SELECTED);
            if (entry)
                priority->Remove(entry);
        }
    }
    FillList();
}

void CDlgFilterPriorityPane::MoveSelected(bool up)
{
    FilterPriority* priority = PriorityList();
    FilterOverride* entry = SingleSelectedEntry();
    if (!priority || !entry)
        return;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    bool moved = false;
    {
        ScopedLock guard(GraphStateLock());
        moved = priority->Move(entry, up);
    }
    if (!moved)
        return;
    FillList();
    const UINT mask = LVIS_SELECTED | LVIS_FOCUSED;
    m_list.SetItemState(row, 0, mask);
    m_list.SetItemState(up ? row - 1 : row + 1, mask, mask);
}

void CDlgFilterPriorityPane::OnPoolDialog()
{
    CDlgFCPool dialog(nullptr);
    if (runModal(dialog) == IDOK)
        if (FilterCodecPool* pool = GetFilterCodecPool())
            pool->NotifyListeners(7);
}

BOOL CDlgFilterPriorityPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == EN_CHANGE && id == IDC_FP_MERIT) {
        OnMeritChange();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_FP_ADD_SYSTEM: OnAddSystemFilter(); return TRUE;
        case IDC_FP_ADD_FILE: OnAddExternalFilter(); return TRUE;
        case IDC_FP_REMOVE: OnRemove(); return TRUE;
        case IDC_FP_UP: MoveSelected(true); return TRUE;
        case IDC_FP_DOWN: MoveSelected(false); return TRUE;
        case IDC_FP_POOL: OnPoolDialog(); return TRUE;
        case IDC_FP_NEVER: OnLoadingMode(1); return TRUE;
        case IDC_FP_ALWAYS: OnLoadingMode(0); return TRUE;
        case IDC_FP_BY_MERIT: OnLoadingMode(2); return TRUE;
        default: break;
        }
    }
    return CDlgFilterPane::OnCommand(wParam, lParam);
}

BOOL CDlgFilterPriorityPane::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_FP_LIST) {
        switch (header->code) {
        case LVN_ITEMCHANGED: OnItemChanged(reinterpret_cast<const NMLISTVIEW*>(lParam)); return TRUE;
        case NM_KILLFOCUS: OnListKillFocus(); return TRUE;
        case NM_CLICK:
        case NM_RCLICK: *pResult = 0; return TRUE;
        default: break;
        }
    }
    return CDlgFilterPane::OnNotify(wParam, lParam, pResult);
}
