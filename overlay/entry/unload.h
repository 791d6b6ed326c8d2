// Unloading the overlay from a game: started by the FreeLibrary detour, run
// by a thread of its own that stops the client, waits for every detour call
// in progress to return, and frees the library without returning into it.
#pragma once

#include <windows.h>

void BeginOverlayUnload(HMODULE module);
