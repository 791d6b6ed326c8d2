#pragma once
// Pictures in other formats than BMP for the tests: encoded by GDI+, or a GIF made by hand.
#include <windows.h>

#include <functional>
#include <string>

namespace UiTest {

// mime: "image/jpeg", "image/gif", "image/png"; empty when it cannot be encoded.
std::string EncodedPicture(int width, int height, const std::function<COLORREF(int x, int y)>& pixel,
                           const wchar_t* mime);

// A GIF whose LZW codes are all 8 bits wide (a clear code every 100 pixels
// keeps the table from growing): index 0 red, 1 blue; the transparent index,
// when not negative, is declared.
std::string PlainGif(int width, int height, const std::function<int(int x, int y)>& index, int transparent = -1);

}  // namespace UiTest
