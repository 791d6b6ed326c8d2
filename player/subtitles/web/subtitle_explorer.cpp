#include "player/subtitles/web/subtitle_explorer.h"

#include "platform/mfcwin/ddx.h"
#include "player/subtitles/web/subtitle_web_res.h"

BEGIN_MESSAGE_MAP(CDlgSubtitleExplorer, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgSubtitleExplorer::CDlgSubtitleExplorer(CWnd* parent) : CDialog(IDD_SUBTITLE_EXPLORER, parent) {}

CDlgSubtitleExplorer::~CDlgSubtitleExplorer()
{
    if (m_list.GetSafeHwnd())
        m_list.DestroyWindow();
    if (GetSafeHwnd())
        DestroyWindow();
}

void CDlgSubtitleExplorer::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXPLORER_LIST, m_list);
}

BOOL CDlgSubtitleExplorer::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, L"\uC2DC\uAC04---");
    m_list.InsertColumn(1, L"\uB0B4\uC6A9---");
    m_list.InsertColumn(2, L"\uC2F1\uD06C---");
    LayoutList();
    return TRUE;
}

void CDlgSubtitleExplorer::LayoutList()
{
    if (!m_list.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(m_margin, m_margin);
    m_list.MoveWindow(&client);
    const int width = client.Width();
    m_list.SetColumnWidth(0, width * 20 / 100);
    m_list.SetColumnWidth(1, width * 60 / 100);
    m_list.SetColumnWidth(2, width - width * 20 / 100 - width * 60 / 100 - 1);
}

void CDlgSubtitleExplorer::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    LayoutList();
}

LRESULT CDlgSubtitleExplorer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The filter's private question has no effect here.
    if (message == 0x9502)
        return 0;
    return CDialog::WindowProc(message, wParam, lParam);
}
