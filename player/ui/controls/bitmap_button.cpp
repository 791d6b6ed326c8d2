#include "player/ui/controls/bitmap_button.h"

#include "platform/mfcwin/createhook.h"

IMPLEMENT_DYNAMIC(CXButton, CButton)

BEGIN_MESSAGE_MAP(CXButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETCURSOR()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CXButton::CXButton()
{
    if (!m_defaultFont.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"\uAD74\uB9BC"))
        m_defaultFont.CreatePointFont(80, L"Arial");
}

CXButton::~CXButton()
{
    FreePictures();
    if (m_hoverCursor)
        ::DestroyCursor(m_hoverCursor);
}

void CXButton::PreSubclassWindow()
{
    // The check box styles (BS_CHECKBOX, BS_AUTOCHECKBOX, BS_AUTO3STATE) have this bit.
    if (GetStyle() & BS_CHECKBOX)
        m_checkStyle = true;
    // Inside the creation hook the frame is not applied yet: no frame change.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, AfxIsAttachingInCreate(this) ? 0 : SWP_FRAMECHANGED);
    if (m_hoverCursor)
        ::DestroyCursor(m_hoverCursor);
    m_hoverCursor = static_cast<HCURSOR>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kButtonHoverCursor), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    m_checked = false;
    CButton::PreSubclassWindow();
}

void CXButton::FreePictures()
{
    for (Picture& p : m_pictures) {
        if (p.bitmap)
            ::DeleteObject(p.bitmap);
        p.bitmap = nullptr;
    }
}

void CXButton::SetBitmaps(UINT normal, UINT hover, UINT pressed, COLORREF transparent)
{
    m_crTransparent = transparent;
    FreePictures();
    const UINT ids[3] = {normal, hover, pressed};
    for (int i = 0; i < 3; ++i) {
        Picture& p = m_pictures[i];
        p.bitmap = static_cast<HBITMAP>(
            ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(ids[i]), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        BITMAP info{};
        if (p.bitmap && ::GetObjectW(p.bitmap, sizeof(info), &info)) {
            p.width = info.bmWidth;
            p.height = info.bmHeight;
        }
    }
    m_pictures[kDisabled].bitmap = MakeGreyBitmap(m_pictures[kNormal].bitmap);
    m_pictures[kDisabled].width = m_pictures[kNormal].width;
    m_pictures[kDisabled].height = m_pictures[kNormal].height;
    if (m_hWnd) {
        SetWindowPos(nullptr, 0, 0, m_pictures[kNormal].width, m_pictures[kNormal].height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        Invalidate();
    }
}

void CXButton::SetCheck(bool checked)
{
    if (!m_checkStyle)
        return;
    m_checked = checked;
    if (::IsWindow(m_hWnd)) {
        SendMessage(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
        Invalidate();
    }
}

BOOL CXButton::OnClicked()
{
    if (m_checkStyle)
        m_checked = !m_checked;
    Invalidate();
    return FALSE;  // the parent hears of the click as well
}

void CXButton::OnMouseMove(UINT nFlags, CPoint point)
{
    CButton::OnMouseMove(nFlags, point);
    // A press that started elsewhere does not light the button up.
    if ((nFlags & MK_LBUTTON) && !m_hover)
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (::WindowFromPoint(cursor) == m_hWnd && ::GetActiveWindow()) {
        if (!m_hover) {
            m_hover = true;
            Invalidate();
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&track);
        }
        return;
    }
    LeaveHover();
}

void CXButton::OnMouseLeave()
{
    LeaveHover();
}

void CXButton::LeaveHover()
{
    if (!m_hover)
        return;
    m_hover = false;
    Invalidate();
}

BOOL CXButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (!m_hoverCursor)
        return CButton::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(m_hoverCursor);
    return TRUE;
}

BOOL CXButton::OnEraseBkgnd(CDC*)
{
    return FALSE;  // the parent's background shows where nothing is drawn
}

void CXButton::OnDestroy()
{
    CButton::OnDestroy();
    FreePictures();
}
