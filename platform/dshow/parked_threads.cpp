#include "platform/dshow/parked_threads.h"

#include <objbase.h>

#include <new>

namespace {

constexpr DWORD kParkMs = 5000;  // how long an idle thread waits for the next job
constexpr int kMaxParked = 16;

struct ParkedThread {
    DWORD id = 0;
    CONDITION_VARIABLE wake = CONDITION_VARIABLE_INIT;  // proc has been set (under g_lock)
    HMODULE module = nullptr;
    LPTHREAD_START_ROUTINE proc = nullptr;
    void* arg = nullptr;
    HANDLE done = nullptr;
};

// No constructors or destructors: the list stays usable until the module is gone.
// The hand-over goes through a lock and condition variable, which need no
// wineserver round trip, unlike an event.
SRWLOCK g_lock = SRWLOCK_INIT;
ParkedThread* g_parked[kMaxParked];
int g_parkedCount = 0;

// Under g_lock.
void Unpark(ParkedThread* t)
{
    for (int i = 0; i < g_parkedCount; ++i) {
        if (g_parked[i] == t) {
            g_parked[i] = g_parked[--g_parkedCount];
            return;
        }
    }
}

// False when the thread has waited long enough and is off the list.
bool WaitForJob(ParkedThread* t)
{
    AcquireSRWLockExclusive(&g_lock);
    const ULONGLONG until = GetTickCount64() + kParkMs;
    while (!t->proc) {
        const ULONGLONG now = GetTickCount64();
        if (now >= until) {
            Unpark(t);
            ReleaseSRWLockExclusive(&g_lock);
            return false;
        }
        SleepConditionVariableSRW(&t->wake, &g_lock, DWORD(until - now), 0);
    }
    ReleaseSRWLockExclusive(&g_lock);
    return true;
}

DWORD WINAPI ParkedThreadMain(LPVOID p)
{
    auto* t = static_cast<ParkedThread*>(p);
    t->id = GetCurrentThreadId();  // before it is ever parked
    // In the multithreaded apartment for its whole life: a job's own
    // CoInitializeEx and CoUninitialize then only count, instead of building
    // the apartment and tearing it down again each time.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED | COINIT_DISABLE_OLE1DDE);
    for (;;) {
        t->proc(t->arg);
        // What the job may have changed about its thread goes back to the default.
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
        const HANDLE done = t->done;
        AcquireSRWLockExclusive(&g_lock);
        t->proc = nullptr;
        const bool parked = g_parkedCount < kMaxParked;
        if (parked)
            g_parked[g_parkedCount++] = t;
        ReleaseSRWLockExclusive(&g_lock);
        SetEvent(done);
        if (!parked || !WaitForJob(t))
            break;
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    const HMODULE module = t->module;
    delete t;
    // The thread's code stays loaded while it waits (the reference taken at its
    // start); it goes with the thread.
    if (module)
        FreeLibraryAndExitThread(module, 0);
    return 0;
}

}  // namespace

bool StartOnParkedThread(LPTHREAD_START_ROUTINE proc, void* arg, HANDLE done, HANDLE* thread)
{
    *thread = nullptr;
    ParkedThread* t = nullptr;
    AcquireSRWLockExclusive(&g_lock);
    if (g_parkedCount > 0) {
        *thread = OpenThread(THREAD_ALL_ACCESS, FALSE, g_parked[g_parkedCount - 1]->id);
        if (*thread) {
            t = g_parked[--g_parkedCount];
            t->proc = proc;
            t->arg = arg;
            t->done = done;
        }
    }
    ReleaseSRWLockExclusive(&g_lock);
    if (t) {
        WakeConditionVariable(&t->wake);
        return true;
    }

    t = new (std::nothrow) ParkedThread;
    if (!t)
        return false;
    t->proc = proc;
    t->arg = arg;
    t->done = done;
    HMODULE module = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&ParkedThreadMain),
                           &module) &&
        module != GetModuleHandleW(nullptr))
        t->module = module;
    *thread = CreateThread(nullptr, 0, ParkedThreadMain, t, 0, nullptr);
    if (*thread)
        return true;
    if (t->module)
        FreeLibrary(t->module);
    delete t;
    return false;
}
