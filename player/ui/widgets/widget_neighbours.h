#pragma once
// What the skin widgets take from the rest of the player, each through one
// registration point that the program binds at start-up. Unbound: tooltips
// are shown and commands have no key text.
#include <string>

class CWnd;

namespace KW::Window::UI {

// Reads the General page's "ShowTooltip" value; false when the option
// director, the page or the value is missing.
using TooltipOptionReader = bool (*)(bool* on);
void SetTooltipOptionReader(TooltipOptionReader reader);
bool TooltipsShown();

// The display text of a command's keys in the play view's main key map;
// empty for an unknown command.
using CommandKeysText = std::wstring (*)(const wchar_t* command);
void SetCommandKeysText(CommandKeysText source);
std::wstring KeysTextOfCommand(const wchar_t* command);

// Implemented by the section windows: the window name of the skin document
// that made the section ("main", "control_pannel", "play_list", ...).
class SkinWindowNamed {
public:
    virtual ~SkinWindowNamed() = default;
    virtual std::wstring GetSkinWindowName() const = 0;
};

}  // namespace KW::Window::UI
