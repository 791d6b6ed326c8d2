/*
 * Turns a packed key code into display text by collecting its parts in a fixed order: Ctrl, Alt,
 * Shift, mouse gestures, then the key. KeyCodeToText tests the modifier and gesture bits itself
 * and gives the low 16 bits to KeyName, while Join puts a plus sign between parts. The caller's
 * string is written once, at the end, so a code without a name can leave it as it was.
 */
#include "player/commands/key_codes.h"

#include <cwchar>

namespace OvMMPlayer {

namespace {

struct NamedKey {
    WORD code;
    const wchar_t* name;
};

// KeyName searches this table after its letter, digit, function-key and keypad-digit ranges, so
// those codes need no row here. A code found in neither place, such as 0x2C, has no name.
const NamedKey kNamedKeys[] = {
    {0x05, L"XButton1"},
    {0x06, L"XButton2"},
    {0x08, L"Back"},
    {0x09, L"Tab"},
    {0x0D, L"Enter"},
    {0x13, L"Pause"},
    {0x14, L"Caps"},
    {0x1B, L"Esc"},
    {0x20, L"Space"},
    {0x21, L"PageUp"},
    {0x22, L"PageDown"},
    {0x23, L"End"},
    {0x24, L"Home"},
    {0x25, L"Left"},
    {0x26, L"Up"},
    {0x27, L"Right"},
    {0x28, L"Down"},
    {0x2D, L"Insert"},
    {0x2E, L"Delete"},
    {0x6A, L"Numpad *"},
    {0x6B, L"Numpad +"},
    // The keypad separator and decimal point have no legend of their own.
    {0x6C, L"Numpad Separator"},
    {0x6D, L"Numpad -"},
    {0x6E, L"Numpad ."},
    {0x6F, L"Numpad /"},
    {0xA6, L"Browser Back"},
    {0xA7, L"Browser Forward"},
    {0xA8, L"Browser Refresh"},
    {0xA9, L"Browser Stop"},
    {0xAA, L"Browser Search"},
    {0xAB, L"Browser Favorites"},
    {0xAC, L"Browser Home"},
    {0xAD, L"Volume Mute"},
    {0xAE, L"Volume Down"},
    {0xAF, L"Volume Up"},
    {0xB0, L"Next Track"},
    {0xB1, L"Prev Track"},
    {0xB2, L"Media Stop"},
    {0xB3, L"Play & Pause"},
    {0xB4, L"Launch Mail"},
    {0xB5, L"Launch Media"},
    {0xB6, L"Launch App1"},
    {0xB7, L"Launch App2"},
    {0xBB, L"Plus"},
    {0xBC, L","},
    {0xBD, L"Minus"},
    {0xBE, L"."},
    {0xBF, L"/"},
    {0xDB, L"["},
    {0xDC, L"\xFF3C(\\)"},
    {0xDD, L"]"},
    {0xDE, L"'"},
};

struct Gesture {
    DWORD bit;
    const wchar_t* name;
};

// In the order the text lists them.
const Gesture kGestures[] = {
    {kMouseLeftClick, L"Left Click"},     {kMouseDoubleClick, L"Dbl Click"},   {kMouseRightClick, L"Right Click"},
    {kMouseMiddleClick, L"Middle Click"}, {kMouseWheelDown, L"Wheel down"},    {kMouseWheelUp, L"Wheel up"},
    {kMouseXButton1, L"XButton1 Click"},  {kMouseXButton2, L"XButton2 Click"},
};

// Letters and digits have virtual-key codes equal to their characters, so 0x4F is simply "O". An
// unknown code gives an empty string, which the caller reads as "no key".
std::wstring KeyName(unsigned k)
{
    wchar_t buffer[16] = {};
    if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9'))
        return std::wstring(1, static_cast<wchar_t>(k));
    // 0x70 to 0x87 are F1 to F24: 0x70 - 0x6F is 1 and 0x87 - 0x6F is 24.
    if (k >= 0x70 && k <= 0x87) {
        swprintf(buffer, 16, L"F%u", k - 0x6F);
        return buffer;
    }
    if (k >= 0x60 && k <= 0x69) {
        swprintf(buffer, 16, L"Numpad %u", k - 0x60);
        return buffer;
    }
    for (const NamedKey& key : kNamedKeys)
        if (key.code == k)
            return key.name;
    return {};
}

void Join(std::wstring& joined, const wchar_t* part)
{
    if (!joined.empty())
        joined += L'+';
    joined += part;
}

}  // namespace

bool KeyCodeToText(DWORD code, std::wstring& text, bool force)
{
    std::wstring joined;
    if (code & kKeyCtrl)
        Join(joined, L"Ctrl");
    if (code & kKeyAlt)
        Join(joined, L"Alt");
    if (code & kKeyShift)
        Join(joined, L"Shift");
    // Modifiers do not set this, so 0x08000000 builds "Ctrl" but still counts as unnamed.
    bool named = false;
    if (code & kKeyMouse) {
        // Each gesture bit that is set adds its name, in table order rather than bit order:
        // 0x01030000 gives "Wheel down+Wheel up".
        for (const Gesture& gesture : kGestures) {
            if (code & gesture.bit) {
                Join(joined, gesture.name);
                named = true;
            }
        }
    }
    // The mask strips the gesture and modifier bits, which KeyName would not recognise.
    const std::wstring key = KeyName(code & 0xFFFF);
    if (!key.empty()) {
        Join(joined, key.c_str());
        named = true;
    }
    if (named || force)
        text = joined;
    return !text.empty();
}

}  // namespace OvMMPlayer
