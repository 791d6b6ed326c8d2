// Durations and clock times as texts for menus, the OSD and dialogs.
#pragma once

#include "platform/mfc/afxstr.h"

// Day, hour and minute texts are written only for non-zero counts (the
// caller passes empty texts); the seconds text always. Always true.
bool SplitDurationTexts(int seconds, CString& day, CString& hour, CString& minute, CString& second);
// "01min 05sec" style, with the language's unit words. Always true.
bool FormatDuration(int seconds, CString& text);
// "HH:MM:SS" with an unbounded hour field; false (text kept) when negative.
bool FormatHms(CString& text, int seconds);
