// Waits that keep delivering messages sent to the calling thread. A worker may be
// blocked in SendMessage to the very thread that is stopping it; delivering those
// messages while waiting lets the worker finish instead of both waiting forever.
#pragma once

#include <windows.h>

namespace KW::System::Threading {

// WAIT_OBJECT_0 when the handle was signalled, WAIT_TIMEOUT or WAIT_FAILED otherwise.
DWORD WaitDeliveringSentMessages(HANDLE handle, DWORD milliseconds);

void SleepDeliveringSentMessages(DWORD milliseconds);

}  // namespace KW::System::Threading
