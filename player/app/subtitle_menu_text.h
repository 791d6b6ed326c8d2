#pragma once
// The subtitle menu as the overlay lists it: one line per item, separators
// as "$$separator$$", captions with "|selected" when checked and "|"
// otherwise, XML-escaped (the text goes into an attribute).
#include <windows.h>

#include <string>

std::wstring SubtitleMenuText(HMENU menu);
