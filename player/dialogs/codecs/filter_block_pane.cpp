/*
 * Shows the pool's FilterBlock as a check list and writes the marks back. FillList copies the
 * store into the list and keeps a pointer to the store's item in each row; OnListKillFocus goes
 * the other way, finding items through ItemOfRow. A reset and a pool change both end in FillList,
 * so the rows then show the store's marks again.
 */
#include "player/dialogs/codecs/filter_block_pane.h"

#include "framework/threading/sync.h"
#include "platform/mfcwin/ddx.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/codecs/fc_pool_dialog.h"
#include "player/dialogs/codecs/filter_lists_res.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/graph_neighbours.h"

using KW::System::Threading::Sync::ScopedLock;

namespace {

// Looked up afresh on each call and null when there is no pool, so callers test the result.
FilterBlock* BlockList()
{
    FilterCodecPool* pool = GetFilterCodecPool();
    return pool ? pool->GetBlock() : nullptr;
}

}  // namespace

// The base pane listens to the store from its window on; the store keeps
// one registration per window, so the pane has nothing to add.
CDlgFilterBlockPane::CDlgFilterBlockPane(CWnd* parent) : CDlgFilterPane(IDD_FILTER_BLOCK_PANE, parent) {}

int CDlgFilterBlockPane::GetGroupBoxId()
{
    return IDC_FB_GROUP;
}

void CDlgFilterBlockPane::DoDataExchange(CDataExchange* pDX)
{
    CDlgFilterPane::DoDataExchange(pDX);
    // m_list gets its window during the data exchange that dialog initialisation runs, which is
    // why OnInitDialog can use it once the base call returns.
    DDX_Control(pDX, IDC_FB_LIST, m_list);
}

BOOL CDlgFilterBlockPane::OnInitDialog()
{
    CDlgFilterPane::OnInitDialog();
    // Button 1699 of the template stands in for the pool button.
    if (CButton* pool = GetPoolButton())
        pool->DestroyWindow();
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, L"", LVCFMT_LEFT, client.Width());
    // The check box style must be on before FillList runs, since a row's check mark is a state
    // image that this style supplies.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    SetUiText(m_hWnd, IDC_FB_POOL, L"//option/play/codecfilter/filter_pool");
    SetUiText(m_hWnd, IDC_FB_GROUP, L"//option/play/codecfilter/block");
    FillList();
    return TRUE;
}

void CDlgFilterBlockPane::LayoutControls()
{
    CDlgFilterPane::LayoutControls();
    CWnd* group = GetDlgItem(IDC_FB_GROUP);
    CButton* reset = GetResetButton();
    if (!group || !reset)
        return;
    CRect box;
    group->GetWindowRect(&box);
    ScreenToClient(&box);
    // For a group box with left 5 and bottom 300, the button sits at (10, 270) and ends 7 above
    // the box's bottom edge.
    reset->MoveWindow(box.left + 5, box.bottom - 30, 100, 23);
}

void CDlgFilterBlockPane::ResetToDefaults()
{
    if (FilterBlock* block = BlockList()) {
        // The lock covers just the change to the store and is released before the list is
        // refilled.
        ScopedLock guard(GraphStateLock());
        block->ResetToDefaults();
    }
    FillList();
}

LRESULT CDlgFilterBlockPane::OnPoolChanged(WPARAM)
{
    // The kind mask is ignored: whatever changed, the whole list is rebuilt.
    FillList();
    return 1;
}

void CDlgFilterBlockPane::FillList()
{
    FilterBlock* block = BlockList();
    if (!block || !m_list.GetSafeHwnd())
        return;
    // Redrawing is off while the rows are replaced, so the user doesn't see the list empty and
    // fill.
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    for (int i = 0; i < block->GetCount(); ++i) {
        FilterBlockItem* item = block->GetAt(i);
        // InsertItem returns the row it really used; the pointer and check mark go there, not to
        // i.
        const int row = m_list.InsertItem(i, item->Name.c_str());
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(item));
        ListView_SetCheckState(m_list.m_hWnd, row, item->Checked);
    }
    m_list.SetRedraw(TRUE);
}

FilterBlockItem* CDlgFilterBlockPane::ItemOfRow(int row) const
{
    // A row's item is used only while the store still holds it.
    auto* item = reinterpret_cast<FilterBlockItem*>(m_list.GetItemData(row));
    FilterBlock* block = BlockList();
    if (!item || !block)
        return nullptr;
    // The row's pointer is only compared here, not followed, so a row whose item has left the
    // store gives null instead of reading it.
    for (int i = 0; i < block->GetCount(); ++i)
        if (block->GetAt(i) == item)
            return item;
    return nullptr;
}

void CDlgFilterBlockPane::OnListKillFocus()
{
    // Held over both the lookup and the write, so each item found is changed under the same hold
    // of the lock.
    ScopedLock guard(GraphStateLock());
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (FilterBlockItem* item = ItemOfRow(row))
            item->Checked = ListView_GetCheckState(m_list.m_hWnd, row) != FALSE;
}

void CDlgFilterBlockPane::OnPoolManager()
{
    // Made for this one modal run and destroyed on return; it is not the dialog that the frame's
    // GetPoolDialog hands out.
    CDlgFCPool dialog(nullptr);
    runModal(dialog);
}

BOOL CDlgFilterBlockPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_FB_POOL) {
        OnPoolManager();
        return TRUE;
    }
    return CDlgFilterPane::OnCommand(wParam, lParam);
}

BOOL CDlgFilterBlockPane::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_FB_LIST && header->code == NM_KILLFOCUS) {
        OnListKillFocus();
        return TRUE;
    }
    return CDlgFilterPane::OnNotify(wParam, lParam, pResult);
}
