#pragma once
// The skip page's dialog: skipping on or off, seconds skipped at the opening
// and the close, and the list of custom skip sections with their editor.
#include "platform/mfcwin/afxcmn.h"
#include "player/dialogs/settings/page_dialog.h"
#include "player/ui/skin/cfg_skin_dlg.h"

namespace OvMMPlayer::Option {
class PageSkip;
}

// Enters or edits one section, as a start and an end in hours, minutes and
// seconds; an end at or before the start is refused with a message.
class CSkipAddDlg : public CDialog {
public:
    CSkipAddDlg(CWnd* parent = nullptr);
    // Presets the section when both numbers are above 0.
    void SetRange(int start, int duration);
    int start = 0;
    int duration = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_fields[6] = {};  // start h, m, s, end h, m, s
};

class CDlgSettingSkip : public OvMMPlayer::Option::PageDialog<OvMMPlayer::CfgSkinDlg> {
public:
    CDlgSettingSkip(CWnd* parent = nullptr);
    // The section editor, run modally on the section; true on OK. Tests
    // replace it to answer without a window.
    std::function<bool(CSkipAddDlg& editor)> runEditor;
    // Fills the list from the page's sections.
    void FillList();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { EndDialog(IDCANCEL); }

    afx_msg void OnCheck(UINT id);
    afx_msg void OnAdd();
    afx_msg void OnEdit();
    afx_msg void OnRemove();
    afx_msg void OnListChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnListKey(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    OvMMPlayer::Option::PageSkip* Skip() const;
    void UpdateButtons();
    CListCtrl m_list;
};
