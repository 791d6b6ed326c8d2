// The handlers of the pan-and-scan commands (0x2201 to 0x2211, steps of
// 2 percent) and of the window commands (0x1002 to 0x100A, 0x1901), for the
// command table to call by identifier.
#pragma once

namespace OvMMPlayer {

class PlayerHandler;

// False when the identifier is none of these commands.
bool ExecuteViewCommand(PlayerHandler& handler, int commandId);

}  // namespace OvMMPlayer
