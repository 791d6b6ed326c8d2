// HTML colour names of SAMI files, as 0x00RRGGBB.
#pragma once

#include <windows.h>

// keyword: already lower-case. False when the map does not hold it.
bool FindColourKeyword(const wchar_t* keyword, DWORD* colour);
