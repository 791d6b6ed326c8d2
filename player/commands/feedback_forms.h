#pragma once
// The pieces every feedback line is made of: language texts, the on/off
// word and "label : value".
#include <string>

namespace OvMMPlayer::Feedback {

// The title at the language path; empty when the node is missing.
std::wstring Text(const wchar_t* path);
// "//common/on" or "//common/off".
std::wstring OnOff(bool on);
// "label : value".
std::wstring LabelValue(const std::wstring& label, const std::wstring& value);
// Replaces text with line when line is not empty.
bool Put(std::wstring& text, const std::wstring& line);

}  // namespace OvMMPlayer::Feedback
