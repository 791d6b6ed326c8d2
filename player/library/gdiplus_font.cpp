/*
 * Describes the wanted face to GDI in a LOGFONT and builds the GDI+ font from that, trying again
 * without a face name when GDI+ rejects the first result.
 */
#include "player/library/gdiplus_font.h"

#include <cwchar>

namespace OvMMPlayer {

std::unique_ptr<Gdiplus::Font> MakeGdiplusFont(const wchar_t* face, int points, bool bold)
{
    HDC screen = GetDC(nullptr);
    LOGFONTW lf = {};
    // A negative height means character height without internal leading; 12 points at 96 dpi give
    // -16.
    lf.lfHeight = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    // The zeroed structure supplies the terminator after a cut name.
    wcsncpy(lf.lfFaceName, face ? face : L"Arial", LF_FACESIZE - 1);
    auto font = std::make_unique<Gdiplus::Font>(screen, &lf);
    if (font->GetLastStatus() != Gdiplus::Ok) {
        // The mapper's own choice for the size.
        lf.lfFaceName[0] = 0;
        font = std::make_unique<Gdiplus::Font>(screen, &lf);
    }
    ReleaseDC(nullptr, screen);
    return font;
}

}  // namespace OvMMPlayer
