#pragma once
// The fixed table of the commands a user can see and bind, in the order of
// the shortcut lists; the menu commands and the further default keys that
// are not rows of it.
#include <windows.h>

#include <string>

namespace OvMMPlayer {

struct CommandCatalogRow {
    DWORD defaultKey;     // key code; 0 = no default key
    int command;          // command identifier
    const wchar_t* name;  // family prefix and description joined by "_"
    const wchar_t* path;  // display text under "//contextmenu/general/"
};

// A default key that is not a catalogue row's.
struct DefaultKey {
    DWORD key;
    int command;
};

class CommandCatalog {
public:
    static constexpr int kCount = 218;
    static constexpr int kMenuCommandCount = 31;
    static constexpr int kExtraKeyCount = 23;

    // Number of rows; also the number of sections the user key map file holds.
    static int GetCount();
    static const CommandCatalogRow* GetTable();
    // Null when the index is not a row.
    static const CommandCatalogRow* GetRow(int index);
    // Row of a command identifier, -1 when it is none.
    static int FindRow(int command);
    // Whether the command shows in the shortcut lists and menus.
    static bool IsListed(int command);
    // List position among the listed rows, -1 for an unlisted command or none.
    static int IndexOfCommand(int command);
    // Command at a list position, -1 out of range.
    static int CommandAt(int position);

    // Display names, built from the language document on every call.
    static std::wstring GetRowDisplayName(int position);
    static std::wstring GetDisplayName(int command);

    // Menu identifiers with names (and a key for some), in registration order.
    static const CommandCatalogRow* GetMenuCommands();
    // Further default keys of the main map, in binding order.
    static const DefaultKey* GetExtraKeys();
};

// "<output device text> - <device name>" of command ItemId::kFirstAudioDevice + n.
std::wstring GetAudioDeviceCommandName(int command);

}  // namespace OvMMPlayer
