#include "player/graph/fault_guard.h"

#include <mutex>

namespace {

struct RecoveryPoint {
    void* jump[5];
    DWORD code;
    RecoveryPoint* previous;
};

thread_local RecoveryPoint* t_recovery = nullptr;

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

// Vectored, so it runs before any frame handler: only on threads inside a
// guarded call, and only for faults, never for C++ or other software
// exceptions. g++ has no __try/__except, hence the jump out of the handler.
LONG CALLBACK GuardHandler(EXCEPTION_POINTERS* info)
{
    RecoveryPoint* point = t_recovery;
    if (!point || !IsHardwareFault(info->ExceptionRecord->ExceptionCode))
        return EXCEPTION_CONTINUE_SEARCH;
    point->code = info->ExceptionRecord->ExceptionCode;
    t_recovery = point->previous;
    __builtin_longjmp(point->jump, 1);
}

}  // namespace

__attribute__((noinline)) bool RunFaultGuarded(GuardedCall call, void* context, HRESULT* result, DWORD* faultCode)
{
    static std::once_flag installed;
    std::call_once(installed, [] { AddVectoredExceptionHandler(1, GuardHandler); });
    RecoveryPoint point{};
    point.previous = t_recovery;
    if (__builtin_setjmp(point.jump) == 0) {
        t_recovery = &point;
        const HRESULT hr = call(context);
        t_recovery = point.previous;
        *result = hr;
        return true;
    }
    if (faultCode)
        *faultCode = point.code;
    *result = E_UNEXPECTED;
    return false;
}
