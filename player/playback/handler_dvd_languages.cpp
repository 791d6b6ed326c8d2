// The DVD default languages of the Play page: each picks the disc's menu,
// audio or sub-picture stream of the configured locale.
#include "player/playback/player_handler.h"

#include "player/playback/dvd_player.h"
#include "player/playback/player_neighbours.h"

namespace OvMMPlayer {

namespace {

// Looks for the configured locale among the languages the current disc offers and selects the
// first exact match through the DVD control. The three Apply methods take one path:
// CurrentDvdControl gives the control, a query on it gives IDvdInfo2, and LocaleOf turns the
// option value into an LCID. Each returns 1 on every path, so the result does not tell whether
// anything was selected.
constexpr DWORD kCommandFlags = DVD_CMD_FLAG_Flush | DVD_CMD_FLAG_Block;
constexpr ULONG kMaxMenuLanguages = 512;

LCID LocaleOf(Option::Value* value)
{
    // Zero stands for the system's default locale; any other number is taken as an LCID unchanged.
    const int number = Player::ValueNumber(value);
    return number == 0 ? ::GetSystemDefaultLCID() : static_cast<LCID>(number);
}

}  // namespace

IDvdControl2* PlayerHandler::CurrentDvdControl() const
{
    Player::DVDPlayer* disc = Player::DvdOf(CurrentPlayer());
    return disc ? disc->GetDvdControl() : nullptr;
}

int PlayerHandler::ApplyDvdMenuLanguage(Option::Value* value)
{
    IDvdControl2* control = CurrentDvdControl();
    CComQIPtr<IDvdInfo2, &IID_IDvdInfo2> info(control);
    // A null control leaves info null too, so this test covers a missing disc as well as a failed
    // query, and control is used only after it.
    if (!info)
        return 1;
    const LCID locale = LocaleOf(value);
    LCID languages[kMaxMenuLanguages] = {};
    ULONG count = 0;
    if (FAILED(info->GetMenuLanguages(languages, kMaxMenuLanguages, &count)))
        return 1;
    // The second bound keeps the index inside the array even if the reported count is above 512.
    for (ULONG i = 0; i < count && i < kMaxMenuLanguages; ++i)
        if (languages[i] == locale) {
            control->SelectDefaultMenuLanguage(locale);
            break;
        }
    return 1;
}

int PlayerHandler::ApplyDvdAudioLanguage(Option::Value* value)
{
    IDvdControl2* control = CurrentDvdControl();
    CComQIPtr<IDvdInfo2, &IID_IDvdInfo2> info(control);
    ULONG count = 0, current = 0;
    if (!info || FAILED(info->GetCurrentAudio(&count, &current)))
        return 1;
    const LCID locale = LocaleOf(value);
    for (ULONG i = 0; i < count; ++i) {
        LCID language = 0;
        // A stream whose language cannot be read is skipped and the search goes on. Whole LCIDs
        // are compared, so 2057 (British English) does not match 1033 (US English).
        if (SUCCEEDED(info->GetAudioLanguage(i, &language)) && language == locale) {
            control->SelectAudioStream(i, kCommandFlags, nullptr);
            break;
        }
    }
    return 1;
}

int PlayerHandler::ApplyDvdSubtitleLanguage(Option::Value* value)
{
    IDvdControl2* control = CurrentDvdControl();
    CComQIPtr<IDvdInfo2, &IID_IDvdInfo2> info(control);
    ULONG count = 0, current = 0;
    BOOL disabled = FALSE;
    // The current stream and the disabled flag come along with the count; only the count is used.
    if (!info || FAILED(info->GetCurrentSubpicture(&count, &current, &disabled)))
        return 1;
    const LCID locale = LocaleOf(value);
    for (ULONG i = 0; i < count; ++i) {
        LCID language = 0;
        if (SUCCEEDED(info->GetSubpictureLanguage(i, &language)) && language == locale) {
            control->SelectSubpictureStream(i, kCommandFlags, nullptr);
            break;
        }
    }
    return 1;
}

}  // namespace OvMMPlayer
