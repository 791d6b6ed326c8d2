// CWnd creation, destruction, common members and default message handlers.
#include "platform/mfcwin/afxwin.h"
#include "platform/mfcwin/afxstate.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// These constants only carry the special handle values for SetWindowPos; they stand for no real
// window and are not in the permanent map.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// Class used for windows whose creator names none; PreCreateWindow registers it on demand.
const TCHAR* const AfxWndClassName = L"VazAfxWnd";

// Lists only the messages for which CWnd does more than call Default. The other handlers below are
// reached when a derived class maps them, or as the base version that an override calls.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// Stores the handle without entering it in the map, so the destructor leaves that window alone.
CWnd::CWnd(HWND hPlacement)
{
    m_hWnd = hPlacement;
}

CWnd::~CWnd()
{
    // Only the object registered for the handle may destroy the window; a mere wrapper around
    // somebody else's window must not.
    if (m_hWnd && vaz_afx::LookupPermanent(m_hWnd) == this) {
        if (::IsWindow(m_hWnd))
            DestroyWindow();
        // Still there (another thread's window): leave it working without us.
        if (m_hWnd) {
            if (m_pfnSuper && ::IsWindow(m_hWnd))
                UnsubclassWindow();
            else
                Detach();
        }
    }
}

// Last chance to change the creation parameters; an override may edit cs, and FALSE cancels the
// creation. This version supplies a window class if the caller gave none.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) {
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS;
        // The class itself has only default behaviour; the object gets its messages through the
        // hook or the subclassing in CreateEx.
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        // Windows expects a system colour index plus one here, since zero would mean no background
        // brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = AfxWndClassName;
        if (!AfxRegisterClass(&wc))
            return FALSE;
        cs.lpszClass = AfxWndClassName;
    }
    return TRUE;
}

void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

// Packs the arguments into a CREATESTRUCT, lets PreCreateWindow change them, then creates the
// window with the hook set, so that the object can be attached while creation is still going on.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCTW cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        // An object that deletes itself in PostNcDestroy is also released when no window was ever
        // made, so no member may be touched after this call.
        PostNcDestroy();
        return FALSE;
    }
    // CreateWindowEx sends messages such as WM_CREATE before it returns; without the hook they
    // would pass the object by.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    // This test comes before any member is read, because a failed creation can already have run
    // the window's destruction and with it the object's own deletion.
    if (!hWnd)
        return FALSE;
    if (!m_hWnd)
        SubclassWindow(hWnd);  // the hook missed it; late is better than never
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Turns edges into position and size: (10,20,110,70) becomes x 10, y 20, width 100, height 50.
    // For a child window the menu parameter carries the control ID, hence the cast of nID.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    // WS_CHILD is always added, so this cannot make a top-level window. pContext arrives as
    // lpCreateParams in the CREATESTRUCT.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::DestroyWindow()
{
    HWND hWnd = m_hWnd;
    if (!hWnd)
        return FALSE;
    // Handle and map state are read into locals first, because the object may be gone when
    // ::DestroyWindow returns.
    bool permanent = vaz_afx::LookupPermanent(hWnd) == this;
    BOOL result = ::DestroyWindow(hWnd);
    // A window that never ran through AfxWndProc leaves its object attached;
    // one that did may have deleted its object, so only the map is consulted.
    if (permanent && vaz_afx::LookupPermanent(hWnd) == this && !::IsWindow(hWnd))
        Detach();
    return result;
}

CWnd* CWnd::GetOwner() const
{
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

// Stops at the first window that lacks WS_CHILD. Going on would be wrong, since GetParent returns
// the owner for a popup, which is a different top-level window.
CWnd* CWnd::GetTopLevelParent() const
{
    HWND hWnd = m_hWnd;
    for (HWND h = hWnd; h; h = ::GetParent(h)) {
        hWnd = h;
        if (!(::GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    return FromHandle(hWnd);
}

// Finds the same first non-child window as GetTopLevelParent, but ends with a null handle if the
// chain runs out, where the other keeps the last window reached.
CWnd* CWnd::GetParentOwner() const
{
    HWND hWnd = m_hWnd;
    while (hWnd && (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    return FromHandle(hWnd);
}

namespace {
// Changes the style word at nIndex; nFlags go to SetWindowPos to apply it.
BOOL ModifyStyleWord(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(hWnd, nIndex));
    // Bits are removed before others are added, so a bit in both masks ends up set. Style 0110
    // with remove 0010 and add 0001 becomes 0101.
    DWORD updated = (style & ~dwRemove) | dwAdd;
    // FALSE means that nothing changed, and the window is then neither written to nor redrawn.
    if (style == updated)
        return FALSE;
    ::SetWindowLongPtrW(hWnd, nIndex, static_cast<LONG_PTR>(updated));
    // Windows caches frame data, so a changed border or caption shows only after SetWindowPos with
    // SWP_FRAMECHANGED in nFlags. Position, size, order and activation stay as they are.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleWord(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleWord(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

void CWnd::GetWindowText(CString& rString) const
{
    // The reported length may be larger than the real text, so the buffer takes it plus one for
    // the terminator and ReleaseBuffer then cuts the string at the actual end.
    int n = ::GetWindowTextLengthW(m_hWnd);
    ::GetWindowTextW(m_hWnd, rString.GetBufferSetLength(n + 1), n + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a missing control yields an empty string and a length of 0, not the
    // caller's old text.
    rString.Empty();
    HWND hWnd = ::GetDlgItem(m_hWnd, nID);
    if (hWnd)
        FromHandle(hWnd)->GetWindowText(rString);
    return rString.GetLength();
}

// The window only borrows the font; the GDI font must live for as long as the window uses it.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), bRedraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

// Converts the rectangle as two points. Passing both in one call also lets Windows keep left and
// right in order for mirrored windows.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}
void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// Centres over the alternate owner if given, else over the parent for a child window or the owner
// for a top-level one. The size stays unchanged.
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    HWND hWndCenter = pAlternateOwner           ? pAlternateOwner->m_hWnd
                      : (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd)
                                                : ::GetWindow(m_hWnd, GW_OWNER);
    CRect area;
    // GetMonitorInfo fails unless the structure's size is filled in beforehand.
    MONITORINFO mi{sizeof(mi)};
    ::GetMonitorInfoW(::MonitorFromWindow(hWndCenter ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
    CRect work(mi.rcWork);
    if (GetStyle() & WS_CHILD) {
        ::GetClientRect(hWndCenter, &area);
    } else if (hWndCenter && ::IsWindowVisible(hWndCenter) && !::IsIconic(hWndCenter)) {
        ::GetWindowRect(hWndCenter, &area);
    } else {
        // With no owner, or one that is hidden or minimized, the window goes to the middle of the
        // work area, which leaves out the taskbar.
        area = work;
    }
    CRect rc;
    GetWindowRect(&rc);
    // SetWindowPos takes a child's position in its parent's client coordinates, so the screen
    // rectangle is converted.
    if (GetStyle() & WS_CHILD)
        ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&rc), 2);
    // For an area from 0 to 800 and a window 200 wide, x is 400 - 100 = 300.
    int x = (area.left + area.right) / 2 - rc.Width() / 2;
    int y = (area.top + area.bottom) / 2 - rc.Height() / 2;
    if (!(GetStyle() & WS_CHILD)) {  // keep top-level windows on the work area
        if (x + rc.Width() > work.right)
            x = work.right - rc.Width();
        // The left edge is checked after the right one, so it wins when the window is too wide:
        // with a work area of 0 to 1000 and a width of 1200, x first becomes -200 and then 0. The
        // same order for y keeps the title bar reachable.
        if (x < work.left)
            x = work.left;
        if (y + rc.Height() > work.bottom)
            y = work.bottom - rc.Height();
        if (y < work.top)
            y = work.top;
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase)
{
    ::InvalidateRgn(m_hWnd, static_cast<HRGN>(pRgn->GetSafeHandle()), bErase);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? static_cast<HRGN>(prgnUpdate->GetSafeHandle()) : nullptr,
                          flags);
}

// Each call must be paired with ReleaseDC on the same window, which also drops the wrapper.
CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}
CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    // The handle is taken out first, since pDC may be a temporary wrapper that DeleteTempHandle
    // discards; callers must not use pDC afterwards.
    HDC hDC = pDC->GetSafeHdc();
    int result = ::ReleaseDC(m_hWnd, hDC);
    CDC::DeleteTempHandle(hDC);
    return result;
}

namespace {

// Bundles the message so that it fits through the single LPARAM that EnumChildWindows hands to its
// callback.
struct DescendantMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Our own windows of this thread below the window (its children only, unless
// deep), each after its parent. From the object map, not the system's window
// tree: the idle update comes after every timer, and the tree costs a system
// request per window.
std::vector<HWND> OwnDescendants(HWND hWnd, bool deep)
{
    std::vector<std::pair<int, HWND>> found;
    for (HWND h : vaz_afx::PermanentWindowsOfThisThread()) {
        if (!::IsChild(hWnd, h))
            continue;
        int depth = 0;
        // Counts the windows between h and hWnd, including those that are not ours: a direct child
        // has depth 0, its child depth 1.
        for (HWND up = ::GetParent(h); up && up != hWnd; up = ::GetParent(up))
            ++depth;
        if (deep || depth == 0)
            found.emplace_back(depth, h);
    }
    // Sorting by depth puts every window after its parent; being stable, it keeps the map's order
    // among windows of equal depth.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<HWND> windows;
    for (const auto& entry : found)
        windows.push_back(entry.second);
    return windows;
}

// Looks the handle up again and calls the object directly, without a trip through SendMessage.
void CallOwn(HWND hWnd, const DescendantMessage& m)
{
    // An earlier call may have destroyed it.
    if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd))
        AfxCallWndProc(pWnd, hWnd, m.message, m.wParam, m.lParam);
}

}  // namespace

// With bOnlyPerm only windows that have a CWnd object on this thread are called. Otherwise all
// child windows get the message through SendMessage, which waits for the owning thread if a child
// belongs to another one.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    const DescendantMessage sent{message, wParam, lParam};
    if (bOnlyPerm) {
        // The loop runs over a finished list of handles, so handlers may create or destroy windows
        // without disturbing it.
        for (HWND hChild : OwnDescendants(m_hWnd, bDeep))
            CallOwn(hChild, sent);
        return;
    }
    if (bDeep) {
        // Each descendant before its own children. The system lists a window's
        // children in one request; stepping from sibling to sibling asks twice
        // a window.
        ::EnumChildWindows(
            m_hWnd,
            [](HWND hChild, LPARAM data) -> BOOL {
                const auto* m = reinterpret_cast<const DescendantMessage*>(data);
                ::SendMessageW(hChild, m->message, m->wParam, m->lParam);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&sent));
        return;
    }
    // Direct children only, from the top of the z-order downwards.
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild; hChild = ::GetNextWindow(hChild, GW_HWNDNEXT))
        ::SendMessageW(hChild, message, wParam, lParam);
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}
BOOL CWnd::SetMenu(CMenu* pMenu)
{
    // Passing null takes the menu bar off the window. The replaced menu is not destroyed by
    // Windows and stays the caller's to free.
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}
// With bRevert set, Windows restores the standard system menu and returns no handle; changes are
// made on the copy obtained with FALSE.
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    return ::MessageBoxW(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}

void CWnd::DoDataExchange(CDataExchange*) {}

// TRUE moves data from the controls into the members, FALSE the other way. DoDataExchange breaks
// off by throwing, which becomes a FALSE result here; transfers it made before the throw are not
// undone.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (CUserException* e) {
        e->Delete();  // the user has been told already
        return FALSE;
    } catch (CException* e) {
        // Exceptions are thrown as pointers, so the catcher has to release them through Delete.
        e->Delete();
        return FALSE;
    }
}

// ---- default handlers: hand the message on, reflecting child messages first
int CWnd::OnCreate(LPCREATESTRUCT)
{
    // Default takes no arguments, so an override that passes on changed values does not alter what
    // the default handling sees. This holds for all handlers of this kind. A result of -1 makes
    // the window creation fail.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
void CWnd::OnClose()
{
    // The standard handling of WM_CLOSE destroys the window, so an override that wants to keep it
    // open must not call this.
    Default();
}
void CWnd::OnPaint()
{
    // The standard handling validates the update region. An override that paints with its own
    // BeginPaint should not call this as well.
    Default();
}
void CWnd::OnNcPaint()
{
    Default();
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnSizing(UINT, LPRECT)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnMoving(UINT, LPRECT)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnMButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnMouseHover(UINT, CPoint)
{
    Default();
}
void CWnd::OnMouseLeave()
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    // The standard window procedure passes an unhandled wheel message on to the parent window.
    return static_cast<BOOL>(Default());
}
void CWnd::OnNcLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnNcMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT)
{
    // System keys such as Alt+F4 work through the standard handling, so an override that does not
    // call this turns them off.
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT)
{
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    // Nonzero tells Windows that the background has been erased; zero leaves that to the painting
    // code.
    return static_cast<BOOL>(Default());
}
LRESULT CWnd::OnNcHitTest(CPoint)
{
    return Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    // TRUE stops further processing, so a parent that has set the cursor keeps its child windows
    // from changing it.
    return static_cast<BOOL>(Default());
}
void CWnd::OnDropFiles(HDROP)
{
    Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}
void CWnd::OnActivateApp(BOOL, DWORD)
{
    Default();
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM)
{
    // The standard handling carries out moving, sizing, minimizing and closing; an override must
    // pass on the commands it does not treat itself.
    Default();
}
void CWnd::OnInitMenu(CMenu*)
{
    Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL)
{
    Default();
}
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*)
{
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*)
{
    Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*)
{
    // The standard handling produces WM_SIZE and WM_MOVE from this message. If an override leaves
    // this call out, OnSize and OnMove are no longer reached.
    Default();
}
void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}
UINT CWnd::OnGetDlgCode()
{
    return static_cast<UINT>(Default());
}
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnEnterSizeMove()
{
    Default();
}
void CWnd::OnExitSizeMove()
{
    Default();
}
void CWnd::OnAppCommand(CWnd*, UINT, UINT, UINT)
{
    Default();
}

// Offers the message to the control first and uses the brush it returns; only if the control
// declines does the standard colour handling decide.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult = 0;
    // A dialog gets this message for itself too, with its own handle. The comparison keeps it from
    // being reflected to its sender.
    if (pWnd && pWnd->m_hWnd != m_hWnd && ReflectLastMsg(pWnd->m_hWnd, &lResult))
        return reinterpret_cast<HBRUSH>(lResult);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For a menu item, hwndItem holds a menu handle and not a window, so there is no control to
    // reflect to.
    if (lpDrawItemStruct->CtlType != ODT_MENU && ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType != ODT_MENU) {
        // Unlike WM_DRAWITEM, this message carries no window handle, so the control is looked up
        // by its ID.
        HWND hWndCtrl = ::GetDlgItem(m_hWnd, nIDCtl);
        if (hWndCtrl && ReflectLastMsg(hWndCtrl))
            return;
    }
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // The pointer is null when the window's own scroll bar sent the message; only a scroll bar
    // control can receive a reflection.
    if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd))
        return;
    Default();
}

void CWnd::OnNcDestroy()
{
    // The main window of a thread ends that thread's message loop. The quit
    // is posted once the object is gone: a WM_QUIT posted before was lost to
    // the message loops that its members' clean-up runs (seen under Wine).
    bool quit = false;
    // Links to this window are cut before it goes, so GetMainWnd and the idle phase cannot meet a
    // dead pointer. The quit flag is copied while the thread object is at hand.
    if (CWinThread* pThread = AfxGetThread(); pThread && pThread->m_pMainWnd == this) {
        pThread->m_pMainWnd = nullptr;
        quit = pThread->m_bQuitWithMainWnd != FALSE;
    }
    // The application may name this window as its main one even when another thread object is
    // current, so it is cleared separately. That alone posts no quit.
    if (CWinApp* pApp = AfxGetApp(); pApp && pApp->m_pMainWnd == this)
        pApp->m_pMainWnd = nullptr;
    Default();
    // The object may have deleted itself when this returns; from here on only the local quit is
    // used.
    FinishNcDestroy();
    if (quit)
        ::PostQuitMessage(0);
}

// ---- window classes
namespace {
// Guards the set of class names, since windows may be created on several threads at once.
std::mutex g_classLock;
std::set<std::wstring>& ClassNames()
{
    // Allocated once and never freed, so the names handed out stay valid even while static objects
    // are being destroyed at exit.
    static auto* names = new std::set<std::wstring>;
    return *names;
}
}  // namespace

BOOL AfxRegisterClass(WNDCLASS* lpWndClass)
{
    WNDCLASSW existing{};
    if (::GetClassInfoW(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing))
        return TRUE;
    // Another thread may register the same class between the check above and this call; that
    // counts as success too.
    return ::RegisterClassW(lpWndClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Builds the class name from all the arguments, so equal requests share one class and different
// ones never collide.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    wchar_t name[96];
    swprintf(name, 96, L"VazAfx:%p:%x:%p:%p:%p", static_cast<void*>(hInst), nClassStyle, static_cast<void*>(hCursor),
             static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    std::lock_guard lock(g_classLock);
    // An insert returns the stored string whether it is new or already known. Elements of a
    // std::set do not move, so its c_str() remains good for the caller after later inserts.
    const std::wstring& stored = *ClassNames().insert(name).first;
    WNDCLASSW wc{};
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = hInst;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = stored.c_str();
    return AfxRegisterClass(&wc) ? stored.c_str() : nullptr;
}

// Can be called before each control is created; call_once does the work the first time and makes
// other threads wait until it is done.
void vaz_afx::InitCommonControlsOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES |
                                                  ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&icc);
    });
}
