// Runs a call into code we did not write so that a hardware fault inside it
// (access violation, illegal instruction, division by zero) ends the call
// instead of the process, and without unwinding a single frame of that code.
// The call runs on a thread of its own; a fault that none of the callee's own
// handlers takes (its probes stay its own) parks that thread for good, with
// every lock and half-made state it holds. The caller must then give up
// whatever that code was changing and never call into it again.
#pragma once

#include <windows.h>

using GuardedCall = HRESULT (*)(void* context);

// True with the call's result; false with the exception code when it faulted.
// On a guard thread a nested call runs in place, under the outer guard.
bool RunFaultGuarded(GuardedCall call, void* context, HRESULT* result, DWORD* faultCode);

// On a thread that runs a guarded call: the thread that started it and waits
// for it; 0 on every other thread.
DWORD FaultGuardCallerThread();

// A lock whose owner may start a guarded call while it holds it: the guard
// thread acts for the waiting owner, so what it calls back takes the lock in
// place instead of waiting for a thread that waits for it.
class GuardAwareLock {
public:
    GuardAwareLock() { InitializeCriticalSection(&cs_); }
    ~GuardAwareLock() { DeleteCriticalSection(&cs_); }
    GuardAwareLock(const GuardAwareLock&) = delete;
    GuardAwareLock& operator=(const GuardAwareLock&) = delete;

    // False when the lock was taken in the owner's name and must not be left.
    bool Enter();
    void Leave();
    // As Enter, but at once: 1 entered, 0 taken in the owner's name, -1 held
    // by another thread.
    int TryEnter();

private:
    CRITICAL_SECTION cs_;
    volatile LONG owner_ = 0;  // thread id while held
    int depth_ = 0;
};

class GuardAwareScope {
public:
    explicit GuardAwareScope(GuardAwareLock& lock) : lock_(lock), entered_(lock.Enter()) {}
    // Does not wait: Busy() tells that another thread holds the lock.
    struct NoWait {};
    GuardAwareScope(GuardAwareLock& lock, NoWait) : lock_(lock)
    {
        const int got = lock.TryEnter();
        entered_ = got > 0;
        busy_ = got < 0;
    }
    bool Busy() const { return busy_; }
    ~GuardAwareScope()
    {
        if (entered_)
            lock_.Leave();
    }
    GuardAwareScope(const GuardAwareScope&) = delete;
    GuardAwareScope& operator=(const GuardAwareScope&) = delete;

private:
    GuardAwareLock& lock_;
    bool entered_;
    bool busy_ = false;
};
