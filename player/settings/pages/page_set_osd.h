#pragma once
// Look of the on-screen display: font, size, colours and style flags.
#include "player/settings/page.h"

namespace OvMMPlayer::Option {

class PageSetOSD : public PageTables<Page, 9, 37120, 37131> {
public:
    PageSetOSD(Director* director, PageHandler* handler) : PageTables(L"SetOSD", director, handler) {}

    enum : int { kAutoSize, kTextColor, kOutlineColor, kBold, kItalic, kUnderline, kStrike, kSize, kFont };

    // The first installed of the two Korean faces, else "Arial".
    const wchar_t* FindDefaultFont();

protected:
    void FillValueTable() override;
    void FillControlTable() override;

private:
    bool IsFaceInstalled(HDC dc, const wchar_t* face);
    static int CALLBACK OnFont(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM self);

    bool m_fontFound = false;
};

}  // namespace OvMMPlayer::Option
