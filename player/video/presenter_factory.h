// Creates the presenters by class identifier.
#pragma once

#include <windows.h>

#include <strmif.h>

#include "player/subtitles/subtitle_interfaces.h"

// {B72EBDD4-831D-440F-A656-B48F5486CD82}
extern const CLSID CLSID_OutsideRendererPresenter;

// E_POINTER for a null output; E_FAIL for an identifier of no presenter here;
// the construction's failure code (and no object) when it fails.
HRESULT CreateD3D9AllocatorPresenter(REFCLSID clsid, HWND window, ISubtitlePresenter** out);

// The DirectDraw factory, then the Direct3D 9 one, then the EVR one, as the
// graph's video renderer descriptors try them.
HRESULT CreateAnyAllocatorPresenter(REFCLSID clsid, HWND window, ISubtitlePresenter** out);

// The presenter of clsid for the window and the renderer filter it drives.
HRESULT CreatePresenterWithRenderer(REFCLSID clsid, HWND window, IUnknown** presenter, IBaseFilter** renderer);

// Plugs CreatePresenterWithRenderer into the graph director.
void RegisterVideoPresenters();
