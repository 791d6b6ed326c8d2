// The subtitle picture layer of a Direct3D 9 presenter on a (new) device:
// the allocator moved to the device, or made on it, and a new 3-picture queue.
#pragma once

#include <d3d9.h>

#include "player/subtitles/subtitle_interfaces.h"

// current: the presenter's allocator with a reference, or null; the function
// takes over that reference. On success both outputs carry one reference.
HRESULT MakeD3D9SubtitleLayer(IDirect3DDevice9* device, ISubtitleImageAllocator* current, SIZE pictureSize, SIZE aspect,
                              ISubtitleImageAllocator** allocator, ISubtitleImageQueue** queue);
