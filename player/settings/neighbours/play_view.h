#pragma once
// The play view the option model and its neighbours' tests see is the
// program's own.
#include "player/app/play_view.h"
