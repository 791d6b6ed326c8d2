/*
 * Holds the one set of bindings, created empty on first use.
 */
#include "player/commands/command_bindings.h"

namespace OvMMPlayer {

CommandBindings& GetCommandBindings()
{
    static CommandBindings bindings;
    return bindings;
}

}  // namespace OvMMPlayer
