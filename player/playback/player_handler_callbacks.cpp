#include "player/playback/player_handler.h"

namespace OvMMPlayer {

// Callbacks whose work belongs to the DVD player and the seeking options
// (not built here); each answers 1: the value was taken.
#define VAZ_ACCEPTING_CALLBACK(name)                                                                                   \
    int PlayerHandler::name(Option::Value*)                                                                            \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }

VAZ_ACCEPTING_CALLBACK(ApplyDvdMenuLanguage)
VAZ_ACCEPTING_CALLBACK(ApplyDvdAudioLanguage)
VAZ_ACCEPTING_CALLBACK(ApplyDvdSubtitleLanguage)
VAZ_ACCEPTING_CALLBACK(ApplyMoveKeyFrameUnit)

#undef VAZ_ACCEPTING_CALLBACK

}  // namespace OvMMPlayer
