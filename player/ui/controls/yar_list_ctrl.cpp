#include "player/ui/controls/yar_list_ctrl.h"

#include "platform/mfcwin/createhook.h"

IMPLEMENT_DYNAMIC(CYarListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CYarListCtrl, CListCtrl)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_DROPFILES()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CYarListCtrl::CYarListCtrl() : m_crBackground(::GetSysColor(COLOR_WINDOW)) {}

CYarListCtrl::~CYarListCtrl()
{
    ::ReleaseCapture();
}

void CYarListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    // A window still being created is set up on its WM_CREATE.
    if (!AfxIsAttachingInCreate(this))
        AttachOwnerDraw();
}

int CYarListCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    AttachOwnerDraw();
    return 0;
}

void CYarListCtrl::AttachOwnerDraw()
{
    ModifyStyle(0, LVS_OWNERDRAWFIXED);
    m_rowHeight.DeleteImageList();
    // No images: the list only lends its 16-pixel height to every row.
    m_rowHeight.Create(1, 16, ILC_COLORDDB, 1, 0);
    SetImageList(&m_rowHeight, LVSIL_SMALL);
}

BOOL CYarListCtrl::PreTranslateMessage(MSG* pMsg)
{
    // The list view would expand or resize columns on the keypad's plus key.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam == VK_ADD)
        return TRUE;
    return CListCtrl::PreTranslateMessage(pMsg);
}

void CYarListCtrl::OnDropFiles(HDROP hDropInfo)
{
    // The parent takes the paths and finishes the drop.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(hDropInfo));
    Default();
}

void CYarListCtrl::OnDestroy()
{
    ::ReleaseCapture();
    CListCtrl::OnDestroy();
}

BOOL CYarListCtrl::OnEraseBkgnd(CDC* pDC)
{
    const int count = GetItemCount();
    if (count == 0)
        return CListCtrl::OnEraseBkgnd(pDC);
    CRect client;
    GetClientRect(&client);
    const COLORREF background = GetBkColor();
    const int top = GetTopIndex();
    CRect first, last;
    GetItemRect(top, &first, LVIR_BOUNDS);
    GetItemRect(count - 1, &last, LVIR_BOUNDS);
    // The header lies over the client area's top; rows start below it.
    if (first.top > client.top)
        pDC->FillSolidRect(client.left, client.top, client.Width(), first.top - client.top, background);
    if (top + GetCountPerPage() >= count && last.bottom < client.bottom)
        pDC->FillSolidRect(client.left, last.bottom, client.Width(), client.bottom - last.bottom, background);
    if (first.right < client.right)
        pDC->FillSolidRect(first.right, client.top, client.right - first.right, client.Height(), background);
    return TRUE;
}

void DrawListImage(CImageList* list, CDC& dc, int image, CPoint at, UINT style)
{
    const COLORREF previous = list->SetBkColor(CLR_NONE);
    list->Draw(&dc, image, at, style);
    list->SetBkColor(previous);
}
