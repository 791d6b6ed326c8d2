// The toolkit's millisecond clock (GetTickCount), for the message line, the
// caption blink and the menu fade; tests set their own.
#pragma once

#include <windows.h>

DWORD D3DTickCount();
// Null puts GetTickCount back.
void SetD3DTickSource(DWORD (*source)());
