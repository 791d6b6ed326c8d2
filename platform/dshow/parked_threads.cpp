#include "platform/dshow/parked_threads.h"

#include <new>

namespace {

constexpr DWORD kParkMs = 5000;  // how long an idle thread waits for the next job
constexpr int kMaxParked = 16;

struct ParkedThread {
    DWORD id = 0;
    HANDLE wake = nullptr;  // auto-reset: a job has been handed over
    HMODULE module = nullptr;
    LPTHREAD_START_ROUTINE proc = nullptr;
    void* arg = nullptr;
    HANDLE done = nullptr;
};

// No constructors or destructors: the list stays usable until the module is gone.
SRWLOCK g_lock = SRWLOCK_INIT;
ParkedThread* g_parked[kMaxParked];
int g_parkedCount = 0;

bool Park(ParkedThread* t)
{
    AcquireSRWLockExclusive(&g_lock);
    const bool parked = g_parkedCount < kMaxParked;
    if (parked)
        g_parked[g_parkedCount++] = t;
    ReleaseSRWLockExclusive(&g_lock);
    return parked;
}

ParkedThread* TakeParked()
{
    AcquireSRWLockExclusive(&g_lock);
    ParkedThread* t = g_parkedCount > 0 ? g_parked[--g_parkedCount] : nullptr;
    ReleaseSRWLockExclusive(&g_lock);
    return t;
}

// False when t was no longer on the list (a job is being handed to it).
bool Unpark(ParkedThread* t)
{
    AcquireSRWLockExclusive(&g_lock);
    bool found = false;
    for (int i = 0; i < g_parkedCount && !found; ++i) {
        if (g_parked[i] == t) {
            g_parked[i] = g_parked[--g_parkedCount];
            found = true;
        }
    }
    ReleaseSRWLockExclusive(&g_lock);
    return found;
}

bool WaitForJob(ParkedThread* t)
{
    if (WaitForSingleObject(t->wake, kParkMs) == WAIT_OBJECT_0)
        return true;
    if (Unpark(t))
        return false;
    WaitForSingleObject(t->wake, INFINITE);  // taken just as the wait ran out
    return true;
}

DWORD WINAPI ParkedThreadMain(LPVOID p)
{
    auto* t = static_cast<ParkedThread*>(p);
    t->id = GetCurrentThreadId();  // before it is ever parked
    for (;;) {
        t->proc(t->arg);
        // What the job may have changed about its thread goes back to the default.
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
        const HANDLE done = t->done;
        const bool parked = Park(t);
        SetEvent(done);
        if (!parked || !WaitForJob(t))
            break;
    }
    const HMODULE module = t->module;
    CloseHandle(t->wake);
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
    ResetEvent(done);
    if (ParkedThread* t = TakeParked()) {
        *thread = OpenThread(THREAD_ALL_ACCESS, FALSE, t->id);
        if (*thread) {
            t->proc = proc;
            t->arg = arg;
            t->done = done;
            SetEvent(t->wake);
            return true;
        }
        Park(t);  // cannot happen while the thread waits; left to its time-out
    }
    auto* t = new (std::nothrow) ParkedThread;
    if (!t)
        return false;
    t->wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    t->proc = proc;
    t->arg = arg;
    t->done = done;
    HMODULE module = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&ParkedThreadMain),
                           &module) &&
        module != GetModuleHandleW(nullptr))
        t->module = module;
    *thread = t->wake ? CreateThread(nullptr, 0, ParkedThreadMain, t, 0, nullptr) : nullptr;
    if (*thread)
        return true;
    if (t->wake)
        CloseHandle(t->wake);
    if (t->module)
        FreeLibrary(t->module);
    delete t;
    return false;
}
