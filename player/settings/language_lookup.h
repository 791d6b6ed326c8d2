#pragma once
// The language document lookups the option pages make.
#include <string>
#include <vector>

namespace OvMMPlayer::Option {

bool LookupControlTexts(const wchar_t* path, std::vector<std::wstring>& texts, int kind);
// The title of the first node the path selects; empty when there is none.
std::wstring LookupText(const wchar_t* path);
bool LookupTitle(const wchar_t* path, std::wstring& text);
bool LookupAttribute(std::wstring& value, const wchar_t* path, const wchar_t* suffix, const wchar_t* name);
// The language "type" word of a control kind; empty for kinds without one.
const wchar_t* ControlKindName(int kind);

}  // namespace OvMMPlayer::Option
