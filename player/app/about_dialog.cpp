#include "player/app/about_dialog.h"

#include "framework/language/language_document.h"
#include "framework/shell/shell_helpers.h"
#include "framework/system/folders.h"
#include "framework/threading/singleton.h"
#include "platform/mfcwin/ddx.h"
#include "player/app/main_frame.h"
#include "player/web/web_requests.h"

namespace {

constexpr int kTabs = 1501;
constexpr int kPagePlace = 1624;
constexpr int kHomePageButton = 1513;
constexpr int kCloseButton = 1626;
constexpr int kUpdateButton = 1515;
constexpr int kVaz = 1627;
constexpr int kPlayer = 1628;
constexpr int kAskLabel = 1657;
constexpr int kSupportLink = 1656;
constexpr int kTextEdit = 1573;

const wchar_t* const kTabTitlePaths[3] = {L"//about/tab/xelo", L"//about/tab/copyright", L"//about/tab/history"};

std::wstring UiText(const wchar_t* path)
{
    return Singleton<LanguageText>::Instance()->GetText(path);
}

}  // namespace

AboutTab AboutTabTable[3] = {{184, L"VazPlayer"}, {185, L"Copyright"}, {186, L"History"}};

// ---- pages

BEGIN_MESSAGE_MAP(CDlgAbout, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

HBRUSH CDlgAbout::OnCtlColor(CDC* dc, CWnd* control, UINT type)
{
    CDialog::OnCtlColor(dc, control, type);
    dc->SetBkMode(type == CTLCOLOR_STATIC ? TRANSPARENT : OPAQUE);
    return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
}

BEGIN_MESSAGE_MAP(CDlgAboutXelo, CDlgAbout)
    ON_WM_CTLCOLOR()
    ON_STN_CLICKED(kSupportLink, OnSupportLink)
END_MESSAGE_MAP()

CDlgAboutXelo::~CDlgAboutXelo()
{
    if (m_boldFont)
        ::DeleteObject(m_boldFont);
}

BOOL CDlgAboutXelo::OnInitDialog()
{
    CDlgAbout::OnInitDialog();
    m_supportPage = OvMMPlayer::Web::SupportPage();
    SetDlgItemText(kSupportLink, m_supportPage.c_str());
    SetDlgItemText(kAskLabel, (UiText(L"//common/ask_info") + L" : ").c_str());
    return TRUE;
}

HBRUSH CDlgAboutXelo::OnCtlColor(CDC* dc, CWnd* control, UINT type)
{
    HBRUSH brush = CDlgAbout::OnCtlColor(dc, control, type);
    if (type != CTLCOLOR_STATIC || !control)
        return brush;
    const int id = control->GetDlgCtrlID();
    if (id == kVaz || id == kPlayer) {
        if (!m_boldFont) {
            LOGFONTW font{};
            ::GetObjectW(::GetCurrentObject(dc->GetSafeHdc(), OBJ_FONT), sizeof(font), &font);
            font.lfWeight = FW_BOLD;
            m_boldFont = ::CreateFontIndirectW(&font);
        }
        if (m_boldFont)
            ::SelectObject(dc->GetSafeHdc(), m_boldFont);
        dc->SetTextColor(id == kVaz ? 0x000E44FF : 0x00121212);
    } else if (id == kSupportLink) {
        dc->SetTextColor(::GetSysColor(COLOR_HOTLIGHT));
    }
    return brush;
}

void CDlgAboutXelo::OnSupportLink()
{
    if (!m_supportPage.empty())
        OpenURL(m_supportPage.c_str());
}

BEGIN_MESSAGE_MAP(CDlgAboutText, CDlgAbout)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgAboutText::~CDlgAboutText()
{
    if (m_white)
        ::DeleteObject(m_white);
}

BOOL CDlgAboutText::OnInitDialog()
{
    CDlgAbout::OnInitDialog();
    // A missing file leaves the page empty.
    SetDlgItemText(kTextEdit, ReadTextFileUtf8(GetProgramFilePath(m_file).c_str()).c_str());
    return TRUE;
}

HBRUSH CDlgAboutText::OnCtlColor(CDC* dc, CWnd* control, UINT type)
{
    if (!control || control->GetDlgCtrlID() != kTextEdit)
        return CDlgAbout::OnCtlColor(dc, control, type);
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(RGB(255, 255, 255));
    if (!m_white)
        m_white = ::CreateSolidBrush(RGB(255, 255, 255));
    return m_white;
}

// ---- the dialog

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, kTabs, OnTabChanged)
    ON_BN_CLICKED(kCloseButton, OnCloseButton)
    ON_BN_CLICKED(kUpdateButton, OnUpdate)
    ON_BN_CLICKED(kHomePageButton, OnHomePage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CAboutDlg::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, kTabs, m_tabs);
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128)))
        SetIcon(icon, TRUE);
    m_tabs.SetExtendedStyle(TCS_EX_FLATSEPARATORS, TCS_EX_FLATSEPARATORS);
    CDialog* pages[3] = {&m_xelo, &m_copyright, &m_history};
    for (int i = 0; i < 3; ++i) {
        m_pages[i] = pages[i];
        AboutTabTable[i].title = UiText(kTabTitlePaths[i]);
        if (!m_pages[i]->Create(AboutTabTable[i].dialogId, &m_tabs))
            return FALSE;
        CRect place;
        if (CWnd* marker = GetDlgItem(kPagePlace)) {
            marker->GetClientRect(&place);
            marker->ClientToScreen(&place);
            m_tabs.ScreenToClient(&place);
        }
        m_pages[i]->MoveWindow(&place, TRUE);
        m_tabs.InsertItem(i, AboutTabTable[i].title.c_str());
    }
    m_shown = 0;
    m_pages[m_shown]->ShowWindow(SW_SHOW);
    return TRUE;
}

void CAboutDlg::OnTabChanged(NMHDR*, LRESULT* result)
{
    const int selected = m_tabs.GetCurSel();
    if (selected >= 0 && selected < 3 && m_pages[selected]) {
        if (m_pages[m_shown])
            m_pages[m_shown]->ShowWindow(SW_HIDE);
        m_pages[selected]->ShowWindow(SW_SHOW);
        m_shown = selected;
    }
    if (result)
        *result = 0;
}

void CAboutDlg::OnCloseButton()
{
    EndDialog(IDOK);
}

void CAboutDlg::OnUpdate()
{
    EndDialog(IDOK);
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(kMsgCheckForUpdate);
}

void CAboutDlg::OnHomePage()
{
    const std::wstring page = OvMMPlayer::Web::HomePage();
    if (!page.empty())
        OpenURL(page.c_str());
}

void CAboutDlg::OnDestroy()
{
    for (CDialog*& page : m_pages) {
        if (page && page->GetSafeHwnd())
            page->DestroyWindow();
        page = nullptr;
    }
    if (m_tabs.GetSafeHwnd())
        m_tabs.DestroyWindow();
    CDialog::OnDestroy();
}
