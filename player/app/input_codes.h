#pragma once
// Input codes of the key maps: a virtual key in the low word, or the mouse
// flag with a button or wheel bit; the modifiers are added at dispatch.
#include <windows.h>

inline constexpr DWORD kInputMouse = 0x01000000;
inline constexpr DWORD kInputLeftClick = 0x01100000;
inline constexpr DWORD kInputLeftDoubleClick = 0x01200000;
inline constexpr DWORD kInputRightClick = 0x01400000;
inline constexpr DWORD kInputMiddleClick = 0x01800000;
inline constexpr DWORD kInputWheelForward = 0x01010000;
inline constexpr DWORD kInputWheelBackward = 0x01020000;
inline constexpr DWORD kInputShift = 0x02000000;
inline constexpr DWORD kInputAlt = 0x04000000;
inline constexpr DWORD kInputCtrl = 0x08000000;
// Ctrl+V alone pastes files or an address.
inline constexpr DWORD kInputPaste = kInputCtrl | 'V';

// WM_APPCOMMAND numbers 1 to 18 as the keys Windows pairs with them
// (VK_BROWSER_BACK to VK_LAUNCH_APP2); 0 for any other number.
DWORD MapAppCommandToKey(int command);
