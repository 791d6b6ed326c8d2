#include "framework/ui/magnetic_wnd.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool Near(int target, int value, int distance)
{
    return target - distance <= value && value <= target + distance;
}

bool Within(int value, int low, int high)
{
    return low <= value && value <= high;
}

// The shorter extent has its start or end within the longer one widened.
bool ExtentsMeet(int a, int b, int c, int d, int distance)
{
    if (std::abs(a - b) < std::abs(c - d))
        return Within(a, c - distance, d + distance) || Within(b, c - distance, d + distance);
    return Within(c, a - distance, b + distance) || Within(d, a - distance, b + distance);
}

// One axis of a snap: the four tests in their order, later hits overriding.
int SnapAxis(int& pos, int size, int low, int high, int lowEdge, int highEdge, int distance)
{
    const int start = pos;
    int edges = 0;
    if (Near(high, start, distance))
        pos = high, edges |= highEdge;
    if (Near(high, start + size, distance))
        pos = high - size, edges |= highEdge;
    if (Near(low, start, distance))
        pos = low, edges |= lowEdge;
    if (Near(low, start + size, distance))
        pos = low - size, edges |= lowEdge;
    return edges;
}

bool AddUnique(std::vector<HWND>& list, HWND window)
{
    if (!::IsWindow(window) || std::find(list.begin(), list.end(), window) != list.end())
        return false;
    list.push_back(window);
    return true;
}

}  // namespace

MagneticWnd::~MagneticWnd()
{
    if (m_attachedTo && ::IsWindow(m_attachedTo))
        ::SendMessageW(m_attachedTo, kMsgMagneticDetach, reinterpret_cast<WPARAM>(m_ownWindow), 0);
    m_attached.clear();
    m_attachTargets.clear();
    m_snapTargets.clear();
}

bool MagneticWnd::FilterMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_SIZE: m_maximised = wParam == SIZE_MAXIMIZED; break;
    case WM_WINDOWPOSCHANGING: OnWindowPosChanging(window, reinterpret_cast<WINDOWPOS*>(lParam)); break;
    case kMsgMagneticAttach: OnAttach(reinterpret_cast<HWND>(wParam), static_cast<int>(lParam)); break;
    case kMsgMagneticDetach: OnDetach(reinterpret_cast<HWND>(wParam)); break;
    case kMsgMagneticIsAttached:
        *result = IsAttached(reinterpret_cast<HWND>(lParam)) ? 1 : 0;
        return true;
    default: break;
    }
    return false;
}

bool MagneticWnd::AddAttachTarget(HWND window)
{
    return AddUnique(m_attachTargets, window);
}

bool MagneticWnd::AddSnapTarget(HWND window)
{
    return AddUnique(m_snapTargets, window);
}

bool MagneticWnd::OnAttach(HWND window, int edges)
{
    if (!::IsWindow(window))
        return false;
    m_attached[window] = edges;
    return true;
}

void MagneticWnd::OnDetach(HWND window)
{
    m_attached.erase(window);
}

bool MagneticWnd::IsAttached(HWND window) const
{
    return m_attached.count(window) != 0;
}

void MagneticWnd::MoveAttachedBy(int dx, int dy)
{
    for (const auto& [window, edges] : m_attached) {
        RECT rect{};
        if (::GetWindowRect(window, &rect))
            ::SetWindowPos(window, nullptr, rect.left - dx, rect.top - dy, rect.right - rect.left,
                           rect.bottom - rect.top, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int MagneticWnd::SnapToRect(WINDOWPOS& pos, const RECT& target, int distance)
{
    int edges = 0;
    const int x = pos.x, y = pos.y;
    if (ExtentsMeet(y, y + pos.cy, target.top, target.bottom, distance))
        edges |= SnapAxis(pos.x, pos.cx, target.left, target.right, kEdgeLeft, kEdgeRight, distance);
    // Tested on the x before the horizontal snap moved it.
    if (ExtentsMeet(x, x + pos.cx, target.left, target.right, distance))
        edges |= SnapAxis(pos.y, pos.cy, target.top, target.bottom, kEdgeTop, kEdgeBottom, distance);
    return edges;
}

void MagneticWnd::OnWindowPosChanging(HWND window, WINDOWPOS* pos)
{
    if (!pos || ::IsZoomed(window) || m_maximised)
        return;
    m_ownWindow = window;
    if (pos->cx == 0 && pos->cy == 0)
        return;
    if (!TrySnapToAttachTargets(pos) && !TrySnapToOtherWindows(pos) && m_snapToMonitor)
        SnapToMonitor(window, pos);
    MoveAttachedWindows(window, pos->flags, pos->x, pos->y, pos->cx, pos->cy);
}

bool MagneticWnd::TrySnapToAttachTargets(WINDOWPOS* pos)
{
    for (HWND target : m_attachTargets) {
        RECT rect{};
        WINDOWPOS snapped = *pos;
        const int edges = ::GetWindowRect(target, &rect) ? SnapToRect(snapped, rect, m_snapDistance) : 0;
        if (edges) {
            *pos = snapped;
            ::SendMessageW(target, kMsgMagneticAttach, reinterpret_cast<WPARAM>(m_ownWindow), edges);
            m_attachedTo = target;
            return true;
        }
        ::SendMessageW(target, kMsgMagneticDetach, reinterpret_cast<WPARAM>(m_ownWindow), 0);
        m_attachedTo = nullptr;
    }
    return false;
}

bool MagneticWnd::TrySnapToOtherWindows(WINDOWPOS* pos)
{
    if (m_attachedTo)
        return false;
    for (HWND target : m_snapTargets) {
        RECT rect{};
        WINDOWPOS snapped = *pos;
        if (::GetWindowRect(target, &rect) && SnapToRect(snapped, rect, m_snapDistance)) {
            *pos = snapped;
            return true;
        }
    }
    return false;
}

void MagneticWnd::SnapToMonitor(HWND window, WINDOWPOS* pos)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !::GetMonitorInfoW(monitor, &info)) {
        const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        SnapToRect(*pos, screen, m_snapDistance);
        return;
    }
    if (!SnapToRect(*pos, info.rcWork, m_snapDistance))
        SnapToRect(*pos, info.rcMonitor, m_snapDistance);
}

void MagneticWnd::MoveAttachedWindows(HWND window, UINT flags, int x, int y, int cx, int cy)
{
    if ((flags & SWP_NOMOVE) && (flags & SWP_NOSIZE))
        return;
    RECT r{};
    if (!::GetWindowRect(window, &r))
        return;
    // A move that keeps the size proposes the current one; take it from the window.
    if (flags & SWP_NOSIZE)
        cx = r.right - r.left, cy = r.bottom - r.top;
    if (flags & SWP_NOMOVE)
        x = r.left, y = r.top;
    const int newRight = x + cx, newBottom = y + cy;
    const bool pureMove = (flags & SWP_NOSIZE) != 0;
    for (const auto& [attached, edges] : m_attached) {
        int dx = 0, dy = 0;
        bool horizontal = true;
        if (edges & kEdgeLeft)
            dx = r.left - x;
        else if (edges & kEdgeRight)
            dx = r.right - newRight;
        else
            horizontal = false;
        if (horizontal && pureMove && !(edges & (kEdgeTop | kEdgeBottom)))
            dy = r.top - y;
        bool vertical = true;
        if (edges & kEdgeTop)
            dy += r.top - y;
        else if (edges & kEdgeBottom)
            dy += r.bottom - newBottom;
        else
            vertical = false;
        if (vertical && pureMove && !(edges & (kEdgeLeft | kEdgeRight)))
            dx += r.left - x;
        RECT own{};
        if ((dx || dy) && ::GetWindowRect(attached, &own))
            ::SetWindowPos(attached, nullptr, own.left - dx, own.top - dy, own.right - own.left, own.bottom - own.top,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING | SWP_FRAMECHANGED |
                               SWP_NOOWNERZORDER);
    }
}

bool MagneticWnd::PlaceBesideOnce(HWND own, HWND other)
{
    if (!::IsWindow(other))
        return false;
    if (m_placed)
        return true;
    m_placed = true;
    RECT a{}, b{};
    ::GetWindowRect(own, &a);
    ::GetWindowRect(other, &b);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR monitor = ::MonitorFromWindow(other, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !::GetMonitorInfoW(monitor, &info))
        return true;
    const RECT& w = info.rcWork;
    const int roomLeft = b.left - w.left, roomRight = w.right - b.right, width = a.right - a.left;
    if (roomLeft <= 0 && roomRight <= 0)
        return true;
    int x = 0;
    if (roomLeft < roomRight) {
        if (roomRight < width)
            return true;
        x = b.right;
    } else {
        if (roomLeft < width)
            return true;
        x = b.left - width;
    }
    // The size goes along with SWP_NOSIZE so that the snapping sees it.
    ::SetWindowPos(own, HWND_TOP, x, b.top, a.right - a.left, a.bottom - a.top, SWP_NOSIZE);
    return true;
}
