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
// Flips a flag and always commits and applies it; false when it is missing.
bool ToggleOption(Option::Page* page, int value);
// Adds delta to a percentage (clamped to 0..100) or a number (unbounded);
// committed and applied only when it changed.
bool StepOption(Option::Page* page, int value, int delta);

}  // namespace OvMMPlayer
