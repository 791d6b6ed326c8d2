/*
 * Runs KeyCodeToText over two tables of codes. The first holds codes that must yield a given text,
 * and the second holds codes without a name, where the caller's string has to survive unless force
 * is set. Both loops use EXPECT checks, so one bad row does not hide the rows after it.
 */
#include "player/commands/key_codes.h"

#include <gtest/gtest.h>

using OvMMPlayer::KeyCodeToText;

namespace {

TEST(KeyCodeToText, NamesKeysGesturesAndModifiersInOrder)
{
    struct Case {
        DWORD code;
        bool force;
        const wchar_t* text;
    } const cases[] = {
        {0x0800004F, false, L"Ctrl+O"},
        {0x0C000025, false, L"Ctrl+Alt+Left"},
        {0x0400000D, false, L"Alt+Enter"},
        {0x02000008, false, L"Shift+Back"},
        {0x0E000041, false, L"Ctrl+Alt+Shift+A"},
        {0x09010000, false, L"Ctrl+Wheel up"},
        {0x03020000, false, L"Shift+Wheel down"},
        {0x01200000, false, L"Dbl Click"},
        {0x01800000, false, L"Middle Click"},
        {0x01100000, false, L"Left Click"},
        {0x01400000, false, L"Right Click"},
        {0x01040000, false, L"XButton1 Click"},
        {0x01080000, false, L"XButton2 Click"},
        {0x39, false, L"9"},
        {0x30, false, L"0"},
        {0x5A, false, L"Z"},
        {0x70, false, L"F1"},
        {0x87, false, L"F24"},
        {0x60, false, L"Numpad 0"},
        {0x65, false, L"Numpad 5"},
        {0x6B, false, L"Numpad +"},
        {0xB3, false, L"Play & Pause"},
        {0xDC, false, L"\xFF3C(\\)"},
        {0x020000DE, false, L"Shift+'"},
        // Modifiers alone name nothing unless forced.
        {0x08000000, true, L"Ctrl"},
        {0x0A000000, true, L"Ctrl+Shift"},
    };
    for (const Case& c : cases) {
        // A fresh string for each row: a code that is left unnamed then fails both checks instead
        // of passing on the text of the row before.
        std::wstring text;
        // The failing code is printed in hexadecimal, the form used in the table.
        EXPECT_TRUE(KeyCodeToText(c.code, text, c.force)) << std::hex << c.code;
        EXPECT_EQ(text, c.text) << std::hex << c.code;
    }
}

TEST(KeyCodeToText, UnnamedCodesLeaveTheCallersText)
{
    struct Case {
        DWORD code;
        bool force;
        // What the string holds before the call and what it must hold afterwards. The result
        // follows from the second: it is true exactly when that text is not empty, even if the
        // call wrote nothing.
        const wchar_t* before;
        const wchar_t* after;
        bool result;
    } const cases[] = {
        {0x2C, false, L"", L"", false},          // Print Screen has no name
        {0x2C, false, L"kept", L"kept", true},   // the text passed in stays
        {0x08000000, false, L"", L"", false},    // Ctrl with no key
        {0x00100000, false, L"", L"", false},    // a gesture bit without the mouse flag
        {0x00100000, true, L"x", L"", false},    // forced: the (empty) parts replace it
        {0x10, false, L"", L"", false},          // the Shift key itself
        {0, true, L"", L"", false},
        {0x5B, false, L"", L"", false},          // a Windows key
    };
    for (const Case& c : cases) {
        std::wstring text = c.before;
        // This check makes the call, so it has to come before the one that compares the text.
        EXPECT_EQ(KeyCodeToText(c.code, text, c.force), c.result) << std::hex << c.code;
        EXPECT_EQ(text, c.after) << std::hex << c.code;
    }
}

}  // namespace
