#pragma once
// The equaliser preset menu of the Audio page's "Preset" button and of the
// main window's control box: import, export, add, save, rename, delete and
// restore. The commands go to the play view.
#include <windows.h>

class CPlayView;

namespace OvMMPlayer::Option {
class Director;
}

// Appends the items to an empty popup; false without a view or items.
bool BuildEqualizerPresetMenu(HMENU menu, CPlayView* view);
// The same over the option tree the play view's commands run in.
bool BuildEqualizerPresetMenu(HMENU menu, OvMMPlayer::Option::Director* director);
