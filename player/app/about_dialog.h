#pragma once
// The about dialog: product and version, copyright text and update history
// in three tabs, the home page, and a button that closes it and checks for
// an update at once.
#include <string>

#include "platform/mfcwin/afxcmn.h"
#include "platform/mfcwin/dialog.h"

// Controls draw over the tab's own background.
class CDlgAbout : public CDialog {
public:
    using CDialog::CDialog;

protected:
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()
};

class CDlgAboutXelo : public CDlgAbout {
public:
    enum { IDD = 184 };
    CDlgAboutXelo() : CDlgAbout(IDD) {}
    ~CDlgAboutXelo() override;

protected:
    BOOL OnInitDialog() override;
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    afx_msg void OnSupportLink();
    DECLARE_MESSAGE_MAP()

private:
    HFONT m_boldFont = nullptr;
    std::wstring m_supportPage;
};

// A page showing a text file of the program folder.
class CDlgAboutText : public CDlgAbout {
public:
    CDlgAboutText(UINT id, const wchar_t* file) : CDlgAbout(id), m_file(file) {}
    ~CDlgAboutText() override;

protected:
    BOOL OnInitDialog() override;
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    DECLARE_MESSAGE_MAP()

private:
    const wchar_t* m_file;
    HBRUSH m_white = nullptr;
};

class CDlgAboutCopyright : public CDlgAboutText {
public:
    enum { IDD = 185 };
    CDlgAboutCopyright() : CDlgAboutText(IDD, L"copyright.txt") {}
};

class CDlgAboutUpdate : public CDlgAboutText {
public:
    enum { IDD = 186 };
    CDlgAboutUpdate() : CDlgAboutText(IDD, L"history.txt") {}
};

struct AboutTab {
    UINT dialogId;
    std::wstring title;
};
// The pages' resources and titles; the titles are read again from the
// language document each time the dialog opens.
extern AboutTab AboutTabTable[3];

class CAboutDlg : public CDialog {
public:
    enum { IDD = 100 };
    explicit CAboutDlg(CWnd* parent = nullptr);

    int GetShownPage() const { return m_shown; }
    CDialog* GetPage(int index) const { return index >= 0 && index < 3 ? m_pages[index] : nullptr; }
    CTabCtrl& GetTabs() { return m_tabs; }

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnCloseButton();
    afx_msg void OnUpdate();
    afx_msg void OnHomePage();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CDlgAboutXelo m_xelo;
    CDlgAboutCopyright m_copyright;
    CDlgAboutUpdate m_history;
    CTabCtrl m_tabs;
    CDialog* m_pages[3] = {};
    int m_shown = 0;
};
