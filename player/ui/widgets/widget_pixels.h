#pragma once
// Blits between 32-bit DIB sections done on their pixels. Under Wine each
// context made for a blit asks the display set-up and each TransparentBlt
// makes two more contexts and two bitmaps: a skin's hundreds of widgets paid
// that at every load and layout. Only bitmaps made here are read or written
// (Wine does not tell a top-down DIB section from a bottom-up one). Each call
// returns false, drawing nothing, where GDI must do the work: another bitmap,
// a mapped or clipped context, or a source rectangle outside its bitmap.
#include <windows.h>

namespace KW::Window::UI {

// A bottom-up 32-bit DIB section (contents undefined), marked as made here.
HBITMAP CreatePixelBitmap(int width, int height);

// The from rectangle of source onto target at (x, y), cut to the target.
// Without a key as BitBlt SRCCOPY copies; with one as TransparentBlt does
// under Wine: pixels equal to the key are left out and every pixel of the
// rectangle loses its alpha byte.
bool CopyPixels(HBITMAP target, int x, int y, HBITMAP source, const RECT& from, const COLORREF* key);
// The same onto the bitmap selected in a memory context.
bool CopyPixelsToContext(HDC target, int x, int y, HBITMAP source, const RECT& from, const COLORREF* key);

}  // namespace KW::Window::UI
