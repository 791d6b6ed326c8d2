#pragma once
// The Associate page: the association table's listed rows, ticked from the
// shell's open commands, applied by row.
#include <functional>

#include "platform/mfcwin/afxcmn.h"
#include "player/dialogs/settings/page_dialog.h"

class CDlgSettingAssociate : public OvMMPlayer::Option::PageDialog<CDialog> {
public:
    CDlgSettingAssociate();

    void FillList();
    void OnApply();
    CListCtrl& GetList() { return m_list; }

    // Each showing lists the shell's associations afresh.
    void OnRefresh() override { FillList(); }
    void OnTextsApplied() override;

    // The stand-alone confirmation; tests answer it.
    std::function<bool()> confirmPortable;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnSelectAll() { TickAll(true); }
    afx_msg void OnClearAll() { TickAll(false); }
    DECLARE_MESSAGE_MAP()

private:
    void TickAll(bool ticked);
    CListCtrl m_list;
};
