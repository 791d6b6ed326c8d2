#pragma once
// The in-game overlay's server is not part of the program yet: this one
// place answers for it that it does not run and has no server.
bool IsOverlayServerRunning();
