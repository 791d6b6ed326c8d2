#pragma once
// Pictures in other formats than BMP, encoded by GDI+ for the tests.
#include <windows.h>

#include <functional>
#include <string>

namespace UiTest {

// mime: "image/jpeg", "image/gif", "image/png"; empty when it cannot be encoded.
std::string EncodedPicture(int width, int height, const std::function<COLORREF(int x, int y)>& pixel,
                           const wchar_t* mime);

}  // namespace UiTest
