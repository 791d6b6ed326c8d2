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
    // The thread's own handle, kept from one job to the next (opening one is a
    // wineserver round trip) and lent to the job's starter until it gives it back.
    HANDLE handle = nullptr;
    bool lent = false;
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

// Under g_lock, for a thread that ends: its handle, unless lent (the borrower
// then closes it), to close.
HANDLE Disown(ParkedThread* t)
{
    const HANDLE own = t->lent ? nullptr : t->handle;
    t->handle = nullptr;
    return own;
}

// False when the thread has waited long enough and is off the list; *own is
// then the handle it closes.
bool WaitForJob(ParkedThread* t, HANDLE* own)
{
    AcquireSRWLockExclusive(&g_lock);
    const ULONGLONG until = GetTickCount64() + kParkMs;
    while (!t->proc) {
        const ULONGLONG now = GetTickCount64();
        if (now >= until) {
            Unpark(t);
            *own = Disown(t);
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
        HANDLE own = nullptr;
        AcquireSRWLockExclusive(&g_lock);
        t->proc = nullptr;
        const bool parked = g_parkedCount < kMaxParked;
        if (parked)
            g_parked[g_parkedCount++] = t;
        else
            own = Disown(t);
        ReleaseSRWLockExclusive(&g_lock);
        SetEvent(done);
        if (!parked || !WaitForJob(t, &own)) {
            if (own)
                CloseHandle(own);
            break;
        }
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
        ParkedThread* last = g_parked[g_parkedCount - 1];
        // A handle still lent to the last job's starter stays with it.
        if (last->lent || !last->handle) {
            last->handle = OpenThread(THREAD_ALL_ACCESS, FALSE, last->id);
            last->lent = false;
        }
        if (last->handle) {
            t = last;
            --g_parkedCount;
            t->proc = proc;
            t->arg = arg;
            t->done = done;
            t->lent = true;
            *thread = t->handle;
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

void ReturnThreadHandle(HANDLE thread)
{
    AcquireSRWLockExclusive(&g_lock);
    for (int i = 0; i < g_parkedCount; ++i) {
        if (g_parked[i]->lent && g_parked[i]->handle == thread) {
            g_parked[i]->lent = false;
            ReleaseSRWLockExclusive(&g_lock);
            return;
        }
    }
    ReleaseSRWLockExclusive(&g_lock);
    CloseHandle(thread);  // a new thread's, or its thread has ended or moved on
}
