#pragma once
// The pure parts of the play view's routing: which border zone a point lies
// in, what the zone sizes, and the DVD menu commands of the command ids.
#include <windows.h>
#include <strmif.h>

// Zone 0 to 7 (top-left, top, top-right, left, right, bottom-left, bottom,
// bottom-right) of a point in a rectangle with a border of that width; -1
// inside the border or outside the rectangle.
int HitTestWindowBorder(POINT point, const RECT& rect, int border);
// The sizing cursor and the SC_SIZE edge command of a zone.
LPCWSTR BorderZoneCursor(int zone);
UINT BorderZoneSizeCommand(int zone);

namespace ovavf {
struct ISubtitleControl;
}

// A command id as a DVD menu command on the navigator (chapters, the
// sub-picture toggle and choice, audio streams, chapter steps and the six
// menus); false when the id is none of them or the navigator answers no
// IDvdInfo2. Call results are not reported. The sub-picture switch also
// shows or hides the subtitle transform's own subtitles.
bool RunDvdMenuCommand(IDvdControl2* control, int id, ovavf::ISubtitleControl* subtitles = nullptr);
