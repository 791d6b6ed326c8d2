// The DirectDraw 7 presenter's factory. Free of d3d.h: the DirectDraw and the
// Direct3D 9 headers cannot share a translation unit.
#pragma once

#include <windows.h>

#include "player/subtitles/subtitle_interfaces.h"

// {495CF191-810D-44C7-92C5-E7D46AE00F44}
extern const CLSID CLSID_VMR7AllocatorPresenter;

// E_POINTER for a null output, E_FAIL for any other identifier, E_OUTOFMEMORY;
// a failed construction is released and its code returned.
HRESULT CreateDDrawAllocatorPresenter(REFCLSID clsid, HWND window, ISubtitlePresenter** out);

// Whether the system's VMR-7 takes an allocator of ours (Wine's answers
// AdviseSurfaceAllocator with E_NOTIMPL).
bool Vmr7TakesAllocators();
