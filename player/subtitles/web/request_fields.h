#pragma once
// The "\n"-separated fields of the exchange's request and answer texts, and
// the subtitle hash both ends of the exchange compute.
#include <initializer_list>
#include <string>
#include <vector>

namespace OvMMPlayer::SubtitleWeb {

// Empty fields are kept; an empty text has none.
std::vector<std::wstring> SplitFields(const std::wstring& text);
std::wstring JoinFields(std::initializer_list<std::wstring> fields);
// The MD5 of the whole file in upper-case hexadecimal; empty when unreadable.
std::wstring UpperFileHash(const std::wstring& path);

}  // namespace OvMMPlayer::SubtitleWeb
