// Stand-ins for the overlay's content until it exists: redirectors that
// bring the widget framework up on the game's device at the first frame and
// then make the player window, and a player window that is an empty widget
// window with default settings (toggle key F10) following the play state.
#pragma once

#include "overlay/overlay_content.h"

OverlayContent StandInOverlayContent();
