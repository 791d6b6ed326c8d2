#pragma once
// The pure parts of the play view's routing: which border zone a point lies
// in, what the zone sizes, and the DVD menu commands of the command ids.
#include <windows.h>
#include <strmif.h>

#include "framework/ui/border_zones.h"

namespace ovavf {
struct ISubtitleControl;
}

// The DVD menu's own command ids, beside the DVD commands' view messages:
// the previous chapter, and one id a chapter from the first chapter id on
// (the title less one in the high byte above it, the chapter less one in
// the low byte).
inline constexpr int kDvdPrevChapterCommand = 0x6000;
inline constexpr int kDvdFirstChapterCommand = 0x7000;
inline constexpr int kDvdLastChapterCommand = 0xFFFF;

// A command id as a DVD menu command on the navigator (chapters, the
// sub-picture toggle and choice, audio streams, chapter steps and the six
// menus); false when the id is none of them or the navigator answers no
// IDvdInfo2. Call results are not reported. The sub-picture switch also
// shows or hides the subtitle transform's own subtitles.
bool RunDvdMenuCommand(IDvdControl2* control, int id, ovavf::ISubtitleControl* subtitles = nullptr);
