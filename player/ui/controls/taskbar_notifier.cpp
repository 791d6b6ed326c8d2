// The notifier's window: creation, skin, fonts, children and mouse handling.
#include "player/ui/controls/taskbar_notifier.h"

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"

BEGIN_MESSAGE_MAP(CTaskbarNotifier, CWnd)
    ON_WM_CREATE()
    ON_BN_CLICKED(kNotifierCloseId, OnClose)
    ON_BN_CLICKED(kNotifierCheckId, OnCheck)
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

void MakeFont(CFont& font, const wchar_t* face, int size, int style)
{
    font.DeleteObject();
    LOGFONTW lf{};
    lf.lfHeight = size;
    lf.lfWeight = (style & 1) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (style & 2) ? TRUE : FALSE;
    lf.lfUnderline = (style & 4) ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy_s(lf.lfFaceName, LF_FACESIZE, face ? face : L"", _TRUNCATE);
    font.CreatePointFontIndirect(&lf);
}

}  // namespace

CTaskbarNotifier::~CTaskbarNotifier()
{
    if (m_hWnd)
        DestroyWindow();
}

bool CTaskbarNotifier::Create(CWnd* parent)
{
    m_parent = parent->GetSafeHwnd();
    LPCTSTR cls =
        AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
    return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, nullptr, WS_POPUP, 0, 0, 0, 0, ::GetDesktopWindow(),
                    nullptr) != FALSE;
}

int CTaskbarNotifier::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_hand = ::LoadCursorW(nullptr, IDC_HAND);
    const CRect none(0, 0, 0, 0);
    m_close.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, none, this, kNotifierCloseId);
    const std::wstring label = Singleton<LanguageText>::Instance()->GetText(L"//subtitle_notifier/dontuse");
    m_check.Create(label.c_str(), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, none, this, kNotifierCheckId);
    m_close.SetBitmaps(207, 208, 206, RGB(255, 0, 255));
    return 0;
}

bool CTaskbarNotifier::SetSkin(UINT bitmapId)
{
    m_skin.DeleteObject();
    if (!m_skin.LoadBitmap(bitmapId))
        return false;
    BITMAP info{};
    m_skin.GetBitmap(&info);
    m_skinWidth = info.bmWidth;
    m_skinHeight = info.bmHeight;
    m_textRect = CRect(0, 0, m_skinWidth, m_skinHeight);
    if (m_close.m_hWnd) {
        CRect close;
        m_close.GetWindowRect(&close);
        m_close.SetWindowPos(nullptr, m_skinWidth - close.Width() - 5, 5, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_check.m_hWnd)
        m_check.MoveWindow(5, m_skinHeight - 25, m_skinWidth - 10, 20);
    return true;
}

void CTaskbarNotifier::SetTextFont(const wchar_t* face, int size, int normalStyle, int hoverStyle)
{
    MakeFont(m_normalFont, face, size, normalStyle);
    MakeFont(m_hoverFont, face, size, hoverStyle);
}

void CTaskbarNotifier::SetTextColor(COLORREF normal, COLORREF hover)
{
    m_crNormal = normal;
    m_crHover = hover;
    RedrawNow();
}

void CTaskbarNotifier::RedrawNow()
{
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CTaskbarNotifier::OnClose()
{
    Hide();
}

void CTaskbarNotifier::OnCheck()
{
    // The box has flipped its own state first; the popup stays.
    ::PostMessageW(m_parent, kMsgNotifierEvent, 1, m_check.GetCheck() ? 1 : 0);
}

void CTaskbarNotifier::OnLButtonUp(UINT, CPoint)
{
    if (m_clickable) {
        ::PostMessageW(m_parent, kMsgNotifierEvent, 0, 0);
        Hide();
    }
    Default();
}

BOOL CTaskbarNotifier::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_clickable && nHitTest == HTCLIENT && m_hand) {
        ::SetCursor(m_hand);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CTaskbarNotifier::OnMouseMove(UINT, CPoint)
{
    TRACKMOUSEEVENT track{sizeof(track), TME_HOVER | TME_LEAVE, m_hWnd, 1};
    ::TrackMouseEvent(&track);
    Default();
}

LRESULT CTaskbarNotifier::OnMouseHover(WPARAM, LPARAM)
{
    SetHover(true);
    return 0;
}

LRESULT CTaskbarNotifier::OnMouseLeave(WPARAM, LPARAM)
{
    SetHover(false);
    return 0;
}

void CTaskbarNotifier::SetHover(bool hover)
{
    if (m_hover == hover)
        return;
    m_hover = hover;
    RedrawNow();
}

BOOL CTaskbarNotifier::OnEraseBkgnd(CDC* pDC)
{
    if (m_skin.GetSafeHandle()) {
        CDC memory;
        memory.CreateCompatibleDC(pDC);
        CBitmap* old = memory.SelectObject(&m_skin);
        pDC->BitBlt(0, 0, m_skinWidth, m_skinHeight, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(old);
    }
    return TRUE;
}

void CTaskbarNotifier::OnPaint()
{
    CPaintDC dc(this);
    const bool hot = m_hover && m_clickable;
    CFont& font = hot ? m_hoverFont : m_normalFont;
    CFont* old = font.GetSafeHandle() ? dc.SelectObject(&font) : nullptr;
    dc.SetTextColor(hot ? m_crHover : m_crNormal);
    dc.SetBkMode(TRANSPARENT);
    CRect rect(m_textRect);
    dc.DrawText(m_text.c_str(), int(m_text.size()), &rect, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_END_ELLIPSIS);
    if (old)
        dc.SelectObject(old);
}
