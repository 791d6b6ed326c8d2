// Creates the Direct3D 9 presenters by class identifier.
#pragma once

#include <windows.h>

#include "player/subtitles/subtitle_interfaces.h"

// {B72EBDD4-831D-440F-A656-B48F5486CD82}
extern const CLSID CLSID_OutsideRendererPresenter;

// E_POINTER for a null output; E_FAIL for an identifier of no presenter here;
// the construction's failure code (and no object) when it fails.
HRESULT CreateD3D9AllocatorPresenter(REFCLSID clsid, HWND window, ISubtitlePresenter** out);
