// The overlay's unhandled-exception filter: a fault inside the library ends
// the process silently; any other fault goes to the filter that was there
// before, so the host keeps its own crash handling.
#pragma once

#include <windows.h>

void InstallOverlayExceptionFilter();
// Puts the earlier filter back, but only while the overlay's is still current.
void RestoreOverlayExceptionFilter();
LONG WINAPI OverlayExceptionFilter(EXCEPTION_POINTERS* pointers);
bool IsAddressInModule(const void* address, HMODULE base);
