// The notifier's sliding: where it comes from, the three timers and placing.
#include <algorithm>

#include "framework/ui/monitor.h"
#include "player/ui/controls/taskbar_notifier.h"

namespace {

CTaskbarNotifier::MonitorRectReader g_monitorRect = &GetMonitorRect;

enum Side { kSideRight, kSideLeft, kSideTop, kSideBottom };

Side TaskbarSide(const RECT& work, const RECT& screen)
{
    const bool narrower = work.right - work.left < screen.right - screen.left;
    if (narrower)
        return work.left == 0 ? kSideRight : kSideLeft;
    if (work.bottom - work.top < screen.bottom - screen.top && work.top != 0)
        return kSideTop;
    return kSideBottom;  // also when no taskbar takes room
}

}  // namespace

void CTaskbarNotifier::SetMonitorRectReader(MonitorRectReader reader)
{
    g_monitorRect = reader ? reader : &GetMonitorRect;
}

void CTaskbarNotifier::ReadWorkArea(RECT* screen)
{
    CWnd* main = AfxGetMainWnd();
    HWND window = main ? main->GetSafeHwnd() : nullptr;
    RECT work{};
    if (!g_monitorRect(window, &work, kMonitorWorkArea)) {
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    }
    if (!g_monitorRect(window, screen, 0))
        *screen = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    m_work = work;
}

void CTaskbarNotifier::Show(const wchar_t* text, bool clickable, unsigned showTime, unsigned stayTime,
                            unsigned hideTime, int step)
{
    // A step below 1 would never arrive; the callers pass 5.
    m_step = std::max(step, 1);
    m_clickable = clickable;
    m_text = text ? text : L"";
    m_showTime = showTime;
    m_stayTime = stayTime;
    m_hideTime = hideTime;
    RECT screen{};
    ReadWorkArea(&screen);
    const Side side = TaskbarSide(m_work, screen);
    switch (m_state) {
    case kHidden: {
        ShowWindow(SW_SHOWNOACTIVATE);
        const bool sideways = side == kSideRight || side == kSideLeft;
        // Without a skin or with a step larger than it, one step does it all.
        const int steps = std::max((sideways ? m_skinWidth : m_skinHeight) / m_step, 1);
        m_showInterval = m_showTime / unsigned(steps);
        m_hideInterval = m_hideTime / unsigned(steps);
        switch (side) {
        case kSideRight:
            m_startX = m_work.right;
            m_startY = m_work.bottom - m_skinHeight;
            m_direction = kLeft;
            break;
        case kSideLeft:
            m_startX = m_work.left - m_skinWidth;
            m_startY = m_work.bottom - m_skinHeight;
            m_direction = kRight;
            break;
        case kSideTop:
            m_startX = m_work.right - m_skinWidth;
            m_startY = m_work.top - m_skinHeight;
            m_direction = kDown;
            break;
        case kSideBottom:
            m_startX = m_work.right - m_skinWidth;
            m_startY = m_work.bottom;
            m_direction = kUp;
            break;
        }
        m_x = m_startX;
        m_y = m_startY;
        SetTimer(kTimerAppear, m_showInterval);
        break;
    }
    case kAppearing: RedrawNow(); break;
    case kWaiting:
        RedrawNow();
        SetTimer(kTimerWait, m_stayTime);
        break;
    case kDisappearing:
        KillTimer(kTimerDisappear);
        SetTimer(kTimerWait, m_stayTime);
        switch (m_direction) {
        case kLeft: m_x = m_work.right - m_skinWidth; break;
        case kRight: m_x = m_work.left; break;
        case kDown: m_y = m_work.top; break;
        default: m_y = m_work.bottom - m_skinHeight; break;
        }
        Place();
        RedrawNow();
        break;
    }
}

void CTaskbarNotifier::Hide()
{
    KillTimer(kTimerAppear);
    KillTimer(kTimerWait);
    KillTimer(kTimerDisappear);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    m_state = kHidden;
}

void CTaskbarNotifier::Place()
{
    // Only the part above the work area's bottom: the taskbar stays uncovered.
    const int height = std::max(0, std::min(m_skinHeight, int(m_work.bottom) - m_y));
    SetWindowPos(nullptr, m_x, m_y, m_skinWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTaskbarNotifier::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kTimerAppear: StepIn(); break;
    case kTimerWait:
        KillTimer(kTimerWait);
        SetTimer(kTimerDisappear, m_hideInterval);
        break;
    case kTimerDisappear: StepOut(); break;
    default: CWnd::OnTimer(nIDEvent); break;
    }
}

void CTaskbarNotifier::StepIn()
{
    m_state = kAppearing;
    bool moved = true;
    switch (m_direction) {
    case kUp:
        if ((moved = m_y > m_startY - m_skinHeight))
            m_y = std::max(m_y - m_step, m_startY - m_skinHeight);
        break;
    case kDown:
        if ((moved = m_y - m_startY < m_skinHeight))
            m_y += m_step;
        break;
    case kRight:
        if ((moved = m_x - m_startX < m_skinWidth))
            m_x += m_step;
        break;
    case kLeft:
        if ((moved = m_x > m_startX - m_skinWidth))
            m_x -= m_step;
        break;
    default: moved = false; break;
    }
    if (!moved) {
        KillTimer(kTimerAppear);
        SetTimer(kTimerWait, m_stayTime);
        m_state = kWaiting;
    }
    Place();
}

void CTaskbarNotifier::StepOut()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(cursor)) {
        SetTimer(kTimerDisappear, m_hideInterval);  // stays while the mouse is over it
        return;
    }
    m_state = kDisappearing;
    bool moved = true;
    switch (m_direction) {
    case kUp:
        if ((moved = m_y < m_startY))
            m_y += m_step;
        break;
    case kDown:
        if ((moved = m_y > m_startY))
            m_y -= m_step;
        break;
    case kRight:
        if ((moved = m_x > m_startX))
            m_x -= m_step;
        break;
    case kLeft:
        if ((moved = m_x < m_startX))
            m_x += m_step;
        break;
    default: moved = false; break;
    }
    if (!moved) {
        KillTimer(kTimerDisappear);
        Hide();
    }
    Place();
}
