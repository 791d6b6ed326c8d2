#pragma once
// One item of a popup menu as data: lists of these records, closed by a
// record of kind End, describe every menu of the player by a menu
// identifier 256..688.
namespace OvMMPlayer {

enum class MenuItemKind : int {
    End = 0,
    Submenu = 1,       // created empty, filled when it is about to open
    BuiltSubmenu = 2,  // filled at once
    Command = 3,
    OptionRadio = 4,
    CheckItem = 5,  // caption and state chosen by the identifier's range
    CodeRadio = 6,
    Separator = 7,
    PositionedSeparator = 10,  // inserted at the DVD insertion position
};

struct MenuItemDesc {
    MenuItemKind kind;
    int id;               // command of kinds 3..6, menu of kinds 1..2, else 0
    const wchar_t* key;   // full language path of the caption; null when code gives it
    int page;             // bound option page, -1 none
    int value;            // bound value of that page, -1 none
    int match;            // kind 4: the value that checks it; built lists: group or owning menu
};

namespace MenuId {
inline constexpr int kFirst = 256;
inline constexpr int kLast = 688;
inline constexpr int kMain = 256;
inline constexpr int kOpen = 257;
inline constexpr int kOpenMode = 258;
inline constexpr int kSkins = 259;
inline constexpr int kFullScreenModes = 260;
inline constexpr int kAudioStreams = 273;
inline constexpr int kEqualizer = 277;
inline constexpr int kSubtitleLanguages = 282;
inline constexpr int kFilterSettings = 284;
inline constexpr int kBookmarks = 289;
inline constexpr int kHistory = 291;
inline constexpr int kAudioDevices = 292;
inline constexpr int kDvd = 296;
inline constexpr int kDvdTitles = 297;
inline constexpr int kFirstDvdTitle = 298;
inline constexpr int kLastDvdTitle = 426;
inline constexpr int kDvdSubpictures = 427;
inline constexpr int kDvdAudio = 428;
inline constexpr int kMonitors = 429;
inline constexpr int kOutputPresets = 430;
inline constexpr int kFirstBookmarkFile = 432;
inline constexpr int kLastBookmarkFile = 687;
inline constexpr int kChapters = 688;
}  // namespace MenuId

// Records before the end record; 0 for no list.
int CountMenuItems(const MenuItemDesc* items);

}  // namespace OvMMPlayer
