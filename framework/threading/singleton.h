// Process-wide objects created on first use and destroyed by the exit list.
// Failures are thrown as bare narrow texts, like every framework failure.
#pragma once

#include "framework/threading/sync.h"

#include <atomic>
#include <cstdlib>
#include <new>

template <class T>
class Singleton {
public:
    static T* Instance()
    {
        if (T* p = instance_.load(std::memory_order_acquire))
            return p;
        KW::System::Threading::Sync::ScopedLock guard(Lock());
        T* p = instance_.load(std::memory_order_relaxed);
        if (!p) {
            if (destroyed_)
                throw "Singleton::Instance - _destroyed is true";
            p = new (std::nothrow) T();
            if (!p)
                throw "Singleton::Instance - new failed";
            std::atexit(&Singleton::Destroy);
            instance_.store(p, std::memory_order_release);
        }
        return p;
    }

    // For tests: the three states are observable.
    static bool IsDestroyed() { return destroyed_; }
    static bool IsAlive() { return instance_.load(std::memory_order_acquire) != nullptr; }

    // The exit list's destroyer; afterwards every Instance call throws.
    static void Destroy()
    {
        if (T* p = instance_.exchange(nullptr, std::memory_order_acq_rel)) {
            delete p;
            destroyed_ = true;
        }
    }

private:
    // Constructed before any instance exists, so the exit list destroys every
    // instance before its lock.
    static KW::System::Threading::Sync::CriticalSection& Lock()
    {
        static KW::System::Threading::Sync::CriticalSection lock;
        return lock;
    }

    static inline std::atomic<T*> instance_{nullptr};
    static inline bool destroyed_ = false;
};
