#pragma once
// What the graph construction reads of the program: the options, the play
// view's window, the current player's key frames and the video presenters,
// plugged in once by the application at start-up (and by tests that build
// graphs through the view).
void BindGraphToPlayer();
