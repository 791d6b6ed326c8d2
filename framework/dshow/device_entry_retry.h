// Device entries that may be missing for a moment.
#pragma once

#include <windows.h>

// Wine's device enumerator deletes and rewrites a category's registry entries at
// every enumeration, so while another process of the prefix enumerates (or builds
// a graph, which enumerates every category), a device can be missing for a moment.
// Calls `attempt` until it returns true, for up to about half a second.
template <class F>
bool RetryWhileDeviceEntriesChange(F attempt)
{
    for (int i = 0; i < 10; ++i) {
        if (i)
            Sleep(50);
        if (attempt())
            return true;
    }
    return false;
}
