#include "player/settings/pages/default_font.h"

#include <windows.h>

#include <string>

namespace OvMMPlayer::Option {

namespace {

int CALLBACK Found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool IsInstalled(HDC dc, const wchar_t* face)
{
    LOGFONTW font = {};
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExW(dc, &font, Found, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace

const wchar_t* DefaultFaceName()
{
    static const std::wstring face = [] {
        HDC dc = GetDC(nullptr);
        std::wstring chosen = L"Arial";
        for (const wchar_t* candidate : {L"\uB9D1\uC740 \uACE0\uB515", L"\uB3CB\uC6C0"}) {
            if (dc && IsInstalled(dc, candidate)) {
                chosen = candidate;
                break;
            }
        }
        if (dc)
            ReleaseDC(nullptr, dc);
        return chosen;
    }();
    return face.c_str();
}

}  // namespace OvMMPlayer::Option
