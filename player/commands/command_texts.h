#pragma once
// The pieces every feedback line is built from: language texts, the on/off
// word and the "label : value" forms. A missing language node gives an empty
// piece; the rest of the line is still built.
#include <string>

namespace OvMMPlayer {

namespace CommandText {

std::wstring Text(const wchar_t* path);
std::wstring OnOff(bool on);
// "%s : %s" and "%s : %d".
std::wstring LabelValue(const std::wstring& label, const std::wstring& value);
std::wstring LabelNumber(const std::wstring& label, int number);
// Replaces out with a non-empty line: the feedback function's result.
bool Put(std::wstring& out, const std::wstring& line);

}  // namespace CommandText
}  // namespace OvMMPlayer
