#include "framework/threading/message_wait.h"

namespace KW::System::Threading {

namespace {

void DeliverSentMessages()
{
    MSG msg;
    // Peeking dispatches pending sent messages; with PM_QS_SENDMESSAGE nothing else.
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

DWORD WaitOn(DWORD count, const HANDLE* handles, DWORD milliseconds)
{
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        DWORD left = INFINITE;
        if (milliseconds != INFINITE) {
            const ULONGLONG spent = GetTickCount64() - start;
            left = spent >= milliseconds ? 0 : static_cast<DWORD>(milliseconds - spent);
        }
        const DWORD r = MsgWaitForMultipleObjectsEx(count, handles, left, QS_SENDMESSAGE, 0);
        if (r != WAIT_OBJECT_0 + count)
            return r;
        DeliverSentMessages();
        if (left == 0)
            return WAIT_TIMEOUT;
    }
}

}  // namespace

DWORD WaitDeliveringSentMessages(HANDLE handle, DWORD milliseconds)
{
    return WaitOn(1, &handle, milliseconds);
}

void SleepDeliveringSentMessages(DWORD milliseconds)
{
    DeliverSentMessages();
    WaitOn(0, nullptr, milliseconds);
}

}  // namespace KW::System::Threading
