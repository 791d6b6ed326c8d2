#pragma once
// The fixed table of the commands a user can see and bind, in the order of
// the shortcut lists.
#include <windows.h>

namespace OvMMPlayer {

struct CommandCatalogRow {
    DWORD defaultKey;     // key code; 0 = no default key
    int command;          // command identifier
    const wchar_t* name;  // family prefix and description joined by "_"
    const wchar_t* path;  // display text under "//contextmenu/general/"
};

class CommandCatalog {
public:
    static constexpr int kCount = 218;

    // Number of rows; also the number of sections the user key map file holds.
    static int GetCount();
    // Null when the index is not a row.
    static const CommandCatalogRow* GetRow(int index);
    // Row of a command identifier, -1 when it is none.
    static int FindRow(int command);
    // Whether the command shows in the shortcut lists and menus.
    static bool IsListed(int command);
};

}  // namespace OvMMPlayer
