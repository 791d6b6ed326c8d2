#include "player/settings/neighbours/command_handler.h"

namespace OvMMPlayer {

void CommandHandler::ShowCommandOSD(int) {}

}  // namespace OvMMPlayer
