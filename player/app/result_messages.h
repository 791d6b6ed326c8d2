#pragma once
// The program's route for result messages: the box of the code's table
// (result_boxes.h), with the mouse cursor shown first.

#include "player/dialogs/settings/result_boxes.h"

// What ShowResultBox answers.
int ShowResultMessage(int code, const wchar_t* text = nullptr);
