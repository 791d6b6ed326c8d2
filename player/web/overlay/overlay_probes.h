// Where the Direct3D 8, Direct3D 9 and DirectInput 8 functions the overlay
// redirects lie in their system libraries, measured on real objects in this
// process: each is the function's address minus the library's base, which
// holds in every process that loads the same library file.
#pragma once

#include <windows.h>

#include <cstdint>

struct IDirect3D9;

namespace OvMMPlayer::Web {

using Direct3DCreate9Entry = IDirect3D9*(WINAPI*)(UINT sdkVersion);

// The function's distance from the module's base; false when the function
// lies below the base or farther than 32 bits can say.
bool OffsetFromBase(HMODULE module, const void* function, uint32_t* offset);

// Bound once at start-up from "d3d8.dll"; false when the library or its
// entry point is missing.
bool IsDirect3D8Bound();

// IDirect3DDevice8 Reset, Present, BeginScene, EndScene, Clear.
bool ProbeD3D8Offsets(HWND window, uint32_t device[5]);
// IDirect3D9::CreateDevice, the five device functions and the swap chain's Present.
bool ProbeD3D9Offsets(HWND window, Direct3DCreate9Entry create, uint32_t* createDevice, uint32_t device[5],
                      uint32_t* swapChainPresent);
// GetDeviceState and GetDeviceData of the wide and the narrow mouse device.
bool ProbeDInput8Offsets(HWND window, uint32_t wide[2], uint32_t narrow[2]);

}  // namespace OvMMPlayer::Web
