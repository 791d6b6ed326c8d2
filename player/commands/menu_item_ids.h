#pragma once
// The menu identifiers, and the command identifiers of the items that the
// built lists put into the menus: each list's first identifier (its entry 0)
// and its last one. The lists that make the items, the captions and checks
// that read them and the commands that run them share these, so an item is
// always read and run by the range it was made in.
namespace OvMMPlayer {

namespace MenuId {
inline constexpr int kFirst = 256;
inline constexpr int kLast = 688;
inline constexpr int kMain = 256;
inline constexpr int kOpen = 257;
inline constexpr int kOpenMode = 258;
inline constexpr int kSkins = 259;
inline constexpr int kFullScreenModes = 260;
inline constexpr int kScreenRatios = 261;
inline constexpr int kAudioStreams = 273;
inline constexpr int kAudioChannels = 274;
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
// The chapter commands reach one title menu fewer than the menus hold.
inline constexpr int kLastDvdTitleOfChapters = kLastDvdTitle - 1;
inline constexpr int kDvdSubpictures = 427;
inline constexpr int kDvdAudio = 428;
inline constexpr int kMonitors = 429;
inline constexpr int kOutputPresets = 430;
inline constexpr int kFirstBookmarkFile = 432;
inline constexpr int kLastBookmarkFile = 687;
// The last bookmark file menu that is made, and that the mark commands reach.
inline constexpr int kLastMadeBookmarkFile = kLastBookmarkFile - 1;
inline constexpr int kChapters = 688;
}  // namespace MenuId

namespace ItemId {
// Drives: the base plus the drive letter.
inline constexpr int kDriveBase = 32737;
inline constexpr int kFirstDrive = 32802;
inline constexpr int kLastDrive = 32828;
inline constexpr int kFirstSkin = 32829;
inline constexpr int kLastSkin = 32929;
inline constexpr int kFirstCurrentMark = 18441;
inline constexpr int kLastCurrentMark = 18686;
inline constexpr int kFirstAllMark = 20992;
inline constexpr int kLastAllMark = 21247;
inline constexpr int kFirstHistory = 20482;
inline constexpr int kLastHistory = 20735;
inline constexpr int kFirstOutputPreset = 16403;
inline constexpr int kLastOutputPreset = 16432;
inline constexpr int kFirstFilter = 6402;
inline constexpr int kLastFilter = 6433;
// A bookmark file's marks: the mark in the low word, the file's menu in the
// high word once the item is in a menu.
inline constexpr int kFirstFileMark = 0x4900;
inline constexpr int kLastFileMark = 18942;
inline constexpr int kFirstChapter = 0x4A00;
inline constexpr int kLastChapter = 19198;

// The DVD menu's commands, and among them its built lists. A chapter has its
// title's menu in the high word.
inline constexpr int kFirstDvd = 0x3000;
inline constexpr int kLastDvd = 0x31FD;
inline constexpr int kShowDvdSubpictures = 0x3004;
inline constexpr int kFirstDvdChapter = 12339;
inline constexpr int kLastDvdChapter = 12594;
inline constexpr int kFirstDvdSubpicture = 12596;
inline constexpr int kLastDvdSubpicture = 12695;
inline constexpr int kFirstDvdAudio = 12697;
inline constexpr int kLastDvdAudio = 12796;

// Radio items.
inline constexpr int kFirstSelectAll = 7706;
inline constexpr int kLastSelectAll = 7738;
inline constexpr int kFirstLanguage = 7739;
inline constexpr int kLastLanguage = 7771;
inline constexpr int kFirstSubtitleStream = 7772;
inline constexpr int kLastSubtitleStream = 7803;
inline constexpr int kFirstEqualizer = 7185;
inline constexpr int kLastEqualizer = 7284;
inline constexpr int kFirstAudioStream = 7286;
inline constexpr int kLastAudioStream = 7305;
inline constexpr int kAutoAudioDevice = 0x1CB1;
inline constexpr int kFirstAudioDevice = 7346;
inline constexpr int kLastAudioDevice = 7365;
inline constexpr int kCurrentMonitor = 0x2800;
inline constexpr int kFirstMonitor = 10241;
inline constexpr int kLastMonitor = 10270;

// The character sets of the subtitle page's list (its option radios).
inline constexpr int kFirstCharset = 0x8000;
inline constexpr int kLastCharset = 0x8020;

// Where a command range ends elsewhere than its menu list: the stream and
// preset commands take one entry more, the history and all-marks commands
// one fewer.
inline constexpr int kLastSubtitleStreamCommand = kLastSubtitleStream + 1;
inline constexpr int kLastEqualizerCommand = kLastEqualizer + 1;
inline constexpr int kLastAudioStreamCommand = kLastAudioStream + 1;
inline constexpr int kLastHistoryCommand = kLastHistory - 1;
inline constexpr int kLastAllMarkCommand = kLastAllMark - 1;
}  // namespace ItemId

inline bool InRange(int id, int first, int last)
{
    return id >= first && id <= last;
}

}  // namespace OvMMPlayer
