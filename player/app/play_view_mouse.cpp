// Mouse buttons of the view as input codes (with the software double click),
// the reveal of the skin's top and control sections in the full-screen and
// compact modes, and the context menu.
#include "player/app/play_view.h"

#include "player/app/input_codes.h"
#include "player/commands/menu_item_ids.h"
#include "player/playback/player.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_shortcut.h"
#include "player/settings/values.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/skin/skin_section_window.h"

namespace {

using OvMMPlayer::Option::kShortcutPage;
constexpr UINT kRevealMs = 500;
// Widens the trigger area of the lower section: with a client 600 high and a section 40 high, any
// y above 555 reveals it.
constexpr int kLowerBand = 5;

// Counts as off when the option is missing or is not a boolean value.
bool SoftwareDoubleClick()
{
    auto* value = dynamic_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(kShortcutPage, OvMMPlayer::Option::PageShortcut::kUseSoftwareDblClick));
    return value && value->Get();
}

CRect WindowRectOf(CWnd* wnd)
{
    CRect rc;
    wnd->GetWindowRect(&rc);
    return rc;
}

}  // namespace

// A true result from RevealSkinSections ends the move here, so no window drag follows while the
// cursor is on a revealed section.
void CPlayView::OnMouseMove(UINT flags, CPoint point)
{
    if (m_screenMode >= 2 && m_screenMode <= 5 && RevealSkinSections(point))
        return;
    CWnd::OnMouseMove(flags, point);
    DragWindow(flags);
}

// Returns true only when the cursor is on one of the two sections themselves, which leaves both as
// they are. Otherwise it shows or hides them by the height of the point and returns false, so the
// move goes on to normal handling.
bool CPlayView::RevealSkinSections(CPoint point)
{
    CWnd* top = FindSkinSection(this, L"top");
    CWnd* control = FindSkinSection(this, L"control");
    POINT at{};
    ::GetCursorPos(&at);
    const HWND under = ::WindowFromPoint(at);
    if ((top && under == top->m_hWnd) || (control && under == control->m_hWnd))
        return true;
    CWnd* upper = top;
    CWnd* lower = control;
    // Either section may be the higher one on screen, so the bands below go by position and not by
    // name.
    if (upper && lower && WindowRectOf(lower).top < WindowRectOf(upper).top)
        std::swap(upper, lower);
    RECT overlay{};
    if (m_player)
        overlay = m_player->GetFittedVideoRect();
    const bool hasOverlay = !::IsRectEmpty(&overlay);
    CRect client;
    GetClientRect(&client);
    if (upper && point.y < WindowRectOf(upper).Height()) {
        if (hasOverlay)
            overlay.top += WindowRectOf(upper).Height();
        upper->ShowWindow(SW_SHOW);
        upper->Invalidate();
        if (lower)
            lower->ShowWindow(SW_HIDE);
        // Setting a timer again under the same id restarts it, so each further move inside the
        // band begins a new 500 ms wait.
        SetTimer(kTimerSections, kRevealMs, nullptr);
    } else if (upper) {
        upper->ShowWindow(SW_HIDE);
    }
    // Tested after the upper band, so where the two bands overlap in a small window the lower
    // section wins and the upper one is hidden again.
    if (lower && point.y > client.Height() - WindowRectOf(lower).Height() - kLowerBand) {
        if (hasOverlay) {
            overlay.bottom -= WindowRectOf(lower).Height();
            overlay.top = 0;
        }
        if (upper)
            upper->ShowWindow(SW_HIDE);
        lower->ShowWindow(SW_SHOW);
        lower->Invalidate();
        SetTimer(kTimerSections, kRevealMs, nullptr);
    } else if (lower) {
        lower->ShowWindow(SW_HIDE);
    }
    // Runs outside the bands too: the rectangle is then the unchanged fitted one, which undoes an
    // earlier inset.
    if (m_player && hasOverlay)
        m_player->SetOverlayRect(overlay);
    return false;
}

void CPlayView::OnLButtonDown(UINT flags, CPoint point)
{
    POINT at{};
    ::GetCursorPos(&at);
    ::ScreenToClient(m_hWnd, &at);
    m_pressPoint = at;
    m_pressed = true;
    CWnd::OnLButtonDown(flags, point);
    HWND main = GetMainWindow();
    const bool fullScreen = m_screenMode >= 2 && m_screenMode <= 4;
    if (m_dragEnabled && !fullScreen && main && !::IsIconic(main) && !::IsZoomed(main))
        BeginWindowDrag(point);
}

// Two releases at exactly the same point within the system double-click time make a double click;
// one pixel apart they are two single clicks. A last tick of 0 means there is no earlier click to
// pair with.
void CPlayView::OnLButtonUp(UINT flags, CPoint point)
{
    CWnd::OnLButtonUp(flags, point);
    // Releasing after the window was dragged is no click.
    if (EndWindowDrag()) {
        m_pressed = false;
        return;
    }
    const DWORD now = ::GetTickCount();
    const DWORD doubleClickTime = ::GetDoubleClickTime();
    // The unsigned subtraction stays right when the tick count wraps. The pair is tested before
    // m_pressed, so a second release counts even without a press recorded by OnLButtonDown.
    if (m_lastClickTick != 0 && point == m_lastClickPoint && now - m_lastClickTick < doubleClickTime) {
        m_pressed = false;
        KillTimer(kTimerSingleClick);
        OnDoubleClick();
        // Forgetting the pair makes a third quick click start a new one.
        m_lastClickPoint = CPoint(0, 0);
        m_lastClickTick = 0;
        return;
    }
    if (!m_pressed)
        return;
    m_pressed = false;
    m_lastClickPoint = point;
    m_lastClickTick = now;
    m_inputCode |= kInputLeftClick;
    if (!IsInputOnVideo(m_inputCode))
        return;
    // With the option on, the single click waits on the timer, which a second release kills. With
    // it off, the click is dispatched at once, and a double click then follows it as a further
    // input.
    if (SoftwareDoubleClick())
        SetTimer(kTimerSingleClick, doubleClickTime, nullptr);
    else
        DispatchInput(true);
}

void CPlayView::OnDoubleClick()
{
    Default();
    m_inputCode = kInputLeftDoubleClick;
    if (IsInputOnVideo(m_inputCode))
        DispatchInput(true);
}

void CPlayView::OnMButtonDown(UINT flags, CPoint point)
{
    CWnd::OnMButtonDown(flags, point);
    m_pressPoint = point;
}

void CPlayView::OnMButtonUp(UINT flags, CPoint point)
{
    m_inputCode |= kInputMiddleClick;
    DispatchInput(true);
    CWnd::OnMButtonUp(flags, point);
}

void CPlayView::OnRButtonDown(UINT flags, CPoint point)
{
    CWnd::OnRButtonDown(flags, point);
    m_pressPoint = point;
}

void CPlayView::OnRButtonUp(UINT flags, CPoint point)
{
    m_inputCode |= kInputRightClick;
    // The menu is the fallback for a right click that DispatchInput did not take.
    if (!DispatchInput(true))
        ShowContextMenu();
    CWnd::OnRButtonUp(flags, point);
}

void CPlayView::ShowContextMenu()
{
    SetMenuOpen(true);
    ShowMouseCursor(true);
    TrackViewMenu(OvMMPlayer::MenuId::kMain, nullptr);
    SetMenuOpen(false);
}
