#pragma once
// Texts of the play position and the checks that keep playback inside the
// play sections: plain functions over the graph's IMediaPosition, so the
// view's timer and the tests share them.
#include <windows.h>
#include <control.h>

#include "platform/mfc/afxstr.h"
#include "player/app/play_sections.h"

namespace OvMMPlayer::Option {
class PageSkip;
}

// "hh:mm:ss/hh:mm:ss" of the position and the stop time.
CString FormatTimeStatus(int position, int stop);
// "hh:mm:ss" of the seconds; "--" below one second.
CString FormatClockPosition(double seconds);
// The clock OSD's template with its fields replaced: %TIME%, %TIME24%,
// %SRCNAME%, %PLAYBACK_CURRENT%, %PLAYBACK_DURATION%, %PLAYBACK_PERCENT%,
// then "%%" as "%".
CString ExpandClockTemplate(const wchar_t* format, const SYSTEMTIME& now, const wchar_t* sourceName, double position,
                            double duration);
// The section start in milliseconds as "hh:mm:ss" (whole seconds).
CString FormatSectionStart(int startMs);

// Back to the section start (in whole seconds) when the position left the
// section; a start or end of 0 is no section.
bool KeepPositionInSection(int startMs, int endMs, IMediaPosition* position);

// The opening, closing and listed skips; true when the position moved.
// reachedEnd is set when the closing skip or a range past the end fired;
// target is the end of the range that matched.
bool CheckSkipSections(const PlaySkipSection& skip, const OvMMPlayer::Option::PageSkip* page,
                       IMediaPosition* position, bool* reachedEnd, int* target);
