// What the test game's two device paths share.
#pragma once

#include <windows.h>

void Record(const char* format, ...);
bool Hooked(void* function);
// Dispatches the waiting messages (translating them unless told not to);
// false once the game was told to quit.
bool PumpMessages();
// Without "--bench" 3000 frames about 10 ms apart; with it frames as fast as
// they come, their mean time written every window of frames ("frame-us=").
bool KeepPresenting(int frame);
void PaceFrame(int frame);
// The Direct3D 8 path: a device on the window, presented every frame; with
// alsoD3D9 the Direct3D 9 library is loaded too, after version 8.
int RunD3D8(HWND window, bool alsoD3D9);
