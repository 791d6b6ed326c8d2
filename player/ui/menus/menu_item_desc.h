#pragma once
// One item of a popup menu as data: lists of these records, closed by a
// record of kind End, describe every menu of the player by a menu
// identifier 256..688.
#include "player/commands/menu_item_ids.h"

namespace OvMMPlayer {

enum class MenuItemKind : int {
    End = 0,
    Submenu = 1,       // created empty, filled when it is about to open
    BuiltSubmenu = 2,  // filled at once
    Command = 3,
    OptionRadio = 4,
    CheckItem = 5,  // caption and state chosen by the identifier's range
    CodeRadio = 6,
    Separator = 7,
    PositionedSeparator = 10,  // inserted at the DVD insertion position
};

struct MenuItemDesc {
    MenuItemKind kind;
    int id;               // command of kinds 3..6, menu of kinds 1..2, else 0
    const wchar_t* key;   // full language path of the caption; null when code gives it
    int page;             // bound option page, -1 none
    int value;            // bound value of that page, -1 none
    int match;            // kind 4: the value that checks it; built lists: group or owning menu
};

// Records before the end record; 0 for no list.
int CountMenuItems(const MenuItemDesc* items);

}  // namespace OvMMPlayer
