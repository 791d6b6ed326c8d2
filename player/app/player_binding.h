#pragma once
// What the players read of the play view: its screen mode, window, enabled
// subtitle stream, OSD objects, volume and the skin script, plugged in once
// by the application at start-up.
void BindPlayerToView();
