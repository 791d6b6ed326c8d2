// The count of detour calls in progress in this process; unloading the
// library waits until it reads 0.
#pragma once

#include <windows.h>

extern volatile LONG ActiveHookCalls;

// Counts one call for its whole scope, exceptions included.
class HookCallScope {
public:
    HookCallScope() { InterlockedIncrement(&ActiveHookCalls); }
    ~HookCallScope() { InterlockedDecrement(&ActiveHookCalls); }
    HookCallScope(const HookCallScope&) = delete;
    HookCallScope& operator=(const HookCallScope&) = delete;
};

inline LONG ReadActiveHookCalls()
{
    return InterlockedCompareExchange(&ActiveHookCalls, 0, 0);
}
