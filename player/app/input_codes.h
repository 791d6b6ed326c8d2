#pragma once
// The mouse codes of the key maps the view sends (the mouse flag with a
// button or wheel bit, key_codes.h), and Ctrl+V; the modifiers are added at
// dispatch.
#include <windows.h>

#include "player/commands/key_codes.h"

inline constexpr DWORD kInputLeftClick = OvMMPlayer::kKeyMouse | OvMMPlayer::kMouseLeftClick;
inline constexpr DWORD kInputLeftDoubleClick = OvMMPlayer::kKeyMouse | OvMMPlayer::kMouseDoubleClick;
inline constexpr DWORD kInputRightClick = OvMMPlayer::kKeyMouse | OvMMPlayer::kMouseRightClick;
inline constexpr DWORD kInputMiddleClick = OvMMPlayer::kKeyMouse | OvMMPlayer::kMouseMiddleClick;
inline constexpr DWORD kInputWheelForward = OvMMPlayer::kKeyMouse | OvMMPlayer::kMouseWheelUp;
inline constexpr DWORD kInputWheelBackward = OvMMPlayer::kKeyMouse | OvMMPlayer::kMouseWheelDown;
// Ctrl+V alone pastes files or an address.
inline constexpr DWORD kInputPaste = OvMMPlayer::kKeyCtrl | 'V';

// WM_APPCOMMAND numbers 1 to 18 as the keys Windows pairs with them
// (VK_BROWSER_BACK to VK_LAUNCH_APP2); 0 for any other number.
DWORD MapAppCommandToKey(int command);
