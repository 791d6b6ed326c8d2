#pragma once
// A resizable list of subtitle lines: time, text and sync. Nothing in the
// program opens or fills it yet.
#include "platform/mfcwin/afxcmn.h"
#include "platform/mfcwin/afxwin.h"

class CDlgSubtitleExplorer : public CDialog {
public:
    explicit CDlgSubtitleExplorer(CWnd* parent = nullptr);
    ~CDlgSubtitleExplorer() override;

    CListCtrl m_list;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void LayoutList();
    int m_margin = 10;
};
