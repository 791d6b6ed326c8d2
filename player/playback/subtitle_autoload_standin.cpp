// Stand-in until the subtitle loading at open lands: nothing is loaded, so
// the view opens media without subtitles. Goes with that change.
#include "player/playback/player_handler.h"

namespace OvMMPlayer {

bool PlayerHandler::AutoLoadSubtitle(const std::wstring&)
{
    return false;
}

}  // namespace OvMMPlayer
