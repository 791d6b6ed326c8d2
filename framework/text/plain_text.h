// Small text helpers on standard strings: trimming, lower case, code-page
// conversions and GUID texts.
#pragma once

#include <guiddef.h>

#include <string>
#include <string_view>

// Without the leading and trailing characters of blanks; empty when nothing
// else is left.
std::wstring Trim(const std::wstring& text, const wchar_t* blanks = L" \t\r\n");
std::string Trim(const std::string& text, const char* blanks = " \t\r\n");

// Lower case by the C runtime (towlower) character by character.
std::wstring Lower(std::wstring text);

std::string ToUtf8(const std::wstring& text);
// A null text gives an empty one.
std::wstring FromUtf8(const char* text);
std::wstring FromUtf8(const std::string& text);

// Wide text to bytes of a code page and back (CP_ACP, CP_UTF8, ...); text
// that cannot be converted gives an empty result.
std::string NarrowText(std::wstring_view text, unsigned int codePage);
std::wstring WideText(std::string_view bytes, unsigned int codePage);

// Braced and upper case, as GuidToString (graph_text.h).
std::wstring GuidText(const GUID& guid);
