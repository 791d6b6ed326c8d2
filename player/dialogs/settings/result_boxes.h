#pragma once
// Result codes shown to the user: the code's class picks one of four tables
// (error, failure, confirmation, normal), the table the box's title and kind
// and the code's row the language path of the message. A caller's own text
// replaces the row's. The box is the program's message box at its
// registration point (message_box.h).

#include "player/commands/result_codes.h"

// 2 when a confirmation was answered with OK, 4 when it was cancelled or has
// no row, 1 in every other case (also when nothing was shown).
int ShowResultBox(int code, const wchar_t* text = nullptr);

// The four tables behind it.
int ShowErrorCodeMessage(int code, const wchar_t* text);
int ShowFailCodeMessage(int code, const wchar_t* text);
int ShowNormalCodeMessage(int code, const wchar_t* text);
int ShowConfirmCodeMessage(int code, const wchar_t* text);
