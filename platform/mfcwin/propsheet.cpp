// Property sheets and pages over the system's property sheet.
#include "platform/mfcwin/propsheet.h"

#include "platform/mfcwin/afxwin.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {
// The sheet being run on this thread, until its window is attached.
thread_local CPropertySheet* t_sheetInit = nullptr;

LPCWSTR LoadText(UINT id, CString& out)
{
    if (!id)
        return nullptr;
    out.LoadString(id);
    return out;
}
}  // namespace

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, DWORD) : CDialog(nIDTemplate)
{
    Init(nIDTemplate, nIDCaption);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle, DWORD)
    : CDialog(nIDTemplate)
{
    Init(nIDTemplate, nIDCaption);
    if (nIDHeaderTitle) {
        m_strHeaderTitle.LoadString(nIDHeaderTitle);
        SetHeaderTitle(m_strHeaderTitle);
    }
    if (nIDHeaderSubTitle) {
        m_strHeaderSubTitle.LoadString(nIDHeaderSubTitle);
        SetHeaderSubTitle(m_strHeaderSubTitle);
    }
}

void CPropertyPage::Init(UINT nIDTemplate, UINT nIDCaption)
{
    m_nIDTemplate = nIDTemplate;
    m_psp.dwSize = sizeof(m_psp);
    m_psp.dwFlags = PSP_DEFAULT;
    m_psp.hInstance = AfxFindResourceHandle(MAKEINTRESOURCEW(nIDTemplate), RT_DIALOG);
    m_psp.pszTemplate = MAKEINTRESOURCEW(nIDTemplate);
    m_psp.pfnDlgProc = PageDlgProc;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    if (LoadText(nIDCaption, m_strCaption)) {
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

void CPropertyPage::SetHeaderTitle(LPCTSTR text)
{
    if (text != m_strHeaderTitle.GetString())
        m_strHeaderTitle = text;
    m_psp.pszHeaderTitle = m_strHeaderTitle;
    m_psp.dwFlags |= PSP_USEHEADERTITLE;
}

void CPropertyPage::SetHeaderSubTitle(LPCTSTR text)
{
    if (text != m_strHeaderSubTitle.GetString())
        m_strHeaderSubTitle = text;
    m_psp.pszHeaderSubTitle = m_strHeaderSubTitle;
    m_psp.dwFlags |= PSP_USEHEADERSUBTITLE;
}

INT_PTR CALLBACK CPropertyPage::PageDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // The system hands its own copy of the page description; ours rides in lParam.
    auto* psp = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
    auto* page = reinterpret_cast<CPropertyPage*>(psp->lParam);
    if (!page || !page->SubclassWindow(hWnd))
        return TRUE;
    try {
        return page->OnInitDialog();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* nmhdr = reinterpret_cast<NMHDR*>(lParam);
    if (!m_pSheet || nmhdr->hwndFrom != m_pSheet->m_hWnd)
        return CDialog::OnNotify(wParam, lParam, pResult);
    switch (nmhdr->code) {
    case PSN_SETACTIVE:
        *pResult = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        *pResult = !OnKillActive();
        break;
    case PSN_WIZBACK:
        *pResult = OnWizardBack();
        break;
    case PSN_WIZNEXT:
        *pResult = OnWizardNext();
        break;
    case PSN_WIZFINISH:
        *pResult = !OnWizardFinish();
        if (!*pResult)
            m_pSheet->SetResult(ID_WIZFINISH);
        break;
    case PSN_APPLY:
        *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        if (*pResult == PSNRET_NOERROR)
            m_pSheet->SetResult(IDOK);
        break;
    case PSN_RESET:
        OnReset();
        break;
    case PSN_QUERYCANCEL:
        *pResult = !OnQueryCancel();
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
    return TRUE;
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bModified = bChanged;
    if (!m_pSheet || !m_pSheet->m_hWnd || !m_hWnd)
        return;
    if (bChanged)
        PropSheet_Changed(m_pSheet->m_hWnd, m_hWnd);
    else
        PropSheet_UnChanged(m_pSheet->m_hWnd, m_hWnd);
}

BOOL CPropertyPage::OnSetActive()
{
    return TRUE;
}
BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}
LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}
LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}
BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}
BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}
void CPropertyPage::OnReset()
{
    OnCancel();
}
BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}
// The sheet owns ending; a page only keeps its data.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CommonConstruct(pszCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                               HPALETTE hpalWatermark, HBITMAP hbmHeader)
{
    CommonConstruct(pszCaption, pParentWnd, iSelectPage);
    m_psh.dwFlags |= PSH_WIZARD97;
    if (hbmWatermark) {
        m_psh.dwFlags |= PSH_WATERMARK | PSH_USEHBMWATERMARK;
        m_psh.hbmWatermark = hbmWatermark;
    }
    if (hpalWatermark) {
        m_psh.dwFlags |= PSH_USEHPLWATERMARK;
        m_psh.hplWatermark = hpalWatermark;
    }
    if (hbmHeader) {
        m_psh.dwFlags |= PSH_HEADER | PSH_USEHBMHEADER;
        m_psh.hbmHeader = hbmHeader;
    }
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd && CWnd::FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

void CPropertySheet::CommonConstruct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption = pszCaption;
    m_pParentWnd = pParentWnd;
    m_psh.dwSize = sizeof(m_psh);
    m_psh.dwFlags = PSH_USECALLBACK;
    m_psh.pszCaption = m_strCaption;
    m_psh.nStartPage = iSelectPage;
    m_psh.pfnCallback = SheetCallback;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
    if (m_hWnd)
        PropSheet_AddPage(m_hWnd, ::CreatePropertySheetPageW(&pPage->m_psp));
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[nPage] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[i] == pPage)
            return i;
    return -1;
}

int CPropertySheet::GetActiveIndex() const
{
    if (!m_hWnd)
        return static_cast<int>(m_psh.nStartPage);
    HWND page = PropSheet_GetCurrentPageHwnd(m_hWnd);
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[i]->m_hWnd == page)
            return i;
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (!m_hWnd) {
        m_psh.nStartPage = nPage;
        return TRUE;
    }
    return PropSheet_SetCurSel(m_hWnd, nullptr, nPage);
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    if (m_hWnd)
        ::SendMessageW(m_hWnd, PSM_SETWIZBUTTONS, 0, dwFlags);
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText;
    m_psh.pszCaption = m_strCaption;
    if (!m_hWnd)
        return;
    // A wizard's title is its caption; the sheet's title message would add "Properties for".
    if (m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97))
        ::SetWindowTextW(m_hWnd, lpszText);
    else
        PropSheet_SetTitle(m_hWnd, nStyle, lpszText);
}

BOOL CPropertySheet::PressButton(int nButton)
{
    return m_hWnd && ::PostMessageW(m_hWnd, PSM_PRESSBUTTON, nButton, 0);
}

int CALLBACK CPropertySheet::SheetCallback(HWND hWnd, UINT message, LPARAM)
{
    if (message != PSCB_INITIALIZED || !t_sheetInit)
        return 0;
    CPropertySheet* sheet = t_sheetInit;
    t_sheetInit = nullptr;
    if (sheet->SubclassWindow(hWnd))
        sheet->OnInitDialog();
    return 0;
}

BOOL CPropertySheet::OnInitDialog()
{
    return TRUE;
}

INT_PTR CPropertySheet::DoModal()
{
    vaz_afx::InitCommonControlsOnce();
    std::vector<HPROPSHEETPAGE> pages;
    for (CPropertyPage* page : m_pages)
        pages.push_back(::CreatePropertySheetPageW(&page->m_psp));
    m_psh.dwFlags &= ~(PSH_PROPSHEETPAGE | PSH_MODELESS);
    m_psh.nPages = static_cast<UINT>(pages.size());
    m_psh.phpage = pages.data();
    m_psh.hInstance = AfxGetResourceHandle();
    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_psh.hwndParent = owner ? owner->GetTopLevelParent()->GetSafeHwnd() : nullptr;
    m_nResult = IDCANCEL;
    t_sheetInit = this;
    INT_PTR ret = ::PropertySheetW(&m_psh);
    t_sheetInit = nullptr;
    m_psh.phpage = nullptr;
    if (m_hWnd)
        UnsubclassWindow();
    return ret < 0 ? -1 : m_nResult;
}

void CPropertySheet::EndDialog(int nEndID)
{
    m_nResult = nEndID;
    if (m_hWnd)
        ::PostMessageW(m_hWnd, WM_COMMAND, nEndID == IDOK ? IDOK : IDCANCEL, 0);
}
