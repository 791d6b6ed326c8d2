#include "player/dialogs/settings/eq_preset_menu.h"

#include "player/app/play_view.h"
#include "player/settings/director.h"
#include "player/ui/menus/menu_generator.h"
#include "player/ui/menus/menu_item_make.h"

using OvMMPlayer::MakeMenuItem;
using OvMMPlayer::MenuItemKind;
using OvMMPlayer::MenuSeparator;

namespace {

constexpr MenuItemKind kCommand = MenuItemKind::Command;

}  // namespace

bool BuildEqualizerPresetMenu(HMENU menu, OvMMPlayer::Option::Director* director)
{
    if (!menu || !director)
        return false;
    // Save stands before rename.
    const OvMMPlayer::MenuItemDesc items[] = {
        MakeMenuItem(kCommand, 0x4001, L"//contextmenu/general/audio/equalizer/preset/import"),
        MakeMenuItem(kCommand, 0x4002, L"//contextmenu/general/audio/equalizer/preset/export"),
        MenuSeparator(),
        MakeMenuItem(kCommand, 0x4003, L"//contextmenu/general/audio/equalizer/preset/add"),
        MakeMenuItem(kCommand, 0x4005, L"//contextmenu/general/audio/equalizer/preset/save"),
        MakeMenuItem(kCommand, 0x4004, L"//contextmenu/general/audio/equalizer/preset/rename"),
        MakeMenuItem(kCommand, 0x4006, L"//contextmenu/general/audio/equalizer/preset/del"),
        MenuSeparator(),
        MakeMenuItem(kCommand, 0x4007, L"//contextmenu/general/audio/equalizer/preset/restore"),
        MakeMenuItem(MenuItemKind::End, 0),
    };
    OvMMPlayer::MenuGenerator generator(director);
    return generator.AppendItemsTo(menu, items);
}

bool BuildEqualizerPresetMenu(HMENU menu, CPlayView* view)
{
    return view && BuildEqualizerPresetMenu(menu, view->GetDirector());
}
