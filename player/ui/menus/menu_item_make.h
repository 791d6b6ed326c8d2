#pragma once
// A record built at run time: no binding unless given.
#include "player/ui/menus/menu_item_desc.h"

namespace OvMMPlayer {

inline MenuItemDesc MakeMenuItem(MenuItemKind kind, int id, const wchar_t* key = nullptr, int match = 0)
{
    return {kind, id, key, -1, -1, match};
}

inline MenuItemDesc MenuSeparator()
{
    return MakeMenuItem(MenuItemKind::Separator, 0);
}

}  // namespace OvMMPlayer
