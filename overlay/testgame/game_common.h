// What the test game's two device paths share.
#pragma once

#include <windows.h>

void Record(const char* format, ...);
bool Hooked(void* function);
// Dispatches the waiting messages (translating them unless told not to);
// false once the game was told to quit.
bool PumpMessages();
// The Direct3D 8 path: a device on the window, presented every frame.
int RunD3D8(HWND window);
