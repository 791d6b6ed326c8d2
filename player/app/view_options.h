#pragma once
// The shell's reads of the option tree: a page's flag and number, by the
// page and value indexes of the tables that define them.

// True when the value is a flag that is on; false when it is missing or not
// a flag.
bool OptionOn(int page, int value);
// The number a flag, number, percentage, colour, range or group choice
// holds; fallback when the value is missing or holds none.
int OptionNumber(int page, int value, int fallback = 0);
