#pragma once
// What the play view does with its option tree: build and load it, reload it
// for a new language document, and store it at exit.
namespace OvMMPlayer {
class PlayerHandler;
}

namespace OvMMPlayer::Option {

class Director;

// Builds the tree and loads it from the settings file in portable mode (the
// filter priority page takes its defaults when that fails) or from the
// registry. False when the tree cannot be built.
bool LoadOptionTree(Director& director, PlayerHandler* handler);
// Pages take their defaults from the language document, so a new document
// means a new tree; texts and controls are then shown again.
bool ReloadOptionTree(Director& director, PlayerHandler* handler);
// The settings file in portable mode, the registry otherwise.
void SaveOptionTree(Director& director);

}  // namespace OvMMPlayer::Option
