#include "framework/ui/border_zones.h"

namespace {

const LPCWSTR kZoneCursors[8] = {IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE,
                                 IDC_SIZEWE,   IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE};
const UINT kZoneCommands[8] = {0xF004, 0xF003, 0xF005, 0xF001, 0xF002, 0xF007, 0xF006, 0xF008};

}  // namespace

int HitTestWindowBorder(POINT point, const RECT& rect, int border)
{
    if (!::PtInRect(&rect, point))
        return -1;
    const int left = rect.left + border, top = rect.top + border;
    const int w = rect.right - border - left, h = rect.bottom - border - top;
    // A window no larger than its two borders has no inside to divide by.
    if (w <= 0 || h <= 0)
        return -1;
    const int column = ((point.x - (left - w)) / w) % 3;
    const int row = ((point.y - (top - h)) / h) % 3;
    const int zone = column + 3 * row;
    if (zone == 4)
        return -1;
    return zone > 4 ? zone - 1 : zone;
}

LPCWSTR BorderZoneCursor(int zone)
{
    return zone >= 0 && zone < 8 ? kZoneCursors[zone] : IDC_ARROW;
}

UINT BorderZoneSizeCommand(int zone)
{
    return zone >= 0 && zone < 8 ? kZoneCommands[zone] : 0;
}
