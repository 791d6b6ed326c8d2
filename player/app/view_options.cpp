/*
 * Looks the value up afresh at each call, so a changed option or a tree built later shows at the
 * next read.
 */
#include "player/app/view_options.h"

#include "player/playback/player_neighbours.h"
#include "player/settings/director.h"
#include "player/settings/values.h"

bool OptionOn(int page, int value)
{
    auto* flag = dynamic_cast<OvMMPlayer::Option::ValueBool*>(OvMMPlayer::Option::GetOptionValue(page, value));
    return flag && flag->Get();
}

int OptionNumber(int page, int value, int fallback)
{
    int number = fallback;
    return OvMMPlayer::Player::ReadOptionNumber(page, value, &number) ? number : fallback;
}
