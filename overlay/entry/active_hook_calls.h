// The count of detour calls in progress in this process; unloading the
// library waits until it reads 0.
#pragma once

#include <windows.h>

extern volatile LONG ActiveHookCalls;

// The detour calls in progress on this thread (nested ones included).
inline LONG& OwnHookCalls()
{
    static thread_local LONG calls = 0;
    return calls;
}

// Counts one call for its whole scope, exceptions included.
class HookCallScope {
public:
    HookCallScope()
    {
        InterlockedIncrement(&ActiveHookCalls);
        ++OwnHookCalls();
    }
    ~HookCallScope()
    {
        --OwnHookCalls();
        InterlockedDecrement(&ActiveHookCalls);
    }
    HookCallScope(const HookCallScope&) = delete;
    HookCallScope& operator=(const HookCallScope&) = delete;
};

inline LONG ReadActiveHookCalls()
{
    return InterlockedCompareExchange(&ActiveHookCalls, 0, 0);
}

// Waits until no other thread is inside a detour, at most milliseconds;
// false when one still is.
bool WaitForOtherHookCalls(DWORD milliseconds);
