// The overlay's content as the library binds it at start-up: the two
// redirectors, the in-game player window and the DirectInput input path.
#pragma once

#include "overlay/client/overlay_content.h"

OverlayContent XeloOverlayContent();
