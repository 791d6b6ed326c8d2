/*
 * Shows a small key-capture dialog at a given screen point and holds the mouse capture while it is
 * visible, so that one window procedure sees presses inside and outside it. A press inside starts
 * a drag that follows the mouse until the button is released; a press outside hides the dialog.
 * Enter and Escape are caught ahead of the normal dialog handling, for the dialog and its children
 * alike. Each showing begins in ShowAt, which takes the capture, and ends in Hide, which gives it
 * back.
 */
#include "player/dialogs/settings/popup_shortcut.h"

#include <windowsx.h>

#include <algorithm>

#include "player/dialogs/settings/menu_cust_res.h"

namespace {

enum : int {
    kCapture = 1778,
    kBrowse = 1699,
};

RECT ChildRect(HWND dialog, int id)
{
    RECT rect{};
    HWND child = ::GetDlgItem(dialog, id);
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

BOOL CDlgPopupShortcut::CaptureBox::PreTranslateMessage(MSG* msg)
{
    // Escape has to stay unhandled here: pretranslation climbs from the focused control to its
    // parents, and the dialog's own PreTranslateMessage then hides it.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        return FALSE;  // on to the editor
    return CKeyCodeEdit::PreTranslateMessage(msg);
}

CDlgPopupShortcut::CDlgPopupShortcut() : CDialog(IDD_POPUP_SHORTCUT, nullptr) {}

BOOL CDlgPopupShortcut::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_capture.SubclassDlgItem(kCapture, this);
    return TRUE;
}

void CDlgPopupShortcut::FitToControls()
{
    const RECT capture = ChildRect(m_hWnd, kCapture);
    const RECT browse = ChildRect(m_hWnd, kBrowse);
    // With the capture box at 10 to 150 and the browse button at 155 to 200 across, left is 10 and
    // the client width becomes 200 + 10 = 210.
    const LONG left = std::min(capture.left, browse.left);
    const LONG top = std::min(capture.top, browse.top);
    // The margins on the right and bottom repeat those on the left and top.
    RECT frame{0, 0, std::max(capture.right, browse.right) + left, std::max(capture.bottom, browse.bottom) + top};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(GetStyle()), FALSE, static_cast<DWORD>(GetExStyle()));
    // The adjusted frame can begin at negative coordinates, so the size is the distance between
    // its edges.
    SetWindowPos(nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgPopupShortcut::ShowAt(POINT screen, bool fit)
{
    if (!GetSafeHwnd())
        return;
    POINT at = screen;
    if (HWND parent = ::GetParent(m_hWnd); parent && (GetStyle() & WS_CHILD))
        ::ScreenToClient(parent, &at);
    SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_capture.SetKeyCode(0);
    m_capture.SetWindowText(L"");
    if (fit)
        FitToControls();
    ShowWindow(SW_SHOW);
    m_capture.SetFocus();
    // Held while shown, so that a click anywhere else reaches it and hides it.
    SetCapture();
}

void CDlgPopupShortcut::Hide()
{
    m_dragging = false;
    // Another window may have taken the capture in the meantime; that one is left alone.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ShowWindow(SW_HIDE);
}

void CDlgPopupShortcut::OnLeftDown(POINT point)
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    if (!::PtInRect(&client, point)) {
        Hide();
        return;
    }
    m_dragging = true;
    // Kept in screen coordinates, because client coordinates shift along with the window during
    // the drag.
    m_dragFrom = point;
    ::ClientToScreen(m_hWnd, &m_dragFrom);
    SetCapture();
}

void CDlgPopupShortcut::OnDrag(POINT point)
{
    ::ClientToScreen(m_hWnd, &point);
    RECT window;
    ::GetWindowRect(m_hWnd, &window);
    // Moves by the mouse travel since the last step: a window at 100, grabbed at 120 with the
    // mouse now at 125, goes to 105.
    POINT topLeft{window.left + point.x - m_dragFrom.x, window.top + point.y - m_dragFrom.y};
    if (HWND parent = ::GetParent(m_hWnd); parent && (GetStyle() & WS_CHILD))
        ::ScreenToClient(parent, &topLeft);
    SetWindowPos(nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_dragFrom = point;
}

BOOL CDlgPopupShortcut::PreTranslateMessage(MSG* msg)
{
    // The capture box would take Escape as a key.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        Hide();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

BOOL CDlgPopupShortcut::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kBrowse)
        return TRUE;  // offers nothing to browse
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgPopupShortcut::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_LBUTTONDOWN: OnLeftDown(point); return 0;
    case WM_MOUSEMOVE:
        if (m_dragging && (wParam & MK_LBUTTON))
            OnDrag(point);
        return 0;
    // Ends the drag but keeps the capture, so that the next press outside still arrives here.
    case WM_LBUTTONUP: m_dragging = false; return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            Hide();
            return 0;
        }
        break;
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
