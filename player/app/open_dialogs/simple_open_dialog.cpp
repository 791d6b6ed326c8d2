#include "player/app/open_dialogs/simple_open_dialog.h"

#include "player/app/open_dialogs/open_dialogs_res.h"

IMPLEMENT_DYNAMIC(CSimpleOpenDialog, CDialog)

BEGIN_MESSAGE_MAP(CSimpleOpenDialog, CDialog)
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSimpleOpenDialog::CSimpleOpenDialog(int mode, CWnd* parent) : CDialog(IDD_SIMPLE_OPEN, parent)
{
    m_list.SetMode(mode);
}

CSimpleOpenDialog::~CSimpleOpenDialog() = default;

BOOL CSimpleOpenDialog::Create()
{
    return CDialog::Create(IDD_SIMPLE_OPEN, m_pParentWnd);
}

void CSimpleOpenDialog::ShowInitialFolder()
{
    m_list.OpenInitialFolder();
}

void CSimpleOpenDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SIMPLE_FILE_LIST, m_list);
}

BOOL CSimpleOpenDialog::PreTranslateMessage(MSG* pMsg)
{
    // Enter goes to the list, which opens its selected row, not to the
    // dialog's default button.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam == VK_RETURN)
        return FALSE;
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CSimpleOpenDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128)))
        SetIcon(icon, TRUE);
    PlaceList();
    return TRUE;
}

void CSimpleOpenDialog::OnDestroy()
{
    CDialog::OnDestroy();
}

void CSimpleOpenDialog::PlaceList()
{
    if (!m_list.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    // One scroll bar taller than the window: the horizontal bar lies outside it.
    m_list.MoveWindow(0, 0, client.Width(), client.Height() + ::GetSystemMetrics(SM_CYVSCROLL));
}

void CSimpleOpenDialog::OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure)
{
    if (id == IDC_SIMPLE_FILE_LIST)
        measure->itemHeight = CSimpleFileListCtrl::kRowHeight;
}

void CSimpleOpenDialog::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    PlaceList();
}

BOOL CSimpleOpenDialog::OnEraseBkgnd(CDC*)
{
    return TRUE;
}
