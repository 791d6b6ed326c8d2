#pragma once
// How a command changes an option: through the value's typed operation,
// and only when that reports a change is the value committed (saved and
// shown) and then applied to the running player.
namespace OvMMPlayer::Option {
class Page;
class Value;
}  // namespace OvMMPlayer::Option

namespace OvMMPlayer {

// Sets a flag, number, percentage, range position or group choice; false
// when the page or value is missing or the value already held it.
bool SetOptionNumber(Option::Page* page, int value, int number);
// Sets a value from its text form, the same way.
bool SetOptionText(Option::Page* page, int value, const wchar_t* text);
// Flips a flag and always commits and applies it; false without the flag.
bool ToggleOption(Option::Page* page, int value);
// Adds delta to a number (a percentage clamps to 0..100); committed and
// applied only when it changed.
bool StepOption(Option::Page* page, int value, int delta);
// Back to the default of the page's value table, committed and applied when
// that changed it.
bool ResetOption(Option::Page* page, int value);
// The number a flag, number, percentage, colour, range position or group
// choice holds; false when the page or value is missing.
bool ReadOptionNumber(Option::Page* page, int value, int* number);

}  // namespace OvMMPlayer
