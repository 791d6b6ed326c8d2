// A periodic timer on a timer queue of its own, one pool thread at most;
// the owner's OnTimer runs under a callback lock.
#pragma once

#include "framework/threading/sync.h"

#include <windows.h>

#include <map>

namespace KW::System::Util {

template <int N>
class Timer {
public:
    Timer() { queue_ = CreateTimerQueue(); }
    virtual ~Timer() { KillAllTimers(); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    virtual void OnTimer(UINT id) = 0;

    // A timer of period id milliseconds; false when it exists or cannot be made.
    bool SetTimer(UINT id)
    {
        Threading::Sync::ScopedLock lock(lock_);
        if (!queue_ || timers_.count(id))
            return false;
        Entry& entry = timers_[id];
        entry = {this, id, nullptr};
        ULONG flags = WT_EXECUTEDEFAULT;
        WT_SET_MAX_THREADPOOL_THREADS(flags, 1);
        if (!CreateTimerQueueTimer(&entry.timer, queue_, &Timer::Callback, &entry, id, id, flags)) {
            timers_.erase(id);
            return false;
        }
        return true;
    }
    // Waits for running callbacks, then forgets every timer.
    void KillAllTimers()
    {
        HANDLE queue;
        {
            Threading::Sync::ScopedLock lock(lock_);
            queue = queue_;
            queue_ = nullptr;
        }
        if (queue)
            DeleteTimerQueueEx(queue, INVALID_HANDLE_VALUE);
        Threading::Sync::ScopedLock lock(lock_);
        timers_.clear();
    }

private:
    struct Entry {
        Timer* owner;
        UINT id;
        HANDLE timer;
    };
    static void CALLBACK Callback(void* context, BOOLEAN)
    {
        auto* entry = static_cast<Entry*>(context);
        Threading::Sync::ScopedLock lock(entry->owner->callbackLock_);
        entry->owner->OnTimer(entry->id);
    }

    Threading::Sync::CriticalSection lock_;
    Threading::Sync::CriticalSection callbackLock_;
    HANDLE queue_ = nullptr;
    std::map<UINT, Entry> timers_;
};

}  // namespace KW::System::Util
