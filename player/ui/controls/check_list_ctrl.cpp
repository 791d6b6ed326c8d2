#include "player/ui/controls/check_list_ctrl.h"

IMPLEMENT_DYNAMIC(CCheckListCtrl, CYarListCtrl)

BEGIN_MESSAGE_MAP(CCheckListCtrl, CYarListCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
END_MESSAGE_MAP()

void CCheckListCtrl::AttachOwnerDraw()
{
    CYarListCtrl::AttachOwnerDraw();
    m_checks.DeleteImageList();
    if (!m_checks.Create(13, 13, ILC_COLOR32 | ILC_MASK, 1, 0))
        return;  // the row-height list stays
    CBitmap boxes;
    if (boxes.LoadBitmap(kCheckBoxesBitmap))
        m_checks.Add(&boxes, RGB(255, 0, 255));
    SetImageList(&m_checks, LVSIL_SMALL);
}

bool CCheckListCtrl::GetCheck(int row) const
{
    if (row < 0 || row >= GetItemCount())
        return false;
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    if (!GetItem(&item))
        return false;
    return item.iImage == 1;
}

bool CCheckListCtrl::SetCheck(int row, bool checked)
{
    if (row < 0 || row >= GetItemCount())
        return false;
    return SetItem(row, 0, LVIF_IMAGE, nullptr, checked ? 1 : 0, 0, 0, 0) != FALSE;
}

void CCheckListCtrl::OnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    if (click->iItem < 0 || click->iSubItem != 0)
        return;
    CRect box;
    if (!GetSubItemRect(click->iItem, 0, LVIR_BOUNDS, box) || !box.PtInRect(click->ptAction))
        return;
    SetCheck(click->iItem, !GetCheck(click->iItem));
    if (CWnd* parent = GetParent())
        parent->SendMessage(kMsgListCheckFlipped, reinterpret_cast<WPARAM>(this), click->iItem);
}
