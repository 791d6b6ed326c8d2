// Wide text to bytes of a code page and back (CP_ACP, CP_UTF8, ...); text
// that cannot be converted gives an empty result.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

std::string NarrowText(std::wstring_view text, UINT codePage);
std::wstring WideText(std::string_view bytes, UINT codePage);
