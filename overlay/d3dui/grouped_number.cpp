#include "overlay/d3dui/grouped_number.h"

std::wstring FormatGroupedNumber(int64_t value)
{
    // The magnitude as unsigned, so the smallest value has one too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::wstring digits = std::to_wstring(magnitude);
    std::wstring out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += L',';
        out += digits[i];
    }
    return value < 0 ? L"-" + out : out;
}
