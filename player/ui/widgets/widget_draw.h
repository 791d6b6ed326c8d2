#pragma once
// Drawing helpers shared by the skin widgets and skin pictures.
#include <windows.h>

#include <functional>

class CUnzipper;

namespace KW::Window::UI {

enum BlitMode { kBlitCopy = 0, kBlitStretch = 1, kBlitKeyed = 2 };

// Mode 0 copies the destination size from the source position, mode 1
// stretches, mode 2 keys the colour out when the sizes match and stretches
// without keying otherwise. False for an empty destination or a bitmap that
// cannot be selected.
bool BlitBitmap(HDC dc, const RECT& destination, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                HBITMAP bitmap, int mode, COLORREF transparent);
bool DrawBitmapTransparent(HDC dc, const RECT& destination, HBITMAP bitmap, int mode, COLORREF transparent);

// Draws into an off-screen picture of the rectangle's size, then copies it
// to the target (a client device context of the host when null) at the
// rectangle's corner with the key colour left out.
void PaintKeyedOffscreen(HWND host, HDC dc, const RECT& rect, COLORREF key,
                         const std::function<void(HDC memory, int width, int height)>& draw);

// Cuts an image strip into count frames of equal width (the remaining
// columns are unused); false, loading nothing, when a target holds a bitmap.
bool SplitImageStrip(HBITMAP* bitmaps, int count, const wchar_t* path, COLORREF colour, CUnzipper* archive);

}  // namespace KW::Window::UI

SIZE BitmapSize(HBITMAP bitmap);
// A bitmap in the screen's 32-bit format (contents undefined), null on failure.
// Wine checks the display set-up, three server round trips, whenever a
// screen-compatible bitmap is created or selected or taken by TransparentBlt;
// a DIB section of the same format draws alike and costs none of them. The
// widgets' blits between such bitmaps go straight to the pixels.
HBITMAP CreateScreenBitmap(int width, int height);
// The system's icon-title font, owned by the caller; null when it cannot be read.
HFONT CreateIconTitleFont();
