#pragma once
// The 8-pixel sizing zones of a frameless skinned window.
#include <windows.h>

// Zone 0 to 7 (top-left, top, top-right, left, right, bottom-left, bottom,
// bottom-right) of a point in a rectangle with a border of that width; -1
// inside the border or outside the rectangle.
int HitTestWindowBorder(POINT point, const RECT& rect, int border);
// The sizing cursor and the SC_SIZE edge command of a zone.
LPCWSTR BorderZoneCursor(int zone);
UINT BorderZoneSizeCommand(int zone);
