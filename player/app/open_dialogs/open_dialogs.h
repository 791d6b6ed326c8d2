#pragma once
// The program's open dialogs as the player handler asks for them.
#include "player/playback/handler_neighbours.h"

// The one instance the play view binds at its creation.
OvMMPlayer::OpenDialogsPeer* GetProgramOpenDialogs();
