#include "player/settings/pages/page_set_osd.h"

#include <cwchar>

#include "player/playback/player_handler.h"
#include "player/settings/pages/table_rows.h"

namespace OvMMPlayer::Option {

namespace {

const wchar_t kMalgunGothic[] = L"\uB9D1\uC740 \uACE0\uB515";
const wchar_t kDotum[] = L"\uB3CB\uC6C0";

}  // namespace

int CALLBACK PageSetOSD::OnFont(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM self)
{
    reinterpret_cast<PageSetOSD*>(self)->m_fontFound = true;
    return 0;  // the first font is enough
}

bool PageSetOSD::IsFaceInstalled(HDC dc, const wchar_t* face)
{
    LOGFONTW font = {};
    font.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    m_fontFound = false;
    EnumFontFamiliesExW(dc, &font, OnFont, reinterpret_cast<LPARAM>(this), 0);
    return m_fontFound;
}

const wchar_t* PageSetOSD::FindDefaultFont()
{
    HDC dc = GetDC(nullptr);
    if (!dc)
        return L"Arial";
    const wchar_t* face = L"Arial";
    if (IsFaceInstalled(dc, kMalgunGothic))
        face = kMalgunGothic;
    else if (IsFaceInstalled(dc, kDotum))
        face = kDotum;
    ReleaseDC(nullptr, dc);
    return face;
}

void PageSetOSD::FillValueTable()
{
    FillRows(
        m_rows,
        {
            ValueRow(kTypeBool, L"AutoSize", 0, 37128, &PlayerHandler::ApplyOsdAutoSize, kPhaseGraphReady),
            ValueRow(kTypeColor, L"TextColor", 0xFFCCCC, 37125, &PlayerHandler::ApplyOsdTextColor, kPhaseGraphReady),
            ValueRow(kTypeColor, L"OutlineColor", 0, 37127, &PlayerHandler::ApplyOsdOutlineColor, kPhaseGraphReady),
            ValueRow(kTypeBool, L"Bold", 0, 0, &PlayerHandler::ApplyOsdBold, kPhaseGraphReady),
            ValueRow(kTypeBool, L"Italic", 0, 0, &PlayerHandler::ApplyOsdItalic, kPhaseGraphReady),
            ValueRow(kTypeBool, L"Underline", 0, 0, &PlayerHandler::ApplyOsdUnderline, kPhaseGraphReady),
            ValueRow(kTypeBool, L"Strike", 0, 0, &PlayerHandler::ApplyOsdStrike, kPhaseGraphReady),
            ValueRow(kTypeInt, L"Size", 25, 37123, &PlayerHandler::ApplyOsdSize, kPhaseGraphReady),
            TextRow(L"Font", FindDefaultFont(), 37122, &PlayerHandler::ApplyOsdFont, kPhaseGraphReady),
        });
}

void PageSetOSD::FillControlTable()
{
    FillRows(m_controls, {
                             ControlRow(kCtrlPage, L""),
                             ControlRow(kCtrlGroupBox, L"setosd"),
                             ControlRow(kCtrlButton, nullptr),
                             ControlRow(kCtrlSpin, nullptr),
                             ControlRow(kCtrlText, L"setosd/color"),
                             ControlRow(kCtrlColor, nullptr),
                             ControlRow(kCtrlText, L"setosd/color_outline"),
                             ControlRow(kCtrlColor, nullptr),
                             ControlRow(kCtrlCheck, L"setosd/autosize"),
                             ControlRow(kCtrlButton, L"//common/ok"),
                             ControlRow(kCtrlButton, L"//common/cancel"),
                         });
}

}  // namespace OvMMPlayer::Option
