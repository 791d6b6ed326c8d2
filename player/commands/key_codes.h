#pragma once
// Key codes: a virtual-key code in the low 16 bits, mouse gestures in bits
// 16 to 23, the mouse flag in bit 24 and the modifiers in bits 25 to 27.
#include <windows.h>

#include <string>

namespace OvMMPlayer {

inline constexpr DWORD kKeyMouse = 0x1000000;  // set in every mouse code
inline constexpr DWORD kKeyShift = 0x2000000;
inline constexpr DWORD kKeyAlt = 0x4000000;
inline constexpr DWORD kKeyCtrl = 0x8000000;

inline constexpr DWORD kMouseWheelUp = 0x10000;
inline constexpr DWORD kMouseWheelDown = 0x20000;
inline constexpr DWORD kMouseXButton1 = 0x40000;
inline constexpr DWORD kMouseXButton2 = 0x80000;
inline constexpr DWORD kMouseLeftClick = 0x100000;
inline constexpr DWORD kMouseDoubleClick = 0x200000;
inline constexpr DWORD kMouseRightClick = 0x400000;
inline constexpr DWORD kMouseMiddleClick = 0x800000;

// The display text of a key code ("Ctrl+Alt+Left", "Shift+Wheel down").
// A code that names neither a key nor a gesture leaves text as passed,
// unless force is set (the key-capture edit shows "Ctrl" alone). True when
// text is not empty afterwards.
bool KeyCodeToText(DWORD code, std::wstring& text, bool force);

}  // namespace OvMMPlayer
