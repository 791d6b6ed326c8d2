// Aspect rectangles for video layout and thumbnails, and window helpers for
// maximising, restoring and measuring frames.
#pragma once

#include <windows.h>

// Fits (or, with crop, covers) the source with the ratio x:y; all zero when
// either ratio term is 0. Meant for rectangles at the origin.
RECT CalcAspectRect(const RECT& source, SIZE ratio, bool crop);

// Maximises through the window placement; with fillWorkArea the window then
// covers exactly its monitor's work area.
bool MaximizeWindow(HWND window, bool fillWorkArea);
void RestoreWindow(HWND window);
// Left, top, right and bottom widths of the frame around the client area.
RECT GetWindowFrameMargins(HWND window);
