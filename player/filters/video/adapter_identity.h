// Which display adapter shows the video: vendor, device, driver version and
// a description, read through Direct3D 9. The entry point is a process-wide
// pointer bound from "d3d9.dll" when the program starts; tests swap it.
#pragma once

#include <windows.h>
#include <d3d9.h>

#include <cstdint>
#include <string>

using Direct3DCreate9Fn = IDirect3D9*(WINAPI*)(UINT sdkVersion);

// The shell's binding of Direct3DCreate9 (null when "d3d9.dll" lacks it).
Direct3DCreate9Fn Direct3DCreate9Entry();
// Replaces the binding; returns the one it replaced.
Direct3DCreate9Fn SetDirect3DCreate9Entry(Direct3DCreate9Fn fn);

struct AdapterIdentity {
    UINT vendorId = 0;
    UINT deviceId = 0;
    uint64_t driverVersion = 0;
    std::wstring description;  // the adapter's description and " (vendor id)"
};

// The adapter showing the window (adapter 0 for none or when no adapter's
// monitor matches). Without Direct3D the identity stays empty.
AdapterIdentity IdentifyAdapter(HWND window = nullptr);
