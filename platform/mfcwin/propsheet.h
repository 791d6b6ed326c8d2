#pragma once
// Property sheets and pages over the system's property sheet (comctl32), as
// dialogs or wizards (header and watermark styles). Pages are CDialogs that
// the sheet's own dialog procedure attaches when the system creates them.
#include <vector>

#include "platform/mfcwin/dialog.h"

#include <prsht.h>

#ifndef ID_WIZBACK
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025
#endif

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)

public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0, DWORD dwSize = sizeof(PROPSHEETPAGEW));
    // Header texts of wizard pages (PSH_WIZARD97 with PSH_HEADER).
    CPropertyPage(UINT nIDTemplate, UINT nIDCaption, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle,
                  DWORD dwSize = sizeof(PROPSHEETPAGEW));

    // Filled by the constructor; callers may change it before the sheet runs.
    PROPSHEETPAGEW m_psp{};

    // Copies the texts (held by the page) into the header fields.
    void SetHeaderTitle(LPCTSTR text);
    void SetHeaderSubTitle(LPCTSTR text);
    CPropertySheet* GetSheet() const { return m_pSheet; }
    UINT GetTemplateId() const { return m_nIDTemplate; }
    // The sheet's Apply button follows the pages' modified flags.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bModified; }

    // Notifications of the sheet. Wizard moves answer 0 for the next page in
    // order, -1 to stay, or the template id of the page to go to.
    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    void OnOK() override;
    void OnCancel() override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    friend class CPropertySheet;
    static INT_PTR CALLBACK PageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Init(UINT nIDTemplate, UINT nIDCaption);
    UINT m_nIDTemplate;
    CPropertySheet* m_pSheet = nullptr;
    CString m_strHeaderTitle;
    CString m_strHeaderSubTitle;
    CString m_strCaption;
    BOOL m_bModified = FALSE;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)

public:
    explicit CPropertySheet(LPCTSTR pszCaption = nullptr, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    // A wizard with a watermark and a header bitmap (PSH_WIZARD97 styles).
    CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                   HPALETTE hpalWatermark = nullptr, HBITMAP hbmHeader = nullptr);
    ~CPropertySheet() override;

    // Filled by the constructor; callers may add flags before DoModal.
    PROPSHEETHEADERW m_psh{};

    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(const CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    void SetWizardButtons(DWORD dwFlags);
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    BOOL PressButton(int nButton);

    // Modal run: IDOK or ID_WIZFINISH when the sheet ended by them, else IDCANCEL.
    INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    void EndDialog(int nEndID);

protected:
    // The result DoModal reports; the pages set it when the sheet ends.
    void SetResult(int result) { m_nResult = result; }

private:
    friend class CPropertyPage;
    static int CALLBACK SheetCallback(HWND hWnd, UINT message, LPARAM lParam);
    void CommonConstruct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage);
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    std::vector<CPropertyPage*> m_pages;
    int m_nResult = IDCANCEL;
};
