#include "framework/system/fault_guard.h"

namespace {

struct GuardedRun {
    GuardedCall call;
    void* context;
    DWORD caller;
    HANDLE finished;
    HRESULT result = E_UNEXPECTED;
    DWORD fault = 0;
};

thread_local GuardedRun* t_run = nullptr;

bool IsHardwareFault(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT: return true;
    default: return false;
    }
}

}  // namespace

// The frame handler of the guard frame. The system asks it only for faults
// that every deeper frame passed on, and before anything is unwound. It never
// returns for a fault: the thread stays parked where the fault left it.
extern "C" EXCEPTION_DISPOSITION VazFaultGuardFrameHandler(EXCEPTION_RECORD* record, void*, CONTEXT*, void*)
{
    GuardedRun* run = t_run;
    constexpr DWORD kUnwinding = 0x66;  // EXCEPTION_UNWINDING | EXIT_UNWIND | TARGET_UNWIND | COLLIDED_UNWIND
    if (!run || (record->ExceptionFlags & kUnwinding) || !IsHardwareFault(record->ExceptionCode))
        return ExceptionContinueSearch;
    run->fault = record->ExceptionCode;
    SetEvent(run->finished);
    for (;;)
        Sleep(INFINITE);
}

namespace {

// g++ has no __try: the frame names its handler through the unwind data.
// The result goes through a volatile so the call is no tail call and the
// frame stays on the stack below the callee.
__attribute__((noinline)) HRESULT CallInGuardFrame(GuardedCall call, void* context)
{
    __asm__ __volatile__(".seh_handler VazFaultGuardFrameHandler, @except");
    volatile HRESULT hr = call(context);
    return hr;
}

DWORD WINAPI GuardThread(void* parameter)
{
    auto* run = static_cast<GuardedRun*>(parameter);
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    t_run = run;
    run->result = CallInGuardFrame(run->call, run->context);
    t_run = nullptr;
    if (SUCCEEDED(com))
        CoUninitialize();
    SetEvent(run->finished);  // the last touch: the caller owns the run
    return 0;
}

// Window messages sent to the waiting thread (a renderer sizing the window
// it made there, say) are answered while it waits.
void WaitAnsweringSentMessages(HANDLE handle)
{
    while (MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_SENDMESSAGE, 0) != WAIT_OBJECT_0) {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace

bool RunFaultGuarded(GuardedCall call, void* context, HRESULT* result, DWORD* faultCode)
{
    if (t_run) {
        *result = call(context);
        return true;
    }
    GuardedRun run{call, context, GetCurrentThreadId(), CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE thread = run.finished ? CreateThread(nullptr, 0, GuardThread, &run, 0, nullptr) : nullptr;
    if (!thread) {
        if (run.finished)
            CloseHandle(run.finished);
        *result = E_OUTOFMEMORY;
        return true;
    }
    WaitAnsweringSentMessages(run.finished);
    CloseHandle(thread);
    CloseHandle(run.finished);
    if (run.fault) {
        if (faultCode)
            *faultCode = run.fault;
        *result = E_UNEXPECTED;
        return false;
    }
    *result = run.result;
    return true;
}

DWORD FaultGuardCallerThread()
{
    return t_run ? t_run->caller : 0;
}

bool GuardAwareLock::Enter()
{
    const DWORD caller = FaultGuardCallerThread();
    if (caller && static_cast<DWORD>(owner_) == caller)
        return false;
    EnterCriticalSection(&cs_);
    if (depth_++ == 0)
        InterlockedExchange(&owner_, static_cast<LONG>(GetCurrentThreadId()));
    return true;
}

int GuardAwareLock::TryEnter()
{
    const DWORD caller = FaultGuardCallerThread();
    if (caller && static_cast<DWORD>(owner_) == caller)
        return 0;
    if (!TryEnterCriticalSection(&cs_))
        return -1;
    if (depth_++ == 0)
        InterlockedExchange(&owner_, static_cast<LONG>(GetCurrentThreadId()));
    return 1;
}

void GuardAwareLock::Leave()
{
    if (--depth_ == 0)
        InterlockedExchange(&owner_, 0);
    LeaveCriticalSection(&cs_);
}
