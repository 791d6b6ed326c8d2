// What the library binds at start-up for its parts: the two redirectors, the
// in-game player window, the DirectInput input path and the hook client's
// paths.
#pragma once

#include "overlay/client/overlay_neighbours.h"

OverlayNeighbours XeloOverlayNeighbours();
