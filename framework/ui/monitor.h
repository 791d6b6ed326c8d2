// Monitor areas of windows, pulling rectangles onto their monitor, window
// regions cut from skin bitmaps and the colour texts of skin files.
#pragma once

#include <windows.h>

enum MonitorFitFlags : unsigned {
    kMonitorWorkArea = 0x1,  // without the taskbar; else the whole monitor
    kMonitorCenter = 0x2,    // FitRectToMonitor only
};

bool GetMonitorRect(HWND window, RECT* rect, unsigned flags);
// margins: the parts of the rectangle that do not scale (null for none).
bool FitRectToMonitor(RECT* rect, unsigned flags, const SIZE* margins = nullptr);
bool FitWindowToMonitor(HWND window, unsigned flags);

// The rules of FitRectToMonitor on a known area.
void FitRectToArea(RECT* rect, const RECT& area, unsigned flags, const SIZE* margins);

// A region of the bitmap's pixels that differ from the transparent colour;
// owned by the caller, empty when the bitmap cannot be read.
HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF transparent);

// "#RRGGBB" to a COLORREF; any length other than six digits gives black.
COLORREF ParseHtmlColor(const wchar_t* text);
