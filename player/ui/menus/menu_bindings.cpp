/*
 * Hands two menu-building callbacks to the layers that ask for menus; both make a generator for
 * the one call and append to the caller's popup, one with the global option director, the other
 * with the director passed in.
 */
#include "player/ui/menus/menu_bindings.h"

#include "framework/system/current_objects.h"
#include "player/commands/command_bindings.h"
#include "player/commands/command_handler.h"
#include "player/playback/dvd_player.h"
#include "player/ui/menus/menu_generator.h"

namespace {

bool AppendDvdColumn(HMENU popup)
{
    OvMMPlayer::MenuGenerator generator(GetOptionDirector());
    return generator.AppendDvdMenuTo(popup, OvMMPlayer::MenuId::kDvd);
}

bool FillMenu(OvMMPlayer::Option::Director* director, HMENU popup, int menu)
{
    OvMMPlayer::MenuGenerator generator(director);
    return generator.AppendMenuTo(popup, menu);
}

}  // namespace

void BindMenuGenerator()
{
    OvMMPlayer::Player::SetDvdMenuAppender(AppendDvdColumn);
    OvMMPlayer::GetCommandBindings().menuBuilder = FillMenu;
}
