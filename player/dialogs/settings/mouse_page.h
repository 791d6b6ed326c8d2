#pragma once
// What each mouse button and the wheel do, one list each. No option page of
// the tree shows it.
#include "player/dialogs/settings/page_dialog.h"

class CDlgSetMouse : public OvMMPlayer::Option::PageDialog<CDialog> {
public:
    explicit CDlgSetMouse(CWnd* parent = nullptr);

protected:
    afx_msg void OnComboChange(UINT id);
    DECLARE_MESSAGE_MAP()
};
