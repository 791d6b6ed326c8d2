// The program: its one application object, run by the class library's entry.
#include "player/app/ov_player_app.h"

COvPlayerApp theApp;
