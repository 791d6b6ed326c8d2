/*
 * Builds the play position text from the player's seconds, with zero in place of a missing player
 * or a negative position.
 */
#include "player/playback/handler_view.h"

#include "framework/ui/time_text.h"
#include "player/playback/player.h"

namespace OvMMPlayer {

CString PlayPositionText(Player::Player* player, bool withPercent)
{
    const double position = player ? player->GetPosition() : 0;
    CString text;
    FormatHms(text, position > 0 ? static_cast<int>(position) : 0);
    if (!withPercent)
        return text;
    const double duration = player ? player->GetDuration() : 0;
    CString percent;
    // 30 of 120 seconds gives " / 25.0%"; an unknown duration gives 0.0 instead of a division by
    // zero.
    percent.Format(L" / %.1f%%", duration > 0 ? position * 100.0 / duration : 0.0);
    return text + percent;
}

}  // namespace OvMMPlayer
