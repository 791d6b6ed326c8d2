#pragma once
// The simple open window: a modeless window with one list in large print
// that opens a folder, a drive or a file with one click, for media files or
// for subtitle files.
#include "platform/mfcwin/afxwin.h"
#include "player/app/open_dialogs/simple_file_list_ctrl.h"

class CSimpleOpenDialog : public CDialog {
    DECLARE_DYNAMIC(CSimpleOpenDialog)

public:
    // mode 0 media files, 1 subtitle files.
    CSimpleOpenDialog(int mode, CWnd* parent);
    ~CSimpleOpenDialog() override;

    // Modeless, from its template.
    BOOL Create();
    // Shows the remembered folder, unless it is already shown.
    void ShowInitialFolder();
    CSimpleFileListCtrl& GetList() { return m_list; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnDestroy();
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void PlaceList();

    CSimpleFileListCtrl m_list;
};
