#include "framework/ui/window_place.h"

#include "framework/ui/monitor.h"

#include <utility>

RECT CalcAspectRect(const RECT& source, SIZE ratio, bool crop)
{
    const LONG x = ratio.cx;
    const LONG y = ratio.cy;
    if (x == 0 || y == 0)
        return RECT{0, 0, 0, 0};
    const LONG W = source.right - source.left;
    const LONG H = source.bottom - source.top;
    const LONG a = H * x;
    const LONG b = W * y;
    const bool keepWidth = crop ? a < b : a > b;
    const bool keepHeight = crop ? a > b : a < b;
    if (keepWidth) {
        const LONG h = W * y / x;
        const LONG top = (H - h) / 2;
        return RECT{source.left, top, source.right, top + h};
    }
    if (keepHeight) {
        const LONG w = H * x / y;
        const LONG left = (W - w) / 2;
        return RECT{left, source.top, left + w, source.bottom};
    }
    return source;
}

namespace {

bool SetPlacementShow(HWND window, UINT show)
{
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    if (!GetWindowPlacement(window, &wp))
        return false;
    wp.flags = WPF_RESTORETOMAXIMIZED | WPF_ASYNCWINDOWPLACEMENT;
    wp.showCmd = show;
    return SetWindowPlacement(window, &wp) != FALSE;
}

}  // namespace

bool MaximizeWindow(HWND window, bool fillWorkArea)
{
    const bool ok = SetPlacementShow(window, SW_SHOWMAXIMIZED);
    RECT area;
    if (fillWorkArea && GetMonitorRect(window, &area, kMonitorWorkArea))
        MoveWindow(window, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    return ok;
}

void RestoreWindow(HWND window)
{
    SetPlacementShow(window, SW_RESTORE);
}

RECT GetWindowFrameMargins(HWND window)
{
    RECT wr, cr;
    if (!GetWindowRect(window, &wr) || !GetClientRect(window, &cr))
        return RECT{0, 0, 0, 0};
    POINT tl{cr.left, cr.top}, br{cr.right, cr.bottom};
    ClientToScreen(window, &tl);
    ClientToScreen(window, &br);
    RECT c{tl.x, tl.y, br.x, br.y};
    if (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)
        std::swap(c.left, c.right);
    return RECT{c.left - wr.left, c.top - wr.top, wr.right - c.right, wr.bottom - c.bottom};
}
