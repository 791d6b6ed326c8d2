#pragma once
// The owner-drawn list with a check box in column 0. A row's check state is
// its column-0 image (1 checked); a click on the box flips it and tells the
// parent with kMsgListCheckFlipped (wParam the control, lParam the row).
#include "player/ui/controls/yar_list_ctrl.h"

constexpr UINT kMsgListCheckFlipped = 0x7789;
// The check boxes: unchecked, checked, unchecked greyed, checked greyed.
constexpr UINT kCheckBoxesBitmap = 256;

class CCheckListCtrl : public CYarListCtrl {
    DECLARE_DYNAMIC(CCheckListCtrl)

public:
    bool GetCheck(int row) const;
    bool SetCheck(int row, bool checked);

protected:
    // The base attach, then the check boxes as the small image list.
    void AttachOwnerDraw() override;
    afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CImageList m_checks;
};
