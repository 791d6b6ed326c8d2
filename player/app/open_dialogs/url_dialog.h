#pragma once
// The open-address dialog: the last address confirmed, and categories of
// addresses read from the playlist-like files of the "url" folder.
#include "platform/mfcwin/afxcmn.h"
#include "platform/mfcwin/afxwin.h"

class CURLDialog : public CDialog {
public:
    explicit CURLDialog(CWnd* parent = nullptr);

    CString m_address;
    CString m_description;
    CListCtrl m_list;

    void FillCategories();
    void SelectCategory(int index);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    afx_msg void OnCategoryChanged();
    afx_msg void OnRefresh();
    afx_msg void OnOpenFolder();
    DECLARE_MESSAGE_MAP()
};
