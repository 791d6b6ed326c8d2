// The audio switcher's interface identifier, known to the framework's filter
// queries and to the filter itself.
#pragma once

#include <guiddef.h>

// {CEDB2890-53AE-4231-91A3-B0AAFCD1DBDE}
inline constexpr GUID IID_IAudioSwitcherFilter = {
    0xCEDB2890, 0x53AE, 0x4231, {0x91, 0xA3, 0xB0, 0xAA, 0xFC, 0xD1, 0xDB, 0xDE}};
