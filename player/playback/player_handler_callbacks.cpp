#include "player/playback/player_handler.h"

namespace OvMMPlayer {

// Callbacks whose work belongs to the seeking options (not built here); each
// answers 1: the value was taken.
#define VAZ_ACCEPTING_CALLBACK(name)                                                                                   \
    int PlayerHandler::name(Option::Value*)                                                                            \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }

VAZ_ACCEPTING_CALLBACK(ApplyMoveKeyFrameUnit)

#undef VAZ_ACCEPTING_CALLBACK

}  // namespace OvMMPlayer
