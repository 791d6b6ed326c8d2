// The small VMR-7 surface allocator used where the system's default
// allocator-presenter is missing: one off-screen surface of the VMR's format
// on the given DirectDraw object.
#pragma once

#ifndef DIRECT3D_VERSION
#define DIRECT3D_VERSION 0x0700
#endif
#include <ddraw.h>

#include <strmif.h>

// Creates the system's CLSID_AllocPresenter, or ours on ddraw when it is not
// registered (Wine has none). *allocator carries one reference.
HRESULT CreateVmr7SurfaceAllocator(IDirectDraw7* ddraw, IVMRSurfaceAllocator** allocator);
