// A number written with a comma before every group of three digits.
#pragma once

#include <cstdint>
#include <string>

// "-1,234,567" for -1234567; "0" when formatting fails.
std::wstring FormatGroupedNumber(int64_t value);
