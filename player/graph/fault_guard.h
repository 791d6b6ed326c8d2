// Runs a call into code we did not write so that a hardware fault inside it
// (access violation, illegal instruction, division by zero) ends the call
// instead of the process. Whatever the faulting code held (locks, memory,
// half-made connections) is lost with its frames, so the caller must give up
// the state that code was changing and never build on it.
#pragma once

#include <windows.h>

using GuardedCall = HRESULT (*)(void* context);

// True with the call's result; false with the exception code when it faulted.
bool RunFaultGuarded(GuardedCall call, void* context, HRESULT* result, DWORD* faultCode);
